// AutoPilot runs against a BBS of the "FBB 7" kind with the lines FBB 7.0.11 gave a plain user
// (not a partner BBS) on loopback, recorded in tests/data/fbb: its long banner with "104 is
// last message", its unread-mail notice before each prompt, its header block and end line.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "autopilot/auto_fixture.h"

namespace vxq::test {

constexpr const char* kPlainPrompt = "(1) JA1BBS BBS (H for help) >";

inline std::string Data(const std::string& name) {
  std::ifstream in(std::string(VXQ_TEST_DATA) + "/fbb/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message as stored: the reply up to FBB's end line and the blank line after it.
inline std::string StoredPart(const std::string& reply) {
  const size_t end = reply.find("--- End of message#");
  return reply.substr(0, reply.find("\r\n\r\n", end) + 4);
}

// A reply of FBB's shape for a message of one text line.
inline std::string Reply(long number, const std::string& text) {
  const std::string n = std::to_string(number);
  return "From        : JA1DEF\r\nTo          : ALL@WW      \r\nType/Status : B$\r\n"
         "Date/Time   : 02-Jan-27 13:36\r\nBID (MID)   : " +
         n + "_JA1BBS\r\nMessage #   : " + n +
         "\r\nSubject     : Small\r\n\r\n(This message has been read 1   times so far in this "
         "BBS).\r\n\r\n" +
         text + "\r\n\r\n         --- End of message#: " + n + " from JA1DEF to ALL ---\r\n\r\n" +
         kPlainPrompt + "\r\n";
}

class FbbKindTest : public AutoTest {
 protected:
  FbbKindTest() {
    Key("RBBS", "FBB 7");
    Key("SizeColum", "13");
    Key("ListNum", "200");
  }
  // The login as FBB answers a plain user (its long banner, its unread-mail notice).
  // `last` is the highest number FBB tells at login; "" leaves that line out.
  static PeerScript PlainLogin(const std::string& last = "104") {
    std::string login = Data("login_plain_user.txt");
    const std::string told = "Here are 4 active messages, 104 is last message and \r\n";
    login.replace(
        login.find(told), told.size(),
        last.empty() ? "" : "Here are 4 active messages, " + last + " is last message and \r\n");
    PeerScript s = WakeLines();
    Append(s, {SendRaw("\r\nJA1BBS BBS. TELNET Access\r\n\r\nCallsign : "), Expect("JA1ABC"),
               SendRaw("Password : "), Expect("abc123"), SendRaw(login)});
    return s;
  }
  // FBB's answer to a window that holds nothing this user may list.
  static PeerScript EmptyWindow(const std::string& command) {
    return {Expect(command),
            SendRaw("There are no such messages (message choice: *).\r\n\r\nYou have 1 new "
                    "(unread) message(s).\r\n\r\n" +
                    std::string(kPlainPrompt) + "\r\n")};
  }
  static PeerScript EmptyWindowAndBye() {
    PeerScript s = EmptyWindow("L 201-221");
    Append(s, {Expect("B"), Drop()});
    return s;
  }
  static std::string Reserved(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n\r\n";
    return text;
  }
  std::string StoredText(int fromLast) {
    return f.env.Read(Table()[Table().LastIndex() - fromLast].Number);
  }

  const std::string quoted = "101    B$L     64 ALL   @WW     JA1DEF 0102/1336 Quote test";
  const std::string small = "105    B$L      6 ALL   @WW     JA1DEF 0102/1336 Small";
};

}  // namespace vxq::test
