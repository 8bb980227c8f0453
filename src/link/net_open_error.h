// Why a network link (a BBS's telnet port, a soundcard modem's AGW server) did not open, in
// the interface's language, naming the address and the system's reason:
// "接続できません tcp:127.0.0.1:1 (接続を拒否されました)". The serial port keeps its own
// texts (COM port and code).
#pragma once

#include <string>

namespace vxq {

// `code` is the open failure (kOpenBadName: no such address), `hostError` the errno of the
// connect (0 when there is none), `reason` what the far end answered when it refused (a
// modem that would not register the call sign); it takes the place of the host's reason.
std::string NetOpenFailureText(const std::string& device, int code, int hostError,
                               const std::string& reason = "");

}  // namespace vxq
