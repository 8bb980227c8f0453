// Each writer of the store killed at each of its steps in turn (every call that changes a
// file, see KillAtCall), then the next writer's start, then what the user does next: after
// every kill the index parses and names whole files, nothing is lost, nothing is there twice,
// and nothing the killed writer made is left over.
//
// A writer is a row of kWriters: the store before it, the writer (run in the killed child),
// and the next start with its checks. A new writer gets a row of its own; one that talks to a
// BBS plays it with w.f.PeerOnFake, whose peer steps inside the writer's own process (as the
// forwarding row does), and its check plays the BBS's next session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_run.h"
#include "autopilot/connect_script.h"
#include "autopilot/list_receive.h"
#include "compose/compose_send.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/state.h"
#include "exchange/exchange_hooks.h"
#include "exchange/spool.h"
#include "forward/fwd_run.h"
#include "link/line.h"
#include "store/age_delete.h"
#include "store/compaction.h"
#include "store/history_files.h"
#include "store/history_rebuild.h"
#include "store/index_file.h"
#include "store/index_load.h"
#include "store/message_table.h"
#include "store/store_lock.h"
#include "store/store_recovery.h"
#include "store/store_text.h"
#include "store/store_write.h"
#include "support/kill_points.h"
#include "support/line_fixture.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace vxq::test {
namespace {

// One run's world: a fresh engine, test directory and clock, and a line for the BBS.
struct World {
  FakeLineState line;  // outlives the fixture's line
  LineFixture f;
  std::unique_ptr<ScriptedPeer> bbs;  // a BBS played by the test's process (see RunSetUp)
  int round = 0;  // which variant of the store and the writer (see VXQ_WRITER_KILL_ROUNDS)
};

// The messages of the index by title, each checked against its file on the way.
std::multimap<std::string, MessageEntry> IndexByTitle(const TestEnv& env, const std::string& at) {
  std::multimap<std::string, MessageEntry> titles;
  std::map<std::string, int> numbers;
  for (const std::string& line : SplitLines(env.Read("msg/FILE.IDX"))) {
    MessageEntry e;
    MessageCut(line, e);
    EXPECT_TRUE(ValidMessageNumber(e.Number)) << at << ": " << line;
    std::error_code ec;
    EXPECT_EQ(fs::file_size(env.Path("msg/" + e.Number), ec), std::stoul(e.Size))
        << at << ": " << line;
    EXPECT_EQ(++numbers[e.Number], 1) << at << ": number used twice: " << line;
    titles.emplace(e.Title, e);
  }
  return titles;
}

// The next writer's start, as every writing program makes it.
void NextStart() {
  StoreLock lock = StoreLock::Take(AppSettings().MsgDir, "vxq");
  ASSERT_TRUE(lock.Held());
  AppState().IndexLoaded = false;
  IndexLoad(false);
  ClearInterruptedWork();
}

void ExpectNoTemporaries(const TestEnv& env, const std::string& dir, const std::string& at) {
  for (const auto& f : fs::directory_iterator(env.Path(dir)))
    EXPECT_TRUE(TemporaryOf(f.path().filename().string()).empty())
        << at << ": left over " << f.path();
}

// --- re-edit: an own bulletin (a mail in odd rounds) waiting to be sent, given a new text in
// the outside editor; later rounds have older messages in the index before it.

constexpr const char* kWorkFile = "123456.HTM";
constexpr const char* kNewText = "the text as the outside editor saved it";

bool ReEditsMail(const World& w) { return w.round % 2 == 1; }

void ReEditSetUp(World& w) {
  TestEnv& env = w.f.env;
  env.Write("older.txt", "an older message\r\n");
  for (int i = 0; i < w.round; ++i)
    ASSERT_EQ(
        FileWrite2(env.Path("older.txt"), "BF", "ALL", "JPN", "JA2ABC", "older", "", "***", false),
        0);
  env.Write("SEND.TXT", "the first text\r\n");
  ASSERT_EQ(ReEditsMail(w)
                ? FileWrite(env.Path("SEND.TXT"), kOwnMail, "JA2ABC", "JA2BBS", "v1", "*", true)
                : FileWrite(env.Path("SEND.TXT"), kOwnBulletin, "ALL", "JPN", "v1", "*", true),
            0);
  env.Write(kWorkFile, std::string(kNewText) + "\r\n");
}

void ReEditWrite(World& w) {
  TestEnv& env = w.f.env;
  AppState().ComposeType = ReEditsMail(w) ? "P" : "B";
  AppState().ReEdit = true;
  AppState().ReEditNumber = w.round + 1;
  if (ReEditsMail(w))
    ComposeSend({"JA2ABC@JA2BBS", "", "v2", "", env.Path(kWorkFile)}, false);
  else
    ComposeSend({"ALL", "JPN", "v2", "", env.Path(kWorkFile)}, false);
  AppState().StoreChanged = true;  // then what `vxq edit` does
  CompactStore();
}

void ReEditCheck(World& w, const std::string& at) {
  TestEnv& env = w.f.env;
  NextStart();
  int waiting = 0;
  for (const auto& [title, e] : IndexByTitle(env, at)) {
    if (e.Status != (ReEditsMail(w) ? kOwnMail : kOwnBulletin)) continue;
    ++waiting;
    if (title == "v1")  // the new version never reached the index: the edit is not lost
      EXPECT_NE(env.Read(kWorkFile).find(kNewText), std::string::npos) << at;
    else
      EXPECT_NE(env.Read("msg/" + e.Number).find(kNewText), std::string::npos) << at;
  }
  EXPECT_EQ(waiting, 1) << at << ": versions waiting to be sent";
  EXPECT_EQ(IndexByTitle(env, at).count("older"), static_cast<size_t>(w.round)) << at;
}

// --- forwarding's receive: the BBS forwards one bulletin, then offers it again next time.

constexpr const char* kOffer = "SB ALL @ JPN < JA2ABC $77_JA2ABC";

// The BBS's side after its send command: our answer (OK, or NO once the BID is known), then
// the title, the text and the end mark, as FBB sends them.
int Offer(World& w) {
  PeerScript bbs{ExpectAny(), Send("rx title")};
  for (int i = 0; i < 2 + 60 * w.round; ++i)  // later rounds: a text of many writes
    bbs.push_back(Send("line " + std::to_string(i) + " of the forwarded bulletin's text"));
  bbs.push_back(Send("\x1a"));
  w.f.PeerOnFake(w.line, bbs);
  if (w.f.line->ComOpen() != 0) return -9;
  return FWDRcv(*w.f.line, kOffer);
}

void ForwardSetUp(World&) {}

void ForwardWrite(World& w) { Offer(w); }

void ForwardCheck(World& w, const std::string& at) {
  TestEnv& env = w.f.env;
  NextStart();
  const int again = Offer(w);
  EXPECT_TRUE(again == 0 || again == -2) << at << ": " << again;
  EXPECT_EQ(IndexByTitle(env, at).count("rx title"), 1u) << at;
  EXPECT_EQ(FileBidScan("77_JA2ABC"), -1) << at;
}

// --- the spool: a file of blocks, the last two alike (three blocks, then more in later
// rounds), taken over; then the next tick.

int SpoolBlocks(const World& w) { return 2 + w.round % 4; }

void SpoolFile(World& w, const std::string& command) {
  TestEnv& env = w.f.env;
  fs::create_directories(env.Path("spool"));
  AppSettings().spooldir = env.Path("spool");
  std::string text;
  for (int i = 0; i < SpoolBlocks(w); ++i)
    text +=
        command + "\r\nsp-" + std::to_string(i) + "\r\nblock " + std::to_string(i) + "\r\n/EX\r\n";
  text += command + "\r\nsp-" + std::to_string(SpoolBlocks(w) - 1) + "\r\nblock " +
          std::to_string(SpoolBlocks(w) - 1) + "\r\n/EX\r\n";
  env.Write("spool/s1", text);
}

void SpoolOwnSetUp(World& w) {
  SpoolFile(w, "SB ALL @ JPN");
  AppSettings().spoolup = -1;
}

void SpoolReceivedSetUp(World& w) {
  SpoolFile(w, "SB ALL @ JPN < JA3ABC $55_JA3ABC");
  AppSettings().spoolup = 0;
}

void SpoolWrite(World&) { SpoolOutAll(); }

void SpoolCheck(World& w, const std::string& at) {
  TestEnv& env = w.f.env;
  NextStart();
  SpoolOutAll();
  const auto titles = IndexByTitle(env, at);
  for (int i = 0; i < SpoolBlocks(w); ++i)
    EXPECT_EQ(titles.count("sp-" + std::to_string(i)), i + 1 < SpoolBlocks(w) ? 1u : 2u)
        << at << ": block " << i;
  EXPECT_TRUE(fs::is_empty(env.Path("spool"))) << at;
  EXPECT_FALSE(env.Exists("msg/SPOOL.JNL")) << at;
}

// --- emptying the trash and the program end: a message marked deleted, the compaction, the
// history files rebuilt.

void CompactSetUp(World& w) {
  TestEnv& env = w.f.env;
  env.Write("rx.txt", "a received bulletin\r\n");
  for (const char* title : {"gone", "kept-1", "kept-2"})
    ASSERT_EQ(FileWrite2(env.Path("rx.txt"), "BF", "ALL", "JPN", "JA2ABC", title,
                         std::string(title) + "_JA2BBS", "***", false),
              0);
}

void CompactWrite(World&) {
  MarkDeleted(Table()[EntryLookup(1)]);
  CompactStore();
  HistoryRebuild();
}

void CompactCheck(World& w, const std::string& at) {
  TestEnv& env = w.f.env;
  NextStart();
  const auto titles = IndexByTitle(env, at);
  EXPECT_LE(titles.count("gone"), 1u) << at;
  for (const char* title : {"kept-1", "kept-2"}) {
    EXPECT_EQ(titles.count(title), 1u) << at << ": " << title;
    EXPECT_EQ(FileBidScan(std::string(title) + "_JA2BBS"), -1) << at << ": " << title;
  }
}

// --- an AutoPilot run: it lists two new bulletins and reads them. Its BBS is played by the
// test's process between the run's calls, so it outlives the kill.

constexpr const char* kBbsPrompt = "(1) JA1BBS BBS>";

PeerScript ReadOf(long number) {
  const std::string n = std::to_string(number);
  PeerScript s{Expect("R " + n)};
  for (const std::string& line :
       {std::string("From        : JA1DEF"), std::string("Message #   : ") + n,
        std::string("Subject     : b") + n, std::string(""), "Text of " + n + ".", std::string(""),
        "         --- End of message#: " + n + " from JA1DEF to ALL ---", std::string("")})
    s.push_back(Send(line));
  s.push_back(Send(kBbsPrompt));
  return s;
}

void RunSetUp(World& w) {
  TestEnv& env = w.f.env;
  AppSettings().Link = "RS232C";
  for (const auto& [key, value] : {std::pair{"ToFieldColum", "19"},
                                   {"AtbbsColum", "26"},
                                   {"CallColum", "33"},
                                   {"TitleColum", "50"},
                                   {"ListCommand", "1"},
                                   {"ListNum", "0"}})
    WritePrivateProfileString("AutoPilot", key, value, AppState().SettingsPath);
  env.Write(kConnectScriptName, "R\r\nCallsign :\r\nS\r\nJA1XYZ\r\n");
  PeerScript script = WakeLines();
  Append(script, {SendRaw("\r\nJA1BBS BBS. TELNET Access\r\n\r\nCallsign : "), Expect("JA1XYZ"),
                  Send(""), Send("[FBB-7.0.11-AB1FHMRX$]"), Send(kBbsPrompt), Expect("L 1-21"),
                  Send(""), Send("Msg#   TSLD  Size To    @Route  From   Date/Time Subject"),
                  Send(FbbLine(102, "B$", "ALL", "WW", "b102")),
                  Send(FbbLine(101, "B$", "ALL", "WW", "b101")), Send(kBbsPrompt)});
  Append(script, ReadOf(101));
  Append(script, ReadOf(102));
  Append(script, {Expect("B"), Drop()});
  FakeLine fake(w.line);
  w.f.line = std::make_unique<Line>(fake.TakeClientEnd());
  w.bbs = std::make_unique<ScriptedPeer>(fake.TakePeerEnd(), std::move(script), PeerOptions{},
                                         [&env] { return env.clock.Monotonic(); });
}

void RunWrite(World& w) { Auto(*w.f.line); }

void RunStep(World& w) { w.bbs->Step(); }

// Each bulletin is stored once or is still due (reserved, past ListNum, or in the range of a
// broken list), never both and never neither.
void RunCheck(World& w, const std::string& at) {
  TestEnv& env = w.f.env;
  NextStart();
  const auto titles = IndexByTitle(env, at);
  const long listNum = GetPrivateProfileInt("AutoPilot", "ListNum", 0, AppState().SettingsPath);
  long from = 0, to = -1;
  std::sscanf(env.Read(kListNextFile).c_str(), "%ld,%ld", &from, &to);
  std::vector<long> reserved;
  for (const std::string& line : SplitLines(env.Read(kReadNextFile)))
    if (!line.empty()) reserved.push_back(std::atol(line.c_str() + (line[0] == '-' ? 1 : 0)));
  for (long m : {101L, 102L}) {
    const size_t stored = titles.count("b" + std::to_string(m));
    const bool due = m > listNum || (m >= from && m <= to) ||
                     std::find(reserved.begin(), reserved.end(), m) != reserved.end();
    EXPECT_LE(stored, 1u) << at << ": " << m;
    EXPECT_NE(stored == 1, due) << at << ": " << m << (due ? " stored and due again" : " lost");
  }
}

struct Writer {
  const char* name;
  void (*setUp)(World&);
  void (*write)(World&);
  void (*check)(World&, const std::string& at);
  void (*atEveryStop)(World&) = nullptr;  // the BBS's turn, when it has one
};

const Writer kWriters[] = {
    {"re-edit", ReEditSetUp, ReEditWrite, ReEditCheck},
    {"forward receive", ForwardSetUp, ForwardWrite, ForwardCheck},
    {"spool own", SpoolOwnSetUp, SpoolWrite, SpoolCheck},
    {"spool received", SpoolReceivedSetUp, SpoolWrite, SpoolCheck},
    {"compaction and rebuild", CompactSetUp, CompactWrite, CompactCheck},
    {"autopilot run", RunSetUp, RunWrite, RunCheck, RunStep},
};

// A fresh world for one run of a writer.
std::unique_ptr<World> NewWorld(const Writer& writer, int round) {
  auto w = std::make_unique<World>();
  w->round = round;
  AppSettings().MyCall = "JA1XYZ";
  AppSettings().HomeRBBS = "JA1BBS.TKY.JPN.AS";
  AppSettings().RcvTimeOut = 3;
  AppSettings().MsgDir = w->f.env.Path("msg");
  fs::create_directories(AppSettings().MsgDir);
  w->f.env.Write("msg/FILE.IDX", "");
  AppState().IndexLoaded = false;
  IndexLoad(false);
  writer.setUp(*w);
  return w;
}

// VXQ_WRITER_KILL_ROUNDS=N runs N variants of every writer (the normal suite runs one).
TEST(WriterKills, EveryStepOfEveryWriterLosesNothingAndDoublesNothing) {
  const char* roundsWanted = std::getenv("VXQ_WRITER_KILL_ROUNDS");
  const int rounds = roundsWanted && std::atoi(roundsWanted) > 0 ? std::atoi(roundsWanted) : 1;
  KillCounts counts;
  for (int round = 0; round < rounds; ++round) {
    for (const Writer& w : kWriters) {
      for (int n = 1; !::testing::Test::HasFailure(); ++n) {
        std::unique_ptr<World> world = NewWorld(w, round);
        const KillPoint kill = KillAtCall(
            n, [&] { w.write(*world); },
            w.atEveryStop ? std::function<void()>([&] { w.atEveryStop(*world); }) : nullptr);
        if (kill.untraced) GTEST_SKIP() << "ptrace is not permitted on this machine";
        const std::string at = std::string(w.name) + " (round " + std::to_string(round) +
                               ") killed at call " + std::to_string(n) + " (" +
                               (kill.killed ? kill.step : "not killed") + ")";
        if (!kill.killed) {
          ASSERT_EQ(kill.exitStatus, 0) << at;
        }
        w.check(*world, at);
        ExpectNoTemporaries(world->f.env, "msg", at);
        ExpectNoTemporaries(world->f.env, ".", at);
        if (!kill.killed) break;
        counts.Add(w.name, kill.step);
      }
    }
  }
  const std::string figures = std::to_string(rounds) + " rounds, " +
                              std::to_string(counts.Total()) + " kills; " + counts.Text();
  ::testing::Test::RecordProperty("figures", figures);
  std::printf("%s\n", figures.c_str());
}

}  // namespace
}  // namespace vxq::test
