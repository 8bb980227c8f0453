// vxq connect-test, vxq connect-script: trying the line and the connect script of a new
// station, and writing the script without the desktop program.
#include <string>
#include <vector>

#include "autopilot/connect.h"
#include "autopilot/connect_script.h"
#include "cli/verbs.h"
#include "config/settings.h"
#include "core/run_failure.h"
#include "core/sjis.h"
#include "link/line.h"
#include "link/link_device.h"

namespace vxq::cli {

namespace {

// What the line is, as connect-test names it.
std::string LineKind() {
  // A serial device has no text of its own in the switch: it breaks out to the last return, which
  // joins the Link and Baud settings.
  const Settings& s = AppSettings();
  switch (StationDevice().kind) {
    case DeviceKind::Tcp:
      return "telnet";
    case DeviceKind::Agw:
      return "soundcard modem over AGW, PacLen " + std::to_string(s.PacLen);
    case DeviceKind::Kiss:
      return "KISS TNC, our AX.25: MaxFrame " + std::to_string(s.MaxFrame) + ", PacLen " +
             std::to_string(s.PacLen) + ", Frack " + std::to_string(s.Frack) + " s, Retry " +
             std::to_string(s.Retry);
    case DeviceKind::Serial:
      break;
  }
  return s.Link + ", " + s.Baud;
}

// Help and wrong usage return before StartEngine, so neither touches the line. After that, status
// 1 stands both for a connection that was not made and for a login without an answer; the error
// text tells them apart.
int ConnectTestVerb(Invocation& inv) {
  if (WantsHelp(inv, "connect-test",
                "Opens the line, runs the connect script CONNECT.VXQ showing everything that "
                "goes over the line, reads on until the BBS sends its SID or a prompt, and "
                "disconnects. Exits 0 only when the login worked; otherwise 1 with what the "
                "BBS said"))
    return 0;
  if (!inv.args.empty()) {
    PrintError("usage: vxq connect-test");
    return 2;
  }
  // StartEngine reads this flag when it builds the TerminalUi, so it has to be set before that
  // call.
  inv.monitor = true;  // the point is to see the conversation
  StartEngine(inv);
  Print("line: " + LinkDevice() + " (" + LineKind() + ")");
  // FailureLine reports the last recorded failure, so one left from before this attempt is cleared
  // first.
  ClearRunFailure();
  Line link;
  if (Connect(link) != 0) {
    PrintError("vxq connect-test: the connection was not made: " + FailureLine());
    return 1;
  }
  // The script ran; whether the login worked shows in what the BBS says next.
  const std::string answer = AwaitLogin(link);
  // Comes before the answer is examined, so that a failed login hangs up as well as a good one.
  Disconnect(link);
  if (answer.empty()) {
    PrintError("vxq connect-test: " + FailureLine());
    return 1;
  }
  Print("logged in; the BBS said: " + answer);
  return 0;
}

int ConnectScriptVerb(Invocation& inv) {
  if (WantsHelp(inv, "connect-script [S|R TEXT]...",
                "Without steps prints the connect script CONNECT.VXQ; otherwise writes it from "
                "at most eight steps: S sends TEXT as a line, R waits for a line containing "
                "TEXT. For example vxq connect-script S 'C JA1BBS' R CONNECTED"))
    return 0;
  // Steps are pairs of kind and text, so an odd count means one is incomplete. Zero is even and
  // goes on to the printing branch.
  if (inv.args.size() % 2 != 0) {
    PrintError("usage: vxq connect-script [S|R TEXT]...");
    return 2;
  }
  StartEngine(inv);
  const std::string path = UserFile(kConnectScriptName);
  if (inv.args.empty()) {
    ConnectScript script;
    if (!ReadConnectScript(path, script)) {
      PrintError("vxq connect-script: no " + FromLocale(path));
      return 1;
    }
    // The text is printed without quotes: the line S C JA1BBS has to be given back as S 'C
    // JA1BBS'.
    for (const ConnectStep& step : script.steps) Print((step.Receives() ? "R " : "S ") + step.text);
    return 0;
  }
  // All steps are checked and gathered before the file is written, so a wrong kind in the third
  // pair leaves the existing script as it was.
  std::vector<ConnectStep> steps;
  for (size_t i = 0; i < inv.args.size(); i += 2) {
    const std::string kind = inv.args[i];
    if (kind != "S" && kind != "R") {
      PrintError("vxq connect-script: a step's kind is S or R, not " + FromLocale(kind));
      return 2;
    }
    steps.push_back({kind, FromLocale(inv.args[i + 1])});
  }
  // The message and the help text spell out the limit as eight, so they have to change together
  // with kConnectScriptRows.
  if (steps.size() > static_cast<size_t>(kConnectScriptRows)) {
    PrintError("vxq connect-script: at most 8 steps");
    return 2;
  }
  if (const WriteResult written = WriteConnectScript(path, steps); !written) {
    PrintError("vxq connect-script: " + written.Message());
    return 1;
  }
  return 0;
}

const Verb connectTestVerb("connect-test", "connect-test",
                           "open the line, run the connect script, check the login",
                           ConnectTestVerb);
const Verb connectScriptVerb("connect-script", "connect-script [S|R TEXT]...",
                             "print or write the connect script CONNECT.VXQ", ConnectScriptVerb);

}  // namespace

}  // namespace vxq::cli
