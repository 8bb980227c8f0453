// The KISS framing and the AX.25 decoding over any byte stream a TNC can send, and our
// connected mode fed whatever frames come out of it: a decoded frame encodes to bytes that
// decode to the same frame; the link never sends a frame longer than its frame length or one
// that does not decode; and every connection ends once the far end falls silent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "link/ax25_frame.h"
#include "link/ax25_link.h"
#include "link/kiss_frame.h"

namespace {

struct Events : vxq::ConnectedModeEvents {
  void LinkConnected(const std::string&) override {}
  void LinkReceived(const std::string&) override {}
  void LinkDisconnected(const std::string&, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  fuzz::World& world = fuzz::TheWorld();
  Events events;
  Ax25Params params;
  params.maxFrame = 2;
  params.pacLen = 16;
  Ax25Link link(
      *ParseCall("JA1ABC"), params,
      [&](const Ax25Frame& f) {
        if (f.type == Ax25Type::I && f.info.size() > 16) __builtin_trap();
        if (!DecodeAx25(EncodeAx25(f))) __builtin_trap();
      },
      events);
  // The first byte chooses whether we call or wait to be called.
  if (size > 0 && (data[0] & 1)) {
    link.Connect("JA1BBS", {});
    link.Send(std::string(100, 'x'));
  }
  KissReader reader;
  reader.Feed(reinterpret_cast<const char*>(data), size);
  while (auto k = reader.Next()) {
    if (k->data.size() > KissReader::kMaxFrame) __builtin_trap();
    const auto f = DecodeAx25(k->data);
    if (!f) continue;
    const auto again = DecodeAx25(EncodeAx25(*f));
    if (!again || MonitorLine(*again) != MonitorLine(*f)) __builtin_trap();
    link.Receive(*f);
    world.clock.Advance(Millis(700));
    link.Service();
  }
  // Every timer ends: within RETRY + 1 rounds of T1 (and T3) the link is idle.
  for (int i = 0; i < 400 && link.LinkState() != ConnectedMode::State::Idle; ++i) {
    world.clock.Advance(Millis(3000));
    link.Service();
  }
  if (link.LinkState() != ConnectedMode::State::Idle) __builtin_trap();
  return 0;
}
