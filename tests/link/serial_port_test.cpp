// Opening the line: the line parameters as the device sees them, exclusivity, and the
// message of every open failure.
#include "link/serial_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using test::LineFixture;
using test::PtyTransport;

// Reads the parameters back from the descriptor of the open port, so the tests see what the kernel
// holds and not what was asked for. The line must be open: callers assert that ComOpen() returned
// 0 first, because Port() is null on a closed line.
termios LineSettings(const Line& line) {
  termios t{};
  EXPECT_EQ(tcgetattr(line.Port()->Fd(), &t), 0);
  return t;
}

TEST(SerialPortTest, EveryOfferedSpeedOpensAtThatSpeed) {
  const struct {
    const char* baud;
    speed_t speed;
  } kCases[] = {{"38400", B38400}, {"19200", B19200}, {"9600", B9600},
                {"4800", B4800},   {"2400", B2400},   {"1200", B1200}};
  for (const auto& c : kCases) {
    // A new fixture and a new pseudo-terminal for each speed, so no case inherits the line
    // settings of the one before.
    LineFixture f;
    PtyTransport pty;
    AppSettings().Device = pty.SlavePath();
    AppSettings().Baud = c.baud;
    ASSERT_EQ(f.line->ComOpen(), 0) << c.baud;
    termios t = LineSettings(*f.line);
    // The termios getters return a B constant, not a rate in bits per second; on Linux B9600 is
    // not the number 9600. That is why the table pairs each text with its constant.
    EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
    EXPECT_EQ(cfgetispeed(&t), c.speed) << c.baud;
    EXPECT_TRUE(AppState().ComActive);
    EXPECT_TRUE(f.env.ui.boxes.empty());
  }
}

TEST(SerialPortTest, LineIsRawEightNoneOneWithTheChosenHandshake) {
  for (int xflow : {0, 1}) {
    LineFixture f;
    PtyTransport pty;
    AppSettings().Device = pty.SlavePath();
    AppSettings().XFlow = xflow;
    ASSERT_EQ(f.line->ComOpen(), 0);
    termios t = LineSettings(*f.line);
    // CSIZE is a mask of several bits, so the masked value is compared with CS8 as a whole instead
    // of testing for a set bit.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // Any of these flags would change received bytes: ISTRIP clears the eighth bit, which
    // Shift-JIS text needs, and the other three rewrite or drop CR and LF.
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // XFlow 0 selects RTS/CTS and 1 selects XON/XOFF. Each branch also checks that the other
    // handshake is off.
    if (xflow == 0) {
      EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
      EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    } else {
      EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
      EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
      EXPECT_EQ(t.c_cc[VSTART], 0x11);
      EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    }
    // A pseudo-terminal refuses the modem lines; that is no failure.
    f.line->DtrOn();
    f.line->DtrOff();
    EXPECT_TRUE(AppState().ComActive);
  }
}

TEST(SerialPortTest, SecondOpenOfTheSameDeviceIsRefused) {
  PtyTransport pty;
  OpenResult first, second;
  auto a = SerialPort::Open(pty.SlavePath(), "9600", 0, first);
  ASSERT_TRUE(a);
  auto b = SerialPort::Open(pty.SlavePath(), "9600", 0, second);
  EXPECT_FALSE(b);
  EXPECT_EQ(second.code, kOpenAlreadyOpen);
  // Close() itself must give up the hold on the device: the object `a` is still alive when the
  // third open runs.
  a->Close();
  auto c = SerialPort::Open(pty.SlavePath(), "9600", 0, second);
  EXPECT_TRUE(c) << "a closed line can be opened again";
}

