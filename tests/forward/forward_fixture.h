// A forwarding test: the client is the partner JA1ABC of the BBS JA1BBS, on a pseudo-terminal
// with a scripted BBS that logs in, identifies and answers as FBB 7.0.11 does (the lines are
// from its transcripts).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/connect_script.h"
#include "config/settings.h"
#include "core/state.h"
#include "forward/fwd_run.h"
#include "store/message_table.h"
#include "support/line_fixture.h"

namespace vxq::test {

inline constexpr const char* kFbbSid = "[FBB-7.0.11-AB1FHMRX$]";
// A partner that offers BIDs and no batches (no "F"): the specified exchange.
inline constexpr const char* kMblSid = "[MBL-1.0-$]";
inline constexpr const char* kCtrlZ = "\x1a";

// The login of the partner and the SID exchange: by default with a partner that has no
// batches, up to its ">" after our SID; with FBB's own SID (`sid`), up to our SID (`ours`),
// after which FBB waits for our proposals.
inline PeerScript FbbLogin(const char* sid = kMblSid, const char* ours = "[VXQ-4.3-$]") {
  PeerScript s = WakeLines();
  for (PeerStep step :
       {SendRaw("Callsign : "), Expect("JA1ABC"), SendRaw("Password : "), Expect("abc123"),
        Send(""), Send("Logon Ok. Type NP to change password."), Send(""), Send(sid),
        Send("JA1BBS Mailbox, QTH Tokyo."), Send("(1) JA1BBS BBS>"), Expect(ours)})
    s.push_back(step);
  if (std::string(sid) == kMblSid) s.push_back(Send(">"));
  return s;
}

// FBB forwarding one message after our "OK": title, text lines, the Ctrl-Z line, then it
// waits for our next line ending in ">".
inline std::vector<PeerStep> FbbSends(const std::string& title,
                                      const std::vector<std::string>& lines,
                                      const std::string& end = kCtrlZ) {
  std::vector<PeerStep> s{Send(title)};
  for (const std::string& l : lines) s.push_back(Send(l));
  s.push_back(Send(end));
  return s;
}

class ForwardTest : public ::testing::Test {
 protected:
  ForwardTest() {
    AppSettings().MyCall = "JA1ABC";
    AppSettings().HomeRBBS = "JA1BBS.JA.ASIA";
    AppSettings().Link = "RS232C";
    AppSettings().RcvTimeOut = 3;
    f.env.Write(kConnectScriptName,
                "R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\nS\r\nabc123\r\n");
  }

  // An own message in the table, with its file.
  void Own(long number, const std::string& status, const std::string& to, const std::string& atBbs,
           const std::string& title, const std::string& bid, const std::string& text) {
    MessageEntry e;
    e.Number = std::to_string(number);
    e.Kind = "TXT";
    e.Mode = "NON";
    e.Status = status;
    e.To = to;
    e.AtBbs = atBbs;
    e.From = "JA1ABC";
    e.Size = std::to_string(text.size());
    e.Date = "261220";
    e.Time = "050000";
    e.Title = title;
    e.Bid = bid;
    Table().Append(e);
    f.env.Write(e.Number, text);
  }

  // The BBS: the login, then `rest`.
  ScriptedPeer& Bbs(const std::vector<PeerStep>& rest, PeerScript login = FbbLogin()) {
    PeerScript s = std::move(login);
    Append(s, rest);
    return f.PeerOnPty(s);
  }

  // The run, then the peer's last look at what the client sent.
  FwdEnd Run() {
    FwdEnd end = FwdExchange();
    if (f.peer) f.peer->Step();
    return end;
  }

  // Entries stored by the run (those after the own ones).
  std::vector<MessageEntry> Received(size_t own) const {
    const auto& all = Table().Entries();
    return {all.begin() + 1 + static_cast<long>(own), all.end()};
  }

  std::string Log() const { return f.env.Read("LOG.TXT"); }
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

  LineFixture f;
};

}  // namespace vxq::test
