#include "exchange/djl_mailbox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/exchange_fixture.h"
#include "store/list_builder.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

namespace fs = std::filesystem;

// "DJL.MB" text: something, the first marker, `between` lines, the second marker, then the
// given lines after it.
std::string DjlConfigText(const std::vector<std::string>& after, int between = 2) {
  std::string text = "DJL config\r\n*** EOF\r\n";
  for (int i = 0; i < between; ++i) text += "line\r\n";
  text += "*** EOF\r\n";
  for (const std::string& l : after) text += l + "\r\n";
  return text;
}

std::vector<std::string> Thirteenth(const std::string& line) {
  std::vector<std::string> lines(12, "N");
  lines.push_back(line);
  lines.push_back("N");
  return lines;
}

TEST(DjlConfig, SubdirectoryFlag) {
  struct Case {
    std::string text;
    std::optional<bool> flag;
  } cases[] = {
      {DjlConfigText(Thirteenth("y")), true},  // lower case counts
      {DjlConfigText(Thirteenth("Yes")), true},
      {DjlConfigText(Thirteenth("N")), false},
      {DjlConfigText(Thirteenth("")), false},
      // The second marker right after the first.
      {DjlConfigText(Thirteenth("Y"), 0), true},
      // Only twelve lines after the second marker.
      {DjlConfigText(std::vector<std::string>(12, "Y")), std::nullopt},
      // A marker with a trailing blank is not one.
      {"*** EOF\r\n*** EOF \r\n" + std::string(14 * 3, 'Y'), std::nullopt},
      {"*** EOF\r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DjlSubdirectoryFlag(c.text), c.flag) << c.text;
}

class DjlTest : public ExchangeTest {
 protected:
  DjlTest() {
    AppSettings().Mode = "DJLMB";
    AppSettings().djldir = env.Path("djl");
    fs::create_directories(AppSettings().djldir);
  }
  void WriteMailbox(const std::vector<DjlRecordBytes>& records, const std::string& tail = "",
                    const DjlRecordBytes& header = {}) {
    std::string data = header.bytes;  // record 1: not a message
    for (const DjlRecordBytes& r : records) data += r.bytes;
    env.Write("djl/MAIL.MB", data + tail);
  }
  void WriteSettings(const std::string& extra) {
    env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nMode=DJLMB\r\n[Option]\r\ndjldir=" +
                                 AppSettings().djldir + "\r\n" + extra);
  }
};

TEST_F(DjlTest, ConfigReadAtSettingsLoadAndKeptOnFailure) {
  WriteSettings("");
  env.Write("djl/DJL.MB", DjlConfigText(Thirteenth("y")));
  LoadSettings();
  EXPECT_TRUE(AppSettings().DjlSubdirectory);
  EXPECT_TRUE(env.ui.boxes.empty());

  struct Case {
    std::string file;  // "" for none
    const char* logLine;
  } cases[] = {
      {"", "DJL-MB>Error 2:10"},
      {DjlConfigText({"Y"}), "DJL-MB>Error 61:20"},  // ENODATA: the file ends too early
  };
  for (const Case& c : cases) {
    fs::remove(env.Path("djl/DJL.MB"));
    if (!c.file.empty()) env.Write("djl/DJL.MB", c.file);
    fs::remove(env.Path("LOG.TXT"));
    env.ui.boxes.clear();
    LoadSettings();
    EXPECT_TRUE(AppSettings().DjlSubdirectory);  // as before
    ASSERT_EQ(env.ui.boxes.size(), 1u);
    EXPECT_EQ(env.ui.boxes[0].text, DjlConfigFailedText());
    EXPECT_EQ(env.ui.boxes[0].title, "VXQ-NEWS");
    EXPECT_EQ(env.Read("LOG.TXT"), std::string(c.logLine) + "\r\n");
    EXPECT_NE(env.Read("ERROR.LOG").find("DJL-MB:"), std::string::npos);
  }
}

TEST_F(DjlTest, RecordsNewestLastDeletedLeftOut) {
  WriteMailbox({DjlMessage(10, 'B', "ALL", "First"), DjlMessage(11, 'P', "JA1XYZ").Status(4 | 1),
                DjlMessage(12, 'P', "JA1XYZ", "Mail")});
  fs::remove(env.Path("FILE.IDX"));
  AppState().IndexLoaded = false;
  IndexLoad(true);  // through the store's list load
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"10", "12"}));
  const MessageEntry& e = vxq::Table()[1];
  EXPECT_EQ(e.Status, "PF");
  EXPECT_EQ(e.Kind, "TXT");
  EXPECT_EQ(e.Mode, "NON");
  EXPECT_EQ(e.Size, "1234");
  EXPECT_EQ(e.To, "JA1XYZ");
  EXPECT_EQ(e.From, "JA1AAA");
  EXPECT_EQ(e.AtBbs, "JPN");
  EXPECT_EQ(e.Date, "261220");
  EXPECT_EQ(e.Time, "1234");
  EXPECT_EQ(e.Title, "Mail");
  EXPECT_EQ(e.Bid, "12_JA1AAA");
  EXPECT_EQ(env.ui.progress.front(), -1.0);
  EXPECT_EQ(env.ui.progress.back(), 1.0);
  EXPECT_FALSE(env.Exists("FILE.IDX"));
}

