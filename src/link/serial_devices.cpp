/*
 * Lists the host's serial ports by scanning /dev, and checks a chosen device by opening it for a
 * moment. Built-in ports are probed because their nodes can exist without a UART; USB and
 * modem-class adapters and the by-id names are listed as found. DeviceProblem accepts any text
 * ParseDevice can read, listed or not.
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
#include "link/link_device.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// The entries of `dir` whose names begin with `prefix`, sorted by name.
std::vector<std::string> Entries(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms report failure without throwing, so a missing directory such as
  // /dev/serial/by-id gives an empty list.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(it->path().string());
  }
  // ttyS2 before ttyS10.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return out;
}

// A built-in serial port answers when the driver found a UART for it.
bool UartPresent(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the port from becoming
  // the controlling terminal. A port that cannot be opened, for lack of permission say, is left
  // out of the list.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return present;
}

}  // namespace

std::vector<std::string> SerialDevices() {
  std::vector<std::string> out;
  for (const std::string& p : Entries("/dev", "ttyS"))
    if (UartPresent(p)) out.push_back(p);
  for (const char* prefix : {"ttyUSB", "ttyACM"})
    for (const std::string& p : Entries("/dev", prefix)) out.push_back(p);
  for (const std::string& p : Entries("/dev/serial/by-id", "")) out.push_back(p);
  return out;
}

std::string DeviceProblem(const std::string& device) {
  const DeviceModel d = ParseDevice(device, false);
  if (!d.Valid()) return d.problem;
  // A network device passes on its form alone.
  if (!d.SerialDevice()) return "";
  const int fd = ::open(d.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  return Bilingual("通信デバイスを開けません: ", "Cannot open the device ") + FromLocale(d.path) +
         " (" + FromLocale(std::strerror(errno)) + ")";
}

}  // namespace vxq
