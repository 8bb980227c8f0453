// What vxq says about itself: the overview of its verbs and each verb's own help.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

// Every verb of the overview has a short line on what it does, and `vxq VERB --help` explains
// it and ends there: it neither fails, nor opens a line, nor touches the program directory.
TEST(VxqHelpTest, EveryVerbExplainsItselfWithoutRunning) {
  TestEnv env;
  const VxqRun overview = Vxq(env, "--help");
  ASSERT_EQ(overview.status, 0) << overview.out;
  std::istringstream lines(overview.out.substr(overview.out.find("\nverbs")));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  std::vector<std::string> verbs;
  std::string pending;  // a verb whose summary is still to come
  while (std::getline(lines, line)) {
    const bool continuation = line.rfind("    ", 0) == 0;
    const size_t end = line.find(' ', 2);
    const std::string usage = line.substr(2);
    if (continuation) {
      EXPECT_FALSE(pending.empty()) << line;
      pending.clear();
      continue;
    }
    EXPECT_TRUE(pending.empty()) << pending << " has no summary";
    verbs.push_back(line.substr(2, end - 2));
    // A summary stands two blanks or more after the usage on the same line, or on the next.
    pending = usage.find("  ") == std::string::npos ? verbs.back() : "";
  }
  EXPECT_TRUE(pending.empty()) << pending << " has no summary";
  ASSERT_GE(verbs.size(), 10u) << overview.out;

  for (const std::string& verb : verbs) {
    const VxqRun help = Vxq(env, verb + " --help");
    EXPECT_EQ(help.status, 0) << verb << ": " << help.out;
    EXPECT_EQ(help.out.rfind("usage: vxq ", 0), 0u) << verb << ": " << help.out;
    EXPECT_NE(help.out.find(verb), std::string::npos) << help.out;
    EXPECT_TRUE(std::filesystem::is_empty(env.Dir())) << verb << " --help left files behind";
  }
}

}  // namespace
}  // namespace vxq::test