TEST_F(DjlTest, TheHeaderRecordIsNeverListedWhateverItHolds) {
  // DJL keeps its own data in record 1; read as a message it would look like one.
  WriteMailbox({DjlMessage(10, 'B', "ALL", "First")}, "", DjlMessage(99, 'B', "ALL", "Header"));
  fs::remove(env.Path("FILE.IDX"));
  AppState().IndexLoaded = false;
  IndexLoad(true);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"10"}));
}

// Mailbox records come from another program: nothing is read past a record or a field.
TEST(DjlRecords, OutsideInput) {
  const std::string lead = "\x82";  // a Shift-JIS lead byte whose trail byte was cut off
  DjlRecordBytes full =
      DjlMessage(7).Field(kDjlTo, "ABCDEFGH").Field(kDjlTitle, std::string(80, 'T') + lead);
  full.Field(kDjlBid, std::string(13, 'B'));
  const auto r = ParseDjlRecord(full.bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->to, "ABCDEFG");  // a field without NUL ends with its place
  EXPECT_EQ(r->from, "JA1AAA");
  EXPECT_EQ(r->title, std::string(80, 'T'));
  EXPECT_EQ(r->bid, std::string(13, 'B'));
  EXPECT_EQ(ParseDjlRecord(full.bytes.substr(0, 511)), std::nullopt);
  const auto tabbed = ParseDjlRecord(DjlMessage(8).Field(kDjlTitle, "a\tb\r\nc").bytes);
  EXPECT_EQ(tabbed->title, "abc");
  EXPECT_EQ(ParseDjlRecord(DjlRecordBytes{}.Word(kDjlNumberOffset, 0x3039).bytes)->number, 12345u);
  EXPECT_EQ(ParseDjlRecord(DjlRecordBytes{}.Word(kDjlNumberOffset, 0xFFFF).bytes)->number, 65535u);

  struct Case {
    std::string data;
    std::vector<std::string> numbers;
  } cases[] = {
      {"", {}},
      {std::string(511, 'x'), {}},
      // Record 1, two messages, and a part record that DJL is still writing.
      {DjlRecordBytes{}.bytes + DjlMessage(1).bytes + DjlMessage(2).bytes + std::string(300, 'x'),
       {"1", "2"}},
      // A record numbered 0 is no message.
      {DjlRecordBytes{}.bytes + DjlMessage(0).bytes + DjlMessage(3).bytes, {"3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> numbers;
    for (const MessageEntry& e : ReadDjlIndex(c.data).entries) numbers.push_back(e.Number);
    EXPECT_EQ(numbers, c.numbers) << c.data.size();
  }
}

TEST_F(DjlTest, StopsAfter2519Records) {
  std::vector<DjlRecordBytes> records;
  for (uint16_t n = 1; n <= 2520; ++n) records.push_back(DjlMessage(n));
  WriteMailbox(records);
  LoadDjlMailbox(false);
  ASSERT_EQ(vxq::Table().Count(), 2519);
  EXPECT_EQ(vxq::Table()[0].Number, "2");  // the oldest record is the one left out
  EXPECT_EQ(vxq::Table()[2518].Number, "2520");
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("これ以上メッセージを読み込むことができません"));
}

TEST_F(DjlTest, MissingMailbox) {
  struct Case {
    bool showProgress;
    bool answer;
    bool ends;
  } cases[] = {
      {true, false, true},    // at startup No ends the program
      {false, false, false},  // the reload keeps the list
      {false, true, true},    // Yes: the setup, then the end
      {true, true, true},
  };
  for (const Case& c : cases) {
    vxq::Table().Clear();
    vxq::Table()[0] = Entry(5, "BF");
    env.ui.boxes.clear();
    env.ui.answers = {c.answer};
    bool ended = false;
    try {
      LoadDjlMailbox(c.showProgress);
    } catch (const ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends) << c.showProgress << c.answer;
    ASSERT_EQ(env.ui.boxes.size(), 1u);
    EXPECT_TRUE(env.ui.boxes[0].question);
    EXPECT_EQ(env.ui.boxes[0].text, DjlIndexMissingText());
    if (!c.ends) {
      EXPECT_EQ(Numbers(), std::vector<std::string>{"5"});
    }
    EXPECT_FALSE(env.ui.busy);
    AppSettings().djldir = env.Path("djl");  // the setup's load may have put the default back
  }
}

// "MAIL.MB" there but not readable (here a folder of that name): a beep, the message, the
// setup dialog, the end, whether at startup or at a reload.
TEST_F(DjlTest, UnreadableMailboxOpensTheSetupAndEnds) {
  fs::create_directories(env.Path("djl/MAIL.MB"));
  int setups = 0;
  SetupDialogHook() = [&] { ++setups; };
  for (const bool showProgress : {true, false}) {
    env.ui.boxes.clear();
    bool ended = false;
    try {
      LoadDjlMailbox(showProgress);
    } catch (const ProgramEnded&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(env.ui.boxes.size(), 1u);
    EXPECT_EQ(env.ui.boxes[0].text, ToSjis("DJL-MBのメッセージを格納するディレクトリがありません"));
    EXPECT_FALSE(env.ui.busy);
    AppSettings().djldir = env.Path("djl");  // the setup's load may have put the default back
  }
  EXPECT_EQ(setups, 2);
  EXPECT_EQ(env.ui.beeps, 2);
}

TEST_F(DjlTest, MessageFileRule) {
  AppSettings().DjlSubdirectory = false;
  EXPECT_EQ(MessageFilePath("1234"), env.Path("djl/1234"));
  AppSettings().DjlSubdirectory = true;
  EXPECT_EQ(MessageFilePath("1234"), env.Path("djl/MAIL4/1234"));
  EXPECT_EQ(MessageFilePath("30"), env.Path("djl/MAIL0/30"));
  // Folders and files copied from the DJL machine are found whatever their letter case.
  fs::create_directories(env.Path("djl/mail7"));
  env.Write("djl/mail7/17", "text");
  EXPECT_EQ(MessageFilePath("17"), env.Path("djl/mail7/17"));
}

TEST_F(DjlTest, VxqDjlList) {
  WriteSettings("");
  env.Write("djl/DJL.MB", DjlConfigText(Thirteenth("N")));
  VxqRun run = Vxq(env, "djl list");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("MAIL.MB"), std::string::npos) << run.out;
  // vxq cannot ask the dialog's question: it says how to set the directory instead.
  EXPECT_EQ(run.out.find('?'), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("vxq set Option djldir"), std::string::npos) << run.out;
  WriteMailbox({DjlMessage(10, 'B', "ALL", "First"), DjlMessage(12, 'P', "JA1XYZ", "Mail")});
  run = Vxq(env, "djl list");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0].substr(0, 8), "00012 PF");
  EXPECT_NE(lines[0].find("Mail"), std::string::npos);
  EXPECT_EQ(lines[1].substr(0, 8), "00010 BF");
}

}  // namespace
}  // namespace vxq::test
