#include "config/profile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "core/sjis.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace vxq {
namespace {

// A settings file as people edit it by hand: mixed line ends, odd letter case, comments,
// blank lines, Shift-JIS values, lines without "=", a key before any section and a section
// that appears twice.
std::string HandEdited() {
  return "Orphan=before any section\r\n"
         "; station settings\r\n"
         "\r\n"
         "[config]\r\n"
         "  MYCALL = ja1abc  \r\n"
         "Editor=\r\n"
         "MyName=" +
         ToSjis("山田　太郎") +
         "\n"
         "this line has no equals sign\r\n"
         ";Commented=1\r\n"
         "Port=2x\r\n"
         "Neg=-12\r\n"
         "Plus= +5\r\n"
         "Junk=abc\r\n"
         "Big=99999999999\r\n"
         "Small=-99999999999\r\n"
         "\r\n"
         "[ Window ]\n"
         "WIndowState=2\n"
         "\n"
         "[CONFIG]\r\n"
         "MyCall=SECOND\r\n"
         "Extra=only in the second copy\r\n";
}

struct StringCase {
  const char* section;
  const char* key;
  const char* def;
  int size;
  std::string want;
};

TEST(ProfileRead, StringsAsTheClassicFunctionsGiveThem) {
  test::TestEnv env;
  env.Write("a.ini", HandEdited());
  const StringCase cases[] = {
      {"Config", "MyCall", "NOCALL", 7, "ja1abc"},  // names in any case; blanks trimmed
      {"CONFIG", "mycall", "NOCALL", 7, "ja1abc"},  //
      {"Config", "MyCall", "NOCALL", 4, "ja1"},     // cut to size - 1
      {"Config", "MyCall", "NOCALL", 1, ""},        //
      {"Config", "MyCall", "NOCALL", 0, ""},        //
      {"Config", "Editor", "NOTEPAD.EXE", 80, ""},  // empty value is not the default
      {"Config", "Missing", "NOTEPAD.EXE", 80, "NOTEPAD.EXE"},
      {"Config", "Missing", "NOTEPAD.EXE", 4, "NOT"},      // the default is cut as well
      {"Config", "MyName", "", 80, ToSjis("山田　太郎")},  // LF-only line, Shift-JIS bytes
      {"Config", "MyName", "", 4, ToSjis("山")},           // no half of a double-byte character
      {"Config", "MyName", "", 5, ToSjis("山田")},
      {"Config", "Extra", "none", 80, "none"},  // only the first [config] is read
      {"Config", "Commented", "no", 80, "no"},  // ";" lines are comments
      {"Config", "Orphan", "no", 80, "no"},     // before any section: belongs to none
      {"Window", "WindowState", "0", 80, "2"},  // "[ Window ]" and "WIndowState"
      {"Nowhere", "MyCall", "x", 80, "x"},      // missing section
  };
  for (const StringCase& c : cases) {
    std::string out = "junk";
    int n = GetPrivateProfileString(c.section, c.key, c.def, out, c.size, env.Path("a.ini"));
    EXPECT_EQ(out, c.want) << c.section << "." << c.key << " size " << c.size;
    EXPECT_EQ(n, static_cast<int>(c.want.size()));
  }
  EXPECT_TRUE(ProfileHasKey("config", "EDITOR", env.Path("a.ini")));
  EXPECT_FALSE(ProfileHasKey("Config", "Extra", env.Path("a.ini")));
}

TEST(ProfileRead, IntegersTakeTheLeadingSignAndDigits) {
  test::TestEnv env;
  env.Write("a.ini", HandEdited());
  const struct {
    const char* key;
    int want;
  } cases[] = {
      {"Port", 2},         // "2x": digits up to the first other character
      {"Neg", -12},        //
      {"Plus", 5},         //
      {"Junk", 0},         // no digits at all
      {"Editor", 0},       // present but empty: the value of "", not the default
      {"Big", INT_MAX},    // held at the limits instead of wrapping
      {"Small", INT_MIN},  //
      {"Missing", 77},     // absent: the default
      {"MyCall", 0},       //
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPrivateProfileInt("Config", c.key, 77, env.Path("a.ini")), c.want) << c.key;
}

TEST(ProfileWrite, HandEditedFileKeepsEveryOtherByte) {
  test::TestEnv env;
  const std::string path = env.Path("a.ini");
  std::string want = HandEdited();
  env.Write("a.ini", want);

  // In place: the key keeps its spelling and the blanks around the value.
  ASSERT_TRUE(WritePrivateProfileString("Config", "MyCall", "JA1XYZ", path));
  want.replace(want.find("ja1abc"), 6, "JA1XYZ");
  EXPECT_EQ(env.Read("a.ini"), want);

  // A Shift-JIS value into an LF-only line keeps its LF.
  ASSERT_TRUE(WritePrivateProfileString("CONFIG", "myname", ToSjis("鈴木"), path));
  want.replace(want.find(ToSjis("山田　太郎")), ToSjis("山田　太郎").size(), ToSjis("鈴木"));
  EXPECT_EQ(env.Read("a.ini"), want);

  // A new key goes after the last key of the first [config], not into the second one.
  ASSERT_TRUE(WritePrivateProfileString("Config", "Extra", "1", path));
  want.insert(want.find("Small=-99999999999\r\n") + 20, "Extra=1\r\n");
  EXPECT_EQ(env.Read("a.ini"), want);

  // A new key in an LF-only section gets an LF.
  ASSERT_TRUE(WritePrivateProfileString("window", "Main_left", "120", path));
  want.insert(want.find("WIndowState=2\n") + 14, "Main_left=120\n");
  EXPECT_EQ(env.Read("a.ini"), want);

  // A new section goes at the end after a blank line, in CR LF.
  ASSERT_TRUE(WritePrivateProfileString("Mail", "NextNumber", "1", path));
  want += "\r\n[Mail]\r\nNextNumber=1\r\n";
  EXPECT_EQ(env.Read("a.ini"), want);

  EXPECT_EQ(ProfileString("Config", "Extra", "", 80, path), "1");
  EXPECT_EQ(ProfileString("Config", "MyName", "", 80, path), ToSjis("鈴木"));
}

TEST(ProfileWrite, CreatesFileSectionAndKey) {
  test::TestEnv env;
  const std::string path = env.Path("new.ini");
  ASSERT_TRUE(WritePrivateProfileString("Mail", "NextNumber", "1", path));
  EXPECT_EQ(env.Read("new.ini"), "[Mail]\r\nNextNumber=1\r\n");
  ASSERT_TRUE(WritePrivateProfileString("mail", "nextnumber", "2", path));
  ASSERT_TRUE(WritePrivateProfileString("Mail", "Other", "", path));
  ASSERT_TRUE(WritePrivateProfileString("Window", "WindowState", "0", path));
  EXPECT_EQ(env.Read("new.ini"),
            "[Mail]\r\nNextNumber=2\r\nOther=\r\n\r\n[Window]\r\nWindowState=0\r\n");

  // A last line without a line end gets the one the file uses.
  env.Write("lf.ini", "[a]\nx=1");
  ASSERT_TRUE(WritePrivateProfileString("a", "y", "2", env.Path("lf.ini")));
  EXPECT_EQ(env.Read("lf.ini"), "[a]\nx=1\ny=2\n");
  env.Write("cr.ini", "[a]\r\nx=1\r");  // cut off between CR and LF
  ASSERT_TRUE(WritePrivateProfileString("a", "y", "2", env.Path("cr.ini")));
  ASSERT_TRUE(WritePrivateProfileString("b", "z", "3", env.Path("cr.ini")));
  EXPECT_EQ(env.Read("cr.ini"), "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n");
  EXPECT_EQ(ProfileString("a", "x", "", 80, env.Path("cr.ini")), "1");
}

TEST(ProfileWrite, RefusesTextsThatWouldBreakTheFile) {
  test::TestEnv env;
  const std::string path = env.Path("a.ini");
  env.Write("a.ini", "[Config]\r\nMyName=x\r\n");
  EXPECT_FALSE(WritePrivateProfileString("Config", "MyName", "a\r\n[Evil]\r\nk=v", path));
  EXPECT_FALSE(WritePrivateProfileString("Config", "My=Name", "x", path));
  EXPECT_FALSE(WritePrivateProfileString("Con]fig", "MyName", "x", path));
  EXPECT_FALSE(WritePrivateProfileString("Config", "", "x", path));
  EXPECT_FALSE(WritePrivateProfileString("Config", std::string("a\0b", 3), "x", path));
  EXPECT_EQ(env.Read("a.ini"), "[Config]\r\nMyName=x\r\n");
}

TEST(ProfileWrite, FileThatIsNotTextLosesNothing) {
  test::TestEnv env;
  const std::string garbage = "\xFF\xFE\0\x01[broken\r\n=\x82\r\n\x81"s;
  env.Write("a.ini", garbage);
  EXPECT_EQ(ProfileString("Config", "MyCall", "NOCALL", 7, env.Path("a.ini")), "NOCALL");
  ASSERT_TRUE(WritePrivateProfileString("Config", "MyCall", "JA1ABC", env.Path("a.ini")));
  EXPECT_EQ(env.Read("a.ini"), garbage + "\r\n\r\n[Config]\r\nMyCall=JA1ABC\r\n");

  // A path that cannot be read as a file gives defaults, and a write leaves it alone.
  fs::create_directory(env.Path("dir.ini"));
  EXPECT_EQ(ProfileString("Config", "MyCall", "NOCALL", 7, env.Path("dir.ini")), "NOCALL");
  EXPECT_FALSE(WritePrivateProfileString("Config", "MyCall", "JA1ABC", env.Path("dir.ini")));
  EXPECT_TRUE(fs::is_directory(env.Path("dir.ini")));
}

TEST(ProfileWrite, ThroughASymbolicLinkTheLinkStays) {
  test::TestEnv env;
  env.Write("real.ini", "[Config]\r\nMyCall=JA1ABC\r\n");
  fs::create_symlink(env.Path("real.ini"), env.Path("link.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Config", "MyCall", "JA1XYZ", env.Path("link.ini")));
  EXPECT_TRUE(fs::is_symlink(env.Path("link.ini")));
  EXPECT_EQ(env.Read("real.ini"), "[Config]\r\nMyCall=JA1XYZ\r\n");
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  return names;
}

TEST(ProfileWrite, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  test::TestEnv env;
  fs::create_directory(env.Path("d"));
  const std::string path = env.Path("d/VXQNEWS.INI");
  const std::string before = "[Config]\r\nMyCall=JA1ABC\r\n";
  env.Write("d/VXQNEWS.INI", before);
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(WritePrivateProfileString("Mail", "NextNumber", std::to_string(i), path));
  EXPECT_EQ(Names(env.Path("d")), std::vector<std::string>{"VXQNEWS.INI"});
  env.Write("d/VXQNEWS.INI", before);

  // A full disk: the file size limit makes the temporary file's write fail.
  const bool wrote = [&] {
    const test::FileSizeLimit limit(40);
    return WritePrivateProfileString("Config", "MyName", std::string(100, 'x'), path);
  }();
  EXPECT_FALSE(wrote);
  EXPECT_EQ(env.Read("d/VXQNEWS.INI"), before);
  EXPECT_EQ(Names(env.Path("d")), std::vector<std::string>{"VXQNEWS.INI"});
}

TEST(ProfileWrite, SeveralKeysLandTogetherOrNotAtAll) {
  test::TestEnv env;
  const std::string before = "[Config]\r\nMyCall=JA1ABC\r\n";
  env.Write("VXQNEWS.INI", before);
  const std::vector<ProfileEdit> edits = {
      {"Config", "MyCall", "JA1XYZ"}, {"Timer", "Enable", "ON"}, {"Config", "Baud", "1200"}};
  ASSERT_TRUE(WriteProfileKeys(edits, env.SettingsPath()));
  EXPECT_EQ(env.Read("VXQNEWS.INI"),
            "[Config]\r\nMyCall=JA1XYZ\r\nBaud=1200\r\n\r\n[Timer]\r\nEnable=ON\r\n");

  // One edit that cannot be written keeps the others out as well.
  env.Write("VXQNEWS.INI", before);
  const std::vector<ProfileEdit> broken = {{"Config", "MyCall", "JA1XYZ"},
                                           {"Config", "MyName", "two\r\nlines"}};
  const WriteResult refused = WriteProfileKeys(broken, env.SettingsPath());
  EXPECT_FALSE(refused);
  EXPECT_EQ(env.Read("VXQNEWS.INI"), before);

  // A full disk: nothing half written, and the reason given.
  const WriteResult full = [&] {
    const test::FileSizeLimit limit(30);
    return WriteProfileKeys(edits, env.SettingsPath());
  }();
  EXPECT_FALSE(full);
  EXPECT_EQ(full.File(), env.SettingsPath());
  EXPECT_EQ(full.Reason(), std::strerror(EFBIG));
  EXPECT_EQ(env.Read("VXQNEWS.INI"), before);
  EXPECT_EQ(Names(env.Dir()), std::vector<std::string>{"VXQNEWS.INI"});
}

TEST(ProfileWrite, UnwritableFolderLeavesTheOldFile) {
  test::TestEnv env;
  fs::create_directory(env.Path("d"));
  const std::string path = env.Path("d/VXQNEWS.INI");
  env.Write("d/VXQNEWS.INI", "[Config]\r\nMyCall=JA1ABC\r\n");
  ::chmod(env.Path("d").c_str(), 0555);
  const bool canWrite = ::access(env.Path("d").c_str(), W_OK) == 0;
  const bool wrote = !canWrite && WritePrivateProfileString("Config", "MyCall", "JA1XYZ", path);
  ::chmod(env.Path("d").c_str(), 0755);
  if (canWrite) GTEST_SKIP() << "permissions do not bind for this user";
  EXPECT_FALSE(wrote);
  EXPECT_EQ(env.Read("d/VXQNEWS.INI"), "[Config]\r\nMyCall=JA1ABC\r\n");
  EXPECT_EQ(Names(env.Path("d")), std::vector<std::string>{"VXQNEWS.INI"});
}

}  // namespace
}  // namespace vxq
