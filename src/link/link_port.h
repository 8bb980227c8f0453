// The byte pipe to the TNC or the BBS: a serial device or a TCP connection. The line
// routines see only this interface; tests put doubles behind it.
#pragma once

#include <cstddef>
#include <string>

namespace vxq {

// The open failures, as the codes of the port open table (see Line::ComOpen).
enum OpenCode {
  kOpenOk = 0,
  kOpenBadName = -1,      // invalid or unsupported device name
  kOpenAlreadyOpen = -2,  // held by another program (or by this one)
  kOpenCantOpen = -3,     // the device refused the open
  kOpenNoPort = -10,      // no such device
  kOpenBadSpeed = -12,    // speed not offered
  kOpenSetupFailed = 1,   // opened, but the line settings could not be applied
};

struct OpenResult {
  OpenCode code = kOpenOk;
  int hostError = 0;   // errno of an open failure that maps to no code of the table
  std::string reason;  // what a network peer answered, when it refused (no errno then)
};

class LinkPort {
 public:
  virtual ~LinkPort() = default;

  // The descriptor a wait sleeps on (readable when input or a hang-up arrives); -1 if none.
  virtual int Fd() const = 0;
  // Bytes waiting in the receive queue. Takes in what the host holds, without waiting.
  virtual size_t InQueue() = 0;
  // Bytes not yet sent.
  virtual size_t OutQueue() = 0;
  // Whether the port reads no more from the far end until the line has read what it holds
  // (its bound of unread input): what the far end says about our own sending then waits
  // behind that, and a wait for OutQueue() to empty would wait for nothing.
  virtual bool ReceiveFull() { return false; }
  // The next received byte, or -1 when none is waiting.
  virtual int ReadByte() = 0;
  // The next received byte without taking it, or -1.
  virtual int PeekByte() = 0;
  // Hands one byte to the line: 0 when it was accepted, otherwise a non-zero error status
  // (for example the transmit queue is full while the far side holds us).
  virtual int WriteByte(unsigned char byte) = 0;
  // Discards the receive queue.
  virtual void FlushInput() = 0;
  // DTR where the line has one; a refusal (a pseudo-terminal, a socket) is no error.
  virtual void SetDtr(bool on) = 0;
  // True once the far side has hung up; then nothing more arrives and nothing is sent.
  virtual bool HungUp() const = 0;
  // Why the line went down, for the log ("EIO", "EOF", ...).
  virtual std::string HangUpReason() const = 0;
  // Closes the descriptor; 0 or a negative host error.
  virtual int Close() = 0;
};

// The shared part of the descriptor-backed ports: the receive buffer, hang-up detection and
// the per-byte write. Subclasses may filter the received bytes (telnet).
class FdPort : public LinkPort {
 public:
  ~FdPort() override;
  FdPort(const FdPort&) = delete;
  FdPort& operator=(const FdPort&) = delete;

  int Fd() const override { return fd_; }
  size_t InQueue() override;
  int ReadByte() override;
  int PeekByte() override;
  int WriteByte(unsigned char byte) override;
  void FlushInput() override;
  bool HungUp() const override { return hungUp_; }
  std::string HangUpReason() const override { return reason_; }
  int Close() override;

 protected:
  explicit FdPort(int fd) : fd_(fd) {}
  // Turns bytes read from the host into line bytes (appending to `out`).
  virtual void Filter(const char* data, size_t n, std::string& out) { out.append(data, n); }
  // Writes raw bytes; true when all went out.
  bool WriteRaw(const char* data, size_t n);
  void MarkHungUp(std::string reason);
  // Reads what the host holds into the receive buffer.
  void Fill();

  int fd_;

 private:
  std::string rx_;
  size_t rxPos_ = 0;
  bool hungUp_ = false;
  std::string reason_;
};

}  // namespace vxq
