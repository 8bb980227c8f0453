// vxq reply, edit and show --raw, run as a user would, with small scripts as the editor.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "core/sjis.h"
#include "store/store_lock.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

// Runs the vxq verbs against a throwaway store and checks their exit status, their printed text
// and the files left in the message folder. The constructor writes the settings and receives two
// messages, so each test starts with 1, a bulletin to ALL, and 2, a mail to the own call; the next
// message stored becomes 3. Tests that need an editor call Editor() first, because it sets VISUAL,
// which the following Vxq() call depends on.
class ComposeVerbsTest : public ::testing::Test {
 protected:
  ComposeVerbsTest() {
    std::filesystem::create_directories(env.Path("msg"));
    env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\nMsgDir=" +
                                 env.Path("msg") + "\r\nUserDir=" + env.Dir() + "\r\n");
    // Both messages are received from this one file, so they share sender, Message-ID and body and
    // differ only in the receive options. The body is Shift-JIS, while the tests expect UTF-8 on
    // the output.
    env.Write("rx.txt",
              "From: JA2ABC@JA2BBS.OSK (Jiro)\r\nDate: D1\r\nMessage-ID: <m1>\r\nSubject: "
              "Antenna\r\n\r\n" +
                  ToSjis("八木の話") + "\r\n");
    Vxq(env, "receive --to ALL --at JPN --from JA2ABC --title Antenna --code 'B$' '" +
                 env.Path("rx.txt") + "'");
    Vxq(env, "receive --to JA1XYZ --at JA1BBS --from JA2ABC --title Mail --code PF '" +
                 env.Path("rx.txt") + "'");
  }
  // The environment belongs to the whole process, so a VISUAL left set would reach the next test.
  ~ComposeVerbsTest() override { ::unsetenv("VISUAL"); }

  // An editor: a shell script run with the work file as its argument.
  void Editor(const std::string& body) {
    env.Write("editor.sh", "#!/bin/sh\n" + body + "\n");
    ::chmod(env.Path("editor.sh").c_str(), 0755);
    ::setenv("VISUAL", env.Path("editor.sh").c_str(), 1);
  }
  TestEnv env;
};

TEST_F(ComposeVerbsTest, ReplyPrintShowsWhatTheEditorGets) {
  VxqRun run = Vxq(env, "reply 1 --board --print");
  ASSERT_EQ(run.status, 0) << run.out;
  // The address comes from the receive options, ALL and JPN, while the reply lines come from the
  // header inside the message.
  EXPECT_EQ(run.out,
            "To: ALL\n@BBS: JPN\nTitle: RE:Antenna\n\n"
            "In-reply-to: JA2ABC@JA2BBS 's message of D1\nReferences: <m1> \n\n"
            ">八木の話\n");
  run = Vxq(env, "reply 2 --mail --no-quote --print");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "To: JA2ABC@JA2BBS.OSK\nTitle: RE:Mail\n\n"
            "In-reply-to: JA2ABC@JA2BBS 's message of D1\nReferences: <m1>\n\n八木の話\n");
  run = Vxq(env, "reply 1 --mail --quote 'ABC>' --print");
  EXPECT_NE(run.out.find("\nABC>八木の話\n"), std::string::npos) << run.out;
  // A personal mail is not answered on the board; a missing number is said.
  run = Vxq(env, "reply 2 --board --print");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("--mail"), std::string::npos) << run.out;
  run = Vxq(env, "reply 9 --mail --print");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("メッセージはありません"), std::string::npos) << run.out;
  // The --print runs above must store nothing, so no reply title may show in the list.
  EXPECT_EQ(Vxq(env, "list").out.find("RE:"), std::string::npos);
}

