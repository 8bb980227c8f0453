/*
 * Lists the serial devices a user can choose from and explains why a chosen device cannot be used.
 * A network device is judged by its form alone, without connecting, while any other name is tested
 * by opening it briefly.
 */
#include "link/serial_devices.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/sjis.h"
#include "core/state.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// The entries of `dir` whose names begin with `prefix`, sorted by name.
std::vector<std::string> Entries(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  // A directory that does not exist sets ec, which gives an empty list instead of an exception.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(it->path().string());
  }
  // ttyS2 before ttyS10.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    // Length decides first, so that numbers of different length sort by value.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return out;
}

// A built-in serial port answers when the driver found a UART for it.
bool UartPresent(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
  // becoming the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return present;
}

bool Digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "HOST:PORT", with "/N" after it where `channel` allows it.
bool NetworkAddress(const std::string& rest, bool channel) {
  std::string address = rest;
  if (channel) {
    const size_t slash = address.find('/');
    if (slash != std::string::npos) {
      if (!Digits(address.substr(slash + 1))) return false;
      address.erase(slash);
    }
  }
  // The last colon separates the port, so the colons of an address such as "[::1]:8000" stay with
  // the host.
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string port = address.substr(colon + 1);
  // The length is checked before stoi, which would throw on a number too long for an int.
  return Digits(port) && port.size() <= 5 && std::stoi(port) >= 1 && std::stoi(port) <= 65535;
}

}  // namespace

std::vector<std::string> SerialDevices() {
  std::vector<std::string> out;
  for (const std::string& p : Entries("/dev", "ttyS"))
    if (UartPresent(p)) out.push_back(p);
  for (const char* prefix : {"ttyUSB", "ttyACM"})
    for (const std::string& p : Entries("/dev", prefix)) out.push_back(p);
  // These are links to devices that may already be listed above, so one adapter can appear under
  // two names.
  for (const std::string& p : Entries("/dev/serial/by-id", "")) out.push_back(p);
  return out;
}

std::string DeviceProblem(const std::string& device) {
  const bool tcp = device.rfind("tcp:", 0) == 0;
  if (tcp || device.rfind("agw:", 0) == 0) {
    // Only "agw:" allows a "/N" at the end; "tcp:HOST:8000/2" fails because "8000/2" is not all
    // digits.
    if (NetworkAddress(device.substr(4), !tcp)) return "";
    return Bilingual("通信デバイスの指定が正しくありません: ", "Not a network address: ") +
           FromLocale(device) + (tcp ? " (tcp:HOST:PORT)" : " (agw:HOST:PORT[/N])");
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  return Bilingual("通信デバイスを開けません: ", "Cannot open the device ") + FromLocale(device) +
         " (" + FromLocale(std::strerror(errno)) + ")";
}

}  // namespace vxq
