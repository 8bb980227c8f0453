// The device model: every form of device text, good and bad, and what each kind tells the
// rest of the program.
#include "link/link_device.h"

#include <gtest/gtest.h>

#include "autopilot/auto_common.h"
#include "core/settings_record.h"
#include "core/state.h"
#include "link/serial_devices.h"
#include "support/test_env.h"

namespace vxq {
namespace {

TEST(LinkDeviceTest, EveryFormOfDeviceText) {
  using K = DeviceKind;
  const struct {
    const char* text;
    K kind;
    bool ok;
    const char* host;  // or the path of a serial device
    const char* service;
    const char* baud;
    int channel;
  } kCases[] = {
      {"/dev/ttyUSB0", K::Serial, true, "/dev/ttyUSB0", "", "", 0},
      {"", K::Serial, false, "", "", "", 0},  // no device and no Port
      {"tcp:127.0.0.1:6300", K::Tcp, true, "127.0.0.1", "6300", "", 0},
      {"tcp:[::1]:23", K::Tcp, true, "::1", "23", "", 0},
      {"tcp:127.0.0.1", K::Tcp, false, "", "", "", 0},
      {"tcp:127.0.0.1:0", K::Tcp, false, "", "", "", 0},
      {"tcp:127.0.0.1:65536", K::Tcp, false, "", "", "", 0},
      {"tcp::23", K::Tcp, false, "", "", "", 0},
      {"tcp:[::1]23", K::Tcp, false, "", "", "", 0},
      {"agw:127.0.0.1:8000", K::Agw, true, "127.0.0.1", "8000", "", 1},
      {"agw:modem.local:8000/2", K::Agw, true, "modem.local", "8000", "", 2},
      {"agw:[::1]:8000/1", K::Agw, true, "::1", "8000", "", 1},
      {"agw:[::1]:8000", K::Agw, true, "::1", "8000", "", 1},  // the "/" inside [] is none
      {"agw:127.0.0.1:8000/0", K::Agw, false, "", "", "", 0},  // radio ports count from 1
      {"agw:127.0.0.1:8000/256", K::Agw, false, "", "", "", 0},
      {"agw:127.0.0.1:8000/", K::Agw, false, "", "", "", 0},
      {"agw:127.0.0.1:8000/x", K::Agw, false, "", "", "", 0},
      {"agw:127.0.0.1", K::Agw, false, "", "", "", 0},
      {"kiss:127.0.0.1:8001", K::Kiss, true, "127.0.0.1", "8001", "", 0},
      {"kiss:127.0.0.1:8001/15", K::Kiss, true, "127.0.0.1", "8001", "", 15},
      {"kiss:127.0.0.1:8001/16", K::Kiss, false, "", "", "", 0},  // KISS ports are 0-15
      {"kiss:127.0.0.1", K::Kiss, false, "", "", "", 0},
      {"kiss:/dev/ttyUSB0", K::Kiss, true, "/dev/ttyUSB0", "", "", 0},
      {"kiss:/dev/ttyUSB0@9600", K::Kiss, true, "/dev/ttyUSB0", "", "9600", 0},
      {"kiss:/dev/ttyUSB0@9600/3", K::Kiss, true, "/dev/ttyUSB0", "", "9600", 3},
      // Without a rate the last "/3" is the pseudo-terminal's name, not a KISS port.
      {"kiss:/dev/pts/3", K::Kiss, true, "/dev/pts/3", "", "", 0},
      {"kiss:/dev/ttyUSB0@", K::Kiss, false, "", "", "", 0},
      {"kiss:/dev/ttyUSB0@fast", K::Kiss, false, "", "", "", 0},
      {"kiss:/dev/ttyUSB0@9600/16", K::Kiss, false, "", "", "", 0},
      {"kiss:/", K::Kiss, false, "", "", "", 0},
      {"kiss:", K::Kiss, false, "", "", "", 0},
  };
  for (const auto& c : kCases) {
    const DeviceModel d = ParseDevice(c.text, false);
    EXPECT_EQ(d.kind, c.kind) << c.text;
    ASSERT_EQ(d.Valid(), c.ok) << c.text << ": " << d.problem;
    if (!c.ok) continue;
    EXPECT_EQ(d.SerialDevice() ? d.path : d.host, c.host) << c.text;
    EXPECT_EQ(d.service, c.service) << c.text;
    EXPECT_EQ(d.baud, c.baud) << c.text;
    EXPECT_EQ(d.channel, c.channel) << c.text;
  }
}

TEST(LinkDeviceTest, WhatEachKindTellsTheCallers) {
  const struct {
    const char* text;
    bool tncSetting;
    bool tnc, network, radio, flushes, wakes, holds, drains;
  } kCases[] = {
      {"/dev/ttyUSB0", true, true, false, true, true, false, false, false},
      {"/dev/ttyUSB0", false, false, false, false, true, true, false, false},
      // A telnet BBS greets at once (no flush, no wake-up lines) and has no TNC whatever
      // `Link` says.
      {"tcp:h:23", true, false, true, false, false, false, true, false},
      // A modem link is a TNC and a radio path whatever `Link` says: with `Link` RS232C the
      // prompt guard used to wait as on a direct line.
      {"agw:h:8000", false, true, true, true, true, false, true, true},
      {"kiss:h:8001", false, true, true, true, true, false, true, true},
      // A KISS TNC on a serial line holds our own AX.25 connection: kept, but not a network
      // address for the open's messages.
      {"kiss:/dev/ttyUSB0", false, true, false, true, true, false, true, true},
  };
  for (const auto& c : kCases) {
    const DeviceModel d = ParseDevice(c.text, c.tncSetting);
    SCOPED_TRACE(std::string(c.text) + (c.tncSetting ? " TNC" : " RS232C"));
    EXPECT_EQ(d.TncInFront(), c.tnc);
    EXPECT_EQ(d.NetworkLink(), c.network);
    EXPECT_EQ(d.RadioPath(), c.radio);
    EXPECT_EQ(d.FlushesAtOpen(), c.flushes);
    EXPECT_EQ(d.WakesUp(), c.wakes);
    EXPECT_EQ(d.HoldsConnection(), c.holds);
    EXPECT_EQ(d.DrainsBeforeDrop(), c.drains);
  }
}

TEST(LinkDeviceTest, StationDeviceAndThePromptGuard) {
  test::TestEnv env;
  AppSettings().Device = "";
  AppSettings().Port = 2;
  EXPECT_EQ(StationDevice().path, "/dev/ttyS1");
  AppSettings().Link = "RS232C";
  AppSettings().Baud = "9600";
  const Millis direct = PromptGuard();
  AppSettings().Device = "agw:127.0.0.1:8000";
  EXPECT_EQ(PromptGuard(), Millis(3000));  // not the direct line's wait
  EXPECT_LT(direct, Millis(1000));
  AppSettings().Device = "tcp:127.0.0.1:23";
  AppSettings().Link = "TNC";
  EXPECT_EQ(PromptGuard(), Millis(250));
}

TEST(LinkDeviceTest, TheSetupCheckNamesTheFormOfTheKind) {
  test::TestEnv env;
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(DeviceProblem("kiss:127.0.0.1:8001"), "");
  EXPECT_EQ(DeviceProblem("kiss:127.0.0.1"),
            "Not a device of this form: kiss:127.0.0.1 (kiss:HOST:PORT[/N], "
            "kiss:DEVICE[@BAUD[/N]])");
  EXPECT_NE(DeviceProblem("kiss:/nonexistent/tty@9600")
                .find("Cannot open the device "
                      "/nonexistent/tty"),
            std::string::npos);
}

}  // namespace
}  // namespace vxq
