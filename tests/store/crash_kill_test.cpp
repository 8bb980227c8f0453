// A writer killed with SIGKILL at seeded moments in the middle of storing, compacting,
// rebuilding the history files and taking over the spool loses nothing: right after each
// kill the index parses, every line names a whole file, every message the writer reported
// stored is there and no number is used twice; once the next writer has started, nothing of
// the killed one is left over and no spool block is stored twice or lost.
// VXQ_CRASH_KILLS=N runs N kills instead of the few of the normal suite.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "config/profile.h"
#include "exchange/exchange_hooks.h"
#include "exchange/spool.h"
#include "store/age_delete.h"
#include "store/compaction.h"
#include "store/history_rebuild.h"
#include "store/store_fixture.h"
#include "store/store_lock.h"
#include "store/store_recovery.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace fs = std::filesystem;

namespace vxq::test {
namespace {

enum Op { kReceive, kDelete, kRebuild, kSpool, kOps };
const char* const kOpNames[] = {"store", "compact", "rebuild", "spool"};

class CrashKillTest : public StoreTest {
 protected:
  CrashKillTest() {
    AppSettings().MsgDir = env.Path("msg");
    AppSettings().spooldir = env.Path("spool");
    fs::create_directories(env.Path("msg"));
    fs::create_directories(env.Path("spool"));
    env.Write("msg/FILE.IDX", "");
  }

  // The writer: what a vxq verb does, then store operations without end. Each finished
  // store and each message about to be deleted is written to `report`.
  [[noreturn]] void Writer(unsigned seed, int report) {
    auto say = [report](const std::string& line) {
      if (::write(report, line.data(), line.size()) < 0) ::_exit(4);
    };
    StoreLock lock = StoreLock::Take(AppSettings().MsgDir, "vxq");
    if (!lock.Held()) ::_exit(3);
    AppState().IndexLoaded = false;
    IndexLoad(false);
    ClearInterruptedWork();
    std::mt19937 rng(seed);
    for (int i = 0;; ++i) {
      const int op = static_cast<int>(rng() % kOps);
      say("O " + std::to_string(op) + "\n");
      if (op == kReceive) {
        const std::string title = "rx-" + std::to_string(seed) + "-" + std::to_string(i);
        env.Write("READ.TXT", std::string(200 + rng() % 3000, 'r') + "\r\n");
        StoreResult result;
        if (FileWrite2(env.Path("READ.TXT"), "BF", "ALL", "JPN", "JA2ABC", title, "", "***", false,
                       &result) == 0)
          say("S " + std::to_string(result.number) + " " + title + "\n");
      } else if (op == kDelete) {
        for (MessageEntry& e : Table().Entries())
          if (!e.Blank() && e.Title.rfind("rx-", 0) == 0 && !IsDeleted(e.Status) &&
              rng() % 3 == 0) {
            MarkDeleted(e);
            say("D " + e.Number + "\n");
          }
        CompactStore();
      } else if (op == kRebuild) {
        HistoryRebuild();
      } else {
        SpoolOutAll();
      }
    }
  }

  // A spool file of two blocks with titles of their own.
  void DropSpoolFile(int k) {
    std::string text;
    for (const char* part : {"a", "b"})
      text += "SB ALL @ JPN < JA3ABC $" + std::to_string(k) + part + "_JA3ABC\r\nsp-" +
              std::to_string(k) + part + "\r\nline one\r\nline two\r\n/EX\r\n";
    env.Write("spool/s" + std::to_string(k), text);
  }

  // The index as it stands: number -> title, checking each line on the way.
  std::map<long, std::string> CheckIndex(int k) {
    std::map<long, std::string> titles;
    for (const std::string& line : SplitLines(env.Read("msg/FILE.IDX"))) {
      MessageEntry e;
      MessageCut(line, e);
      EXPECT_TRUE(ValidMessageNumber(e.Number)) << k << ": " << line;
      EXPECT_FALSE(e.Title.empty()) << k << ": " << line;
      const std::string path = env.Path("msg/" + e.Number);
      std::error_code ec;
      EXPECT_EQ(fs::file_size(path, ec), std::stoul(e.Size)) << k << ": " << line;
      EXPECT_TRUE(titles.emplace(NumberValue(e.Number), e.Title).second)
          << k << ": number used twice: " << line;
    }
    return titles;
  }

