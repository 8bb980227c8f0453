// Builders for the main window tests: a loaded message table from a compact description and a
// main window on it.
#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/state.h"
#include "store/index_file.h"
#include "store/message_table.h"
#include "support/test_env.h"
#include "ui/main/frm_main.h"

namespace vxq::test {

inline constexpr const char* kOwnCall = "JA1XYZ";

// "N:STATUS:TO:AT:FROM" entries separated by ";"; "500x:B$" is 500 bulletins numbered 1 up.
inline std::vector<MessageEntry> Entries(const QString& list) {
  std::vector<MessageEntry> out;
  for (const QString& item : list.split(';', Qt::SkipEmptyParts)) {
    const QStringList f = item.split(':');
    auto entry = [&](const std::string& number) {
      MessageEntry e;
      e.Number = number;
      e.Kind = "TXT";
      e.Mode = "NON";
      e.Status = f.value(1).toStdString();
      e.To = f.size() > 2 ? f[2].toStdString() : "ALL";
      e.AtBbs = f.size() > 3 ? f[3].toStdString() : "JPN";
      e.From = f.size() > 4 ? f[4].toStdString() : "JA1AAA";
      e.Size = "100";
      e.Date = "261220";
      e.Time = "123456";
      e.Title = "t" + number;
      return e;
    };
    if (f[0].endsWith('x')) {
      const int n = f[0].chopped(1).toInt();
      for (int i = 1; i <= n; ++i) out.push_back(entry(std::to_string(i)));
    } else {
      out.push_back(entry(f[0].toStdString()));
    }
  }
  return out;
}

// The table holds the entries (after the blank first slot of a loaded index), as loaded.
inline void LoadTable(const std::vector<MessageEntry>& entries) {
  Table().Clear();
  for (const MessageEntry& e : entries) Table().Append(e);
  AppState().IndexLoaded = true;
}

// Writes "FILE.IDX" and a file for each entry.
inline void WriteStore(const TestEnv& env, const std::vector<MessageEntry>& entries) {
  std::string index;
  for (const MessageEntry& e : entries) {
    index += IndexLine(e) + "\r\n";
    env.Write(e.Number, "msg " + e.Number + "\r\n");
  }
  env.Write("FILE.IDX", index);
}

// A station: the call sign, the mode, the settings file in the test folder.
inline void Station(const TestEnv& env, const std::string& mode = "AUTO", int language = 0) {
  AppSettings().MyCall = kOwnCall;
  AppSettings().Mode = mode;
  AppSettings().MonitorOn = false;
  AppState().LanguageEnglish = language;
  AppSettings().Language = language;
  (void)env;
}

}  // namespace vxq::test
