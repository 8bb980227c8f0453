// vxq_peer: plays a TNC and a BBS from a script file on a pseudo-terminal or a TCP port, for
// trying the client by hand and for tests that run it as a separate program.
//
//   vxq_peer [--tnc] [--bbs CALL] [--no-echo] [--tcp | --agw [--frame BYTES]] [--limit SECONDS]
//            SCRIPT
//
// With --agw the BBS is the station CALL (default JA1BBS) behind a scripted soundcard modem.
// Prints the device to open (the pty path, "tcp:127.0.0.1:PORT" or "agw:127.0.0.1:PORT")
// on the first line of standard output, serves until the client has gone or the limit has
// passed, then prints what happened to standard error. Exits 0 when the whole script was
// played without a mismatch.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "support/agw_modem.h"
#include "support/scripted_peer.h"

int main(int argc, char** argv) {
  using namespace vxq::test;
  PeerOptions options;
  bool tcp = false, agw = false;
  size_t frame = 256;  // the most data in one of the modem's 'D' frames
  long limit = 600;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--tnc") {
      options.tnc = true;
    } else if (a == "--bbs" && i + 1 < argc) {
      options.bbsCall = argv[++i];
    } else if (a == "--no-echo") {
      options.echo = false;
    } else if (a == "--tcp") {
      tcp = true;
    } else if (a == "--agw") {
      agw = true;
    } else if (a == "--frame" && i + 1 < argc) {
      frame = std::max(1L, std::stol(argv[++i]));
    } else if (a == "--limit" && i + 1 < argc) {
      limit = std::stol(argv[++i]);
    } else if (scriptPath.empty() && a[0] != '-') {
      scriptPath = a;
    } else {
      std::fprintf(stderr,
                   "usage: vxq_peer [--tnc] [--bbs CALL] [--no-echo] [--tcp | --agw [--frame "
                   "BYTES]] [--limit SECONDS] SCRIPT\n");
      return 2;
    }
  }
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vxq_peer: cannot read %s\n", scriptPath.c_str());
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    PeerScript script = ParsePeerScript(text.str());
    std::unique_ptr<PeerTransport> transport;
    std::string device;
    if (agw) {
      AgwModemOptions modem;
      if (!options.bbsCall.empty()) modem.station = options.bbsCall;
      modem.connectMs = 500;
      modem.ackMs = 200;
      modem.dataFrame = frame;
      modem.disconnectMs = 0;  // confirmed before the program ends with the client
      auto t = std::make_unique<AgwModem>(modem, [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
      });
      device = t->Device();
      transport = std::move(t);
    } else if (tcp) {
      auto t = std::make_unique<TcpTransport>();
      device = t->Device();
      transport = std::move(t);
    } else {
      auto t = std::make_unique<PtyTransport>();
      device = t->SlavePath();
      transport = std::move(t);
    }
    ScriptedPeer peer(std::move(transport), std::move(script), options);
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);
    peer.RunRealTime(std::chrono::seconds(limit));
    std::fputs(peer.Report().c_str(), stderr);
    return peer.Done() && peer.Failures().empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxq_peer: %s\n", e.what());
    return 2;
  }
}
