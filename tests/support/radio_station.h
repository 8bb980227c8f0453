// The radio path of the end-to-end tests, all on this machine: two soundcard modems
// (Direwolf) joined by the channel program (simplex at 1200 bit/s, with a fade switch), and
// the bridge that takes calls to the BBS on the second modem to the BBS's telnet port. The
// client reaches the first modem at Device(). Every program runs in its own process group and
// is stopped by its process id when the object goes away.
//
// Direwolf binds its servers to every address, so the tests that use a station first move
// their process into a private network namespace with only loopback (EnterPrivateNetwork):
// ctest runs each test in a process of its own, which then has the namespace to itself.
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"

namespace vxq::test {

class RadioStation {
 public:
  static constexpr const char* kDirewolf = "/usr/bin/direwolf";
  static constexpr const char* kBbsCall = "JA1BBS";

  // Why the radio tests cannot run here ("" when they can): no direwolf, or no private
  // network namespace. The first call that finds direwolf moves this process into the
  // namespace; start the BBS after it.
  static std::string EnterPrivateNetwork();

  // Starts the channel, both modems and the bridge to 127.0.0.1:`bbsPort`; returns when the
  // bridge listens on the air. Throws std::runtime_error (with the programs' logs) otherwise.
  explicit RadioStation(int bbsPort);
  ~RadioStation();
  RadioStation(const RadioStation&) = delete;
  RadioStation& operator=(const RadioStation&) = delete;

  static std::string Device() { return "agw:127.0.0.1:8000"; }
  // The first modem's KISS port.
  static std::string KissDevice() { return "kiss:127.0.0.1:8001"; }
  // The seconds `bytes` of text take from the second modem to the first between two stations
  // of their own (an AGW client on each): the channel's figure without the BBS or the program.
  double ModemPairSeconds(size_t bytes) const;
  // The same as the pseudo-terminal the first modem made ("kiss:/dev/pts/N"), or "".
  std::string KissPtyDevice() const;
  // How many times the bridge has started to listen for a call (once more after each call).
  int BridgeListens() const;
  // Waits (a minute and a half at most) until the bridge listens for the `count`th time: the
  // BBS's side of the last call is down, so a new call will not meet its disconnect.
  void AwaitBridgeListens(int count) const;
  // While on, neither modem hears the other.
  void Fade(bool on) const;
  // The logs of the channel, the modems and the bridge, for a failure message.
  std::string Logs() const;

 private:
  void StopAll();
  void WaitFor(const std::string& log, const std::string& text) const;

  std::string dir_;
  std::unique_ptr<ChildProcess> channel_, modemA_, modemB_, bridge_;
};

}  // namespace vxq::test
