// A program started by a test in its own process group, stopped by its process id when the
// object goes away. The child also gets SIGTERM when the test process dies, so a crashed test
// leaves no daemon behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vxq::test {

struct ChildCommand {
  std::vector<std::string> argv;  // argv[0] is the program path
  std::string cwd;
  std::vector<std::string> env;  // "KEY=value" entries that replace or add to the environment
  std::string stdinPath = "/dev/null";
  std::string outPath = "/dev/null";  // standard output and standard error
};

class ChildProcess {
 public:
  // Throws std::runtime_error when the program cannot be started.
  explicit ChildProcess(const ChildCommand& command);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status (a signal shows as 128 + number) once the child has ended, waiting at most
  // `limit`; nullopt while it is still running.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  bool Running() { return !WaitExit(std::chrono::milliseconds(0)).has_value(); }
  // SIGTERM to the process group, SIGKILL after `grace`; returns at once when already ended.
  void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  void Reap();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<int> status_;
};

}  // namespace vxq::test
