// A writer killed at each of its steps in turn: it runs in a child process traced with ptrace,
// and gets SIGKILL as it enters its n-th call that changes a file (creating or opening a file
// for writing, a write to a file, a rename, an unlink, a truncate, an fsync, a mkdir). A kill
// there leaves the files exactly as a power cut would between two of the writer's steps, so
// running n = 1, 2, ... until the writer ends by itself reaches every step it has.
#pragma once

#include <sys/types.h>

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

// A writer held as it enters its `n`-th file-changing call (n >= 1), until it is killed or let
// go; killed when the object goes. The child inherits the test's whole state. `atEveryStop`,
// when given, runs in the test's process at each of the child's system calls (entry and exit),
// before the child goes on: a BBS played there answers the writer's line before the writer
// looks for the answer, and outlives the kill with all it was sent.
class HeldWriter {
 public:
  HeldWriter(int n, const std::function<void()>& writer,
             const std::function<void()>& atEveryStop = nullptr);
  ~HeldWriter();
  HeldWriter(const HeldWriter&) = delete;
  HeldWriter& operator=(const HeldWriter&) = delete;

  // Where it is held (`killed` true), or how it ended before its n-th call.
  const KillPoint& At() const { return at_; }
  pid_t Pid() const { return pid_; }
  void Kill();
  // Lets it go on untraced from where it is held.
  void Resume();

 private:
  void Ended(int status);
  pid_t pid_ = -1;
  KillPoint at_;
};

// Forks, runs `writer` in the child (which then exits 0; 3 when it throws) and kills it as it
// enters its `n`-th file-changing call (n >= 1). The child inherits the test's whole state.
KillPoint KillAtCall(int n, const std::function<void()>& writer,
                     const std::function<void()>& atEveryStop = nullptr);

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
