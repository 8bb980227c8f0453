// What the AGW and the KISS port share: a line whose bytes are the TNC-2 face's (tnc2_face.h)
// over a connection the port keeps, and a descriptor the port services on every look.
#pragma once

#include <functional>
#include <string>

#include "link/connected_mode.h"
#include "link/link_port.h"
#include "link/tnc2_face.h"

namespace vxq {

class ModemPort : public LinkPort {
 public:
  size_t InQueue() override;
  size_t OutQueue() override;
  bool ReceiveFull() override;
  int ReadByte() override;
  int PeekByte() override;
  int WriteByte(unsigned char byte) override;
  void FlushInput() override;
  int Fd() const override { return fd_; }
  bool HungUp() const override { return face_.HungUp(); }
  std::string HangUpReason() const override { return face_.HangUpReason(); }

 protected:
  // `link` may be a member of the port not yet made: the face only keeps the reference.
  // `name` is the device as the user wrote it, for messages.
  ModemPort(ConnectedMode& link, int pacLen, int fd, std::string name)
      : face_(link, pacLen), fd_(fd), name_(std::move(name)) {}

  // Takes in what the descriptor holds, runs what is due, pushes out what waits.
  virtual void Service() = 0;
  // Reads a bounded piece of what the descriptor holds into `take`; the end of the
  // descriptor (`closed` says how) is the line's hang-up.
  void TakeIn(const std::function<void(const char*, size_t)>& take, const std::string& closed);
  // Pushes out what waits, as far as the descriptor takes it.
  void Flush();

  Tnc2Face face_;
  int fd_;
  std::string name_;
  std::string pending_;  // bytes the descriptor has not taken yet
};

}  // namespace vxq
