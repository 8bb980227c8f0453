// A run that a hostile or broken far end ends before the login is through: the failure says
// which bound ended it (lines without the awaited text, a line too long, minutes of lines
// without a prompt), not a silence that never happened, and quotes the BBS's last whole line.
#include <gtest/gtest.h>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_run.h"
#include "core/run_failure.h"
#include "core/sjis.h"

namespace vxq {
namespace {

using namespace test;

class RunBoundsTest : public AutoTest {
 protected:
  // The login of the connect script, up to the SID.
  static PeerScript UntilSid() {
    PeerScript s = WakeLines();
    Append(s, {SendRaw("Callsign : "), Expect("JA1ABC"), SendRaw("Password : "), Expect("abc123"),
               Send("")});
    return s;
  }
};

TEST_F(RunBoundsTest, TheFailureNamesTheBoundThatEndedTheRun) {
  PeerScript beacons = UntilSid();
  Append(beacons, {Send(kSid)});
  // A node's beacon every ten seconds instead of a prompt, past the receive time-out.
  for (int i = 0; i < 30; ++i) Append(beacons, {Delay(10000), Send("JA1XYZ>BEACON: QTH Tokyo")});
  PeerScript sid = UntilSid();
  Append(sid, {Send("[FBB-7.0.11-" + std::string(1 << 20, 'A') + "]"), Send(kPrompt)});
  PeerScript flood = UntilSid();
  Append(flood, {Flood(1 << 20)});
  PeerScript floodFirst = WakeLines();
  Append(floodFirst, {Flood(1 << 20)});
  const struct {
    const char* name;
    PeerScript script;
    std::string failure;
  } kCases[] = {
      {"a flood before the login", floodFirst,
       "接続 「Callsign :」待ち: 「Callsign :」のない行が 51 行続きました"
       "（ＢＢＳの最後の行: 0000052 flood）"},
      {"a flood before the SID", flood,
       "ログイン後: ＢＢＳからＳＩＤが来ません（ＳＩＤのない行が 51 行続きました）"
       "（ＢＢＳの最後の行: 0000050 flood）"},
      // The end of what was read is quoted, where the BBS stopped.
      {"a SID line of 1 MB", sid,
       "ログイン後: ＳＩＤの行が 8192 バイトを超えています（ＢＢＳの最後の行: " +
           std::string(200, 'A') + "）"},
      {"beacons and no prompt", beacons,
       "プロンプト待ち: 3 分間プロンプトのない行が続きました"
       "（ＢＢＳの最後の行: JA1XYZ>BEACON: QTH Tokyo）"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    f.PeerOnPty(c.script);
    EXPECT_FALSE(Auto(*f.line));
    const std::string text = RunFailureText(LastRunFailure());
    EXPECT_EQ(ToUtf8(text), c.failure);
    EXPECT_FALSE(AppState().ComActive);
  }
}

TEST_F(RunBoundsTest, AFragmentAfterAWholeLineDoesNotReplaceItInTheReason) {
  // The BBS says why in a whole line, then asks a question without a line end and goes quiet.
  PeerScript s = UntilSid();
  Append(s, {Send("*** Mailbox closed for maintenance"), SendRaw("Hit return : ")});
  f.PeerOnPty(s);
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_EQ(ToUtf8(RunFailureText(LastRunFailure())),
            "ログイン後: ＢＢＳからＳＩＤが来ません（3 分以内に応答がありません）"
            "（ＢＢＳの最後の行: *** Mailbox closed for maintenance）");
}

}  // namespace
}  // namespace vxq
