// A writer killed at each of its steps in turn: it runs in a child process traced with ptrace,
// and gets SIGKILL as it enters its n-th call that changes a file (creating or opening a file
// for writing, a write to a file, a rename, an unlink, a truncate, an fsync, a mkdir). A kill
// there leaves the files exactly as a power cut would between two of the writer's steps, so
// running n = 1, 2, ... until the writer ends by itself reaches every step it has.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace vxq::test {

// Where a writer was killed: the call it was entering and the file's name (temporaries of
// atomic writes as ".NAME.*"), e.g. "rename .FILE.IDX.* FILE.IDX".
struct KillPoint {
  bool killed = false;    // false: the writer ended by itself before its n-th call
  bool untraced = false;  // this machine forbids ptrace: nothing was run
  int exitStatus = 0;     // when it ended by itself
  std::string step;
};

// Forks, runs `writer` in the child (which then exits 0; 3 when it throws) and kills it as it
// enters its `n`-th file-changing call (n >= 1). The child inherits the test's whole state.
KillPoint KillAtCall(int n, const std::function<void()>& writer);

// Kills per step over a series of runs, for the figures a long run reports.
class KillCounts {
 public:
  void Add(const std::string& writer, const std::string& step) { ++counts_[writer][step]; }
  int Total() const;
  // "re-edit: 31 kills (write FILE.IDX 2, rename .FILE.IDX.* FILE.IDX 1, ...); spool: ..."
  std::string Text() const;

 private:
  std::map<std::string, std::map<std::string, int>> counts_;
};

}  // namespace vxq::test
