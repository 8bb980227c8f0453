// A simulated radio channel between the program and a BBS's telnet port, for figures: a TCP
// relay on 127.0.0.1 that carries the bytes as a 1 200 bit/s simplex channel with AX.25 in a
// TNC-2's defaults would: one side on the air at a time, each transmission a TXDELAY of
// 300 ms, frames of at most 128 bytes with 20 bytes of address, control and checks, at most
// four frames before the receiver's acknowledgement comes back (another TXDELAY and frame).
// It can also rewrite the BBS's SID, to make the same BBS offer less.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace vxq::test {

class PacedChannel {
 public:
  // Relays to 127.0.0.1:`bbsPort`; `sidFrom` in what the BBS sends becomes `sidTo` (empty:
  // nothing is rewritten).
  PacedChannel(int bbsPort, std::string sidFrom = "", std::string sidTo = "");
  ~PacedChannel();
  PacedChannel(const PacedChannel&) = delete;
  PacedChannel& operator=(const PacedChannel&) = delete;

  // Carries the bytes at once, without the channel's times.
  void Unpaced() { paced_ = false; }
  // Drops the call when the BBS has sent `bytes` (a fade in the middle of a message).
  void CutAfter(long bytes) { cutAfter_ = bytes; }

  // "tcp:127.0.0.1:PORT" of the relay; it takes one call at a time.
  std::string Device() const;
  // Time on the air so far, both ways, and the bytes carried each way.
  std::chrono::milliseconds AirTime() const { return std::chrono::milliseconds(airMs_.load()); }
  long BytesUp() const { return up_.load(); }
  long BytesDown() const { return down_.load(); }

 private:
  void Serve();
  void Relay(int client, int bbs);

  int bbsPort_;
  std::string sidFrom_, sidTo_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<long> airMs_{0}, up_{0}, down_{0};
  std::atomic<bool> paced_{true};
  std::atomic<long> cutAfter_{-1};
  std::thread thread_;
};

}  // namespace vxq::test
