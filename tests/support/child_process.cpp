#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vxq::test {

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& o : overrides) replaced = replaced || o.compare(0, key.size(), key) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildProcess::ChildProcess(const ChildCommand& command) {
  // Everything the child needs is prepared before fork(): after it only system calls are made.
  std::vector<std::string> argvStrings = command.argv;
  std::vector<std::string> envStrings = MergedEnvironment(command.env);
  std::vector<char*> argv = Pointers(argvStrings);
  std::vector<char*> envp = Pointers(envStrings);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + ::strerror(errno));
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    int in = ::open(command.stdinPath.c_str(), O_RDONLY);
    int out = ::open(command.outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0 || ::chdir(command.cwd.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);  // also from this side, so Stop() finds the group at once
  // glibc 2.36 declares pidfd_open without C linkage for C++: call the kernel directly.
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) {
    int err = errno;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error(std::string("pidfd_open: ") + ::strerror(err));
  }
}

ChildProcess::~ChildProcess() {
  Stop();
  if (pidfd_ >= 0) ::close(pidfd_);
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds limit) {
  if (status_) return status_;
  pollfd p{pidfd_, POLLIN, 0};
  int n;
  do {
    n = ::poll(&p, 1, static_cast<int>(limit.count()));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return std::nullopt;
  Reap();
  return status_;
}

void ChildProcess::Reap() {
  // The leader is a zombie now, so its id cannot be reused: what is left of its group (a
  // program it started) goes with it.
  ::kill(-pid_, SIGKILL);
  int st = 0;
  while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
  }
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (status_ || pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  if (WaitExit(grace)) return;
  ::kill(-pid_, SIGKILL);
  WaitExit(std::chrono::seconds(5));
}

}  // namespace vxq::test
