/*
 * Runs a writer in a forked child under ptrace and stops it on entry to its n-th system call that
 * changes a file. The constructor of the holder drives the child from stop to stop, while the
 * helpers above it turn the call number and raw arguments into a readable step, an empty one
 * meaning that the call does not count. The child then stays held until it is killed or detached,
 * and a tally sums the steps over many runs.
 */
#include "support/kill_points.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "store/store_recovery.h"

namespace vxq::test {

namespace {

// The status of a child that may not be traced here.
constexpr int kNoTrace = 99;

// Reduces "/a/FILE.IDX" to "FILE.IDX", and a temporary of it to one pattern, so that equal steps
// of different runs share one key in KillCounts.
std::string ShownName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const std::string of = TemporaryOf(name); !of.empty()) name = "." + of + ".*";
  return name;
}

// The address is valid only in the child's memory, so the bytes are copied from there. An
// unreadable path gives "?", which is not empty, so the step still counts.
std::string PathAt(pid_t pid, std::uint64_t address) {
  char buf[PATH_MAX];
  iovec local{buf, sizeof buf};
  iovec remote{reinterpret_cast<void*>(address), sizeof buf};
  const ssize_t n = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
  if (n <= 0) return "?";
  return std::string(buf, strnlen(buf, static_cast<size_t>(n)));
}

// The file behind a descriptor of the child; "" for a pipe, a socket or a device.
std::string FileOf(pid_t pid, std::uint64_t fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/%d/fd/%llu", static_cast<int>(pid),
                static_cast<unsigned long long>(fd));
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  // A pipe or socket reads as a name like "pipe:[123]", without a leading slash. readlink adds no
  // terminating NUL, hence the length taken from n.
  if (n <= 0 || target[0] != '/') return "";
  const std::string path(target, static_cast<size_t>(n));
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return "";
  return path;
}

// O_RDONLY is 0, so a plain open for reading has none of these bits.
bool Writing(std::uint64_t flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

// The step a system call on entry is, "" when it changes no file.
std::string FileChange(pid_t pid, std::uint64_t nr, const std::uint64_t* a) {
  const auto byPath = [&](const char* what, std::uint64_t address) {
    return std::string(what) + " " + ShownName(PathAt(pid, address));
  };
  const auto byFd = [&](const char* what, std::uint64_t fd) {
    const std::string file = FileOf(pid, fd);
    return file.empty() ? std::string() : std::string(what) + " " + ShownName(file);
  };
  switch (nr) {
    case SYS_openat:
      return Writing(a[2]) ? byPath("open", a[1]) : "";
#ifdef SYS_open
    // Some architectures, arm64 for one, have only the "at" forms, hence the guards. Those take a
    // directory descriptor first, which moves the path one argument on.
    case SYS_open:
      return Writing(a[1]) ? byPath("open", a[0]) : "";
    case SYS_creat:
      return byPath("open", a[0]);
#endif
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
      return byFd("write", a[0]);
    case SYS_sendfile:
    case SYS_copy_file_range:
      // The descriptor written to is the first argument of sendfile but the third of
      // copy_file_range.
      return byFd("write", nr == SYS_sendfile ? a[0] : a[2]);
    case SYS_ftruncate:
      return byFd("truncate", a[0]);
    case SYS_truncate:
      return byPath("truncate", a[0]);
    case SYS_fsync:
    case SYS_fdatasync:
      return byFd("fsync", a[0]);
#ifdef SYS_rename
    case SYS_rename:
      return byPath("rename", a[0]) + " " + ShownName(PathAt(pid, a[1]));
    case SYS_unlink:
      return byPath("unlink", a[0]);
    case SYS_mkdir:
      return byPath("mkdir", a[0]);
    case SYS_link:
    case SYS_symlink:
      return byPath("link", a[1]);
#endif
    case SYS_renameat:
    case SYS_renameat2:
      return byPath("rename", a[1]) + " " + ShownName(PathAt(pid, a[3]));
    case SYS_unlinkat:
      return byPath("unlink", a[1]);
    case SYS_mkdirat:
      return byPath("mkdir", a[1]);
    case SYS_linkat:
      return byPath("link", a[3]);
    case SYS_symlinkat:
      return byPath("link", a[2]);
    default:
      return "";
  }
}

// For a traced child waitpid returns at each stop as well as at its end, so callers must look at
// the kind of status.
int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

HeldWriter::HeldWriter(int n, const std::function<void()>& writer,
                       const std::function<void()>& atEveryStop) {
  pid_ = ::fork();
  if (pid_ < 0) {
    at_.exitStatus = -1;
    at_.step = "fork failed";
    return;
  }
  if (pid_ == 0) {
    // Tracing must be asked for before the SIGSTOP, whose stop lets the parent set its options
    // before the writer makes any call. The child leaves by _exit, so it runs no exit handlers and
    // flushes no stdio buffers copied from the test.
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNoTrace);
    ::raise(SIGSTOP);
    try {
      writer();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = Wait(pid_);
  if (WIFEXITED(status)) {
    Ended(status);
    at_.untraced = at_.exitStatus == kNoTrace;
    return;
  }
  ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int calls = 0;
  int pass = 0;  // a signal the child got, passed on
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid_, nullptr, pass);
    // A signal is handed over once; keeping it would deliver it again at each later restart.
    pass = 0;
    status = Wait(pid_);
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      Ended(status);
      return;
    }
    if (!WIFSTOPPED(status)) continue;
    if (atEveryStop) atEveryStop();
    // PTRACE_O_TRACESYSGOOD marks system call stops with bit 0x80, which tells them from a real
    // SIGTRAP. Other stops are signals, lost to the child unless passed on at the next restart.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);
      continue;
    }
    // Entry and exit of a call stop the child alike; taking entries only counts each call once,
    // before the kernel has carried it out.
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
      continue;
    const std::uint64_t* args = reinterpret_cast<const std::uint64_t*>(info.entry.args);
    std::string step = FileChange(pid_, info.entry.nr, args);
    // With n = 3 the first two file changes raise the count to 1 and 2 and go on, and the third is
    // held. Other calls leave the count alone, but a change that is going to fail counts too, as
    // its result is not known yet.
    if (step.empty() || ++calls < n) continue;
    at_.killed = true;  // held here; killed or let go by the owner
    at_.step = std::move(step);
    return;
  }
}

