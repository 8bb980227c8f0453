/*
 * Checks the text files the program writes about itself: the plain log, the error log and the
 * trace. Times come from the fake clock of TestEnv, so whole lines can be compared exactly.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/monitor.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

namespace vxq {
namespace {

TEST(LineAppend, EachCallAddsOneCrLfLine) {
  test::TestEnv env;
  ASSERT_TRUE(LineAppend(env.Path("LIST.TXT"), "one"));
  ASSERT_TRUE(LineAppend(env.Path("LIST.TXT"), ""));
  ASSERT_TRUE(LogLine(ToSjis("AutoPilot>コネクト開始")));
  EXPECT_EQ(env.Read("LIST.TXT"), "one\r\n\r\n");
  EXPECT_EQ(env.Read("LOG.TXT"), ToSjis("AutoPilot>コネクト開始") + "\r\n");
  // A missing folder is not created; the call reports failure.
  EXPECT_FALSE(LineAppend(env.Path("no/such/dir/LOG.TXT"), "x"));
}

TEST(LogErrorLine, AreaErrorNumberAndStatement) {
  test::TestEnv env;
  LogErrorLine("FWD", 57, 5003);
  LogErrorLine("AutoPilot", 0, 0);
  EXPECT_EQ(env.Read("LOG.TXT"), "FWD>Error 57:5003\r\nAutoPilot>Error 0:0\r\n");
}

TEST(ErrorProc, WritesMonitorAndErrorLogWithDateAndTime) {
  test::TestEnv env;  // the clock stands at 2026-12-20 12:34:56 UTC
  ErrorProc("FWDRcv", 52, 100, "Bad file \"name\" or number");
  // 65 seconds after 12:34:56 is 12:36:01, the time of the second line.
  env.clock.Advance(std::chrono::seconds(65));
  ErrorProc("Trace", 0, 0, "");
  EXPECT_EQ(env.Read("ERROR.LOG"),
            "12-20-2026 12:34:56 FWDRcv: Err=52 Erl=100 \"Bad file \"name\" or number\"\r\n"
            "12-20-2026 12:36:01 Trace: Err=0 Erl=0 \"\"\r\n");
  // The same error also reaches the monitor, without date and time. Quotes inside the message are
  // not escaped.
  EXPECT_NE(Monitor().Text().find(ToSjis("エラーが発生しました ") +
                                  "\r\nFWDRcv: Err=52 Erl=100 \"Bad file \"name\" or number\""),
            std::string::npos);
}

TEST(ErrorProc, FailureWhileReportingEndsTheProgram) {
  test::TestEnv env;
  AppSettings().UserDirPrefix = env.Path("missing");  // ERROR.LOG cannot be written
  // In the tests, ending the program shows up as this exception, after one message box.
  EXPECT_THROW(ErrorProc("AutoSendFile", 5, 10, "x"), test::ProgramEnded);
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("エラー処理中にエラーが発生しました。強制終了します。"));
  EXPECT_EQ(env.ui.boxes[0].icon, BoxIcon::Exclamation);
}

TEST(Trace, OffWritesNothingOnWritesSeparatorBeforeMain) {
  test::TestEnv env;
  Trace("Main");
  Trace("FileWrite");
  EXPECT_FALSE(env.Exists("TRACE.TXT"));

  // Tracing is off by default, so the calls above left no file.
  AppState().TraceOn = true;
  Trace("Main");
  Trace("MessageCut");
  Trace("Main");
  // The dashes come before each "Main" and before no other name.
  const std::string dashes(79, '-');
  EXPECT_EQ(env.Read("TRACE.TXT"), dashes + "\r\n26/12/20 12:34:56 : Main\r\n" +
                                       "26/12/20 12:34:56 : MessageCut\r\n" + dashes +
                                       "\r\n26/12/20 12:34:56 : Main\r\n");
}

}  // namespace
}  // namespace vxq
