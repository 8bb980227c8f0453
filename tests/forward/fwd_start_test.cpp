// The forwarding start: the connect script check, InComm around the run, StoreChanged after.
#include "forward/fwd_start.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "forward/forward_fixture.h"

namespace vxq {
namespace {

using namespace test;

// Checks FwdStart by the end code it returns and the flags it leaves in AppState(). A run without
// a connect script and a completed exchange both end with InComm cleared and StoreChanged set,
// while a call made with InComm already set returns Busy and changes neither.
TEST_F(ForwardTest, StartWithoutConnectScriptOpensTheConnectionSettings) {
  std::remove(f.env.Path(kConnectScriptName).c_str());
  int dialogs = 0;
  // InComm must still be set while the callback runs; it is cleared only by the time FwdStart
  // returns.
  EXPECT_EQ(FwdStart([&] {
              ++dialogs;
              EXPECT_TRUE(AppState().InComm);
            }),
            FwdEnd::NoScript);
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            ToSjis("ＲＢＢＳへのコネクト方法が指定されていません。接続設定で指定してください。"));
  EXPECT_EQ(f.env.ui.boxes[0].icon, BoxIcon::Information);
  EXPECT_FALSE(AppState().ComOpen);
  EXPECT_TRUE(AppState().StoreChanged);
  EXPECT_FALSE(AppState().InComm);

  // The script is still absent, and the empty callback must be tolerated.
  AppState().LanguageEnglish = 1;
  FwdStart({});
  EXPECT_EQ(f.env.ui.boxes.back().text, "The connection method to RBBS is not specified.");
}

TEST_F(ForwardTest, StartRunsTheExchangeWithInCommSet) {
  Own(12, "B$", "ALL", "WW", "Title", "12_JA1ABC", "one\r\n");
  ScriptedPeer& peer = Bbs({Expect("SB ALL @ WW < JA1ABC $12_JA1ABC"), Send("N - BID"), Send(">"),
                            Expect("F>"), Drop()});
  struct Watch {
    ScriptedPeer* peer;
    // Starts true and is ANDed at each hook call, so a single wait with InComm clear leaves it
    // false.
    bool inComm = true;
    static void Hook(void* self) {
      auto* w = static_cast<Watch*>(self);
      w->inComm = w->inComm && AppState().InComm;
      w->peer->Step();
    }
  } watch{&peer};
  f.env.pump.SetHook(&Watch::Hook, &watch);

  EXPECT_EQ(FwdStart({}), FwdEnd::Normal);
  EXPECT_TRUE(watch.inComm) << "the scheduler must not start a run while this one waits";
  EXPECT_FALSE(AppState().InComm);
  EXPECT_TRUE(AppState().StoreChanged);
  // The peer answered "N - BID", yet the message moves from B$ to BF.
  EXPECT_EQ(Table()[1].Status, "BF");
}

TEST_F(ForwardTest, StartDoesNothingWhileAnotherRunIsInProgress) {
  AppState().InComm = true;
  EXPECT_EQ(FwdStart({}), FwdEnd::Busy);
  // The flag belongs to the other run, so the refused call must not clear it.
  EXPECT_TRUE(AppState().InComm);
  EXPECT_FALSE(AppState().StoreChanged);
  EXPECT_FALSE(AppState().ComOpen);
}

}  // namespace
}  // namespace vxq
