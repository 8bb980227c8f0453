// A scripted soundcard modem for the AGW link tests: a listener on 127.0.0.1 that answers the
// AGW protocol as Direwolf 1.6 does (version, port list, registration, connect and retry-out,
// data, 'Y', disconnect on either side) and plays the radio station the client calls. A
// scripted peer on top of it sees that station's data stream, as on a direct line:
//
//   auto modem = std::make_unique<AgwModem>(AgwModemOptions{}, now);
//   AppSettings().Device = modem->Device();
//   ScriptedPeer peer(std::move(modem), {Send("[FBB-7.0.11-AB1FHMRX$]"), ...});
//
// The radio is modelled as far as the data's safety goes: each 'D' frame is outstanding until
// it is acknowledged, `ackMs` after the one before it, and only then reaches the far station;
// a 'd' throws away what is still outstanding (Lost()), as the real modem does.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/peer_transport.h"

namespace vxq::test {

struct AgwModemOptions {
  std::string station = "JA1BBS";  // the only station that answers a connect
  long connectMs = 2500;           // how long a connect takes
  long retryOutMs = 49000;         // no answer: 'd' with RETRYOUT after this long
  long ackMs = 1500;               // each frame is acknowledged this long after the one before
  long answerDelayMs = 0;          // 'Y' answers come this late, counting the state when asked
  long disconnectMs = 1000;        // a 'd' is confirmed this long after it was asked for
  bool refuseRegistration = false;
  bool silent = false;  // answers nothing (not an AGW server)
  size_t dataFrame = 256;  // the most data in one 'D' frame from the station
  // What the far end's disconnect (HangUp()) says.
  std::string hangUpNotice = "*** DISCONNECTED From Station JA1BBS\r";
};

struct AgwClientFrame {
  char kind;
  int port;
  std::string from, to, data;
};

class AgwModem final : public PeerTransport {
 public:
  using Now = std::function<std::chrono::milliseconds()>;
  AgwModem(AgwModemOptions options, Now now);
  ~AgwModem() override;

  std::string Device() const { return "agw:127.0.0.1:" + std::to_string(port_); }
  int Fd() const override { return conn_ >= 0 ? conn_ : listen_; }
  // The radio connection to the station is up.
  bool ClientPresent() override;
  // The client ended the radio connection or left the modem after having connected.
  bool ClientGone() const override { return gone_; }
  // What the station has received (acknowledged frames), since the last Read.
  std::string Read() override;
  // The station disconnects (or the modem gives up on it): 'd' with `hangUpNotice`.
  void HangUp() override;
  // A frame as the modem would send it (any port, any calls, any length).
  void Inject(int port, char kind, const std::string& from, const std::string& to,
              const std::string& data);
  // The modem goes away: the client's TCP connection ends.
  void CloseModem();
  // Takes in what the client sent and plays what is due; the tests' pump hook.
  void Step();

  const std::vector<AgwClientFrame>& Frames() const { return frames_; }
  // Every byte the station received over the whole connection.
  const std::string& Delivered() const { return delivered_; }
  // Data thrown away by a 'd' while still outstanding.
  const std::string& Lost() const { return lost_; }
  size_t LongestData() const;

 protected:
  long WriteSome(const char* data, size_t n) override;

 private:
  struct Due {
    std::chrono::milliseconds at;
    std::string frame;
  };
  void Accept();
  void Handle(const AgwClientFrame& f);
  void Answer(char kind, const std::string& from, const std::string& to, const std::string& data,
              long delayMs = 0);
  void PlayDue();
  // Queues bytes for the client and pushes out what the socket takes.
  void Raw(const std::string& frame);

  AgwModemOptions options_;
  Now now_;
  int listen_ = -1, conn_ = -1, port_ = 0;
  std::string inbox_, toClient_;
  std::string myCall_, remote_;
  enum class Radio { Idle, Calling, Connected } radio_ = Radio::Idle;
  bool gone_ = false;
  std::deque<Due> due_;  // answers to send when their time has come, in time order
  struct Outstanding {
    std::chrono::milliseconds ackAt;
    std::string data;
  };
  std::deque<Outstanding> outstanding_;
  std::string unread_, delivered_, lost_;
  std::vector<AgwClientFrame> frames_;
};

}  // namespace vxq::test
