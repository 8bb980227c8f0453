// The start checks, the starter's flags, and the time limit that ends a run.
#include "autopilot/auto_start.h"

#include <filesystem>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_timer.h"
#include "core/services.h"

namespace vxq {
namespace {

using namespace test;

constexpr long kMinuteMs = 60000;

class StartTest : public AutoTest {};

TEST_F(StartTest, MissingSetUpIsReportedInsteadOfARun) {
  bool dialogOpened = false;
  // The hook only records that the set-up dialog was asked for, so the flag tells the two refusals
  // apart: a missing connect script leaves it false, missing AutoPilot settings set it.
  SetAutoConfigHook([&] { dialogOpened = true; });
  std::filesystem::remove(f.env.Path(kConnectScriptName));
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::NotSetUp);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            ToSjis("ＲＢＢＳへのコネクト方法が指定されていません。通信設定で指定してください。"));
  EXPECT_FALSE(dialogOpened);

  // The connect script has to exist again, or the start would stop at the first check and never
  // reach the AutoPilot settings.
  f.env.Write(kConnectScriptName, "S\r\nx\r\n");
  // An [AutoPilot] section that holds nothing but TitleColum still counts as not set up.
  f.env.Write("VXQNEWS.INI", "[AutoPilot]\r\nTitleColum=50\r\n");
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::NotSetUp);
  EXPECT_EQ(f.env.ui.boxes.back().text,
            ToSjis("オートパイロットの設定がありません。オートパイロット設定で設定してください。"));
  EXPECT_EQ(f.env.ui.boxes.back().icon, BoxIcon::Information);
  EXPECT_TRUE(dialogOpened);
  EXPECT_FALSE(AppState().InComm);
  EXPECT_FALSE(f.env.Exists("LOG.TXT")) << "no run was started";
}

TEST_F(StartTest, BusyTerminalOrRunningRunRefuses) {
  AppState().TermBusy = true;
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Failed);
  EXPECT_FALSE(f.env.Exists("LOG.TXT"));
  EXPECT_FALSE(AppState().InComm);
  // TermBusy is cleared first so that the Busy result below can come only from InComm.
  AppState().TermBusy = false;
  AppState().InComm = true;
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Busy);
  EXPECT_TRUE(AppState().InComm) << "the running run's flag is left alone";
}

TEST_F(StartTest, TimeLimitClosesTheLineOfARunningRun) {
  // Limit 2 minutes; the BBS goes silent in the middle of the list (receive time-out 10).
  TimerPump pump(f.env.pump);
  InstallServices(nullptr, nullptr, &pump);
  AppSettings().TimeLimit = 2;
  AppSettings().RcvTimeOut = 10;
  int enabled = 0;
  // Counts the calls, so a second enabling would fail the test as well as a missing one.
  SetStartCommandsHook([&] { ++enabled; });
  PeerScript s = Login();
  Append(s, {Expect("L 1-21"), Send("Msg#")});
  f.PeerOnPty(s);
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Failed);
  EXPECT_EQ(enabled, 1) << "the start commands were enabled again";
  EXPECT_EQ(RunLog().back(), ToSjis("リスト受信待機中に回線断2") + "\"\"");
  // The limit logs its own line before the list wait notices the closed line, hence second to
  // last.
  EXPECT_EQ(RunLog().end()[-2], ToSjis("時間制限 2 分に達しました"));
  EXPECT_LT(f.Elapsed(), 3 * kMinuteMs) << "long before the 10-minute time-out";
  // With a limit of 2 the run must end between 120000 and 180000 ms on the fixture's clock.
  EXPECT_GE(f.Elapsed(), 2 * kMinuteMs);
  EXPECT_EQ(TimeLimitCount(), 0);
  EXPECT_FALSE(AutoTimerEnabled()) << "the starter switches the limit off after the run";
  EXPECT_FALSE(AppState().InComm);
  // The panel's last text says why, not the list's hang-up that followed.
  EXPECT_EQ(InfoTexts().back(),
            ToSjis("時間制限: 時間制限 2 分に達しました（ＢＢＳの最後の行: Msg#）"));
}

TEST_F(StartTest, TimeLimitCountCarriesOverAndNoLimitNeverStrikes) {
  AppSettings().TimeLimit = 3;
  // The ticks are called directly, without a timer or a run: with a limit of 3 the count goes 1,
  // 2, and the third tick reaches the limit and resets it to 0.
  TimeLimitTick();
  TimeLimitTick();
  EXPECT_EQ(TimeLimitCount(), 2) << "minutes of an earlier run count for the next";
  TimeLimitTick();
  EXPECT_EQ(TimeLimitCount(), 0);
  // With -1 the ticks do not even accumulate, so the count is still 0 after five.
  AppSettings().TimeLimit = -1;
  for (int i = 0; i < 5; ++i) TimeLimitTick();
  EXPECT_EQ(TimeLimitCount(), 0);
}

}  // namespace
}  // namespace vxq
