/*
 * Carries KISS frames between the pseudo-terminal and the scripted station, one exchange per
 * Pump(), which the calls that read, write, hang up or check the connection all run.
 */
#include "support/kiss_station.h"

namespace vxq::test {

// Takes in the client's frames and sends the station's answers.
void KissStation::Pump() {
  const std::string bytes = pty_.Read();
  reader_.Feed(bytes.data(), bytes.size());
  while (auto k = reader_.Next()) {
    if (k->command != kKissData) {
      parameters.push_back(*k);
      continue;
    }
    const bool was = station.connected;
    if (auto f = DecodeAx25(k->data)) station.Hear(*f);
    // Only a change from connected to not connected counts, so a client that has not called yet is
    // not gone.
    if (was && !station.connected) gone_ = true;
  }
  while (!station.outbox.empty()) {
    pty_.Write(EncodeKiss(0, kKissData, EncodeAx25(station.outbox.front())));
    station.outbox.pop_front();
  }
}

bool KissStation::ClientPresent() {
  Pump();
  return station.connected;
}

std::string KissStation::Read() {
  Pump();
  // With "abcd" received and 2 bytes taken, this returns "cd" and moves the mark to 4.
  std::string text = station.received.substr(taken_);
  taken_ = station.received.size();
  return text;
}

long KissStation::WriteSome(const char* data, size_t n) {
  station.SendText(std::string(data, n));
  Pump();
  return static_cast<long>(n);
}

void KissStation::HangUp() {
  station.Disconnect();
  Pump();
  hungUp_ = true;
}

}  // namespace vxq::test
