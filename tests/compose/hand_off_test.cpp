#include "compose/hand_off.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/settings.h"
#include "support/test_env.h"

namespace vxq::test {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  // WriteBrowserPage() takes no path, so this setting must lead it to the test folder.
  HandOffTest() { AppSettings().UserDirPrefix = env.Dir(); }
  TestEnv env;
};

TEST_F(HandOffTest, WorkFileNameIsTheOpeningTime) {
  std::tm t{};
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  EXPECT_EQ(WorkFileName(t), "140509.HTM");
}

// Plain lines get "<BR>"; lines of an HTML part of their own are left alone. The viewer's
// page folds the case of the part's lines, the HTML editor's does not.
TEST_F(HandOffTest, HtmlPages) {
  const std::vector<std::string> lines = {"a", "<html>", "<b>x</b>", "</html>", "b"};
  // The line "</html>" itself gets "<BR>" again; only the lines from "<html>" up to it go without.
  EXPECT_EQ(HtmlPage(lines, true),
            "<HTML>\r\na<BR>\r\n<html>\r\n<b>x</b>\r\n</html><BR>\r\nb<BR>\r\n</HTML>\r\n");
  // Without case folding the small "<html>" opens no part, so all five lines get "<BR>".
  EXPECT_EQ(HtmlPage(lines, false),
            "<HTML>\r\na<BR>\r\n<html><BR>\r\n<b>x</b><BR>\r\n"
            "</html><BR>\r\nb<BR>\r\n</HTML>\r\n");
  env.Write("READhtml.TXT", "one\r\n<HTML>\r\n<p>two\r\n</HTML>\r\n");
  EXPECT_EQ(WriteBrowserPage(), env.Path("READ.HTM"));
  EXPECT_EQ(env.Read("READ.HTM"),
            "<HTML>\r\none<BR>\r\n<HTML>\r\n<p>two\r\n</HTML><BR>\r\n</HTML>\r\n");
}

TEST_F(HandOffTest, ExternalEditorTwiceKeepsBothPiecesAndHtmlEditorWrapsThem) {
  const std::string work = env.Path("101010.HTM");
  ASSERT_TRUE(PrependToWorkFile(work, "first\r\n"));
  // New text goes in front of the old, and no line break is put between them.
  ASSERT_TRUE(PrependToWorkFile(work, "second "));
  EXPECT_EQ(env.Read("101010.HTM"), "second first\r\n");
  ASSERT_TRUE(WorkFileToHtml(work, "<HTML>\r\n<i>k</i>\r\n</HTML>\r\n"));
  // READhtml.TXT receives the plain joined text, while the work file is replaced by the page made
  // from it.
  EXPECT_EQ(env.Read("READhtml.TXT"), "<HTML>\r\n<i>k</i>\r\n</HTML>\r\nsecond first\r\n");
  EXPECT_EQ(env.Read("101010.HTM"),
            "<HTML>\r\n<HTML>\r\n<i>k</i>\r\n</HTML><BR>\r\nsecond first<BR>\r\n</HTML>\r\n");
}

// A hand-off to the HTML editor that cannot write "READhtml.TXT" leaves the work file as the
// outside editor saved it: the text is not lost.
TEST_F(HandOffTest, FailedHtmlHandOffKeepsTheWorkFile) {
  const std::string work = env.Path("101010.HTM");
  env.Write("101010.HTM", "the saved text\r\n");
  std::filesystem::create_directories(env.Path("READhtml.TXT/x"));
  EXPECT_FALSE(WorkFileToHtml(work, "typed\r\n"));
  EXPECT_EQ(env.Read("101010.HTM"), "the saved text\r\n");
}

TEST_F(HandOffTest, SaveNewOverwriteAndAdd) {
  const std::string path = env.Path("saved.txt");
  ASSERT_TRUE(SaveText(path, "one", false));
  ASSERT_TRUE(SaveText(path, "two", true));
  EXPECT_EQ(env.Read("saved.txt"), "one\r\ntwo\r\n");
  // Without the add flag an existing file is replaced.
  ASSERT_TRUE(SaveText(path, "three", false));
  EXPECT_EQ(env.Read("saved.txt"), "three\r\n");
  EXPECT_FALSE(SaveText(env.Path("no/such/dir.txt"), "x", false));
}

}  // namespace
}  // namespace vxq::test
