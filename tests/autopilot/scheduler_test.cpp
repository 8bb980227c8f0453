// The minute scheduler on the engine clock: whole days of ticks in milliseconds.
#include "autopilot/scheduler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "config/settings.h"
#include "core/services.h"
#include "core/state.h"
#include "exchange/spool.h"
#include "store/message_table.h"
#include "support/test_env.h"

namespace vxq::test {
namespace {

constexpr Millis kMinute{60000};

// The scheduler with starters that record what was started and when; a run can be made to
// last, its minutes ticking inside it as the window timer's do during a run's waits.
class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() {
    ResetScheduler();
    AppSettings().TimerEnable = "ON";
    AppSettings().Mode = "AUTO";
    SetSchedulerHooks({.showClock = [this] { ++clockShown; },
                       .spoolTick = SpoolTick,
                       .startAutoPilot = [this] { Run("auto"); },
                       .startForward = [this] { Run("fwd"); }});
  }
  ~SchedulerTest() override { ResetScheduler(); }

  void Run(const std::string& kind) {
    starts.push_back(kind + "@" + Now());
    AppState().InComm = true;
    for (int m = 0; m < runMinutes; ++m) Tick();
    AppState().InComm = false;
  }
  void Tick() {
    env.clock.Advance(kMinute);
    SchedulerTick();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  std::string Now() const {
    const std::tm tm = LocalTime(env.clock);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &tm);
    return text;
  }
  void Listed(const char* start, const char* end, const char* minutes) {
    AppSettings().TimerMode = 0;
    AppSettings().Schedule = BuildSchedule(start, end, minutes);
  }

