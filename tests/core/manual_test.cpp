#include "core/manual.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vxq {
namespace {

// From the build folder the manual of the source tree is found, in the interface's language.
TEST(ManualTest, FindsThePageOfEachLanguage) {
  for (const bool english : {false, true}) {
    const std::filesystem::path page = ManualIndexPath(english);
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_EQ(page.parent_path().filename(), english ? "en" : "ja");
  }
}

}  // namespace
}  // namespace vxq
