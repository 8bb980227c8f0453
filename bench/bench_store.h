// The store the benchmarks run on: a temporary program, message and user-file directory, and a
// table like a station's.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "config/settings.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/message_table.h"

namespace vxq {

// A temporary program, message and user-file directory for one benchmark.
class BenchStore {
 public:
  BenchStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vxqbench.XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    AppState() = ProgramState{};
    AppState().ProgramDir = dir_;
    AppState().SettingsPath = PathJoin(dir_, "VXQNEWS.INI");
    AppSettings() = DefaultSettings();
    AppSettings().MsgDir = AppSettings().UserDir = AppSettings().UserDirPrefix = dir_;
    AppSettings().MyCall = "JA1XYZ";
  }
  ~BenchStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

// A table like a station's: bulletins to a few dozen categories from a few hundred senders,
// each with its own BID, a fifth of it mail, one entry in twenty marked deleted.
inline void FillTable(int count) {
  std::mt19937 rng(1);
  MessageTable& t = Table();
  t.Entries().clear();
  for (int n = 1; n <= count; ++n) {
    MessageEntry e;
    e.Number = std::to_string(n);
    e.Kind = "TXT";
    e.Mode = "NON";
    const bool mail = rng() % 5 == 0;
    e.Status = mail ? "P " : "B$";
    if (rng() % 20 == 0) e.Status += 'K';
    e.Size = std::to_string(500 + rng() % 4000);
    e.To = mail ? "JA1XYZ" : "CAT" + std::to_string(rng() % 60);
    e.AtBbs = mail ? "" : "JPN" + std::to_string(rng() % 10);
    e.From = "JA" + std::to_string(rng() % 400);
    e.Date = "2612" + std::to_string(10 + rng() % 20);
    e.Time = "123456";
    e.Bid = mail ? "" : std::to_string(n) + "_" + e.From;
    e.Title = "Title of message " + std::to_string(n);
    t.Append(std::move(e));
  }
}

}  // namespace vxq
