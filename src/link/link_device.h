// The station's device, parsed once from `Device` (and `Port`, `Link`) into a kind and the
// properties the rest of the program asks about. Nothing else looks at the device text.
//
//   /dev/ttyUSB0                  serial line (empty `Device`: /dev/ttyS(Port - 1))
//   tcp:HOST:PORT                 a BBS's telnet port
//   agw:HOST:PORT[/N]             a soundcard modem's AGW server, radio port N from 1
//   kiss:HOST:PORT[/N]            KISS over TCP (a soundcard modem's KISS port), KISS port 0-15
//   kiss:DEVICE[@BAUD[/N]]        a KISS TNC on a serial line or a pseudo-terminal
//
// HOST may be "[v6 address]". A KISS device's "/N" counts only after "@BAUD": without a
// rate a trailing "/3" is part of the path (/dev/pts/3 is a pseudo-terminal).
#pragma once

#include <string>

namespace vxq {

enum class DeviceKind { Serial, Tcp, Agw, Kiss };

struct DeviceModel {
  DeviceKind kind = DeviceKind::Serial;
  std::string text;         // as the user wrote it (or the path `Port` names)
  std::string problem;      // why the text is no device of its kind (engine bytes); "" when good
  std::string path;         // Serial, and Kiss on a serial device: the device path
  std::string host;         // Tcp, Agw, Kiss over TCP
  std::string service;      //   and the TCP port
  std::string baud;         // Kiss on a serial device: the rate after "@" ("" = `Baud`)
  int channel = 0;          // Agw: the radio port counted from 1; Kiss: the KISS port 0-15
  bool tncSetting = false;  // `Link` = "TNC"

  bool Valid() const { return problem.empty(); }
  // The dialogue starts with TNC-2 commands (ECHO OFF, AUTOLF OFF, c) and ends with "D": a
  // TNC on the serial line, or the TNC-2 face of a modem link (agw, kiss).
  bool TncInFront() const;
  // Reached over TCP: the open failures name the address, not a COM port.
  bool NetworkLink() const;
  // The bytes cross a radio channel: the next frame may come seconds after the last.
  bool RadioPath() const;
  // The open discards what is waiting. Not on a telnet port: a BBS there greets the moment
  // it accepts, and that greeting is its "Callsign :".
  bool FlushesAtOpen() const;
  // A direct serial line to a BBS is woken up with empty lines after the open.
  bool WakesUp() const;
  // The connection lives in this program (a socket, our own AX.25 link): closing the port ends
  // it, so the terminal keeps the port across deactivation.
  bool HoldsConnection() const;
  // The program's own TNC-2 face does the connected mode (agw, kiss): a drop waits until
  // everything sent is acknowledged, and the port says why the link went down.
  bool DrainsBeforeDrop() const;
  // Serial or KISS on a serial device: opened as a tty.
  bool SerialDevice() const { return !path.empty(); }
};

// Parses a device text; `tncSetting` is `Link` = "TNC". A text of no known form is a serial
// device path; a text with a known prefix and a bad rest keeps its kind with a `problem`.
DeviceModel ParseDevice(const std::string& text, bool tncSetting);

// The station's device from the settings: `Device`, or /dev/ttyS(Port - 1) when it is empty.
DeviceModel StationDevice();

}  // namespace vxq
