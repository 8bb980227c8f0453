#include "link/ax25_frame.h"

#include <cctype>

namespace vxq {

namespace {

constexpr size_t kAddressSize = 7;

struct ControlCode {
  Ax25Type type;
  unsigned char bits;  // with the P/F bit (0x10) clear; N(R) and N(S) zero
  const char* name;
};

// The low four bits tell these apart; the upper three are left zero for N(R).
constexpr ControlCode kSupervisory[] = {
    {Ax25Type::RR, 0x01, "RR"}, {Ax25Type::RNR, 0x05, "RNR"}, {Ax25Type::REJ, 0x09, "REJ"}};
constexpr ControlCode kUnnumbered[] = {
    {Ax25Type::SABM, 0x2F, "SABM"}, {Ax25Type::SABME, 0x6F, "SABME"},
    {Ax25Type::DISC, 0x43, "DISC"}, {Ax25Type::DM, 0x0F, "DM"},
    {Ax25Type::UA, 0x63, "UA"},     {Ax25Type::FRMR, 0x87, "FRMR"},
    {Ax25Type::UI, 0x03, "UI"}};

// Writes exactly seven bytes, cutting or blank-padding the call to six characters. With SSID 3,
// the top bit set and the last address, the SSID byte is 0x80 | 0x60 | 0x06 | 1 = 0xE7.
void PutAddress(std::string& out, const Ax25Address& a, bool last) {
  std::string call = a.call.substr(0, 6);
  call.resize(6, ' ');
  for (const char c : call) out += static_cast<char>(static_cast<unsigned char>(c) << 1);
  out += static_cast<char>((a.bit ? 0x80 : 0) | 0x60 | ((a.ssid & 0x0F) << 1) | (last ? 1 : 0));
}

// Reads bytes[0] to bytes[6] unchecked, so the caller must pass a full seven.
std::optional<Ax25Address> GetAddress(std::string_view bytes) {
  Ax25Address a;
  bool blank = false;
  for (size_t i = 0; i < 6; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b & 1) return std::nullopt;  // only the SSID byte ends the address field
    const char c = static_cast<char>(b >> 1);
    if (c == ' ') {
      blank = true;
      continue;
    }
    // Blanks may only pad the end: "JA1" and three blanks passes, a letter after a blank does not.
    if (blank || !std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    a.call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (a.call.empty()) return std::nullopt;
  const auto ssid = static_cast<unsigned char>(bytes[6]);
  a.ssid = (ssid >> 1) & 0x0F;
  a.bit = (ssid & 0x80) != 0;
  return a;
}

unsigned char Control(const Ax25Frame& f) {
  const unsigned char pf = f.pf ? 0x10 : 0;
  if (f.type == Ax25Type::I)
    return static_cast<unsigned char>(((f.nr & 7) << 5) | pf | ((f.ns & 7) << 1));
  for (const ControlCode& c : kSupervisory)
    if (c.type == f.type) return static_cast<unsigned char>(((f.nr & 7) << 5) | pf | c.bits);
  for (const ControlCode& c : kUnnumbered)
    if (c.type == f.type) return static_cast<unsigned char>(pf | c.bits);
  // Other keeps the octet it came with, its P/F bit included; `pf` is not consulted.
  return f.control;
}

void SetControl(Ax25Frame& f, unsigned char control) {
  f.control = control;
  f.pf = (control & 0x10) != 0;
  if ((control & 1) == 0) {
    f.type = Ax25Type::I;
    f.ns = (control >> 1) & 7;
    f.nr = control >> 5;
    return;
  }
  // Stays Other when no table entry matches, as with the supervisory code 0x0D.
  f.type = Ax25Type::Other;
  if ((control & 3) == 1) {
    f.nr = control >> 5;
    for (const ControlCode& c : kSupervisory)
      if (c.bits == (control & 0x0F)) f.type = c.type;
    return;
  }
  for (const ControlCode& c : kUnnumbered)
    if (c.bits == (control & 0xEF)) f.type = c.type;
}

const char* TypeName(Ax25Type type) {
  if (type == Ax25Type::I) return "I";
  for (const ControlCode& c : kSupervisory)
    if (c.type == type) return c.name;
  for (const ControlCode& c : kUnnumbered)
    if (c.type == type) return c.name;
  return "?";
}

}  // namespace

std::string Ax25Address::Text() const {
  return ssid == 0 ? call : call + "-" + std::to_string(ssid);
}

std::optional<Ax25Address> ParseCall(const std::string& text) {
  const size_t dash = text.find('-');
  Ax25Address a;
  a.call = text.substr(0, dash);
  if (a.call.empty() || a.call.size() > 6) return std::nullopt;
  for (char& c : a.call) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (dash == std::string::npos) return a;
  const std::string ssid = text.substr(dash + 1);
  // At most two digits also keeps std::stoi within range.
  if (ssid.empty() || ssid.size() > 2) return std::nullopt;
  for (const char c : ssid)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  a.ssid = std::stoi(ssid);
  if (a.ssid > 15) return std::nullopt;
  return a;
}

std::string EncodeAx25(const Ax25Frame& f) {
  std::string out;
  Ax25Address dest = f.dest, src = f.src;
  // The C bits come from `command` alone; whatever the caller left in the two addresses is
  // overwritten in these copies.
  dest.bit = f.command;
  src.bit = !f.command;
  PutAddress(out, dest, false);
  PutAddress(out, src, f.via.empty());
  for (size_t i = 0; i < f.via.size(); ++i) PutAddress(out, f.via[i], i + 1 == f.via.size());
  out += static_cast<char>(Control(f));
  if (f.type == Ax25Type::I || f.type == Ax25Type::UI) out += static_cast<char>(f.pid);
  out += f.info;
  return out;
}

std::optional<Ax25Frame> DecodeAx25(std::string_view bytes) {
  Ax25Frame f;
  size_t at = 0;
  std::vector<Ax25Address> addresses;
  for (;;) {
    if (bytes.size() < at + kAddressSize) return std::nullopt;
    auto a = GetAddress(bytes.substr(at, kAddressSize));
    if (!a) return std::nullopt;
    addresses.push_back(*a);
    const bool last = (static_cast<unsigned char>(bytes[at + 6]) & 1) != 0;
    at += kAddressSize;
    if (last) break;
    // Ten addresses without an end mark is one path too long, which also bounds the loop.
    if (addresses.size() == 2 + kAx25MaxDigipeaters) return std::nullopt;
  }
  // A control octet must follow the addresses.
  if (addresses.size() < 2 || at >= bytes.size()) return std::nullopt;
  f.dest = addresses[0];
  f.src = addresses[1];
  f.via.assign(addresses.begin() + 2, addresses.end());
  f.command = f.dest.bit || !f.src.bit;
  // `command` now holds what these bits said; the digipeaters keep theirs, which show who has
  // repeated the frame.
  f.dest.bit = f.src.bit = false;
  SetControl(f, static_cast<unsigned char>(bytes[at++]));
  if (f.type == Ax25Type::I || f.type == Ax25Type::UI) {
    if (at >= bytes.size()) return std::nullopt;
    f.pid = static_cast<unsigned char>(bytes[at++]);
  }
  f.info = std::string(bytes.substr(at));
  return f;
}

// An RR response with F set and N(R) 3 reads "JA1BBS>JA1ABC: <RR R F R3>".
std::string MonitorLine(const Ax25Frame& f) {
  std::string line = f.src.Text() + ">" + f.dest.Text();
  for (const Ax25Address& d : f.via) line += "," + d.Text() + (d.bit ? "*" : "");
  line += std::string(": <") + TypeName(f.type) + (f.command ? " C" : " R");
  if (f.pf) line += f.command ? " P" : " F";
  if (f.type == Ax25Type::I) line += " S" + std::to_string(f.ns);
  if (f.type == Ax25Type::I || f.type == Ax25Type::RR || f.type == Ax25Type::RNR ||
      f.type == Ax25Type::REJ)
    line += " R" + std::to_string(f.nr);
  line += ">";
  if (!f.info.empty()) line += " " + std::to_string(f.info.size());
  return line;
}

}  // namespace vxq
