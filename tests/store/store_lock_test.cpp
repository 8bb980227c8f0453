#include "store/store_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "core/sjis.h"
#include "store/store_fixture.h"
#include "support/child_process.h"
#include "support/held_store.h"
#include "support/kill_points.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

using StoreLockTest = StoreTest;

TEST_F(StoreLockTest, SecondWriterIsRefusedNamingTheHolderUntilTheFirstLetsGo) {
  StoreLock first = StoreLock::Take(env.Dir(), "vxqnews");
  ASSERT_TRUE(first.Held()) << first.Refusal();
  EXPECT_EQ(env.Read("FILE.LCK"), "vxqnews " + std::to_string(::getpid()) + "\r\n");
  // The second attempt comes from the same process and must still be refused, so the lock cannot
  // be one that a process is simply granted again.
  StoreLock second = StoreLock::Take(env.Dir(), "vxq");
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.Busy());
  EXPECT_EQ(second.Refusal(), ToSjis("メッセージ保存先 ") + env.Dir() +
                                  ToSjis(" は vxqnews (pid ") + std::to_string(::getpid()) +
                                  ToSjis(") が使用中です"));
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(StoreLock::Take(env.Dir(), "vxq").Refusal(), "the message store " + env.Dir() +
                                                             " is in use by vxqnews (pid " +
                                                             std::to_string(::getpid()) + ")");
  first.Release();
  EXPECT_TRUE(StoreLock::Take(env.Dir(), "vxq").Held());
}

// The kernel lets go of a dead holder's lock: a crash leaves nothing stale behind.
TEST_F(StoreLockTest, KilledHolderLeavesNoStaleLock) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child keeps this object alive while it pauses. SIGKILL then ends it without running a
    // destructor, so only the kernel can free the lock.
    StoreLock lock = StoreLock::Take(env.Dir(), "vxq");
    ::pause();
    ::_exit(0);
  }
  while (env.Read("FILE.LCK").empty()) ::usleep(1000);
  // The loop above waits until the child has written its name into FILE.LCK. Trying earlier could
  // let the parent win the lock.
  EXPECT_TRUE(StoreLock::Take(env.Dir(), "vxqnews").Busy());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The dead child is reaped by now, but its FILE.LCK may still name it. Text left in the file
  // must not count as a held lock.
  EXPECT_TRUE(StoreLock::Take(env.Dir(), "vxqnews").Held());
}

// An editor or browser started by the program must not keep the store locked after the
// program has ended.
TEST_F(StoreLockTest, ProgramsStartedWhileHoldingDoNotInheritTheLock) {
  StoreLock lock = StoreLock::Take(env.Dir(), "vxqnews");
  ASSERT_TRUE(lock.Held());
  // Runs for 30 seconds, far longer than the wait below, so it is still alive when the lock is
  // tried again.
  ChildProcess editor({{"/bin/sleep", "30"}, env.Dir(), {}});
  lock.Release();
  // Until the child has started its program it still shares the descriptor.
  bool free = false;
  // At most 200 tries with pauses of 10 ms, about two seconds in all.
  for (int i = 0; i < 200 && !free; ++i, ::usleep(10000))
    free = StoreLock::Take(env.Dir(), "vxqnews").Held();
  EXPECT_TRUE(free);
  EXPECT_TRUE(editor.Running());
}

// After a yes, both missing levels and the lock file are created. After a no, ProgramEnded is
// thrown and no directory appears.
TEST_F(StoreLockTest, MissingDirectoryIsAskedForBeforeTheLock) {
  AppSettings().MsgDir = env.Path("new/store");
  env.ui.answers = {true};
  StoreLock lock = TakeStoreLock("vxq");
  EXPECT_TRUE(lock.Held());
  EXPECT_TRUE(env.Exists("new/store/FILE.LCK"));
  AppSettings().MsgDir = env.Path("none");
  env.ui.answers = {false};
  EXPECT_THROW(TakeStoreLock("vxq"), ProgramEnded);
  EXPECT_FALSE(env.Exists("none"));
}

