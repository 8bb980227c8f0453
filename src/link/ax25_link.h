// AX.25 version 2.0 connected mode (modulo 8) of our own, for a KISS TNC, as a TNC-2 does it:
// SABM/UA to connect (DM is a refusal; a DISC goes first), I frames with N(S)/N(R), RR and RNR, REJ
// on a frame out of sequence, T1 (FRACK, multiplied for the digipeaters) with N2 (RETRY) retries of
// a poll, T2 (RESPTIME) before an acknowledgement, T3 (CHECK) polling an idle link, DISC/UA at the
// end after everything sent is acknowledged.
//
// It runs on the engine clock: Service() does what is due, the port calls it whenever it
// looks at the line. Frames go out through the sink; only frames for our call whose
// digipeaters have all repeated them are given to Receive().
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "link/ax25_frame.h"
#include "link/connected_mode.h"

namespace vxq {

struct Ax25Params {
  int maxFrame = 4;             // MAXFRAME: I frames sent and not acknowledged, 1-7
  int pacLen = 128;             // PACLEN: the most information in one frame, 1-256
  Millis frack{3000};           // FRACK: T1 for a direct link
  int retry = 10;               // RETRY: N2
  Millis resptime{500};         // RESPTIME: T2
  Millis check{300000};         // CHECK: T3
  size_t receiveBound = 4096;   // unread bytes past which the far end gets RNR
  int airBitsPerSecond = 1200;  // the channel's rate, for the frames' time on the air
};

class Ax25Link final : public ConnectedMode {
 public:
  using Sink = std::function<void(const Ax25Frame&)>;

  Ax25Link(Ax25Address myCall, Ax25Params params, Sink sink, ConnectedModeEvents& events);

  // A frame heard for our call.
  void Receive(const Ax25Frame& frame);
  // Does what the timers say is due.
  void Service();
  // Whether the frame is ours to take: for our call, every digipeater has repeated it.
  bool ForUs(const Ax25Frame& frame) const;
  // The line goes away: a connection does not outlive it (DISC once, no waiting).
  void Abandon();

  State LinkState() const override { return state_; }
  void Connect(const std::string& remote, const std::vector<std::string>& via) override;
  void Disconnect() override;
  void Send(const std::string& piece) override;
  bool SendHeld() const override;
  size_t Unacknowledged() const override;
  void SetUnread(size_t unread) override;

  const Ax25Params& Params() const { return params_; }

 private:
  // Connected, or draining before the DISC: I frames still flow.
  bool Linked() const {
    return state_ == State::Connected || (state_ == State::Disconnecting && !discSent_);
  }
  int InFlight() const { return (vs_ - va_ + 8) % 8; }
  Millis T1() const;
  Millis Airtime() const;
  Millis AirtimeOf(size_t info, int frames) const;
  void StartT1();
  void StopT1();

  void Out(Ax25Type type, bool command, bool pf, const std::string& info = "", int ns = 0);
  void Supervisory(bool command, bool pf);  // RR, or RNR while we are busy
  void Refuse(const Ax25Frame& f);
  void Reset();
  void Down(const std::string& reason);
  void Finish();
  void SendPending();
  void Resend(int from);
  bool TakeAck(int nr);

  void OnI(const Ax25Frame& f);
  void OnSupervisory(const Ax25Frame& f);
  void OnSabm(const Ax25Frame& f);
  void OnDisc(const Ax25Frame& f);
  void OnUa(const Ax25Frame& f);
  void OnDm(const Ax25Frame& f);
  void OnFrmr(const Ax25Frame& f);
  void OnT1();
  void SendDisc();
  void Call();
  std::string With() const;

  Ax25Address me_;
  Ax25Params params_;
  Sink sink_;
  ConnectedModeEvents& events_;

  State state_ = State::Idle;
  Ax25Address remote_;
  std::vector<Ax25Address> via_;  // as we send them: not yet repeated
  bool discSent_ = false;
  bool clearing_ = false;  // connecting: the DISC before the SABM is out

  int vs_ = 0, va_ = 0, vr_ = 0;
  int tries_ = 0;
  bool polling_ = false;   // T1 ran out: waiting for the answer to our poll
  bool peerBusy_ = false;  // the far end sent RNR
  bool ownBusy_ = false;   // we sent RNR
  bool droppedWhileBusy_ = false;
  bool rejSent_ = false;
  int unackedIn_ = 0;                // I frames taken since our last N(R) went out
  std::deque<std::string> queue_;    // given, not yet sent
  std::array<std::string, 8> sent_;  // sent, by N(S), until acknowledged
  std::optional<Millis> t1_, t2_, t3_;
};

}  // namespace vxq
