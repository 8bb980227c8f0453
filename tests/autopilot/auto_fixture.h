// AutoPilot runs against the scripted BBS over a pseudo-terminal. The BBS plays FBB 7.0.11 as
// recorded on loopback (login, SID, the short prompt of a forwarding partner, its list format),
// so the list columns are FBB's: To 19, @BBS 26, From 33, Title 50.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/auto_timer.h"
#include "autopilot/connect_script.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/index_file.h"
#include "store/index_load.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "support/line_fixture.h"

namespace vxq::test {

inline constexpr const char* kPrompt = "(1) JA1BBS BBS>";
inline constexpr const char* kSid = "[FBB-7.0.11-AB1FHMRX$]";

// A list line in FBB's columns (its format "%-6ld %-4s %5ld %-6s%-7s %-6s MMDD/HHMM title").
inline std::string FbbLine(long number, const std::string& type, const std::string& to,
                           const std::string& at, const std::string& title,
                           const std::string& from = "JA1DEF") {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-6ld %-4s %5d %-6s%-7s %-6s 1220/0443 %s", number, type.c_str(),
                40, to.c_str(), at.empty() ? "" : ("@" + at).c_str(), from.c_str(), title.c_str());
  return buf;
}

class AutoTest : public ::testing::Test {
 protected:
  AutoTest() {
    AppSettings().MyCall = "JA1ABC";
    AppSettings().HomeRBBS = "JA1BBS";
    AppSettings().Link = "RS232C";
    AppSettings().RcvTimeOut = 3;
    Key("ToFieldColum", "19");
    Key("AtbbsColum", "26");
    Key("CallColum", "33");
    Key("TitleColum", "50");
    Key("ListCommand", "1");
    f.env.Write(kConnectScriptName,
                "R\r\nCallsign :\r\nS\r\nJA1ABC\r\nR\r\nPassword :\r\nS\r\nabc123\r\n");
  }

  void Key(const std::string& key, const std::string& value) {
    WritePrivateProfileString("AutoPilot", key, value, AppState().SettingsPath);
  }
  std::string KeyValue(const std::string& key) {
    return ProfileString("AutoPilot", key, "(none)", 100, AppState().SettingsPath);
  }

  // Wake-up lines, the login of the connect script, the banner, the SID and the prompt.
  static PeerScript Login() {
    PeerScript s = WakeLines();
    Append(s, {SendRaw("\r\nJA1BBS BBS. TELNET Access\r\n\r\nCallsign : "), Expect("JA1ABC"),
               SendRaw("Password : "), Expect("abc123"), Send(""),
               Send("Logon Ok. Type NP to change password."), Send(""), Send(kSid),
               Send("JA1BBS Mailbox, QTH Tokyo."), Send(kPrompt)});
    return s;
  }
  // A list command and FBB's answer: header, the lines, the prompt.
  static PeerScript List(const std::string& command, const std::vector<std::string>& lines) {
    PeerScript s{Expect(command), Send(""),
                 Send("Msg#   TSLD  Size To    @Route  From   Date/Time Subject  [LC-choice: *]")};
    for (const std::string& l : lines) s.push_back(Send(l));
    s.push_back(Send(kPrompt));
    return s;
  }
  // The message text FBB shows for a read (without the prompt).
  static std::vector<std::string> Body(long number, const std::string& title) {
    const std::string n = std::to_string(number);
    return {"From        : JA1DEF",
            "Type/Status : B$",
            "Message #   : " + n,
            "Subject     : " + title,
            "",
            "Text of " + n + ".",
            "",
            "         --- End of message#: " + n + " from JA1DEF to ALL ---",
            ""};
  }
  static PeerScript Read(long number, const std::string& title) {
    PeerScript s{Expect("R " + std::to_string(number))};
    for (const std::string& l : Body(number, title)) s.push_back(Send(l));
    s.push_back(Send(kPrompt));
    return s;
  }
  static std::string BodyText(long number, const std::string& title) {
    std::string text;
    for (const std::string& l : Body(number, title)) text += l + "\r\n";
    return text;
  }
  static PeerScript Kill(long number) {
    return {Expect("K " + std::to_string(number)),
            Send("Message #" + std::to_string(number) + " has been killed."), Send(kPrompt)};
  }
  static PeerScript Bye() { return {Expect("B"), Drop()}; }

  // An entry in the index and the table, with its message file.
  void Own(long number, const std::string& status, const std::string& to, const std::string& at,
           const std::string& title, const std::string& bid, const std::string& text) {
    MessageEntry e;
    e.Number = std::to_string(number);
    e.Kind = "TXT";
    e.Mode = "NON";
    e.Status = status;
    e.To = to;
    e.AtBbs = at;
    e.From = AppSettings().MyCall;
    e.Size = std::to_string(text.size());
    e.Date = "261220";
    e.Time = "120000";
    e.Title = title;
    e.Bid = bid;
    f.env.Write(e.Number, text);
    index_ += IndexLine(e) + "\r\n";
    f.env.Write("FILE.IDX", index_);
    AppState().IndexLoaded = false;
    Table().Clear();
    IndexLoad(false);
  }

  // The "AutoPilot>" lines of "LOG.TXT", without the prefix.
  std::vector<std::string> RunLog() const {
    std::vector<std::string> out;
    for (const std::string& l : SplitLines(f.env.Read("LOG.TXT")))
      if (l.rfind("AutoPilot>", 0) == 0) out.push_back(l.substr(10));
    return out;
  }
  static std::vector<std::string> Sjs(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* t : utf8) out.push_back(ToSjis(t));
    return out;
  }
  std::vector<std::string> InfoTexts() const {
    std::vector<std::string> texts;
    for (const auto& [panel, text] : f.env.ui.panelHistory)
      if (panel == Panel::Info) texts.push_back(text);
    return texts;
  }
  void ExpectPeerDone() {
    f.peer->Step();
    EXPECT_TRUE(f.peer->Done() && f.peer->Failures().empty()) << f.peer->Report();
  }

  LineFixture f;
  std::string index_;
};

}  // namespace vxq::test
