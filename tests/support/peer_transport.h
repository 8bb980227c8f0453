// The far end of a line for the scripted peer: the master side of a pseudo-terminal, a TCP
// listener on 127.0.0.1, or one end of a socket pair. Plain POSIX; nothing of the engine.
#pragma once

#include <memory>
#include <string>

namespace vxq::test {

class PeerTransport {
 public:
  virtual ~PeerTransport() = default;
  // What a real-time loop polls for input.
  virtual int Fd() const = 0;
  // True once the client has opened (or connected to) the line.
  virtual bool ClientPresent() = 0;
  // True once the client has closed the line after having opened it.
  virtual bool ClientGone() const = 0;
  // The bytes that have arrived, without waiting.
  virtual std::string Read() = 0;
  // Sends bytes; what the line cannot take now stays queued for Flush.
  void Write(const std::string& bytes);
  // Pushes out queued bytes; true when nothing is left.
  bool Flush();
  bool Pending() const { return !out_.empty(); }
  // Hangs up: the client sees end of file (TCP, socket pair) or EIO/POLLHUP (tty).
  virtual void HangUp() = 0;
  bool IsHungUp() const { return hungUp_; }

 protected:
  // Writes without waiting; the number of bytes taken, or -1 when the line is gone.
  virtual long WriteSome(const char* data, size_t n) = 0;
  bool hungUp_ = false;

 private:
  std::string out_;
};

// A pseudo-terminal (posix_openpt): the client opens SlavePath() as its device.
class PtyTransport final : public PeerTransport {
 public:
  PtyTransport();
  ~PtyTransport() override;
  const std::string& SlavePath() const { return slave_; }
  int Fd() const override { return master_; }
  bool ClientPresent() override;
  bool ClientGone() const override { return gone_; }
  std::string Read() override;
  void HangUp() override;

 protected:
  long WriteSome(const char* data, size_t n) override;

 private:
  int master_ = -1;
  std::string slave_;
  bool present_ = false;
  bool gone_ = false;
};

// A TCP listener on 127.0.0.1 taking one client. Telnet commands from the client are kept
// apart (TelnetReceived) and never reach the line.
class TcpTransport final : public PeerTransport {
 public:
  TcpTransport();
  ~TcpTransport() override;
  int ListenPort() const { return port_; }
  // The `Device` setting that reaches this listener.
  std::string Device() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  int Fd() const override { return conn_ >= 0 ? conn_ : listen_; }
  bool ClientPresent() override;
  bool ClientGone() const override { return gone_; }
  std::string Read() override;
  void HangUp() override;
  // Every telnet command the client sent (IAC and the bytes after it), in order.
  const std::string& TelnetReceived() const { return telnet_; }

 protected:
  long WriteSome(const char* data, size_t n) override;

 private:
  int listen_ = -1;
  int conn_ = -1;
  int port_ = 0;
  bool gone_ = false;
  std::string telnet_;
  enum class Telnet { Data, Iac, Option } telnetState_ = Telnet::Data;
};

// One end of a socket pair; the other end goes to the client (see fake_line.h).
class SocketTransport final : public PeerTransport {
 public:
  explicit SocketTransport(int fd) : fd_(fd) {}
  ~SocketTransport() override;
  int Fd() const override { return fd_; }
  bool ClientPresent() override { return !gone_; }
  bool ClientGone() const override { return gone_; }
  std::string Read() override;
  void HangUp() override;

 protected:
  long WriteSome(const char* data, size_t n) override;

 private:
  int fd_;
  bool gone_ = false;
};

}  // namespace vxq::test
