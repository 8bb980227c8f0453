// A soundcard modem's AGW server (Direwolf and its kin) seen as a TNC-2 in front of the radio,
// so that the TNC dialogue of the runs and the connect script work on it unchanged:
//
// - command mode ("cmd:"): ECHO, AUTOLF, PACLEN, "c" (the link state), "C CALL" and
//   "C CALL V DIGI1,DIGI2" (the AGW 'C' and 'v' frames), "D", "K"/"CONV"; anything else "?EH";
// - data mode after "*** CONNECTED to CALL": each line goes out as 'D' frames of at most the
//   frame length (text without a line end after a second's pause); Ctrl-C returns to command
//   mode; received data is handed up as it comes.
//
// The modem does the AX.25 retries, windows and acknowledgements. What it does not do is
// keep data safe at the end of a connection ('d' throws away what is still queued), so "D"
// first asks with 'Y' until no frame is outstanding, counting the 'D' frames sent since each
// question (an answer does not say which question it answers), and only then sends 'd';
// OutQueue() stays above 0 meanwhile. The same count holds the sender back, as CTS would,
// while more than a few frames wait at the modem.
//
// The end of the radio connection from the far side (its disconnect, or the modem's retry-out
// when the far station does not answer or fades) is this line's hang-up: what arrived before
// it is read first, and HangUpReason() gives the modem's words ("DISCONNECTED RETRYOUT With
// JA1ZZZ").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/agw_frame.h"
#include "link/link_port.h"
#include "link/serial_port.h"

namespace vxq {

struct AgwDevice {
  std::string host;
  std::string port;
  int radioPort = 1;  // counted from 1, as the modem names its ports ("Port1")
};

class AgwPort final : public LinkPort {
 public:
  // Connects, asks for the radio ports and registers `myCall`; waits through the event pump,
  // the TCP connect at most `timeoutMs`, the modem's answers a few seconds. `name` is the
  // device as the user wrote it, for messages.
  static std::unique_ptr<AgwPort> Open(const AgwDevice& device, const std::string& name,
                                       const std::string& myCall, int pacLen, long timeoutMs,
                                       OpenResult& result);
  ~AgwPort() override;
  AgwPort(const AgwPort&) = delete;
  AgwPort& operator=(const AgwPort&) = delete;

  int Fd() const override { return fd_; }
  size_t InQueue() override;
  size_t OutQueue() override;
  int ReadByte() override;
  int PeekByte() override;
  int WriteByte(unsigned char byte) override;
  void FlushInput() override;
  void SetDtr(bool) override {}
  bool HungUp() const override { return hungUp_ && rxPos_ >= hangUpAt_; }
  std::string HangUpReason() const override { return reason_; }
  int Close() override;

  // The modem's description of the radio port in use ("Port1 first soundcard mono").
  const std::string& RadioPortName() const { return radioPortName_; }

  // Frames that may wait at the modem before the sender is held back: enough to keep a
  // window of 4 to 7 frames full, little enough that a message does not sit there for
  // minutes on a 1200 bit/s channel.
  static constexpr unsigned long kMaxQueuedFrames = 8;

 private:
  enum class Link { Idle, Connecting, Connected, Disconnecting };

  AgwPort(int fd, const AgwDevice& device, std::string name, std::string myCall, int pacLen);

  // Takes in what the modem sent, pushes out what waits to be sent, asks 'Y' when due.
  void Service();
  void Handle(const AgwFrame& frame);
  void HandleConnected(const AgwFrame& frame);
  void HandleDisconnected(const AgwFrame& frame);
  void Send(char kind, const std::string& to = "", const std::string& data = "");
  void Flush();
  void AskOutstanding();
  void FinishDisconnect();
  // Text of the emulated TNC (lines end with CR; AUTOLF adds LF).
  void Emit(const std::string& text);
  void Command(const std::string& line);
  void ConnectCommand(std::vector<std::string> words);
  std::string OtherCall(const AgwFrame& frame) const;
  // Whether this station is one end of the frame's connection.
  bool OfThisStation(const AgwFrame& frame) const;
  void DisconnectCommand();
  void SendData();
  void MarkHungUp(std::string reason);
  void DropTaken();
  bool WaitAnswers(long ms, OpenResult& result);

  int fd_;
  AgwDevice device_;
  std::string name_;
  std::string myCall_;
  size_t pacLen_;
  AgwReader reader_;
  std::string pending_;  // frames the socket has not taken yet
  std::string rx_;
  size_t rxPos_ = 0;
  bool hungUp_ = false;
  size_t hangUpAt_ = 0;
  std::string reason_;

  // What the modem said at the open.
  bool registered_ = false, refused_ = false, portsKnown_ = false;
  int portCount_ = 0;
  std::string radioPortName_;

  Link link_ = Link::Idle;
  std::string remote_;
  bool converse_ = false;
  bool echo_ = true, autoLf_ = true;
  std::string command_, data_;
  long long lastTypedMs_ = 0;
  bool disconnectSent_ = false;

  // Frames given to the modem and not known to be acknowledged: the last 'Y' answer plus
  // the 'D' frames sent since it was asked.
  unsigned long outstanding_ = 0;
  bool asked_ = false;
  unsigned long sentSinceAsk_ = 0;
  long long lastAskMs_ = -1000000;
};

}  // namespace vxq
