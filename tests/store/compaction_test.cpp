#include "store/compaction.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <utility>

#include "core/services.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using CompactionTest = StoreTest;

TEST_F(CompactionTest, MarkedEntriesLeaveIndexAndFilesHeldOnesStay) {
  WriteStore({Entry(1, "BFK"), Entry(2, "B$H"), Entry(3, "P K"), Entry(4, "PF")});
  const std::string before = env.Read("FILE.IDX");
  Load();
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(env.Read("FILE.BAK"), before);
  EXPECT_EQ(env.Read("FILE.IDX"),
            IndexLine(Entry(2, "B$H")) + "\r\n" + IndexLine(Entry(4, "PF")) + "\r\n");
  EXPECT_FALSE(env.Exists("1"));
  EXPECT_TRUE(env.Exists("2"));
  EXPECT_FALSE(env.Exists("3"));
  EXPECT_TRUE(env.Exists("4"));
  // The emptied trash leaves the table too: nothing to list, count or revive any more.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "4"}));
  WriteStore({Entry(1, "BFK")});
  Load();
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(Table().Count(), 1);
  EXPECT_TRUE(Table()[0].Blank());
}

TEST_F(CompactionTest, SingleMessageAndEmptyTable) {
  WriteStore({Entry(9, "BF")});
  Load();
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(env.Read("FILE.IDX"), IndexLine(Entry(9, "BF")) + "\r\n");
  Table().Clear();
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(env.Read("FILE.IDX"), "");
}

// An index from an older program may name one number twice after its counter came round:
// the file belongs to the entry that stays.
TEST_F(CompactionTest, FileOfANumberStillUsedByAKeptEntryIsKept) {
  WriteStore({Entry(5, "BFK", "OLD"), Entry(5, "BF", "NEW")});
  Load();
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_TRUE(env.Exists("5"));
  EXPECT_EQ(env.Read("FILE.IDX"), IndexLine(Entry(5, "BF", "NEW")) + "\r\n");
}

TEST_F(CompactionTest, FieldsChangedInPlaceNeverSplitALine) {
  WriteStore({Entry(1, "BF")});
  Load();
  Table()[0].To = "AL\r\nL";
  Table()[0].Bid = "X\tY";
  Table()[0].Title = "a\tb\r";
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(env.Read("FILE.IDX"),
            "1\tTXT\tNON\tBF\t10\tALL\tJPN\tJA1AAA\t261220\t123456\tXY\ta\tb\r\n");
}

TEST_F(CompactionTest, ProgressGoesFromQuarterMarksToTheWholeBar) {
  WriteStore({Entry(1, "BF"), Entry(2, "BF"), Entry(3, "BF")});
  Load();
  env.ui.progress.clear();
  CompactStore();
  EXPECT_EQ(env.ui.progress, (std::vector<double>{-1.0, 0.0, 0.5, 1.0, 1.0}));
  EXPECT_FALSE(env.ui.busy);
}

// Half-way through the compaction the file layer fails: the faults come in through the
// progress report, when the backup is written and the new index is being built.
class FaultUi : public FakeUi {
 public:
  void (*atHalf)() = nullptr;
  void ProgressStep(double f) override {
    FakeUi::ProgressStep(f);
    if (f >= 0.5 && atHalf) std::exchange(atHalf, nullptr)();
  }
};

class CompactionFaultTest : public StoreTest {
 protected:
  void SetUp() override {
    std::vector<MessageEntry> entries;
    for (int n = 1; n <= 400; ++n) entries.push_back(Entry(n, n % 3 ? "BF" : "BFK"));
    WriteStore(entries);
    before = env.Read("FILE.IDX");
    Load();
    InstallServices(&ui, nullptr, nullptr);
  }

  // Nothing was lost: the same index, every message file, and a load that sees them all.
  void ExpectNothingLost() {
    EXPECT_EQ(env.Read("FILE.IDX"), before);
    for (int n = 1; n <= 400; ++n) EXPECT_TRUE(env.Exists(std::to_string(n))) << n;
    Load();
    EXPECT_EQ(Table().Count(), 400);
  }

  FaultUi ui;
  std::string before;
};

void LimitFileSizeToHalfTheIndex() {
  const rlim_t half = std::filesystem::file_size(AppSettings().MsgDir + "/FILE.IDX") / 2;
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = half;
  setrlimit(RLIMIT_FSIZE, &lim);
}

TEST_F(CompactionFaultTest, ProcessKilledWhileWritingTheNewIndex) {
  ui.atHalf = LimitFileSizeToHalfTheIndex;  // the kernel kills the writer with SIGXFSZ
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CompactStore();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(env.Read("FILE.BAK"), before);
  ExpectNothingLost();
  // The next compaction clears the cut temporary file away and completes.
  InstallServices(&env.ui, nullptr, nullptr);
  ASSERT_EQ(CompactStore(), 0);
  size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(env.Dir()))
    files += f.path().filename().string()[0] == '.';
  EXPECT_EQ(files, 0u);
}

TEST_F(CompactionFaultTest, DiskFullWhileWritingTheNewIndexIsReportedAndLosesNothing) {
  ui.atHalf = LimitFileSizeToHalfTheIndex;
  auto* old = std::signal(SIGXFSZ, SIG_IGN);  // writes now fail with EFBIG
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const int result = CompactStore();
  rlimit lim = saved;
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_FSIZE, &lim);
  std::signal(SIGXFSZ, old);
  EXPECT_EQ(result, -1);
  EXPECT_NE(env.Read("ERROR.LOG").find("CompactStore"), std::string::npos);
  EXPECT_EQ(Table()[2].Status, "BFK");
  ExpectNothingLost();
}

}  // namespace
}  // namespace vxq::test
