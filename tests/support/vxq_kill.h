// Killing the vxq program in the middle of a verb, as a power cut or a systemd stop gone wrong
// does, at a moment the test chooses.
#pragma once

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/test_env.h"

namespace vxq::test {

// Starts `vxq VERB` in `env`'s folder (its output to "vxq.out") and kills it with SIGKILL as soon
// as the folder's file `watched` holds `seen`. False when `seen` did not come within 20 s (the
// program is killed then too) or the program did not end after the kill.
inline bool KillVxqWhenSeen(const TestEnv& env, const std::string& verb, const std::string& watched,
                            const std::string& seen) {
  ChildCommand command;
  command.argv = {VXQ_CLI_PATH, verb};
  command.env = {"VXQNEWS_HOME=" + env.Dir(), "LC_ALL=C.UTF-8"};
  command.outPath = env.Path("vxq.out");
  command.cwd = env.Dir();
  ChildProcess vxq(command);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool came = true;
  while (env.Read(watched).find(seen) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      came = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(vxq.Pid(), SIGKILL);
  return vxq.WaitExit(std::chrono::seconds(5)).has_value() && came;
}

}  // namespace vxq::test
