// The far side of the radio tests: a BBS that has no radio interface of its own (FBB takes
// calls on a serial line, kernel AX.25 or its telnet port) reached over a soundcard modem. The
// bridge is a station on the second modem's AGW server that takes each call to the BBS's call
// sign and joins it to the BBS's telnet port, as a gateway on the air would:
//
//   vxq_agw_bridge AGW_PORT CALL BBS_PORT      (both on 127.0.0.1)
//
// It drives the modem through the program's own link (the TNC seen on an AGW server), so the
// BBS's last lines reach the caller before the radio side is taken down. The BBS's line ends
// (CR LF) go on the air as CR, as a packet BBS sends them. Runs until it is signalled.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "core/services.h"
#include "core/state.h"
#include "link/agw_port.h"
#include "link/tcp_port.h"

namespace {

using namespace vxq;

volatile sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

void Say(const char* what, const std::string& detail) {
  std::fprintf(stderr, "bridge: %s %s\n", what, detail.c_str());
}

void Type(LinkPort& port, const std::string& text) {
  for (char c : text) port.WriteByte(static_cast<unsigned char>(c));
}

// What the port has received so far.
std::string Drain(LinkPort& port) {
  std::string got;
  for (int c; (c = port.ReadByte()) >= 0;) got.push_back(static_cast<char>(c));
  return got;
}

// The modem with the BBS's call registered and the TNC quiet (no echo, CR as sent); retries
// while the modem is still starting.
std::unique_ptr<AgwPort> OpenModem(const AgwDevice& device, const std::string& call) {
  for (int i = 0; i < 100 && !stopping; ++i) {
    OpenResult r;
    AppState().ComActive = true;
    auto port = AgwPort::Open(device, "agw:127.0.0.1:" + device.port, call, 128, 5000, r);
    if (port) {
      Type(*port, "ECHO OFF\rAUTOLF OFF\r");
      port->FlushInput();
      return port;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return nullptr;
}

// Passes bytes both ways until either side ends; then takes the radio side down once the
// caller has everything.
void Session(AgwPort& radio, TcpPort& bbs) {
  std::string toRadio;
  while (!stopping && !radio.HungUp() && !bbs.HungUp()) {
    for (int c; (c = radio.ReadByte()) >= 0;) bbs.WriteByte(static_cast<unsigned char>(c));
    for (int c; (c = bbs.ReadByte()) >= 0;)
      if (c != '\n') toRadio.push_back(static_cast<char>(c));
    // What the modem does not take now (it holds enough frames) waits here.
    while (!toRadio.empty() && radio.WriteByte(static_cast<unsigned char>(toRadio[0])) == 0)
      toRadio.erase(0, 1);
    pollfd fds[2] = {{radio.Fd(), POLLIN, 0}, {bbs.Fd(), POLLIN, 0}};
    ::poll(fds, toRadio.empty() ? 2 : 1, toRadio.empty() ? 1000 : 50);
  }
  if (radio.HungUp()) {
    Say("caller left:", radio.HangUpReason());
    return;
  }
  Say("BBS closed", "");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!toRadio.empty() && std::chrono::steady_clock::now() < deadline && !radio.HungUp()) {
    if (radio.WriteByte(static_cast<unsigned char>(toRadio[0])) == 0)
      toRadio.erase(0, 1);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Type(radio, "\x03");
  Type(radio, "D\r");
  while (radio.OutQueue() > 0 && std::chrono::steady_clock::now() < deadline && !radio.HungUp())
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vxq_agw_bridge AGW_PORT CALL BBS_PORT\n");
    return 2;
  }
  ::signal(SIGTERM, Stop);
  ::signal(SIGINT, Stop);
  ::signal(SIGPIPE, SIG_IGN);
  AgwDevice device{"127.0.0.1", argv[1], 1};
  const std::string call = argv[2], bbsPort = argv[3];
  while (!stopping) {
    std::unique_ptr<AgwPort> radio = OpenModem(device, call);
    if (!radio) {
      Say("no modem on port", device.port);
      return 1;
    }
    Say("listening as", call);
    // Waits for a call.
    std::string heard;
    while (!stopping && !radio->HungUp() && heard.find("*** CONNECTED to ") == std::string::npos) {
      pollfd p{radio->Fd(), POLLIN, 0};
      ::poll(&p, 1, 1000);
      heard += Drain(*radio);
    }
    if (stopping || radio->HungUp()) continue;
    Say("call:", heard.substr(heard.find("*** CONNECTED to ")));
    OpenResult r;
    AppState().ComActive = true;
    std::unique_ptr<TcpPort> bbs = TcpPort::Open("127.0.0.1", bbsPort, 10000, r);
    if (!bbs) {
      Say("BBS does not answer on port", bbsPort);
      Type(*radio,
           "\x03"
           "D\r");
      continue;
    }
    Session(*radio, *bbs);
  }
  return 0;
}
