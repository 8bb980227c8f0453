// A test world with a scripted peer on a real pseudo-terminal (or a TCP port, or the fake
// line), driven in-process by the manual pump: the peer answers before every poll of the
// client, and the peer's delays run on the test clock. `line` is the client's session.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/settings.h"
#include "link/line.h"
#include "support/agw_modem.h"
#include "support/fake_line.h"
#include "support/kiss_station.h"
#include "support/scripted_peer.h"
#include "support/test_env.h"

namespace vxq::test {

struct LineFixture {
  TestEnv env;
  std::unique_ptr<ScriptedPeer> peer;
  // On the `Device` (which PeerOnPty and PeerOnTcp set), or on the fake line of PeerOnFake.
  // Closed before the rest of the world goes.
  std::unique_ptr<Line> line = std::make_unique<Line>();

  // A peer on a new pseudo-terminal, which becomes the `Device`.
  ScriptedPeer& PeerOnPty(PeerScript script, PeerOptions options = {}) {
    auto pty = std::make_unique<PtyTransport>();
    AppSettings().Device = pty->SlavePath();
    return Attach(std::move(pty), std::move(script), std::move(options));
  }
  // A peer behind a TCP listener on 127.0.0.1 ("tcp:127.0.0.1:PORT" becomes the `Device`).
  ScriptedPeer& PeerOnTcp(PeerScript script, PeerOptions options = {}) {
    auto tcp = std::make_unique<TcpTransport>();
    AppSettings().Device = tcp->Device();
    return Attach(std::move(tcp), std::move(script), std::move(options));
  }
  // A peer as the station behind a scripted soundcard modem ("agw:127.0.0.1:PORT" becomes the
  // `Device`); `modem` then points at the modem.
  ScriptedPeer& PeerOnAgw(PeerScript script, AgwModemOptions options = {}) {
    auto agw =
        std::make_unique<AgwModem>(std::move(options), [this] { return env.clock.Monotonic(); });
    AppSettings().Device = agw->Device();
    modem = agw.get();
    return Attach(std::move(agw), std::move(script));
  }
  AgwModem* modem = nullptr;
  // A peer as the station behind a KISS TNC on a pseudo-terminal ("kiss:/dev/pts/N" becomes
  // the `Device`); `kiss` then points at it.
  ScriptedPeer& PeerOnKiss(PeerScript script) {
    auto station = std::make_unique<KissStation>();
    AppSettings().Device = station->Device();
    kiss = station.get();
    return Attach(std::move(station), std::move(script));
  }
  KissStation* kiss = nullptr;

  // A peer on a fake line, which becomes the port of `line`.
  ScriptedPeer& PeerOnFake(FakeLineState& state, PeerScript script, PeerOptions options = {}) {
    FakeLine fake(state);
    line = std::make_unique<Line>(fake.TakeClientEnd());
    return Attach(fake.TakePeerEnd(), std::move(script), std::move(options));
  }
  ScriptedPeer& Attach(std::unique_ptr<PeerTransport> transport, PeerScript script,
                       PeerOptions options = {}) {
    peer =
        std::make_unique<ScriptedPeer>(std::move(transport), std::move(script), std::move(options),
                                       [this] { return env.clock.Monotonic(); });
    realDeadline_ = std::chrono::steady_clock::now() + kRealTimeLimit;
    env.pump.SetHook(&LineFixture::Hook, this);
    return *peer;
  }
  // A client that never sees a hang-up polls a line that stays readable, so the test clock
  // never moves and the test would sit until ctest's time-out. The peer's hook ends such a
  // test after this much real time, at once and saying why, with the peer's report.
  static constexpr std::chrono::seconds kRealTimeLimit{10};
  static void Hook(void* self) {
    auto* fixture = static_cast<LineFixture*>(self);
    fixture->peer->Step();
    if (std::chrono::steady_clock::now() < fixture->realDeadline_) return;
    std::fprintf(stderr,
                 "line fixture: the client still polls the line after %lld s of real time (a "
                 "hang-up or an end it does not see?)\n%s\n",
                 static_cast<long long>(kRealTimeLimit.count()), fixture->peer->Report().c_str());
    std::abort();
  }

  // Milliseconds of test time since the start.
  long Elapsed() const { return static_cast<long>(env.clock.Monotonic().count()); }

 private:
  std::chrono::steady_clock::time_point realDeadline_;
};

}  // namespace vxq::test