HeldWriter::~HeldWriter() { Kill(); }

// An end by signal is given as 128 plus its number, so SIGKILL (9) reads 137. The child is already
// reaped here, so its id is dropped and Kill() cannot hit a later process with the same number.
void HeldWriter::Ended(int status) {
  at_.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
}

void HeldWriter::Kill() {
  // This makes a second call harmless, and matters after a failed fork too: kill() with -1 would
  // signal every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  Wait(pid_);
  pid_ = -1;
}

void HeldWriter::Resume() {
  // The id is kept, so Kill() or the destructor still ends and reaps the child after it was let
  // go.
  if (pid_ > 0) ::ptrace(PTRACE_DETACH, pid_, nullptr, 0);
}

KillPoint KillAtCall(int n, const std::function<void()>& writer,
                     const std::function<void()>& atEveryStop) {
  HeldWriter held(n, writer, atEveryStop);
  // Kill() leaves the record of the step untouched, so what is returned still names where the
  // writer was held.
  held.Kill();
  return held.At();
}

int KillCounts::Total() const {
  int total = 0;
  for (const auto& [writer, steps] : counts_)
    for (const auto& [step, n] : steps) total += n;
  return total;
}

// The maps sort writers and steps by name, whatever the order of adding: "write F" twice and "open
// F" once for writer w give "w: 3 kills (open F 1, write F 2)".
std::string KillCounts::Text() const {
  std::string text;
  for (const auto& [writer, steps] : counts_) {
    int kills = 0;
    std::string detail;
    for (const auto& [step, n] : steps) {
      kills += n;
      detail += (detail.empty() ? "" : ", ") + step + " " + std::to_string(n);
    }
    text += (text.empty() ? "" : "; ") + writer + ": " + std::to_string(kills) + " kills (" +
            detail + ")";
  }
  return text;
}

}  // namespace vxq::test
