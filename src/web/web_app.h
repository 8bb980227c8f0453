// The web page of `vxq serve`: one handler per address, each through the same engine calls as
// the desktop program and `vxq`. Runs on the engine's thread, between the waits of a run.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "web/web_auth.h"
#include "web/web_request.h"
#include "web/web_ui.h"

namespace vxq::web {

// Whether this program may write the store now, asked before every change.
class StoreAccess {
 public:
  virtual ~StoreAccess() = default;
  // "" when this program holds the store's writer lock (taking it when free); otherwise why
  // not (engine bytes: who holds it).
  virtual std::string TryWrite() = 0;
  // Before a page reads the table: a program that is not the writer reads the index again
  // when another program changed it.
  virtual void BeforeRead() {}
};

enum class RunKind { AutoPilot, Forward };

struct WebConfig {
  // The password's salted hash; "" admits everyone who reaches the address (loopback only).
  std::string passwordHash;
  // Without a password, the Host names a request may carry (against a foreign page that
  // points its own name at this computer); empty: any.
  std::set<std::string> hosts;
  // Ends a run in progress, as the abort button does.
  std::function<void()> abortRun;
};

class WebApp {
 public:
  WebApp(WebConfig config, WebUi& ui, StoreAccess& store);
  WebResponse Handle(const WebRequest& request);

  // A run asked for on the page, for the serve loop to start outside the request.
  std::optional<RunKind> TakeRunRequest();
  bool RunRequested() const { return runRequest_.has_value(); }
  // What the last run ended with (engine bytes), for the run page.
  void SetLastResult(const std::string& text) { lastResult_ = text; }

  // A request being answered with its session (web_call.h, for the handlers' files).
  struct Call;

 private:
  WebResponse Route(Call& call);
  WebResponse ListPage(Call& call);
  WebResponse MessagePage(Call& call, long number);
  WebResponse MarkMessage(Call& call, long number, bool deleted);
  // The rows chosen in the list (fields "n"), marked or revived together.
  WebResponse MarkChosen(Call& call);
  WebResponse ComposeForm(Call& call, long number, const std::string& what);
  WebResponse ComposeStore(Call& call);
  // The compose form of a request whose token had expired: as sent, nothing stored.
  WebResponse ExpiredCompose(Call& call, const std::string& why);
  WebResponse RunPage(Call& call);
  WebResponse RunEvents(Call& call);
  WebResponse RunStart(Call& call, const std::string& what);
  WebResponse LoginPage(const std::string& error, int status);
  WebResponse Login(const WebRequest& request);
  // 409 with the reason when the store may not change now (a run, another writer); nothing
  // otherwise.
  std::optional<std::string> WriteRefusal();

  WebConfig config_;
  WebUi& ui_;
  StoreAccess& store_;
  Sessions sessions_;
  LoginThrottle throttle_;
  std::optional<RunKind> runRequest_;
  std::string lastResult_;
};

}  // namespace vxq::web