TEST(SerialPortTest, DeviceHeldByAnotherProcessShowsAlreadyOpen) {
  LineFixture f;
  PtyTransport pty;
  AppSettings().Device = pty.SlavePath();
  AppSettings().Port = 2;
  // Two pipes order the two processes: the child reports on `ready` that it holds the device, then
  // keeps it until a byte arrives on `release`.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OpenResult r;
    auto held = SerialPort::Open(pty.SlavePath(), "9600", 0, r);
    // The result is sent even if the open failed, so the parent stops at its check for 'y' instead
    // of waiting for a byte that never comes.
    char c = held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // _exit() ends the copied process without running the rest of the test or the exit handlers
    // inherited from the parent. The kernel closes the device with it.
    _exit(0);
  }
  char c = 0;
  // This read blocks until the child has tried its open; without it the parent could reach the
  // device first.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  EXPECT_EQ(f.line->ComOpen(), -1);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text, "Port all ready open. COM:2: " + pty.SlavePath());
  EXPECT_EQ(f.env.ui.boxes[0].title, "VXQ-NEWS");
  EXPECT_FALSE(AppState().ComActive);

  (void)!write(release[1], "x", 1);
  int status = 0;
  // Waiting for the child's end guarantees that its descriptors are closed before the line is
  // opened again.
  waitpid(child, &status, 0);
  EXPECT_EQ(f.line->ComOpen(), 0) << "free again once the other program has closed it";
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST(SerialPortTest, OpenFailuresShowTheirMessageAndLeaveTheLineClosed) {
  const struct {
    const char* why;
    std::string device;  // "@file" for a plain file in the test folder
    std::string baud;
    int port;
    std::string message;
  } kCases[] = {
      // The COM texts go on with the device as written and the system's reason.
      {"missing device", "/dev/vxq-no-such-tty", "9600", 3,
       "No port COM:3: /dev/vxq-no-such-tty (No such file or directory)"},
      {"not a terminal", "@plain.txt", "9600", 1, "Can't initialization COM:1: @plain.txt"},
      {"speed not offered", "", "14400", 1, "No support speed. COM:1: @pty"},
      {"no device named", "-", "9600", 0, "Device name invalidity. COM:0"},
      // A network address is named as it is, with the reason; no COM port.
      {"bad TCP form", "tcp:nohostport", "9600", 4,
       ToSjis("接続できません tcp:nohostport (アドレスの形式が違うか、ホスト名が見つかりません)")},
  };
  for (const auto& c : kCases) {
    LineFixture f;
    PtyTransport pty;
    AppSettings().Device = c.device;
    // The device column holds markers as well as names: an empty text means the pseudo-terminal of
    // this round, "-" means no device set, and other texts are used as written unless they start
    // with '@'.
    if (c.device.empty()) AppSettings().Device = pty.SlavePath();
    if (c.device == "-") AppSettings().Device.clear();
    // For "@plain.txt" the file plain.txt is written with one byte and its full path becomes the
    // device.
    if (!c.device.empty() && c.device[0] == '@') {
      f.env.Write(c.device.substr(1), "x");
      AppSettings().Device = f.env.Path(c.device.substr(1));
    }
    AppSettings().Baud = c.baud;
    AppSettings().Port = c.port;
    EXPECT_EQ(f.line->ComOpen(), -1) << c.why;
    // An assertion, because the first box is read below; it also rules out a second message for
    // the same failure.
    ASSERT_EQ(f.env.ui.boxes.size(), 1u) << c.why;
    std::string message = c.message;
    // The real paths exist only once the fixture and the pseudo-terminal do, so the expected text
    // carries a marker that is replaced here: 10 characters for "@plain.txt", 4 for "@pty".
    if (const size_t at = message.find("@plain.txt"); at != std::string::npos)
      message.replace(at, 10, AppSettings().Device);
    if (const size_t at = message.find("@pty"); at != std::string::npos)
      message.replace(at, 4, AppSettings().Device);
    EXPECT_EQ(f.env.ui.boxes[0].text, message) << c.why;
    EXPECT_FALSE(AppState().ComActive) << c.why;
    EXPECT_EQ(f.line->Port(), nullptr) << c.why;
  }
}

