#include "link/serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vxq {

unsigned BaudConstant(const std::string& baud) {
  static const struct {
    const char* text;
    unsigned speed;
  } kSpeeds[] = {{"38400", B38400}, {"19200", B19200}, {"9600", B9600},   {"4800", B4800},
                 {"2400", B2400},   {"1200", B1200},   {"57600", B57600}, {"115200", B115200}};
  for (const auto& s : kSpeeds)
    if (baud == s.text) return s.speed;
  return 0;
}

namespace {

bool Configure(int fd, speed_t speed, int xflow) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK);
  t.c_iflag |= IGNBRK;
  if (xflow == kNoFlowControl) {
    t.c_cc[VSTART] = 0;
    t.c_cc[VSTOP] = 0;
  } else if (xflow == 0) {
    t.c_cflag |= CRTSCTS;
    t.c_cc[VSTART] = 0;
    t.c_cc[VSTOP] = 0;
  } else {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
  }
  // With MIN 0 an empty read returns 0, which could not be told from a hang-up; with MIN 1
  // and the descriptor non-blocking it fails with EAGAIN instead.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
  // tcsetattr succeeds when any part was applied: check that the speed took.
  termios back{};
  return ::tcgetattr(fd, &back) == 0 && ::cfgetospeed(&back) == speed &&
         (back.c_cflag & CSIZE) == CS8;
}

OpenCode CodeOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return kOpenNoPort;
    case EBUSY:
    case EWOULDBLOCK:
      return kOpenAlreadyOpen;
    case ENAMETOOLONG:
    case ENOTDIR:
      return kOpenBadName;
    default:
      return kOpenCantOpen;  // refined by the caller into the "undefined" form
  }
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& path, const std::string& baud,
                                             int xflow, OpenResult& result) {
  result = {};
  if (path.empty()) {
    result.code = kOpenBadName;
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.hostError = errno;
    result.code = CodeOfErrno(errno);
    return nullptr;
  }
  std::unique_ptr<SerialPort> port(new SerialPort(fd));
  // The lock catches every program that locks the line (and root, whom TIOCEXCL does not
  // stop); TIOCEXCL refuses later opens by programs that do not lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    result.hostError = errno;
    result.code = errno == EWOULDBLOCK ? kOpenAlreadyOpen : kOpenCantOpen;
    return nullptr;
  }
  if (!::isatty(fd)) {
    result.code = kOpenSetupFailed;
    return nullptr;
  }
  ::ioctl(fd, TIOCEXCL);
  speed_t speed = BaudConstant(baud);
  if (speed == 0) {
    result.code = kOpenBadSpeed;
    return nullptr;
  }
  if (!Configure(fd, speed, xflow)) {
    result.code = kOpenSetupFailed;
    return nullptr;
  }
  int lines = 0;
  if (::ioctl(fd, TIOCMGET, &lines) == 0) port->carrierSeen_ = (lines & TIOCM_CD) != 0;
  return port;
}

void SerialPort::CheckCarrier() {
  if (!carrierSeen_ || fd_ < 0 || HungUp()) return;
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CD) == 0) MarkHungUp("carrier lost");
}

size_t SerialPort::InQueue() {
  size_t n = FdPort::InQueue();
  if (n == 0) CheckCarrier();
  return n;
}

size_t SerialPort::OutQueue() {
  int n = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0) return 0;
  return static_cast<size_t>(n);
}

void SerialPort::FlushInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
  FdPort::FlushInput();
}

void SerialPort::SetDtr(bool on) {
  if (fd_ < 0) return;
  int bit = TIOCM_DTR;
  // Pseudo-terminals refuse modem-line calls; that is no error.
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

int SerialPort::Close() {
  if (fd_ >= 0) ::ioctl(fd_, TIOCNXCL);
  return FdPort::Close();
}

}  // namespace vxq
