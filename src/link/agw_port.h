// A soundcard modem's AGW server (Direwolf and its kin) as a line: the connection on the air is
// the modem's ('C' and 'v' to call, 'D' frames of data, 'd' to end), and the program sees the
// TNC-2 face (tnc2_face.h) in front of it.
//
// The modem does the AX.25 retries, windows and acknowledgements. What it does not do is
// keep data safe at the end of a connection ('d' throws away what is still queued), so a
// disconnect first asks with 'Y' until no frame is outstanding, counting the 'D' frames sent
// since each question (an answer does not say which question it answers), and only then
// sends 'd'; OutQueue() stays above 0 meanwhile. The same count holds the sender back, as
// CTS would, while more than a few frames wait at the modem.
//
// The end of the radio connection from the far side (its disconnect, or the modem's retry-out
// when the far station does not answer or fades) is this line's hang-up, with the modem's
// words ("DISCONNECTED RETRYOUT With JA1ZZZ").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/agw_frame.h"
#include "link/connected_mode.h"
#include "link/link_port.h"
#include "link/modem_port.h"
#include "link/serial_port.h"

namespace vxq {

struct AgwDevice {
  std::string host;
  std::string port;
  int radioPort = 1;  // counted from 1, as the modem names its ports ("Port1")
};

class AgwPort final : public ModemPort, private ConnectedMode {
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

  void SetDtr(bool) override {}
  int Close() override;

  // The modem's description of the radio port in use ("Port1 first soundcard mono").
  const std::string& RadioPortName() const { return radioPortName_; }

  // Frames that may wait at the modem before the sender is held back: enough to keep a
  // window of 4 to 7 frames full, little enough that a message does not sit there for
  // minutes on a 1200 bit/s channel.
  static constexpr unsigned long kMaxQueuedFrames = 8;

 private:
  using Link = ConnectedMode::State;

  AgwPort(int fd, const AgwDevice& device, std::string name, std::string myCall, int pacLen);

  // Takes in what the modem sent, pushes out what waits to be sent, asks 'Y' when due.
  void Service() override;
  void Handle(const AgwFrame& frame);
  void HandleConnected(const AgwFrame& frame);
  void HandleDisconnected(const AgwFrame& frame);
  void SendFrame(char kind, const std::string& to = "", const std::string& data = "");
  void AskOutstanding();
  void FinishDisconnect();
  std::string OtherCall(const AgwFrame& frame) const;
  // Whether this station is one end of the frame's connection.
  bool OfThisStation(const AgwFrame& frame) const;

  // The connection, as the face drives it.
  State LinkState() const override { return link_; }
  void Connect(const std::string& remote, const std::vector<std::string>& via) override;
  void Disconnect() override;
  void Send(const std::string& piece) override;
  bool SendHeld() const override;
  size_t Unacknowledged() const override;
  size_t MaxDigipeaters() const override { return 7; }  // what a 'v' frame carries
  bool WaitAnswers(long ms, OpenResult& result);

  AgwDevice device_;
  std::string myCall_;
  AgwReader reader_;

  // What the modem said at the open.
  bool registered_ = false, refused_ = false, portsKnown_ = false;
  int portCount_ = 0;
  std::string radioPortName_;

  Link link_ = Link::Idle;
  std::string remote_;
  bool disconnectSent_ = false;

  // Frames given to the modem and not known to be acknowledged: the last 'Y' answer plus
  // the 'D' frames sent since it was asked.
  unsigned long outstanding_ = 0;
  bool asked_ = false;
  unsigned long sentSinceAsk_ = 0;
  long long lastAskMs_ = -1000000;
};

}  // namespace vxq
