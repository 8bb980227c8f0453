// What the fuzz targets share: a scratch program directory (settings, user files and the
// message store in one temporary folder, made once per process), the manual clock, and a
// line port that hands out the fuzz input in timed pieces.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "config/settings.h"
#include "core/clock.h"
#include "core/services.h"
#include "core/state.h"
#include "link/link_port.h"
#include "link/line.h"

namespace vxq::fuzz {

struct World {
  std::string dir;
  ManualClock clock;
  ManualPump pump{clock};

  World() {
    ::setenv("TZ", "UTC", 1);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vxqfuzz.XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    AppState().ProgramDir = dir;
    AppState().SettingsPath = dir + "/VXQNEWS.INI";
    AppSettings() = DefaultSettings();
    AppSettings().MsgDir = dir;
    AppSettings().UserDir = dir;
    AppSettings().UserDirPrefix = dir;
    AppSettings().MyCall = "JA1ABC";
    AppSettings().RcvTimeOut = 1;
    InstallServices(nullptr, &clock, &pump);
  }
};

inline World& TheWorld() {
  static World world;
  return world;
}

// A far end that sends the input in pieces: each piece is a length byte and that many bytes,
// and a second of silence comes between pieces (so fragments come back as a BBS's prompts
// do). After the last piece the line stays silent; nothing is ever sent back.
class PiecesPort final : public LinkPort {
 public:
  PiecesPort(const uint8_t* data, size_t size, Clock& clock)
      : data_(reinterpret_cast<const char*>(data), size), clock_(clock) {}
  int Fd() const override { return -1; }
  size_t InQueue() override {
    Release();
    return queue_.size() - pos_;
  }
  size_t OutQueue() override { return 0; }
  int ReadByte() override {
    if (InQueue() == 0) return -1;
    return static_cast<unsigned char>(queue_[pos_++]);
  }
  int PeekByte() override {
    if (InQueue() == 0) return -1;
    return static_cast<unsigned char>(queue_[pos_]);
  }
  int WriteByte(unsigned char) override { return 0; }
  void FlushInput() override { pos_ = queue_.size(); }
  void SetDtr(bool) override {}
  bool HungUp() const override { return false; }
  std::string HangUpReason() const override { return ""; }
  int Close() override { return 0; }
  // Every byte the far end sent, in order.
  const std::string& Sent() const { return queue_; }
  bool AllSent() const { return next_ >= data_.size(); }

 private:
  void Release() {
    if (pos_ < queue_.size() || next_ >= data_.size() || clock_.Monotonic() < releaseAt_) return;
    size_t n = 0;  // empty pieces add no silence of their own
    while (n == 0 && next_ < data_.size()) n = static_cast<unsigned char>(data_[next_++]);
    queue_.append(data_, next_, std::min(n, data_.size() - next_));
    next_ += n;
    releaseAt_ = clock_.Monotonic() + 2 * kLineSilence;
  }
  std::string data_;
  Clock& clock_;
  std::string queue_;
  size_t pos_ = 0;
  size_t next_ = 0;
  Millis releaseAt_{0};
};

// An open line to a PiecesPort over the fuzz input; `port` is set to the port it reads.
inline std::unique_ptr<Line> LineOver(const uint8_t* data, size_t size, PiecesPort*& port) {
  World& w = TheWorld();
  auto p = std::make_unique<PiecesPort>(data, size, w.clock);
  port = p.get();
  auto line = std::make_unique<Line>(std::move(p));
  if (line->ComOpen() != 0) __builtin_trap();
  return line;
}

}  // namespace vxq::fuzz