  TestEnv env;  // starts at 12:34:56
  std::vector<std::string> starts;
  int clockShown = 0;
  int runMinutes = 0;
};

TEST_F(SchedulerTest, ListedTimesStartTheModesRun) {
  // Quarter past every hour, a whole day long; a run takes 5 minutes.
  Listed("0", "23", "15");
  runMinutes = 5;
  Ticks(24 * 60 - 5 * 24);
  ASSERT_EQ(starts.size(), 24u);
  EXPECT_EQ(starts.front(), "auto@13:15");
  EXPECT_EQ(starts.back(), "auto@12:15");
  for (const std::string& s : starts) EXPECT_EQ(s.substr(8), "15") << s;
  EXPECT_EQ(clockShown, 24 * 60) << "the clock every minute, during runs too";

  struct Case {
    const char* mode;
    std::vector<std::string> started;
    bool storeChanged;
  };
  const Case cases[] = {
      {"FWD", {"fwd@13:15"}, true},  // forwarding marks the store changed
      {"ATERM", {"auto@14:15"}, false},
      {"DJLMB", {}, false},  // never a run in the DJL mode
  };
  runMinutes = 0;
  for (const Case& c : cases) {
    starts.clear();
    AppSettings().Mode = c.mode;
    AppState().StoreChanged = false;
    Ticks(60);
    EXPECT_EQ(starts, c.started) << c.mode;
    EXPECT_EQ(AppState().StoreChanged, c.storeChanged) << c.mode;
  }

  starts.clear();
  AppSettings().Mode = "AUTO";
  AppSettings().TimerEnable = "OFF";
  Ticks(120);
  EXPECT_TRUE(starts.empty());
}

TEST_F(SchedulerTest, ListedTimeWhileBusyIsSkippedAndStartsOncePerMinute) {
  Listed("22", "2", "30");  // 22:30 to 02:30, across midnight
  EXPECT_EQ(AppSettings().Schedule,
            (std::vector<std::string>{"22:30", "23:30", "00:30", "01:30", "02:30", "-1"}));
  env.clock.SetWall(env.clock.Now() + 9 * 3600 + 55 * 60);  // 22:29:56
  AppState().InComm = true;                                 // a run from the window
  Tick();
  AppState().InComm = false;
  Tick();
  EXPECT_TRUE(starts.empty()) << "22:30 came while a run was going";
  env.clock.SetWall(env.clock.Now() + 59 * 60 - 55);  // 23:30:01
  SchedulerTick();
  env.clock.SetWall(env.clock.Now() + 50);  // a second tick in the same minute
  SchedulerTick();
  EXPECT_EQ(starts, std::vector<std::string>{"auto@23:30"});
  Ticks(3 * 60);
  EXPECT_EQ(starts,
            (std::vector<std::string>{"auto@23:30", "auto@00:30", "auto@01:30", "auto@02:30"}));
}

TEST_F(SchedulerTest, IntervalCountsFromEachStartAndCatchesUpAfterARun) {
  AppSettings().TimerMode = 1;
  AppSettings().IntervalMinutes = 30;
  runMinutes = 45;  // longer than the interval
  Ticks(29);
  EXPECT_TRUE(starts.empty());
  Tick();  // 30 minutes after the start of the program: 13:04:56
  ASSERT_EQ(starts, std::vector<std::string>{"auto@13:04"});
  // The next start fell due 30 minutes into the 45-minute run: it comes at the first tick
  // after the run, and the count starts again from there.
  runMinutes = 0;
  Tick();
  EXPECT_EQ(starts.back(), "auto@13:50");
  Ticks(29);
  EXPECT_EQ(starts.size(), 2u);
  Tick();
  EXPECT_EQ(starts.back(), "auto@14:20");
  EXPECT_EQ(SchedulerCount(), 0);
}

TEST_F(SchedulerTest, DueStartWhileTheTerminalHoldsThePortWaitsForTheNextDueTime) {
  AppSettings().TimerMode = 1;
  AppSettings().IntervalMinutes = 10;
  AppState().TermBusy = true;
  Ticks(10);
  AppState().TermBusy = false;
  Ticks(9);
  EXPECT_TRUE(starts.empty()) << "the start waits for a whole interval";
  Tick();
  EXPECT_EQ(starts, std::vector<std::string>{"auto@12:54"});

  starts.clear();
  Listed("13", "14", "00");  // 13:00 and 14:00
  AppState().TermBusy = true;
  Ticks(10);  // past 13:00
  AppState().TermBusy = false;
  Ticks(60);
  EXPECT_EQ(starts, std::vector<std::string>{"auto@14:00"});
}

TEST_F(SchedulerTest, MinuteCountsStopAtTheirMaximum) {
  AppSettings().TimerEnable = "OFF";
  AppSettings().TimerMode = 1;
  AppSettings().IntervalMinutes = 32767;
  Ticks(40000);  // four weeks with the timer off
  EXPECT_EQ(SchedulerCount(), 32767);
  AppSettings().TimerEnable = "ON";
  Tick();
  EXPECT_EQ(starts.size(), 1u) << "a wrapped count would have put the start off";
  EXPECT_EQ(SchedulerCount(), 0);
  // An interval the count cannot reach starts at its maximum rather than never.
  AppSettings().IntervalMinutes = 40000;
  Ticks(32767);
  EXPECT_EQ(starts.size(), 2u);

  // The time limit's count alike: a limit beyond it strikes at 32767 minutes.
  AppSettings().TimeLimit = 40000;
  for (int i = 0; i < 32766; ++i) TimeLimitTick();
  EXPECT_EQ(TimeLimitCount(), 32766);
  TimeLimitTick();
  EXPECT_EQ(TimeLimitCount(), 0) << "the limit struck";
}

TEST_F(SchedulerTest, SpoolFileWaitsWhileARunIsGoing) {
  AppSettings().TimerEnable = "OFF";
  AppSettings().spooldir = env.Path("spool");
  std::filesystem::create_directories(AppSettings().spooldir);
  env.Write("spool/a.txt", "SB ALL @ JA1BBS\r\nSpooled\r\nText\r\n/EX\r\n");
  AppState().InComm = true;
  Tick();
  EXPECT_TRUE(env.Exists("spool/a.txt"));
  AppState().InComm = false;
  Tick();
  EXPECT_FALSE(env.Exists("spool/a.txt"));
  EXPECT_EQ(Table()[Table().LastIndex()].Title, "Spooled");
}

TEST_F(SchedulerTest, EngineMinuteTicksOncePerIntervalAndOnceAfterASleep) {
  AppSettings().TimerMode = 1;
  AppSettings().IntervalMinutes = 60;
  TimerPump pump(env.pump);
  SchedulerEnable(true);
  // An idle station waiting on nothing for a day: the pump never sleeps past a tick.
  for (int i = 0; i < 24 * 60; ++i) pump.Wait(-1, Millis(24 * 3600 * 1000));
  EXPECT_EQ(clockShown, 24 * 60);
  EXPECT_EQ(starts.size(), 24u);
  // The host slept for an hour: one tick, not sixty, and the next ones a minute apart again;
  // sixty replayed ticks would also have made an interval start at once.
  env.clock.Advance(60 * kMinute);
  pump.RunPending();
  EXPECT_EQ(clockShown, 24 * 60 + 1);
  const Millis woke = env.clock.Monotonic();
  for (int i = 0; i < 3; ++i) pump.Wait(-1, Millis(24 * 3600 * 1000));
  EXPECT_EQ(clockShown, 24 * 60 + 4);
  EXPECT_EQ(env.clock.Monotonic() - woke, 3 * kMinute);
  EXPECT_EQ(starts.size(), 24u);
  SchedulerEnable(false);
}

TEST_F(SchedulerTest, DescriptionNamesTheKindAndTheTimes) {
  Listed("22", "0", "05");
  EXPECT_EQ(ScheduleDescription(), "schedule on\nat the listed times:\n22:05\n23:05\n00:05\n");
  AppSettings().TimerEnable = "OFF";
  AppSettings().TimerMode = 1;
  AppSettings().IntervalMinutes = 45;
  EXPECT_EQ(ScheduleDescription(), "schedule off\nevery 45 minutes\n");
}

// The real AutoPilot start behind a scheduled start: its checks speak up, and a run still
// going at its time limit is ended with the link dropped.
class ScheduledRunTest : public AutoTest {
 protected:
  ScheduledRunTest() {
    ResetScheduler();
    AppSettings().TimerEnable = "ON";
    AppSettings().Mode = "AUTO";
    AppSettings().TimerMode = 1;
    AppSettings().IntervalMinutes = 1;
    SetSchedulerHooks({.startAutoPilot = [] { StartAutoPilotRun(); }});
  }
  ~ScheduledRunTest() override { ResetScheduler(); }
};

TEST_F(ScheduledRunTest, StartChecksAreShown) {
  std::filesystem::remove(f.env.Path(kConnectScriptName));
  SchedulerTick();
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            ToSjis("ＲＢＢＳへのコネクト方法が指定されていません。通信設定で指定してください。"));
  EXPECT_FALSE(AppState().InComm);
}

TEST_F(ScheduledRunTest, TimeLimitEndsAScheduledRun) {
  // The BBS goes silent in the middle of the list; the receive time-out is far away.
  AppSettings().TimeLimit = 20;
  AppSettings().RcvTimeOut = 30;
  int enabled = 0;
  SetStartCommandsHook([&] { ++enabled; });
  PeerScript s = Login();
  Append(s, {Expect("L 1-21"), Send("Msg#")});
  f.PeerOnPty(s);
  TimerPump pump(f.env.pump);
  InstallServices(nullptr, nullptr, &pump);
  SchedulerEnable(true);
  pump.Wait(-1, 2 * kMinute);  // the first tick starts the run, which returns at its limit
  SchedulerEnable(false);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(RunLog().back(), ToSjis("リスト受信待機中に回線断2") + "\"\"");
  EXPECT_GE(f.Elapsed(), 21 * kMinute.count());
  EXPECT_LT(f.Elapsed(), 22 * kMinute.count());
  EXPECT_FALSE(AppState().InComm);
  EXPECT_FALSE(LineInUse()) << "the line is closed";
  SetStartCommandsHook({});
}

}  // namespace
}  // namespace vxq::test