TEST_F(ComposeVerbsTest, ReplyThroughTheEditorStoresTheEditedText) {
  // The work file carries the title as a header line above the text, so one script can change the
  // title and append to the body.
  Editor("sed -i 's/^Title: .*/Title: My answer/' \"$1\" && echo 'Thanks, 了解' >> \"$1\"");
  VxqRun run = Vxq(env, "reply 1 --board --hold");
  ASSERT_EQ(run.status, 0) << run.out;
  // Only the new number is printed: 1 and 2 are taken by the constructor.
  EXPECT_EQ(run.out, "3\n");
  const std::string stored = env.Read("msg/3");
  EXPECT_NE(stored.find("Subject: My answer\r\nIn-reply-to: JA2ABC@JA2BBS 's message of D1"),
            std::string::npos)
      << stored;
  // The script appended UTF-8 with a bare LF; the store must hold Shift-JIS with CRLF.
  EXPECT_NE(stored.find(">" + ToSjis("八木の話") + "\r\nThanks, " + ToSjis("了解") + "\r\n"),
            std::string::npos)
      << stored;
  EXPECT_NE(Vxq(env, "list --held").out.find("00003 B$H"), std::string::npos);
  // No work file is left behind.
  for (const auto& f : std::filesystem::directory_iterator(env.Dir()))
    EXPECT_EQ(f.path().filename().string().find("vxq-draft"), std::string::npos);
}

TEST_F(ComposeVerbsTest, EditorThatFailsOrChangesNothingStoresNothing) {
  struct Case {
    const char* script;
    const char* said;
  } cases[] = {
      {"exit 0", "not changed"},
      {"echo x >> \"$1\"; exit 3", "status 3"},
      // A character Shift-JIS cannot hold is refused, naming it; the text is kept.
      {"echo 'smile 😀' >> \"$1\"", "\"😀\" cannot be stored in Shift-JIS"},
  };
  for (const Case& c : cases) {
    Editor(c.script);
    const VxqRun run = Vxq(env, "reply 2 --mail");
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    // 3 is still the next free number in every round, since no earlier case stored anything.
    EXPECT_FALSE(env.Exists("msg/3"));
  }
  ::setenv("VISUAL", "/no/such/editor", 1);
  const VxqRun run = Vxq(env, "reply 2 --mail");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot start the editor /no/such/editor"), std::string::npos) << run.out;
}

// An editor killed by a signal after the user saved: the draft stays, its path is said, and
// the next reply or edit offers it again. One killed before any change leaves nothing.
TEST_F(ComposeVerbsTest, DraftOfAKilledEditorStaysAndIsOffered) {
  // $$ is the process ID of the script's own shell, so the editor itself dies by the signal,
  // before touching the work file.
  Editor("kill -TERM $$");
  VxqRun run = Vxq(env, "reply 2 --mail");
  EXPECT_EQ(run.status, 1);
  // The newline right after "stored" matters: with nothing changed, no draft path may follow.
  EXPECT_NE(run.out.find("signal 15 (SIGTERM); nothing stored\n"), std::string::npos) << run.out;
  Editor("echo 'my answer' >> \"$1\"; kill -TERM $$");
  run = Vxq(env, "reply 2 --mail");
  EXPECT_EQ(run.status, 1);
  const std::string said = "signal 15 (SIGTERM); nothing stored, the text stays in ";
  const size_t at = run.out.find(said);
  ASSERT_NE(at, std::string::npos) << run.out;
  // The path runs from the end of the said text to the end of that line. The said text is 55
  // characters long, so with at = 5 and the newline at 80 the path starts at 60 and is 80 - 5 - 55
  // = 20 long.
  const std::string draft =
      run.out.substr(at + said.size(), run.out.find('\n', at) - at - said.size());
  std::string text;
  ASSERT_TRUE(ReadFile(draft, text)) << draft;
  EXPECT_NE(text.find("my answer"), std::string::npos) << text;
  EXPECT_FALSE(env.Exists("msg/3"));
  Editor("exit 0");
  // A draft left by reply must be named by edit too, with the same path.
  run = Vxq(env, "edit 2");
  EXPECT_NE(
      run.out.find("vxq: a draft of an earlier reply or edit was not stored: " + draft + "\n"),
      std::string::npos)
      << run.out;
  // Naming the draft does not use it up.
  EXPECT_TRUE(std::filesystem::exists(draft));
}

