// Running the vxq program as a user would, with the test's folder as its program directory.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/test_env.h"

namespace vxq::test {

struct ProgramRun {
  int status = -1;
  std::string out;  // standard output and standard error together
};
using VxqRun = ProgramRun;

// Reads a popen'ed program to its end and closes it.
inline ProgramRun Finish(FILE* p, ProgramRun run = {}) {
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
  const int st = ::pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

// `vxq ARGS` through the shell, so quoting and redirections work as typed. Standard input is
// no terminal (questions are answered No) unless ARGS redirect it.
inline ProgramRun Vxq(const TestEnv& env, const std::string& args) {
  const std::string cmd = "VXQNEWS_HOME='" + env.Dir() +
                          "' LC_ALL=C.UTF-8 '" VXQ_CLI_PATH "' </dev/null " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  return p ? Finish(p) : ProgramRun{};
}

// The scripted BBS program (`vxq_peer OPTIONS SCRIPT`) on a new pseudo-terminal, playing the
// script file `scriptName` of the test's folder; its complaints go to "peer.err".
struct PeerProgram {
  FILE* pipe = nullptr;
  std::string device;  // the pseudo-terminal for `Config` `Device`; empty when it failed
  ProgramRun Finish() { return test::Finish(pipe); }
};

inline PeerProgram StartPeer(const TestEnv& env, const std::string& options,
                             const std::string& scriptName) {
  const std::string cmd = "'" VXQ_PEER_PATH "' " + options + " '" + env.Path(scriptName) + "' 2>'" +
                          env.Path("peer.err") + "'";
  PeerProgram peer;
  peer.pipe = ::popen(cmd.c_str(), "r");
  char device[256] = {};
  if (peer.pipe && std::fgets(device, sizeof device, peer.pipe)) {
    peer.device = device;
    if (!peer.device.empty() && peer.device.back() == '\n') peer.device.pop_back();
  }
  return peer;
}

// Writes `script` as "bbs.peer", starts the scripted BBS on it and makes its pseudo-terminal
// the station's `Device`. The device is empty when the peer did not start.
inline PeerProgram StartPeerAsDevice(const TestEnv& env, const std::string& script,
                                     const std::string& options = "--limit 30") {
  env.Write("bbs.peer", script);
  PeerProgram peer = StartPeer(env, options, "bbs.peer");
  if (!peer.device.empty() && Vxq(env, "set Config Device " + peer.device).status != 0)
    peer.device.clear();
  return peer;
}

}  // namespace vxq::test
