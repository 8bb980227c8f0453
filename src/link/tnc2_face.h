// The face of a TNC-2 that a modem link shows the rest of the program, so that the TNC
// dialogue of the runs and the connect script work on it unchanged:
//
// - command mode ("cmd:"): ECHO, AUTOLF, PACLEN, "c" (the link state), "C CALL" and
//   "C CALL V DIGI1,DIGI2", "D", "K"/"CONV"; anything else "?EH";
// - data mode after "*** CONNECTED to CALL": each line goes out in pieces of at most the
//   frame length (text without a line end after a second's pause); Ctrl-C returns to command
//   mode; received data is handed up as it comes; the sender is held back (as by CTS) while
//   the connection has enough queued.
//
// The connection itself is the port's (ConnectedMode): the modem's over AGW, ours over KISS.
// Its end from the far side (a disconnect, a refusal, a retry-out) is the line's hang-up: what
// arrived before it is read first, and HangUpReason() says why ("DISCONNECTED RETRYOUT With
// JA1ZZZ").
#pragma once

#include <string>
#include <vector>

#include "link/connected_mode.h"

namespace vxq {

class Tnc2Face final : public ConnectedModeEvents {
 public:
  Tnc2Face(ConnectedMode& link, int pacLen);

  // The received text, up to a hang-up.
  size_t Unread() const;
  // Everything held, the part after a hang-up included (for the reading bound).
  size_t Buffered() const { return rx_.size() - rxPos_; }
  int ReadByte();
  int PeekByte() const;
  void FlushInput();
  // A byte typed at the TNC: 0 when taken, 1 when the sender is held back or the line is gone.
  int WriteByte(unsigned char byte);
  // What a drain waits for: the connection's unacknowledged pieces while a disconnect is
  // under way.
  size_t OutQueue() const;
  // Sends typed text left without a line end once a second has passed; tells the connection
  // how much is unread.
  void Service();
  // Read text goes once it is the larger part of the buffer.
  void DropTaken();

  bool HungUp() const { return hungUp_ && rxPos_ >= hangUpAt_; }
  // Whether the line is down, read or not.
  bool Down() const { return hungUp_; }
  const std::string& HangUpReason() const { return reason_; }
  // The line is down: at the text received so far.
  void MarkHungUp(std::string reason);

  void LinkConnected(const std::string& remote) override;
  void LinkReceived(const std::string& data) override;
  void LinkDisconnected(const std::string& reason, bool asked) override;

 private:
  // Text of the TNC (lines end with CR; AUTOLF adds LF).
  void Emit(const std::string& text);
  void Command(const std::string& line);
  void ConnectCommand(std::vector<std::string> words);
  void DisconnectCommand();
  void SendData();

  ConnectedMode& link_;
  size_t pacLen_;
  std::string rx_;
  size_t rxPos_ = 0;
  bool hungUp_ = false;
  size_t hangUpAt_ = 0;
  std::string reason_;

  std::string remote_;
  bool converse_ = false;
  bool echo_ = true, autoLf_ = true;
  std::string command_, data_;
  long long lastTypedMs_ = 0;
};

// Upper case, as call signs are compared.
std::string UpperCall(std::string call);

}  // namespace vxq