TEST_F(ComposeVerbsTest, EditReplacesAnOwnUnsentMessage) {
  env.Write("SIGNATUR.TXT", "-- \r\nJA1XYZ\r\n");
  env.Write("body.txt", "first\r\n");
  ASSERT_EQ(
      Vxq(env, "post --mail --to JA2ABC@JA2BBS --title Hi '" + env.Path("body.txt") + "'").status,
      0);
  // Message 1 is from JA2ABC, not from the MyCall of the settings.
  EXPECT_EQ(Vxq(env, "edit 1").status, 1);  // not own
  Editor("sed -i 's/first/second/' \"$1\"");
  VxqRun run = Vxq(env, "edit 3");
  ASSERT_EQ(run.status, 0) << run.out;
  // The edited text gets a new number instead of being written over 3.
  EXPECT_EQ(run.out, "4\n");
  const std::string stored = env.Read("msg/4");
  EXPECT_NE(stored.find("To: JA2ABC@JA2BBS\r\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\r\n\r\nsecond\r\n-- \r\nJA1XYZ\r\n"), std::string::npos) << stored;
  // The text being edited already ends with the signature; a second one added on storing would
  // start right after the first one's last line.
  EXPECT_EQ(stored.find("JA1XYZ\r\n-- "), std::string::npos) << stored;
  // The old version is gone from the index and the folder.
  EXPECT_EQ(env.Read("msg/FILE.IDX").find("\nHi\r\n3\t"), std::string::npos);
  EXPECT_FALSE(env.Exists("msg/3"));
  run = Vxq(env, "list");
  EXPECT_EQ(run.out.find("00003"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("00004 P "), std::string::npos) << run.out;
}

// The store is locked only for storing: the editor runs while another program writes the
// store, and what it wrote is kept when the store is still busy then.
TEST_F(ComposeVerbsTest, StoreBusyAfterTheEditKeepsTheText) {
  Editor("echo 'my answer' >> \"$1\"");
  // Held from before the editor starts until Release(), so the reply meets the lock when it comes
  // to store.
  StoreLock other = StoreLock::Take(env.Path("msg"), "vxqnews");
  ASSERT_TRUE(other.Held());
  VxqRun run = Vxq(env, "reply 2 --mail");
  EXPECT_EQ(run.status, kStoreBusyStatus) << run.out;
  const size_t at = run.out.find("the text stays in ");
  ASSERT_NE(at, std::string::npos) << run.out;
  // 18 is the length of "the text stays in "; the next line cuts the path at the line end.
  std::string kept = run.out.substr(at + 18);
  kept = kept.substr(0, kept.find('\n'));
  std::string text;
  ASSERT_TRUE(ReadFile(kept, text)) << kept;
  EXPECT_NE(text.find("my answer"), std::string::npos);
  EXPECT_FALSE(env.Exists("msg/3"));
  other.Release();
  // With the lock gone the same command succeeds, even though the kept text of the first try was
  // never stored.
  EXPECT_EQ(Vxq(env, "reply 2 --mail").status, 0);
}

// A message the AutoPilot sends while it is being re-edited is not replaced.
TEST_F(ComposeVerbsTest, EditOfAMessageSentMeanwhileStoresNothing) {
  env.Write("body.txt", "first\r\n");
  ASSERT_EQ(Vxq(env, "post --mail --to JA2ABC --title Hi '" + env.Path("body.txt") + "'").status,
            0);
  // The second sed plays the AutoPilot: while the message is open in the editor, it turns the
  // status in the index from "P " to "PF". Message 1 is "B$" and 2 is already "PF", so only the
  // entry of 3 matches.
  Editor("sed -i 's/first/second/' \"$1\"; sed -i 's/\tP \t/\tPF\t/' '" + env.Path("msg/FILE.IDX") +
         "'");
  const VxqRun run = Vxq(env, "edit 3");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("sent or changed meanwhile"), std::string::npos) << run.out;
  // Neither half of a replacement may happen: no new message is written and the sent one is not
  // deleted.
  EXPECT_FALSE(env.Exists("msg/4"));
  EXPECT_TRUE(env.Exists("msg/3"));
}

TEST_F(ComposeVerbsTest, ShowRawGivesTheStoredBytes) {
  // The body is one JIS character between its escape sequences, which shows whether the bytes were
  // converted.
  env.Write("jis.txt", "Subject: x [JIS]\r\n\r\n\x1b$B$\"\x1b(B\r\n");
  Vxq(env, "receive --to ALL --from JA2ABC --title 'x [JIS]' '" + env.Path("jis.txt") + "'");
  VxqRun run = Vxq(env, "show 3 --raw");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, env.Read("msg/3"));
  // Guards the comparison above: if receive had converted the text, file and output would still be
  // equal, but without the escape sequence.
  EXPECT_NE(run.out.find("\x1b$B"), std::string::npos);
  run = Vxq(env, "show 3");
  EXPECT_NE(run.out.find("あ"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vxq::test
