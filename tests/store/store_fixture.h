// Builders for message-store tests: index lines, message directories and a loaded table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/state.h"
#include "store/index_file.h"
#include "store/index_load.h"
#include "store/message_table.h"
#include "support/test_env.h"

namespace vxq::test {

// One index entry with the fields a test cares about.
inline MessageEntry Entry(long number, const std::string& status, const std::string& to = "ALL",
                          const std::string& at = "JPN", const std::string& from = "JA1AAA",
                          const std::string& date = "261220", const std::string& title = "t",
                          const std::string& bid = "") {
  MessageEntry e;
  e.Number = std::to_string(number);
  e.Kind = "TXT";
  e.Mode = "NON";
  e.Status = status;
  e.Size = "10";
  e.To = to;
  e.AtBbs = at;
  e.From = from;
  e.Date = date;
  e.Time = "123456";
  e.Bid = bid;
  e.Title = title;
  return e;
}

// A store test: the TestEnv, a call sign, and helpers to lay out an index.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    AppSettings().MyCall = "JA1XYZ";
    AppSettings().HomeRBBS = "JA1BBS.TKY.JPN.AS";
  }

  // Writes "FILE.IDX" from the entries and a message file for each (content "msg N").
  void WriteStore(const std::vector<MessageEntry>& entries) {
    std::string index;
    for (const MessageEntry& e : entries) {
      index += IndexLine(e) + "\r\n";
      env.Write(e.Number, "msg " + e.Number + "\r\n");
    }
    env.Write("FILE.IDX", index);
  }

  void Load() {
    AppState().IndexLoaded = false;
    IndexLoad(false);
  }

  // The numbers of the table in order ("" for a blank slot).
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const MessageEntry& e : Table().Entries()) out.push_back(e.Number);
    return out;
  }

  TestEnv env;
};

}  // namespace vxq::test