  // The blocks still waiting in the spool directory, by title.
  std::multiset<std::string> SpoolTitles() {
    std::multiset<std::string> titles;
    for (const auto& f : fs::directory_iterator(env.Path("spool"))) {
      const std::string name = f.path().filename().string();
      if (name[0] == '.') continue;
      const std::vector<std::string> lines = SplitLines(env.Read("spool/" + name));
      for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("SB ", 0) == 0) titles.insert(lines[i + 1]);
    }
    return titles;
  }
};

TEST_F(CrashKillTest, NothingIsLostOrStoredTwice) {
  const char* env_kills = std::getenv("VXQ_CRASH_KILLS");
  const int kills = env_kills && std::atoi(env_kills) > 0 ? std::atoi(env_kills) : 40;
  std::map<long, std::string> stored;  // reported stored, not since marked deleted
  std::set<std::string> spooled;       // spool block titles dropped
  int interrupted[kOps] = {};
  std::mt19937 rng(20261220);
  for (int k = 0; k < kills && !HasFailure(); ++k) {
    DropSpoolFile(k);
    spooled.insert("sp-" + std::to_string(k) + "a");
    spooled.insert("sp-" + std::to_string(k) + "b");
    AppSettings().spoolup = k % 2 ? 0 : -1;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Writer(static_cast<unsigned>(k), fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(rng() % 150000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself: " << status;
    std::string reported;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) reported.append(buf, n);
    ::close(fds[0]);
    std::istringstream lines(reported);
    int lastOp = -1;
    for (std::string kind; lines >> kind;) {
      std::string rest;
      std::getline(lines, rest);
      rest = rest.substr(1);
      if (kind == "O") lastOp = std::stoi(rest);
      if (kind == "S") stored[std::stol(rest)] = rest.substr(rest.find(' ') + 1);
      if (kind == "D") stored.erase(std::stol(rest));
    }
    if (lastOp >= 0) ++interrupted[lastOp];

    // Right after the kill.
    const std::map<long, std::string> titles = CheckIndex(k);
    for (const auto& [number, title] : stored) {
      auto it = titles.find(number);
      EXPECT_TRUE(it != titles.end() && it->second == title)
          << k << ": stored message " << number << " " << title << " is missing";
    }

    // The next writer's start clears what the killed one left.
    {
      StoreLock lock = StoreLock::Take(AppSettings().MsgDir, "vxq");
      ASSERT_TRUE(lock.Held()) << "a dead writer's lock is still held";
      Load();
      ClearInterruptedWork();
    }
    std::map<std::string, int> count;
    const std::map<long, std::string> after = CheckIndex(k);
    for (const auto& [number, title] : after) ++count[title];
    for (const std::string& t : SpoolTitles()) ++count[t];
    for (const auto& [title, n] : count) EXPECT_EQ(n, 1) << k << ": " << title;
    for (const std::string& t : spooled)
      EXPECT_EQ(count[t], 1) << k << ": " << t << " lost or stored twice";
    for (const auto& f : fs::directory_iterator(env.Path("msg"))) {
      const std::string name = f.path().filename().string();
      EXPECT_TRUE(TemporaryOf(name).empty()) << k << ": left over " << name;
      // An index that names no message cannot be told from a lost one, so its start keeps
      // every message file (a writer killed between its only message's file and its index
      // line leaves that file); the first start with an index that names one clears it.
      if (ValidMessageNumber(name) && !after.empty()) {
        EXPECT_TRUE(after.count(NumberValue(name))) << k << ": not in the index: " << name;
      }
    }
    EXPECT_FALSE(env.Exists("msg/SPOOL.JNL")) << k;
  }
  std::string figures = std::to_string(kills) + " kills; interrupted:";
  for (int op = 0; op < kOps; ++op)
    figures += std::string(" ") + kOpNames[op] + " " + std::to_string(interrupted[op]);
  figures += "; messages in the index: " + std::to_string(CheckIndex(-1).size());
  RecordProperty("figures", figures);
  std::printf("%s\n", figures.c_str());
}

}  // namespace
}  // namespace vxq::test
