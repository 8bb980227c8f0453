/*
 * Plays the far AX.25 station and steps it and our link through simulated time. The link's frames
 * queue in the bench; Hear() turns each one that arrives into state changes and answers in the
 * peer's outbox, which Deliver() then hands back to the link. Hearing a SABM or DISC sets the
 * address and digipeater path that Answer() uses, so SendText() needs a connection first.
 */
#include "support/ax25_peer.h"

#include <stdexcept>

namespace vxq::test {

namespace {

Ax25Address Call(const std::string& text) {
  auto a = ParseCall(text);
  if (!a) throw std::invalid_argument("not a call: " + text);
  return *a;
}

// The bytes on the air and back: what the link sends must decode to itself.
Ax25Frame OverTheAir(const Ax25Frame& f) {
  auto back = DecodeAx25(EncodeAx25(f));
  if (!back) throw std::runtime_error("a frame that does not decode: " + MonitorLine(f));
  return *back;
}

}  // namespace

Ax25Peer::Ax25Peer(const std::string& callText) : call(Call(callText)) {}

void Ax25Peer::Answer(Ax25Type type, bool pf, bool command, const std::string& info, int ns) {
  Ax25Frame f;
  f.dest = ours;
  f.src = call;
  f.via = pathBack;
  f.command = command;
  f.type = type;
  f.pf = pf;
  // Taken when the frame is queued, so Hear() advances vr before it answers.
  f.nr = vr;
  f.ns = ns;
  f.info = info;
  outbox.push_back(f);
}

void Ax25Peer::Hear(const Ax25Frame& f) {
  if (mute || (loseHeard && loseHeard(f))) return;
  heard.push_back(f);
  if (f.type == Ax25Type::SABM) {
    ours = f.src;
    // The way back runs in reverse: a frame that came via A, B is answered via B, A.
    pathBack.assign(f.via.rbegin(), f.via.rend());
    for (Ax25Address& a : pathBack) a.bit = true;  // as the digipeaters pass them on
    if (refuse) return Answer(Ax25Type::DM, f.pf);
    connected = true;
    vr = vs = 0;
    rejSent_ = false;
    return Answer(Ax25Type::UA, f.pf);
  }
  if (f.type == Ax25Type::DISC) {
    ours = f.src;
    pathBack.assign(f.via.rbegin(), f.via.rend());
    for (Ax25Address& a : pathBack) a.bit = true;
    const bool was = connected;
    connected = false;
    return Answer(was ? Ax25Type::UA : Ax25Type::DM, f.pf);
  }
  if (!connected) {
    if (f.pf) Answer(Ax25Type::DM, true);
    return;
  }
  if (f.type == Ax25Type::I) {
    if (frmr) {
      frmr = false;
      // The explicit length keeps the leading zero bytes, at which a plain literal would end.
      return Answer(Ax25Type::FRMR, false, false, std::string("\x00\x00\x01", 3));
    }
    if (busy) return Answer(Ax25Type::RNR, f.pf);
    if (f.ns == vr) {
      vr = (vr + 1) % 8;
      rejSent_ = false;
      received += f.info;
      return Answer(Ax25Type::RR, f.pf);
    }
    // With vr 2, frame 3 draws a REJ asking for 2, and frame 4 then gets an RR only if it polls.
    // Frame 2 arriving in order arms the REJ again.
    if (!rejSent_) {
      rejSent_ = true;
      return Answer(Ax25Type::REJ, f.pf);
    }
    if (f.pf) Answer(Ax25Type::RR, true);
    return;
  }
  // With nr 6 and vs 1 this repeats 6, 7 and 0; vs stays as it is.
  if (f.type == Ax25Type::REJ) {
    // Sends again what we asked for.
    for (int n = f.nr; n != vs; n = (n + 1) % 8) Answer(Ax25Type::I, false, true, sent_[n], n);
  }
  if (f.command && f.pf) Answer(busy ? Ax25Type::RNR : Ax25Type::RR, true);
}

void Ax25Peer::SendText(const std::string& text, size_t pacLen) {
  for (size_t at = 0; at < text.size(); at += pacLen) {
    // Kept for a REJ; there are eight slots, so a ninth frame overwrites the first.
    sent_[vs] = text.substr(at, pacLen);
    Answer(Ax25Type::I, false, true, sent_[vs], vs);
    vs = (vs + 1) % 8;
  }
}

void Ax25Peer::Disconnect() {
  connected = false;
  Answer(Ax25Type::DISC, true, true);
}

// Queueing instead of calling Hear() keeps the peer's answers from re-entering the link while it
// is sending.
Ax25Bench::Ax25Bench(Ax25Params params, const std::string& myCall)
    : link(
          Call(myCall), params, [this](const Ax25Frame& f) { toPeer_.push_back(OverTheAir(f)); },
          *this) {}

void Ax25Bench::Deliver() {
  // Until both sides are quiet: each answer may bring another.
  for (int rounds = 0; rounds < 1000 && (!toPeer_.empty() || !peer.outbox.empty()); ++rounds) {
    while (!toPeer_.empty()) {
      const Ax25Frame f = toPeer_.front();
      toPeer_.pop_front();
      // Recorded before Hear(), so frames the peer loses count as sent too.
      sent.push_back(f);
      peer.Hear(f);
    }
    while (!peer.outbox.empty()) {
      const Ax25Frame f = OverTheAir(peer.outbox.front());
      peer.outbox.pop_front();
      if (loseToUs && loseToUs(f)) continue;
      link.Receive(f);
    }
  }
}

bool Ax25Bench::RunUntil(const std::function<bool()>& done, Millis limit) {
  const Millis end = env.clock.Monotonic() + limit;
  for (;;) {
    Deliver();
    if (done()) return true;
    // Checked after done(), so even a zero limit delivers and tests once; a limit of 250 ms ends
    // at 300.
    if (env.clock.Monotonic() >= end) return false;
    env.clock.Advance(Millis(100));
    link.Service();
  }
}

void Ax25Bench::Run(Millis time) {
  RunUntil([] { return false; }, time);
}

bool Ax25Bench::ConnectPeer(const std::vector<std::string>& via) {
  link.Connect(peer.call.Text(), via);
  return RunUntil([this] { return link.LinkState() == ConnectedMode::State::Connected; },
                  Millis(10000));
}

std::vector<Ax25Frame> Ax25Bench::Sent(Ax25Type type) const {
  std::vector<Ax25Frame> out;
  for (const Ax25Frame& f : sent)
    if (f.type == type) out.push_back(f);
  return out;
}

}  // namespace vxq::test