// A lock file that is a link never has the holder text written through it: the store is
// not locked, the file elsewhere keeps its bytes, a dangling link makes no file, and vxq
// says why and exits 1.
TEST_F(StoreLockTest, LockFileThatIsALinkIsRefusedAndLeftAlone) {
  env.Write("elsewhere.txt", "the user's own file\r\n");
  const std::filesystem::path lockFile = env.Path("FILE.LCK");
  const std::vector<std::pair<const char*, std::function<void()>>> links = {
      {"symbolic link",
       [&] { std::filesystem::create_symlink(env.Path("elsewhere.txt"), lockFile); }},
      {"hard link",
       [&] { std::filesystem::create_hard_link(env.Path("elsewhere.txt"), lockFile); }},
      {"dangling link",
       [&] { std::filesystem::create_symlink(env.Path("nothing.txt"), lockFile); }},
  };
  for (const auto& [kind, make] : links) {
    std::filesystem::remove(lockFile);
    make();
    const StoreLock lock = StoreLock::Take(env.Dir(), "vxq");
    EXPECT_FALSE(lock.Held()) << kind;
    EXPECT_FALSE(lock.Busy()) << kind;
    EXPECT_EQ(lock.Refusal().rfind(lockFile.string() + ": ", 0), 0u) << kind << lock.Refusal();
    EXPECT_EQ(env.Read("elsewhere.txt"), "the user's own file\r\n") << kind;
    EXPECT_FALSE(env.Exists("nothing.txt")) << kind;
  }
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\n");
  env.Write("body.txt", "text\r\n");
  const VxqRun run = Vxq(env, "post --mail --to JA2ABC --title t --no-signature body.txt");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("FILE.LCK: "), std::string::npos) << run.out;
  EXPECT_FALSE(env.Exists("nothing.txt"));
}

// A writer that has the lock but not yet its name in the file (held there by the test) is
// the one a refusal names, not the holder before it whose text is still in the file.
TEST_F(StoreLockTest, RefusalNamesTheNewHolderNotTheOneBefore) {
  env.Write("FILE.LCK", "vxqnews 4000000\r\n");  // a holder that has ended
  // Its calls: opening the lock file, emptying it, writing its name.
  HeldWriter winner(2, [&] {
    StoreLock lock = StoreLock::Take(env.Dir(), "vxq");
    ::pause();
  });
  if (winner.At().untraced) GTEST_SKIP() << "ptrace is not permitted on this machine";
  ASSERT_TRUE(winner.At().killed) << winner.At().exitStatus;
  ASSERT_EQ(winner.At().step, "truncate FILE.LCK");
  std::string refusal;
  std::thread refused([&] { refusal = StoreLock::Take(env.Dir(), "vxqnews").Refusal(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it meet the lock first
  winner.Resume();
  refused.join();
  EXPECT_EQ(refusal, StoreBusyText(env.Dir(), "vxq (pid " + std::to_string(winner.Pid()) + ")"));
}

// Two vxq processes on one program directory: the writer verbs wait for nobody and say who
// holds the store; the readers go on.
TEST_F(StoreLockTest, VxqWritersAreRefusedWithStatus75WhileAnotherRuns) {
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\n");
  env.Write("body.txt", "text\r\n");
  // Stores message 1 before the lock is held, so that the delete and show commands below have a
  // message to work on.
  ASSERT_EQ(Vxq(env, "post --mail --to JA2ABC --title one --no-signature body.txt").status, 0);
  HeldStore held(env, "FILE.LCK");
  ASSERT_TRUE(held.Holding());
  const std::string holder = "vxq (pid " + std::to_string(held.Pid()) + ")";
  for (const char* verb :
       {"post --mail --to JA2ABC --title two --no-signature body.txt",
        "receive --to ALL --from JA3ABC --title r body.txt", "delete 1", "delete-old 30", "compact",
        "rebuild-history", "spool", "autopilot", "forward"}) {
    const VxqRun run = Vxq(env, verb);
    EXPECT_EQ(run.status, kStoreBusyStatus) << verb << "\n" << run.out;
    // The whole output is compared, so a refused command may print nothing besides this one line.
    EXPECT_EQ(run.out, "vxq: メッセージ保存先 " + env.Dir() + " は " + holder + " が使用中です\n")
        << verb;
  }
  EXPECT_EQ(Vxq(env, "list").status, 0);
  EXPECT_EQ(Vxq(env, "show 1").status, 0);
  EXPECT_EQ(held.Release(), 0);
  const VxqRun list = Vxq(env, "list");
  // Message 2 is missing from the list, so the refused post and receive commands stored nothing.
  EXPECT_NE(list.out.find("00002"), std::string::npos) << list.out;
  EXPECT_EQ(Vxq(env, "compact").status, 0);
}

}  // namespace
}  // namespace vxq::test
