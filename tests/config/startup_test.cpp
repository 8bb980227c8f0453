/*
 * Checks the choice and loading of the settings file at program start, and the steps at program
 * end: the question about a large log, the compaction and rebuild of a changed store, and the
 * saving of the window position. Tests that touch files or state create a TestEnv first and read
 * the results back from its directory, from AppState and from the boxes its fake user interface
 * collected. Answers put in env.ui.answers beforehand decide the yes/no questions.
 */
#include "config/startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/profile.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

namespace vxq {
namespace {

TEST(SettingsPathFor, EmptyCommandLineUsesTheProgramDirectory) {
  EXPECT_EQ(SettingsPathFor("/home/ham/.config/vxqnews", {}),
            "/home/ham/.config/vxqnews/VXQNEWS.INI");
  // The whole command line is the path, its words joined by blanks.
  EXPECT_EQ(SettingsPathFor("/p", {"/home/ham/my", "station.ini"}), "/home/ham/my station.ini");
}

TEST(VXQNEWSInit, FirstStartWhenNoCallSignIsSet) {
  test::TestEnv env;
  EXPECT_TRUE(VXQNEWSInit({}, env.Dir()));
  EXPECT_EQ(AppState().SettingsPath, env.SettingsPath());
  EXPECT_EQ(AppState().BuildText, "(Build 240)");

  // Of the two paths only this file holds a call sign, so the false result and the value of MyCall
  // show that the path on the command line was read.
  const std::string other = env.Path("other.ini");
  WritePrivateProfileString("Config", "MyCall", "JA1ABC", other);
  EXPECT_FALSE(VXQNEWSInit({other}, env.Dir()));
  EXPECT_EQ(AppState().SettingsPath, other);
  EXPECT_EQ(AppSettings().MyCall, "JA1ABC");
  EXPECT_FALSE(env.Exists("VXQNEWS.INI"));
}

// The hooks capture this, so an EndRun must outlive the ProgramEndHooks taken from it. The counts
// add up over several ProgramEnd calls.
struct EndRun {
  int compactions = 0;
  int rebuilds = 0;
  ProgramEndHooks Hooks() {
    ProgramEndHooks h;
    h.compact = [this] { ++compactions; };
    h.rebuildHistory = [this] { ++rebuilds; };
    h.mainWindowPos = {100, 200, 7000, 5000};
    return h;
  }
};

TEST(ProgramEnd, LogSizeQuestionOnlyAboveTheLimit) {
  test::TestEnv env;
  // A log of exactly kLogSizeLimit bytes passes without a question; one byte more brings it.
  env.Write("LOG.TXT", std::string(kLogSizeLimit, 'x'));
  EndRun run;
  ProgramEnd(run.Hooks());
  EXPECT_TRUE(env.ui.boxes.empty());

  env.Write("LOG.TXT", std::string(kLogSizeLimit + 1, 'x'));
  env.ui.answers = {true};
  ProgramEnd(run.Hooks());
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("ログ情報が大きくなりすぎました。削除しますか？"));
  EXPECT_EQ(env.ui.boxes[0].title, "VXQ-NEWS");
  EXPECT_FALSE(env.Exists("LOG.TXT"));
}

TEST(ProgramEnd, UnchangedStoreIsNeitherCompactedNorRebuilt) {
  test::TestEnv env;
  EndRun run;
  ProgramEnd(run.Hooks());
  EXPECT_EQ(run.compactions, 0);
  EXPECT_TRUE(env.ui.boxes.empty());
}

TEST(ProgramEnd, ChangedStoreIsCompactedEvenWhenTheRebuildIsDeclined) {
  test::TestEnv env;
  AppState().StoreChanged = true;
  EndRun run;
  // No answer is queued, and the fake interface then counts the question as declined: one
  // compaction, no rebuild.
  ProgramEnd(run.Hooks());
  EXPECT_EQ(run.compactions, 1);
  EXPECT_EQ(run.rebuilds, 0);
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  // The question, and what Yes will do.
  EXPECT_EQ(env.ui.boxes[0].text.rfind(ToSjis("データベースの更新を行いますか？\r\n"), 0), 0u);
  EXPECT_NE(env.ui.boxes[0].text.find(ToSjis("BID の控えを、残っているメッセージから作り直します")),
            std::string::npos);
  EXPECT_EQ(env.ui.boxes[0].title, "VXQ-NEWS for Windows");

  // StoreChanged is not set again, so this rebuild relies on the flag outlasting the first
  // ProgramEnd.
  env.ui.answers = {true};
  ProgramEnd(run.Hooks());
  EXPECT_EQ(run.rebuilds, 1);
  EXPECT_EQ(env.ui.notices, std::vector<std::string>{ToSjis("データベース更新中")});
  EXPECT_FALSE(env.ui.noticeShown);
  EXPECT_FALSE(env.ui.busy);
}

TEST(ProgramEnd, GeometryIsSavedUnlessMinimised) {
  test::TestEnv env;
  EndRun run;
  ProgramEndHooks hooks = run.Hooks();
  hooks.mainWindowMinimised = true;
  ProgramEnd(hooks);
  EXPECT_FALSE(env.Exists("VXQNEWS.INI"));

  hooks.mainWindowMinimised = false;
  ProgramEnd(hooks);
  // Written in the order left, top, width, height.
  EXPECT_EQ(env.Read("VXQNEWS.INI"),
            "[Window]\r\nMain_left=100\r\nMain_Top=200\r\nMain_Width=7000\r\nMain_Height=5000\r\n");
  WinPos p = ReadWinPos("Main");
  EXPECT_EQ(p.left, 100);
  EXPECT_EQ(p.top, 200);
  EXPECT_EQ(p.width, 7000);
  EXPECT_EQ(p.height, 5000);
}

TEST(ReadWinPos, DefaultsWhenAbsent) {
  test::TestEnv env;
  WinPos p = ReadWinPos("Editor");
  EXPECT_EQ(p.width, 9600);
  EXPECT_EQ(p.height, 6000);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
}

}  // namespace
}  // namespace vxq
