#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "core/monitor.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

namespace {

// The result must fit in 31 characters plus the NUL; the longest format used here gives 19.
std::string Stamp(const char* format) {
  std::tm tm = LocalTime(Clk());
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

}  // namespace

// A failed close counts as a failed write, because some file systems report a write error only
// then.
bool LineAppend(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string line = text + "\r\n";
  bool ok = WriteAll(fd, line);
  if (::close(fd) != 0) ok = false;
  return ok;
}

namespace {

// "LOG.TXT" stays open between lines: a visit logs every line it sends and receives, and an
// open and close for each was most of its file work. Each line still goes to the file under
// that name as it is then: one that vanished or was replaced (moved away, a new one put in
// its place) is opened again. A write lands in the page cache as it did with a close after it.
class OpenLog {
 public:
  bool Append(const std::string& text) {
    const std::lock_guard<std::mutex> hold(mutex_);
    const std::string exact = PathJoin(AppSettings().UserDirPrefix, "LOG.TXT");
    struct stat st {};
    if (fd_ < 0 || exact != exact_ || ::stat(exact.c_str(), &st) != 0 || st.st_dev != dev_ ||
        st.st_ino != ino_) {
      if (!Open(exact)) return false;
    }
    return WriteAll(fd_, text + "\r\n");
  }

 private:
  bool Open(const std::string& exact) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(UserFile("LOG.TXT").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) return false;
    exact_ = exact;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
  }

  std::mutex mutex_;
  int fd_ = -1;
  std::string exact_;  // the name checked before each line
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

}  // namespace

bool LogLine(const std::string& text) {
  static OpenLog log;
  return log.Append(text);
}

void LogErrorLine(const std::string& area, int number, int statement) {
  LogLine(area + ">Error " + std::to_string(number) + ":" + std::to_string(statement));
}

// For example, routine PrtInfo with 7, 40 and "no memory" gives: PrtInfo: Err=7 Erl=40 "no memory"
std::string ErrorDetail(const std::string& routine, int number, int statement,
                        const std::string& description) {
  return routine + ":" + " Err=" + std::to_string(number) + " Erl=" + std::to_string(statement) +
         " " + '"' + description + '"';
}

void ErrorProc(const std::string& routine, int number, int statement,
               const std::string& description) {
  static bool reporting = false;
  const std::string detail = ErrorDetail(routine, number, statement, description);
  bool ok = !reporting;
  if (ok) {
    reporting = true;
    PrtInfo(ToSjis("エラーが発生しました ") + "\r\n" + detail);
    ok = LineAppend(UserFile("ERROR.LOG"), Stamp("%m-%d-%Y %H:%M:%S") + " " + detail);
    reporting = false;
  }
  if (!ok) {
    Ui().MessageBox(Bilingual("エラー処理中にエラーが発生しました。強制終了します。",
                              "An error came while an error was reported: the program ends."),
                    BoxIcon::Exclamation, kAppTitle);
    Ui().EndProgram(1);
  }
}

void ShowFailed(const std::string& routine, const std::exception& failure, int statement,
                const std::string& text) {
  const int number = dynamic_cast<const std::bad_alloc*>(&failure) ? 7 : 5;
  ErrorProc(routine, number, statement, failure.what());
  std::string logged;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') logged += c;
  LogLine(routine + ">Error " + std::to_string(number) + ":" + std::to_string(statement) + ": Str" +
          logged);
}

void Trace(const std::string& routine) {
  if (!AppState().TraceOn) return;
  const std::string path = UserFile("TRACE.TXT");
  bool ok = true;
  // A line of 79 dashes separates one run of the program from the next.
  if (routine == "Main") ok = LineAppend(path, std::string(79, '-'));
  if (ok) ok = LineAppend(path, Stamp("%y/%m/%d %H:%M:%S") + " : " + routine);
  if (!ok) ErrorProc("Trace", errno, 0, std::strerror(errno));
}

}  // namespace vxq
