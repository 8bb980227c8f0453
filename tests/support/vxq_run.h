// Runs the vxq program as a user would, in a TestEnv's program directory.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/test_env.h"

namespace vxq::test {

struct VxqRun {
  int status;
  std::string out;  // standard output and standard error together
};

// `args` go through the shell, so quoting and redirections work as typed.
inline VxqRun Vxq(const TestEnv& env, const std::string& args) {
  const std::string cmd =
      "VXQNEWS_HOME='" + env.Dir() + "' LC_ALL=C.UTF-8 '" VXQ_CLI_PATH "' " + args + " 2>&1";
  VxqRun run{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
  const int st = ::pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

}  // namespace vxq::test
