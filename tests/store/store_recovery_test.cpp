#include "store/store_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/store_fixture.h"
#include "store/store_text.h"

namespace vxq::test {
namespace {

class StoreRecoveryTest : public StoreTest {
 protected:
  StoreRecoveryTest() {
    AppSettings().MsgDir = env.Path("msg");
    std::filesystem::create_directory(env.Path("msg"));
  }
};

// Temporaries of interrupted writes go: all of them in the message directory, only the
// store's own in the user-file directory (another program may write there the same way).
// A message file the index never got goes, logged; index lines past the load limit still
// name theirs.
TEST_F(StoreRecoveryTest, KilledWritersLeftoversAreCleared) {
  std::string index;
  for (int n = 1; n <= 2521; ++n) index += IndexLine(Entry(n, "BF")) + "\r\n";
  env.Write("msg/FILE.IDX", index);
  for (const char* name :
       {"1", "2520", "2521", "2522", "00012", ".FILE.IDX.a1B2c3", ".7.Zz9yX8", ".SPOOL.JNL.q1w2e3"})
    env.Write(std::string("msg/") + name, "x");
  for (const char* name : {".BID.DAT.a1b2c3", ".VXQNEWS.INI.Q1W2E3", "..vxq-text.ab12cd.EF34gh",
                           ".notes.txt.a1b2c3", ".FILE.IDX.a1b2c3"})
    env.Write(name, "x");
  Load();
  ClearCrashLeftovers();
  std::vector<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(env.Path("msg")))
    left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"00012", "1", "2520", "2521", "FILE.IDX"}));
  EXPECT_FALSE(env.Exists(".BID.DAT.a1b2c3"));
  EXPECT_FALSE(env.Exists(".VXQNEWS.INI.Q1W2E3"));
  EXPECT_FALSE(env.Exists("..vxq-text.ab12cd.EF34gh"));
  EXPECT_TRUE(env.Exists(".notes.txt.a1b2c3"));
  EXPECT_TRUE(env.Exists(".FILE.IDX.a1b2c3"));  // not the message directory
  EXPECT_NE(env.Read("LOG.TXT").find("Store>"), std::string::npos);
  EXPECT_NE(env.Read("LOG.TXT").find("2522\r\n"), std::string::npos);
}

// An index that holds no message (lost, or emptied by hand) costs the store no file.
TEST_F(StoreRecoveryTest, EmptyIndexLeavesTheMessageFilesAlone) {
  env.Write("msg/FILE.IDX", "");
  env.Write("msg/1", "x");
  env.Write("msg/2", "x");
  Load();
  ClearCrashLeftovers();
  EXPECT_TRUE(env.Exists("msg/1"));
  EXPECT_TRUE(env.Exists("msg/2"));
}

}  // namespace
}  // namespace vxq::test
