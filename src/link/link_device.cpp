/*
 * Sorts a device text by its prefix and fills a DeviceModel from the rest. A table pairs each
 * prefix with its parser; a text that matches none is taken whole as a serial path. The parsers
 * cut a trailing channel off before they split host from port, since the port check accepts digits
 * alone. The predicates then answer from kind, path and tncSetting, without looking at the text
 * again.
 */
#include "link/link_device.h"

#include <algorithm>
#include <cctype>

#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

namespace {

// The length limit keeps the std::stoi and std::stol calls that follow this check from
// overflowing; signs and blanks are refused along with the empty text.
bool Digits(const std::string& text, size_t most) {
  return !text.empty() && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "HOST:PORT", HOST possibly "[v6 address]", PORT 1-65535.
bool SplitHostPort(const std::string& rest, std::string& host, std::string& service) {
  size_t colon;
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    // The "]" must be followed at once by ":". "[::1]:8000" has close = 4 and colon = 5, which
    // gives host "::1" without its brackets and service "8000".
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return false;
    host = rest.substr(1, close - 1);
    colon = close + 1;
  } else {
    colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    host = rest.substr(0, colon);
  }
  service = rest.substr(colon + 1);
  if (host.empty() || !Digits(service, 5)) return false;
  const long n = std::stol(service);
  return n >= 1 && n <= 65535;
}

// Takes a trailing "/N" off `rest` into `channel` when it is there; false when it is there
// but not a number from `low` to `high`. An IPv6 address's "]" after the slash means the slash
// is not ours.
bool TakeChannel(std::string& rest, int low, int high, int& channel) {
  const size_t slash = rest.rfind('/');
  // Without a slash of ours the channel keeps the default its caller has set.
  if (slash == std::string::npos || rest.find(']', slash) != std::string::npos) return true;
  const std::string n = rest.substr(slash + 1);
  if (!Digits(n, 3)) return false;
  channel = std::stoi(n);
  rest.resize(slash);
  return channel >= low && channel <= high;
}

const char* FormOf(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Tcp:
      return " (tcp:HOST:PORT)";
    case DeviceKind::Agw:
      return " (agw:HOST:PORT[/N])";
    case DeviceKind::Kiss:
      return " (kiss:HOST:PORT[/N], kiss:DEVICE[@BAUD[/N]])";
    case DeviceKind::Serial:
      break;
  }
  return "";
}

bool ParseAgw(std::string rest, DeviceModel& d) {
  d.channel = 1;
  return TakeChannel(rest, 1, 255, d.channel) && SplitHostPort(rest, d.host, d.service);
}

bool ParseKiss(std::string rest, DeviceModel& d) {
  d.channel = 0;
  // A leading "/" tells a device path from a host. "/dev/ttyUSB0@9600/2" is split at the last "@",
  // then "/2" comes off the rate, leaving channel 2, baud "9600" and path "/dev/ttyUSB0".
  if (!rest.empty() && rest[0] == '/') {
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) {
      std::string rate = rest.substr(at + 1);
      if (!TakeChannel(rate, 0, 15, d.channel) || !Digits(rate, 7)) return false;
      d.baud = rate;
      rest.resize(at);
    }
    d.path = rest;
    return rest.size() > 1;
  }
  return TakeChannel(rest, 0, 15, d.channel) && SplitHostPort(rest, d.host, d.service);
}

}  // namespace

bool DeviceModel::TncInFront() const {
  return kind == DeviceKind::Serial ? tncSetting : kind != DeviceKind::Tcp;
}

// A KISS device can be reached either way, so its path decides: the TCP form leaves it empty.
bool DeviceModel::NetworkLink() const { return kind != DeviceKind::Serial && path.empty(); }

bool DeviceModel::RadioPath() const { return TncInFront(); }

bool DeviceModel::FlushesAtOpen() const { return kind != DeviceKind::Tcp; }

bool DeviceModel::WakesUp() const { return kind == DeviceKind::Serial && !tncSetting; }

bool DeviceModel::HoldsConnection() const { return kind != DeviceKind::Serial; }

bool DeviceModel::DrainsBeforeDrop() const {
  return kind == DeviceKind::Agw || kind == DeviceKind::Kiss;
}

DeviceModel ParseDevice(const std::string& text, bool tncSetting) {
  DeviceModel d;
  d.text = text;
  d.tncSetting = tncSetting;
  struct Prefix {
    const char* prefix;
    DeviceKind kind;
    bool (*parse)(std::string rest, DeviceModel& d);
  };
  static constexpr Prefix kPrefixes[] = {
      {"tcp:", DeviceKind::Tcp,
       [](std::string rest, DeviceModel& d) { return SplitHostPort(rest, d.host, d.service); }},
      {"agw:", DeviceKind::Agw, ParseAgw},
      {"kiss:", DeviceKind::Kiss, ParseKiss},
  };
  for (const Prefix& p : kPrefixes) {
    const std::string prefix = p.prefix;
    if (text.rfind(prefix, 0) != 0) continue;
    d.kind = p.kind;
    // The parser works on a copy because it can fail with some fields already filled; on failure d
    // carries only text, kind, tncSetting and the problem.
    DeviceModel parsed = d;
    if (p.parse(text.substr(prefix.size()), parsed)) return parsed;
    d.problem = Bilingual("通信デバイスの指定が正しくありません: ", "Not a device of this form: ") +
                FromLocale(text) + FormOf(p.kind);
    return d;
  }
  d.path = text;
  if (text.empty()) d.problem = Bilingual("通信デバイスがありません", "No device");
  return d;
}

DeviceModel StationDevice() {
  const Settings& s = AppSettings();
  std::string text = s.Device;
  // Port 1 names /dev/ttyS0; below 1 the text stays empty and ParseDevice reports that there is no
  // device.
  if (text.empty() && s.Port >= 1) text = "/dev/ttyS" + std::to_string(s.Port - 1);
  return ParseDevice(text, s.Link == "TNC");
}

}  // namespace vxq
