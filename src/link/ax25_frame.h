// AX.25 frames as they travel inside KISS: the addresses (destination, source, up to eight
// digipeaters), the control field modulo 8, the PID and the information field, without the
// HDLC flags and checksum (the TNC adds and checks those).
//
// An address is six characters shifted left by one (blank padded) and the SSID byte:
// bit 7 the command/response bit (destination and source) or the has-been-repeated bit
// (digipeaters), bits 6-5 reserved (1), bits 4-1 the SSID, bit 0 set on the last address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vxq {

struct Ax25Address {
  std::string call;  // 1-6 letters and digits, upper case
  int ssid = 0;
  bool bit = false;  // C (destination, source) or H (digipeater)

  // "JA1ABC" or "JA1ABC-3".
  std::string Text() const;
  bool SameStation(const Ax25Address& other) const {
    return call == other.call && ssid == other.ssid;
  }
};

// A call sign as a user writes it ("ja1abc-3"); nothing when it is none.
std::optional<Ax25Address> ParseCall(const std::string& text);

enum class Ax25Type { I, RR, RNR, REJ, SABM, SABME, DISC, DM, UA, FRMR, UI, Other };

inline constexpr int kAx25MaxDigipeaters = 8;
inline constexpr unsigned char kPidNoLayer3 = 0xF0;

struct Ax25Frame {
  Ax25Address dest, src;
  std::vector<Ax25Address> via;
  // A command (destination C set, source C clear) or a response (the other way round); the
  // two bits alike are the older protocol, read as a command.
  bool command = true;
  Ax25Type type = Ax25Type::UI;
  int ns = 0, nr = 0;                // I: N(S) and N(R); RR, RNR, REJ: N(R)
  bool pf = false;                   // poll (command) or final (response)
  unsigned char control = 0;         // as received (Other, FRMR)
  unsigned char pid = kPidNoLayer3;  // I and UI
  std::string info;                  // I, UI, FRMR
};

std::string EncodeAx25(const Ax25Frame& frame);
// Nothing when the bytes are no AX.25 frame (too short, an address that is none, too many
// digipeaters, an I or UI frame without its PID).
std::optional<Ax25Frame> DecodeAx25(std::string_view bytes);

// The monitor's one line of a frame: "JA1ABC>JA1BBS,RELAY*: <I C P S2 R1> 128" (the length
// of the information field, when there is one).
std::string MonitorLine(const Ax25Frame& frame);

}  // namespace vxq