// A listener whose accept queue is full: the kernel drops further SYNs, so a connect to it
// stays pending, as to a BBS behind a slow or dead route.
struct FullListener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  std::vector<int> queued;
  int port = 0;
  FullListener() {
    // The port stays zero, so the kernel picks a free one at the bind; getsockname() then reports
    // it for the test to connect to.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    ::listen(fd, 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // With a backlog of 0 Linux queues a single connection, so four attempts overfill it. The
    // sockets are non-blocking, or the constructor itself would hang on a pending connect.
    for (int i = 0; i < 4; ++i) {
      int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), len);
      queued.push_back(c);
    }
  }
  ~FullListener() {
    for (int c : queued) ::close(c);
    ::close(fd);
  }
};

// Clears the flag that the panel's abort button clears too; the open in progress has to notice the
// change.
void PressAbort(void*) { AppState().ComActive = false; }

TEST(SerialPortTest, AbortDuringASlowTcpConnectEndsTheOpen) {
  LineFixture f;
  FullListener listener;
  AppSettings().Device = "tcp:127.0.0.1:" + std::to_string(listener.port);
  // Set before the call, since ComOpen() keeps the thread until the connect is settled.
  f.env.pump.SetHook(&PressAbort, nullptr);
  EXPECT_EQ(f.line->ComOpen(), -1);
  EXPECT_TRUE(f.env.ui.boxes.empty()) << "an abort is no open failure";
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_EQ(f.line->Port(), nullptr);
  EXPECT_EQ(f.env.Read("LOG.TXT"), ToSjis("強制終了") + "\r\n");
  EXPECT_LT(f.Elapsed(), 1000) << "ended at the abort, not at the connect time-out";
}

TEST(SerialPortTest, HostErrorWithoutACodeShowsTheUndefinedForm) {
  LineFixture f;
  // The example of the message table: port 1, code -7.
  f.line = std::make_unique<Line>([](OpenResult& r) -> std::unique_ptr<LinkPort> {
    // A null port tells Line that the open failed, and the code selects the message. No host error
    // is set here, so the expected text ends without a reason in brackets.
    r.code = static_cast<OpenCode>(-7);
    return nullptr;
  });
  EXPECT_EQ(f.line->ComOpen(), -1);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text, "Undefined error COM:1Error Code-7: /dev/ttyS0");
  // Permission denied and other host errors carry the host's number.
  f.line = std::make_unique<Line>([](OpenResult& r) -> std::unique_ptr<LinkPort> {
    r.code = kOpenCantOpen;
    r.hostError = EACCES;
    return nullptr;
  });
  EXPECT_EQ(f.line->ComOpen(), -1);
  // The second failure adds a box to the same list, hence back(). The host's number follows a
  // dash: EACCES is 13 on Linux, giving "Error Code-13".
  EXPECT_EQ(f.env.ui.boxes.back().text, "Undefined error COM:1Error Code-" +
                                            std::to_string(EACCES) +
                                            ": /dev/ttyS0 (Permission denied)");
}

TEST(SerialPortTest, PortNumberNamesTheSerialDeviceWhenNoDeviceIsSet) {
  test::TestEnv env;
  AppSettings().Device.clear();
  AppSettings().Port = 2;
  // COM numbers count from 1 and the ttyS devices from 0, so port 2 is ttyS1. A device that is set
  // wins, although Port is still 2 below.
  EXPECT_EQ(LinkDevice(), "/dev/ttyS1");
  AppSettings().Device = "/dev/ttyUSB0";
  EXPECT_EQ(LinkDevice(), "/dev/ttyUSB0");
}

TEST(SerialPortTest, CloseIsHarmlessWhenNothingIsOpen) {
  LineFixture f;
  // The first call meets a line never opened, the second one already closed; both report success,
  // so callers need not check the state first.
  EXPECT_EQ(f.line->ComClose(), 0);
  EXPECT_EQ(f.line->ComClose(), 0);
  EXPECT_FALSE(AppState().ComActive);
}

}  // namespace
}  // namespace vxq
