/*
 * Checks that the hooks set by InstallStoreHooks make the program end tidy the store, but only if
 * StoreChanged is set.
 */
#include "store/store_hooks.h"

#include <gtest/gtest.h>

#include "config/startup.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using StoreHooksTest = StoreTest;

TEST_F(StoreHooksTest, ProgramEndCompactsAndRebuildsWhenTheStoreChanged) {
  WriteStore({Entry(1, "BFK", "OLD"), Entry(2, "BF", "NEW")});
  Load();
  InstallStoreHooks();
  AppState().StoreChanged = true;
  env.ui.answers = {true};  // the rebuild question
  ProgramEnd(DefaultProgramEndHooks());
  EXPECT_EQ(env.Read("FILE.IDX"), IndexLine(Entry(2, "BF", "NEW")) + "\r\n");
  EXPECT_FALSE(env.Exists("1"));
  EXPECT_EQ(env.Read("TOFIELD.DAT"), "NEW\r\n");
}

// Entry 1 is marked as deleted, yet its file stays because nothing set StoreChanged. The absent
// FILE.BAK shows that no compaction ran.
TEST_F(StoreHooksTest, NoChangeNoCompaction) {
  WriteStore({Entry(1, "BFK")});
  Load();
  InstallStoreHooks();
  ProgramEnd(DefaultProgramEndHooks());
  EXPECT_TRUE(env.Exists("1"));
  EXPECT_FALSE(env.Exists("FILE.BAK"));
}

}  // namespace
}  // namespace vxq::test
