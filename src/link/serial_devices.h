// The serial devices of this host, as the setup dialog offers them, and the check of the
// device chosen there.
#pragma once

#include <string>
#include <vector>

namespace vxq {

// The serial ports that answer (/dev/ttyS* with a UART behind them), USB and modem-class
// adapters (/dev/ttyUSB*, /dev/ttyACM*) and their stable names (/dev/serial/by-id/*), sorted
// within each kind.
std::vector<std::string> SerialDevices();

// Why the device of the line cannot be used, for the user (engine bytes, in the interface's
// language), or "" when it can: a text of no device form (see link_device.h), a device path
// that does not open. Nothing is connected to.
std::string DeviceProblem(const std::string& device);

}  // namespace vxq
