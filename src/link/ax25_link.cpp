#include "link/ax25_link.h"

#include <algorithm>

#include "core/services.h"

namespace vxq {

namespace {

Millis Now() { return Clk().Monotonic(); }

std::vector<Ax25Address> Unrepeated(std::vector<Ax25Address> via) {
  for (Ax25Address& a : via) a.bit = false;
  return via;
}

}  // namespace

Ax25Link::Ax25Link(Ax25Address myCall, Ax25Params params, Sink sink, ConnectedModeEvents& events)
    : me_(std::move(myCall)), params_(params), sink_(std::move(sink)), events_(events) {
  params_.maxFrame = std::clamp(params_.maxFrame, 1, 7);
  params_.pacLen = std::clamp(params_.pacLen, 1, 256);
  params_.retry = std::max(params_.retry, 0);
}

bool Ax25Link::ForUs(const Ax25Frame& f) const {
  return f.dest.SameStation(me_) &&
         std::all_of(f.via.begin(), f.via.end(), [](const Ax25Address& a) { return a.bit; });
}

// T1 waits for the frame to go out and the answer to come back through every digipeater.
Millis Ax25Link::T1() const { return params_.frack * static_cast<long>(2 * via_.size() + 1); }

// A KISS TNC says nothing of when a frame is on the air: T1 counts from the moment the
// frames in flight have had time to go out at the channel's rate, as a TNC-2 counts it from
// the end of its transmission.
Millis Ax25Link::Airtime() const {
  size_t bytes = 0;
  for (int n = va_; n != vs_; n = (n + 1) % 8) bytes += sent_[n].size();
  return AirtimeOf(bytes, InFlight());
}

// `info` bytes in `frames` frames at the channel's rate, with their addresses, control, PID,
// checksum and flags.
Millis Ax25Link::AirtimeOf(size_t info, int frames) const {
  if (params_.airBitsPerSecond <= 0) return Millis(0);
  const size_t bytes = info + static_cast<size_t>(frames) * (18 + 7 * via_.size());
  return Millis(
      static_cast<long>(bytes * 8 * 1000 / static_cast<size_t>(params_.airBitsPerSecond)));
}

void Ax25Link::StartT1() {
  t1_ = Now() + T1() + Airtime();
  t3_.reset();
}

void Ax25Link::StopT1() {
  t1_.reset();
  if (Linked()) t3_ = Now() + params_.check;
}

std::string Ax25Link::With() const { return " With " + remote_.Text(); }

void Ax25Link::Out(Ax25Type type, bool command, bool pf, const std::string& info, int ns) {
  Ax25Frame f;
  f.dest = remote_;
  f.src = me_;
  f.via = via_;
  f.command = command;
  f.type = type;
  f.pf = pf;
  f.ns = ns;
  f.nr = vr_;
  f.info = info;
  // An I frame and every supervisory frame carry our N(R): no separate acknowledgement due.
  if (type == Ax25Type::I || type == Ax25Type::RR || type == Ax25Type::RNR || type == Ax25Type::REJ)
    t2_.reset();
  sink_(f);
}

// DM to the sender of `f`, whoever it is, over the way it came.
void Ax25Link::Refuse(const Ax25Frame& f) {
  Ax25Frame dm;
  dm.dest = f.src;
  dm.src = me_;
  dm.via = Unrepeated({f.via.rbegin(), f.via.rend()});
  dm.command = false;
  dm.type = Ax25Type::DM;
  dm.pf = f.pf;
  sink_(dm);
}

void Ax25Link::Supervisory(bool command, bool pf) {
  Out(ownBusy_ ? Ax25Type::RNR : Ax25Type::RR, command, pf);
}

void Ax25Link::Reset() {
  // What was sent and not acknowledged goes out again on the new link, in order.
  for (int n = (vs_ + 7) % 8; InFlight() > 0; n = (n + 7) % 8) {
    queue_.push_front(std::move(sent_[n]));
    vs_ = n;
  }
  vs_ = va_ = vr_ = 0;
  tries_ = 0;
  polling_ = peerBusy_ = rejSent_ = droppedWhileBusy_ = false;
  t1_.reset();
  t2_.reset();
  t3_ = Now() + params_.check;
}

void Ax25Link::Down(const std::string& reason) {
  const bool asked = state_ == State::Disconnecting;
  state_ = State::Idle;
  queue_.clear();
  t1_.reset();
  t2_.reset();
  t3_.reset();
  events_.LinkDisconnected(reason, asked);
}

void Ax25Link::Finish() { Down("DISCONNECTED"); }

void Ax25Link::Connect(const std::string& remote, const std::vector<std::string>& via) {
  if (state_ != State::Idle) return;
  const auto call = ParseCall(remote);
  if (!call) return;
  remote_ = *call;
  via_.clear();
  for (const std::string& v : via)
    if (auto d = ParseCall(v); d && via_.size() < kAx25MaxDigipeaters) via_.push_back(*d);
  queue_.clear();
  vs_ = va_ = vr_ = 0;
  Reset();
  t3_.reset();
  state_ = State::Connecting;
  discSent_ = false;
  // A DISC first: a far end still connected from a link that faded out under us (it had
  // nothing to send, so it never gave up) ends that session, instead of taking our SABM as a
  // reset of it and going on where it was. It answers UA, or DM when it was free; then the
  // call proper.
  clearing_ = true;
  Out(Ax25Type::DISC, true, true);
  StartT1();
}

void Ax25Link::Call() {
  clearing_ = false;
  tries_ = 0;
  Out(Ax25Type::SABM, true, true);
  StartT1();
}

void Ax25Link::SendDisc() {
  discSent_ = true;
  tries_ = 0;
  Out(Ax25Type::DISC, true, true);
  StartT1();
}

void Ax25Link::Disconnect() {
  if (state_ == State::Idle || state_ == State::Disconnecting) return;
  const bool connecting = state_ == State::Connecting;
  state_ = State::Disconnecting;
  discSent_ = false;
  if (connecting) {
    queue_.clear();
    SendDisc();
    return;
  }
  SendPending();  // the DISC goes once everything is acknowledged
}

void Ax25Link::Abandon() {
  if (state_ == State::Idle) return;
  Out(Ax25Type::DISC, true, true);
  state_ = State::Idle;
  queue_.clear();
  t1_.reset();
  t2_.reset();
  t3_.reset();
}

void Ax25Link::Send(const std::string& piece) {
  for (size_t at = 0; at < piece.size(); at += static_cast<size_t>(params_.pacLen))
    queue_.push_back(piece.substr(at, static_cast<size_t>(params_.pacLen)));
  SendPending();
}

// Enough is queued to fill the window again once it is acknowledged.
bool Ax25Link::SendHeld() const {
  return queue_.size() >= static_cast<size_t>(params_.maxFrame) * 2;
}

size_t Ax25Link::Unacknowledged() const {
  const bool disconnecting = state_ == State::Disconnecting;
  return queue_.size() + static_cast<size_t>(InFlight()) + (disconnecting ? 1 : 0);
}

void Ax25Link::SetUnread(size_t unread) {
  if (!ownBusy_ && unread > params_.receiveBound) {
    ownBusy_ = true;
    if (Linked()) Out(Ax25Type::RNR, false, false);
  } else if (ownBusy_ && unread <= params_.receiveBound / 2) {
    ownBusy_ = false;
    // What we threw away meanwhile is asked for again at once.
    if (Linked()) Out(droppedWhileBusy_ ? Ax25Type::REJ : Ax25Type::RR, false, false);
    droppedWhileBusy_ = false;
  }
}

void Ax25Link::SendPending() {
  while (Linked() && !queue_.empty() && !peerBusy_ && !polling_ && InFlight() < params_.maxFrame) {
    sent_[vs_] = std::move(queue_.front());
    queue_.pop_front();
    const int ns = vs_;
    vs_ = (vs_ + 1) % 8;
    Out(Ax25Type::I, true, false, sent_[ns], ns);
    // A frame queued behind others goes out later: T1 waits for it too.
    if (!t1_ || (!polling_ && *t1_ < Now() + T1() + Airtime())) StartT1();
  }
  if (state_ == State::Disconnecting && !discSent_ && queue_.empty() && InFlight() == 0) SendDisc();
}

// Sends again from N(S) `from` (a REJ, the answer to a poll, the far end no longer busy).
void Ax25Link::Resend(int from) {
  while (vs_ != from) {
    vs_ = (vs_ + 7) % 8;
    queue_.push_front(std::move(sent_[vs_]));
  }
  SendPending();
}

// Takes the acknowledgement N(R); false when N(R) is outside what we have sent.
bool Ax25Link::TakeAck(int nr) {
  if ((nr - va_ + 8) % 8 > InFlight()) return false;
  const bool progress = nr != va_;
  while (va_ != nr) {
    sent_[va_].clear();
    va_ = (va_ + 1) % 8;
  }
  if (polling_) return true;  // only the answer to the poll ends the recovery
  if (InFlight() == 0)
    StopT1();
  else if (progress)
    StartT1();
  return true;
}

void Ax25Link::Receive(const Ax25Frame& f) {
  if (!ForUs(f)) return;
  if (state_ != State::Idle && !f.src.SameStation(remote_)) {
    // Another station while we are busy with one: a call gets DM, the rest is not ours.
    if (f.type == Ax25Type::SABM || f.type == Ax25Type::SABME) Refuse(f);
    return;
  }
  switch (f.type) {
    case Ax25Type::I:
      OnI(f);
      break;
    case Ax25Type::RR:
    case Ax25Type::RNR:
    case Ax25Type::REJ:
      OnSupervisory(f);
      break;
    case Ax25Type::SABM:
      OnSabm(f);
      break;
    case Ax25Type::SABME:
      // We speak 2.0: a 2.2 station that is refused the extended mode falls back to SABM.
      if (state_ == State::Idle) Refuse(f);
      break;
    case Ax25Type::DISC:
      OnDisc(f);
      break;
    case Ax25Type::UA:
      OnUa(f);
      break;
    case Ax25Type::DM:
      OnDm(f);
      break;
    case Ax25Type::FRMR:
      OnFrmr(f);
      break;
    default:
      break;
  }
  if (Linked() && !t1_) t3_ = Now() + params_.check;
  SendPending();
}

void Ax25Link::OnI(const Ax25Frame& f) {
  if (!Linked()) {
    if (state_ != State::Connecting && f.pf) Refuse(f);
    return;
  }
  // An N(R) outside what we sent is no frame of this link (a late copy, a confused peer):
  // ignored. A peer that keeps it up stops answering our polls properly and retries out.
  if (!TakeAck(f.nr)) return;
  if (ownBusy_) {
    droppedWhileBusy_ = true;
    if (f.pf) Supervisory(false, true);
    return;
  }
  if (f.ns != vr_) {
    // Out of sequence (one was lost, or this one came twice): ask for everything from V(R)
    // once; the far end's poll is answered all the same.
    if (!rejSent_) {
      rejSent_ = true;
      Out(Ax25Type::REJ, false, f.pf);
    } else if (f.pf) {
      Supervisory(false, true);
    }
    return;
  }
  vr_ = (vr_ + 1) % 8;
  rejSent_ = false;
  events_.LinkReceived(f.info);
  // One acknowledgement for a burst: RESPTIME after another frame like this one would have
  // ended, as a TNC-2 waits RESPTIME after the channel goes quiet; at once when asked, or
  // when seven frames wait for it (all that modulo 8 allows).
  if (f.pf || ++unackedIn_ >= 7)
    Supervisory(false, f.pf);
  else
    t2_ = Now() + params_.resptime + AirtimeOf(f.info.size(), 1);
}

void Ax25Link::OnSupervisory(const Ax25Frame& f) {
  if (!Linked()) {
    if (state_ != State::Connecting && f.command && f.pf) Refuse(f);
    return;
  }
  if (!TakeAck(f.nr)) return;
  const bool wasBusy = peerBusy_;
  peerBusy_ = f.type == Ax25Type::RNR;
  if (f.command && f.pf) Supervisory(false, true);
  if (polling_ && !f.command && f.pf) {
    // The answer to our poll: it says what arrived, the rest goes again.
    polling_ = false;
    tries_ = 0;
    StopT1();
    if (!peerBusy_) Resend(f.nr);
  } else if (f.type == Ax25Type::REJ || (wasBusy && !peerBusy_)) {
    Resend(f.nr);
  }
  // A busy far end is asked again on T1 until it is clear.
  if (peerBusy_ && !t1_) StartT1();
}

void Ax25Link::OnSabm(const Ax25Frame& f) {
  switch (state_) {
    case State::Idle:
      remote_ = f.src;
      via_ = Unrepeated({f.via.rbegin(), f.via.rend()});
      queue_.clear();
      vs_ = va_ = 0;
      [[fallthrough]];
    case State::Connecting:
    case State::Connected: {
      const bool fresh = state_ != State::Connected;
      Out(Ax25Type::UA, false, f.pf);
      Reset();
      state_ = State::Connected;
      if (fresh) events_.LinkConnected(remote_.Text());
      break;
    }
    case State::Disconnecting:
      if (discSent_) {
        Refuse(f);
      } else {
        Out(Ax25Type::UA, false, f.pf);
        Reset();
      }
      break;
  }
}

void Ax25Link::OnDisc(const Ax25Frame& f) {
  if (state_ == State::Idle || state_ == State::Connecting) {
    Refuse(f);
    return;
  }
  Out(Ax25Type::UA, false, f.pf);
  if (discSent_)
    Finish();
  else
    Down("DISCONNECTED From Station " + remote_.Text());
}

void Ax25Link::OnUa(const Ax25Frame&) {
  if (state_ == State::Connecting && clearing_) {
    Call();
  } else if (state_ == State::Connecting) {
    Reset();
    state_ = State::Connected;
    StopT1();
    events_.LinkConnected(remote_.Text());
  } else if (state_ == State::Disconnecting && discSent_) {
    Finish();
  }
}

void Ax25Link::OnDm(const Ax25Frame&) {
  if (state_ == State::Connecting && clearing_)
    Call();
  else if (state_ == State::Connecting)
    Down("DISCONNECTED BUSY" + With());
  else if (state_ == State::Disconnecting && discSent_)
    Finish();
  else if (Linked())
    Down("DISCONNECTED From Station " + remote_.Text());
}

void Ax25Link::OnFrmr(const Ax25Frame&) {
  if (state_ == State::Idle || (state_ == State::Disconnecting && discSent_)) return;
  Out(Ax25Type::DISC, true, true);
  Down("DISCONNECTED FRMR" + With());
}

void Ax25Link::OnT1() {
  const bool giveUp = tries_ >= params_.retry;
  if (!giveUp) ++tries_;
  if (state_ == State::Connecting && clearing_) {
    Call();  // nobody answered the DISC: the call may still find the station
  } else if (state_ == State::Connecting) {
    if (giveUp) return Down("DISCONNECTED RETRYOUT" + With());
    Out(Ax25Type::SABM, true, true);
    StartT1();
  } else if (state_ == State::Disconnecting && discSent_) {
    if (giveUp) return Finish();
    Out(Ax25Type::DISC, true, true);
    StartT1();
  } else if (Linked()) {
    if (giveUp) {
      Out(Ax25Type::DISC, true, true);
      return Down("DISCONNECTED RETRYOUT" + With());
    }
    polling_ = true;
    Supervisory(true, true);
    StartT1();
  }
}

void Ax25Link::Service() {
  const Millis now = Now();
  if (t1_ && now >= *t1_) {
    t1_.reset();
    OnT1();
  }
  if (t2_ && now >= *t2_) {
    t2_.reset();
    if (Linked()) Supervisory(false, false);
  }
  if (t3_ && now >= *t3_) {
    t3_.reset();
    // An idle link is asked whether the far end is still there.
    if (Linked() && !t1_) {
      polling_ = true;
      tries_ = 0;
      Supervisory(true, true);
      StartT1();
    }
  }
  SendPending();
}

}  // namespace vxq
