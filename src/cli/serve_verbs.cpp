// vxq serve: the schedule as `vxq schedule --run` runs it, and the web page in the same
// process; vxq set-password: the password that lets the page be reached from the network.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "autopilot/scheduler.h"
#include "cli/scheduled_runs.h"
#include "cli/stop_signal.h"
#include "cli/verbs.h"
#include "config/list_menu.h"
#include "config/setting_values.h"
#include "core/services.h"
#include "core/settings_record.h"
#include "core/state.h"
#include "exchange/spool.h"
#include "web/http_server.h"
#include "web/store_access.h"
#include "web/web_app.h"
#include "web/web_auth.h"
#include "web/web_ui.h"

namespace vxq::cli {

namespace {

const char* const kServeUsage = "serve [--listen ADDRESS:PORT]";
const char* const kDefaultListen = "127.0.0.1:8472";

// The names a browser on this computer gives the address in its Host header.
std::set<std::string> LocalHosts(const std::string& address, int port) {
  const std::string p = ":" + std::to_string(port);
  std::set<std::string> hosts = {"127.0.0.1" + p, "localhost" + p, "[::1]" + p};
  hosts.insert((address.find(':') != std::string::npos ? "[" + address + "]" : address) + p);
  return hosts;
}

int ServeVerb(Invocation& inv) {
  if (WantsHelp(inv, "[--monitor] serve [--listen ADDRESS:PORT]",
                "Runs the schedule as schedule --run does and serves the web page (default "
                "127.0.0.1:8472) until SIGINT or SIGTERM. Without a password (vxq set-password) "
                "it listens on this computer only"))
    return 0;
  std::string listen = kDefaultListen;
  for (size_t i = 0; i < inv.args.size(); ++i) {
    const std::string& a = inv.args[i];
    if (a == "--listen" && i + 1 < inv.args.size())
      listen = inv.args[++i];
    else if (a.rfind("--listen=", 0) == 0)
      listen = a.substr(9);
    else {
      PrintError(std::string("usage: vxq ") + kServeUsage);
      return 2;
    }
  }
  std::string address;
  int port = 0;
  if (!web::SplitListenAddress(listen, address, port)) {
    PrintError("vxq serve: '" + listen +
               "' is no address to listen on: give an IP address and a port, as 127.0.0.1:8472 "
               "or [::1]:8472");
    return 2;
  }
  // Each line reaches the journal (or the file) as it is written.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  inv.timeStamps = true;
  StartEngine(inv);
  const std::string hash = ReadSetting(Key::WebPasswordHash);
  if (hash.empty() && !web::IsLoopback(address)) {
    PrintError("vxq serve: refused to listen on " + listen +
               ": without a password the web page is served to this computer only (127.0.0.1 "
               "or ::1); set one with vxq set-password to serve it to the network");
    return 2;
  }
  // The list menu's entries, for the page's list selector.
  LoadListMenu(UserFile(kListMenuFile));
  StopPump& stop = InstallStoppablePumps();
  // The start asks on the terminal (a missing message directory); from here on nobody can
  // be asked: the page's interface answers No.
  static web::LockedStore store("vxq serve");
  if (const std::string refusal = store.TryWrite(); !refusal.empty()) {
    PrintError("vxq serve: " + refusal + "; the page reads the store until it is free");
    store.BeforeRead();
  }
  static web::WebUi webUi(Ui());
  InstallServices(&webUi, nullptr, nullptr);
  static std::unique_ptr<web::WebApp> app;
  static web::HttpServer server([](const web::WebRequest& r) { return app->Handle(r); });
  if (const std::string error = server.Listen(address, port); !error.empty()) {
    PrintError("vxq serve: " + error);
    return 1;
  }
  // Requests wait for the engine's thread: none is answered before the page exists.
  app = std::make_unique<web::WebApp>(
      web::WebConfig{hash,
                     hash.empty() ? LocalHosts(address, server.Port()) : std::set<std::string>{},
                     AbortRun},
      webUi, store);
  // Requests are answered in every wait, a run's among them; one that asks for a run ends
  // the idle wait so that it starts at once.
  stop.WatchAlso(server.WakeFd(), [] {
    server.RunWaiting();
    return app->RunRequested() && !AppState().InComm;
  });
  // A run needs the store: while another program writes it, the run waits for its next time.
  const auto scheduled = [](std::string (*run)(const char*)) {
    if (const std::string refusal = store.TryWrite(); !refusal.empty()) {
      Ui().ShowNotice("scheduled run not started: " + refusal);
      return;
    }
    app->SetLastResult(run("scheduled"));
  };
  SetSchedulerHooks({.spoolTick =
                         [] {
                           if (store.Writing()) SpoolTick();
                         },
                     .startAutoPilot = [scheduled] { scheduled(AutoPilotRun); },
                     .startForward = [scheduled] { scheduled(ForwardRun); }});
  SchedulerEnable(true);
  PrintSchedule();
  const std::string shown = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  Ui().ShowNotice("serving http://" + shown + ":" + std::to_string(server.Port()) + "/");
  while (!StopRequested()) {
    Pump().Wait(-1, kSchedulerInterval);
    if (const auto kind = app->TakeRunRequest()) {
      const char* how = "requested";  // "requested AutoPilot run", beside "scheduled ..."
      app->SetLastResult(*kind == web::RunKind::AutoPilot ? AutoPilotRun(how) : ForwardRun(how));
    }
  }
  server.Stop();
  SchedulerEnable(false);
  SetSchedulerHooks({});
  CompactIfChanged();
  Ui().ShowNotice("stopped");
  return AppState().StoreChanged ? 1 : 0;
}

// A line from standard input; on a terminal with the echo off, after a prompt.
std::string ReadSecret(const char* prompt) {
  termios saved{};
  const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    std::fputs(prompt, stderr);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (tty) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

const char* const kPasswordUsage = "set-password [--remove]";

int SetPasswordVerb(Invocation& inv) {
  if (WantsHelp(inv, kPasswordUsage,
                "Sets the password of the web page (vxq serve), read from the terminal or the "
                "first line of standard input, and stores a salted hash of it in the settings. "
                "--remove takes it away: the page is then served to this computer only"))
    return 0;
  const bool remove = inv.args.size() == 1 && inv.args[0] == "--remove";
  if (!inv.args.empty() && !remove) {
    PrintError(std::string("usage: vxq ") + kPasswordUsage);
    return 2;
  }
  StartEngine(inv);
  std::string hash;
  if (!remove) {
    const std::string password = ReadSecret("password: ");
    if (password.size() < 8) {
      PrintError("vxq set-password: a password of at least 8 characters, please; nothing changed");
      return 1;
    }
    if (::isatty(STDIN_FILENO) && ReadSecret("again: ") != password) {
      PrintError("vxq set-password: the two did not match; nothing changed");
      return 1;
    }
    hash = web::HashPassword(password);
    if (hash.empty()) {
      PrintError("vxq set-password: the system made no hash of it; nothing changed");
      return 1;
    }
  }
  if (const WriteResult written = WriteSetting(Key::WebPasswordHash, hash); !written) {
    PrintError("vxq set-password: " + written.Message());
    return 1;
  }
  Print(remove ? "password removed: vxq serve listens on this computer only"
               : "password set: vxq serve --listen 0.0.0.0:8472 serves the page to the network");
  return 0;
}

const Verb serveVerb("serve", kServeUsage, "run the schedule and serve the web page", ServeVerb);
const Verb passwordVerb("set-password", kPasswordUsage, "set the web page's password",
                        SetPasswordVerb);

}  // namespace

}  // namespace vxq::cli
