// The far station of the AX.25 tests: a small AX.25 2.0 station that answers what our link
// sends as a TNC-2 would (UA or DM to SABM, RR to each I frame in order, REJ once to one out
// of order, UA to DISC), sends text of its own in I frames, and has faults to order: frames
// lost either way, a busy spell (RNR), FRMR, its own disconnect.
//
// Ax25Bench joins it to an Ax25Link over the frame coding on the manual clock: every frame
// either way goes through EncodeAx25 and DecodeAx25.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/ax25_frame.h"
#include "link/ax25_link.h"
#include "support/test_env.h"

namespace vxq::test {

class Ax25Peer {
 public:
  explicit Ax25Peer(const std::string& call = "JA1BBS");

  // A frame our link sent; the peer's answers go to its outbox.
  void Hear(const Ax25Frame& frame);
  // Sends `text` in I frames of at most `pacLen` (the window is not kept: the tests want
  // to see what our link does with a burst).
  void SendText(const std::string& text, size_t pacLen = 128);
  // Its own DISC.
  void Disconnect();

  Ax25Address call;
  Ax25Address ours;                   // whom it answers (learnt from the SABM)
  std::vector<Ax25Address> pathBack;  // the digipeaters of its frames to us
  // Faults.
  bool refuse = false;                              // DM to a SABM
  bool busy = false;                                // RNR for everything, I frames dropped
  bool frmr = false;                                // FRMR to the next I frame
  bool mute = false;                                // hears nothing at all (gone off the air)
  std::function<bool(const Ax25Frame&)> loseHeard;  // frames of ours that never arrive

  // What happened.
  bool connected = false;
  std::string received;          // information taken in order
  std::vector<Ax25Frame> heard;  // every frame of ours that arrived
  std::deque<Ax25Frame> outbox;  // its frames, to be delivered
  int vr = 0, vs = 0;

 private:
  void Answer(Ax25Type type, bool pf, bool command = false, const std::string& info = "",
              int ns = 0);
  bool rejSent_ = false;
  std::vector<std::string> sent_ = std::vector<std::string>(8);
};

// The parameters of the bench: a TNC-2's, on a channel without time on the air (so that T1
// is FRACK alone).
inline Ax25Params BenchParams() {
  Ax25Params p;
  p.airBitsPerSecond = 0;
  return p;
}

// Our link and the peer on the manual clock.
class Ax25Bench : public ConnectedModeEvents {
 public:
  explicit Ax25Bench(Ax25Params params = BenchParams(), const std::string& myCall = "JA1ABC");

  // Delivers frames both ways and moves the clock in steps of 100 ms until `done` holds or
  // `limit` has passed; true when `done` held.
  bool RunUntil(const std::function<bool()>& done, Millis limit = Millis(600000));
  // Delivers what is waiting and lets `time` pass.
  void Run(Millis time);
  // Connects to the peer and runs until connected.
  bool ConnectPeer(const std::vector<std::string>& via = {});

  void LinkConnected(const std::string& remote) override { connectedTo = remote; }
  void LinkReceived(const std::string& data) override { received += data; }
  void LinkDisconnected(const std::string& reason, bool asked) override {
    downReason = reason;
    downAsked = asked;
    receivedAtDown = received.size();
    ++downs;
  }

  // Frames our link sent, decoded again, in order; filtered by type.
  std::vector<Ax25Frame> Sent(Ax25Type type) const;

  TestEnv env;
  Ax25Peer peer;
  std::vector<Ax25Frame> sent;                     // everything our link sent
  std::function<bool(const Ax25Frame&)> loseToUs;  // the peer's frames that never arrive
  std::string connectedTo, received, downReason;
  bool downAsked = false;
  size_t receivedAtDown = 0;
  int downs = 0;
  Ax25Link link;

 private:
  void Deliver();
  std::deque<Ax25Frame> toPeer_;
};

}  // namespace vxq::test
