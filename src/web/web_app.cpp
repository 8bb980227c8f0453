/*
 * Takes each web request from its first checks to the finished answer. Handle serves the style
 * sheet and script, checks method and host, finds or opens a session, compares the form token and
 * then lets Route pick the handler by address and method. Handlers build their answers with the
 * helpers here, and a handler that changes the store asks WriteRefusal first. A run asked for on
 * the page waits in `runRequest_` until TakeRunRequest fetches it. Whichever way Handle's checks
 * end, the common headers are added last.
 */
#include "web/web_app.h"

#include <cstdlib>

#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "web/html.h"
#include "web/web_call.h"

namespace vxq::web {

namespace {

// The headers of every answer: nothing of the page runs or loads from elsewhere, it is
// never shown inside another site's frame, and no proxy or browser keeps a copy.
void SafeHeaders(WebResponse& response) {
  response.headers.emplace_back("Content-Security-Policy",
                                "default-src 'none'; script-src 'self'; style-src 'self'; "
                                "img-src 'self'; connect-src 'self'; form-action 'self'; "
                                "frame-ancestors 'none'; base-uri 'none'");
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("X-Frame-Options", "DENY");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  response.headers.emplace_back("Cache-Control", "no-store");
}

WebResponse Static(std::string_view body, const char* type) {
  WebResponse r;
  r.contentType = type;
  r.body = body;
  return r;
}

WebResponse Plain(int status, const std::string& text) {
  WebResponse r;
  r.status = status;
  r.contentType = "text/plain; charset=utf-8";
  r.body = text + "\n";
  return r;
}

// The message number of "/message/N...": digits only, at most six of them; -1 otherwise.
// `rest` gets what follows the number ("" or "/delete").
long MessageNumber(const std::string& path, std::string& rest) {
  // "/message/123/delete" gives 123 and a `rest` of "/delete". On -1 `rest` is left as it was.
  const std::string prefix = "/message/";
  if (path.compare(0, prefix.size(), prefix) != 0) return -1;
  size_t end = prefix.size();
  while (end < path.size() && path[end] >= '0' && path[end] <= '9') ++end;
  // No digit at all or more than six; the limit also keeps the number well within a long.
  if (end == prefix.size() || end - prefix.size() > 6) return -1;
  rest = path.substr(end);
  return std::strtol(path.c_str() + prefix.size(), nullptr, 10);
}

// The request's language for the time it is answered; the Language setting afterwards.
class LanguageScope {
 public:
  // A negative value means that the session has chosen no language, so the setting stays in force.
  explicit LanguageScope(int english) : saved_(AppState().LanguageEnglish) {
    if (english >= 0) AppState().LanguageEnglish = english;
  }
  ~LanguageScope() { AppState().LanguageEnglish = saved_; }

 private:
  int saved_;
};

}  // namespace

WebResponse HtmlPage(const WebApp::Call& call, int status, const std::string& title,
                     const std::string& body) {
  WebResponse r;
  r.status = status;
  // The address of a page that a GET gave, for the language switch to come back to.
  std::string here = "/";
  // The address of a POST cannot be opened again with a GET, so the language switch then leads to
  // the list instead.
  if (call.request.method == "GET") {
    here = call.request.path;
    char sep = '?';
    for (const auto& [name, value] : call.request.params) {
      // The parameters arrive decoded and are encoded again one by one, the first after "?" and
      // the others after "&".
      here += sep + UrlEncode(name) + "=" + UrlEncode(value);
      sep = '&';
    }
  }
  // Title and body go in as ready HTML; escaping them is the caller's part. An address that
  // OwnAddress rejects is replaced by the list's.
  r.body = Page(title, body, call.session.token, OwnAddress(here) ? here : "/", call.withPassword);
  return r;
}

// Takes plain UTF-8 text and escapes it for both the title and the body, so callers must not
// escape it first.
WebResponse TextPage(const WebApp::Call& call, int status, const std::string& text) {
  return HtmlPage(call, status, Escape(text),
                  "<p class=\"error\" id=\"refusal\">" + Escape(text) + "</p>");
}

// Status 303 makes the browser fetch the new address with GET, so reloading the page that follows
// does not send the form again.
WebResponse Redirect(const std::string& location) {
  WebResponse r;
  r.status = 303;
  r.headers.emplace_back("Location", location);
  return r;
}

// Belongs in each POST form of a page: Handle refuses a POST whose token is not the session's.
std::string TokenField(const WebApp::Call& call) {
  return "<input type=\"hidden\" name=\"token\" value=\"" + call.session.token + "\">";
}

std::string Notices(const std::vector<std::string>& cp932, const char* cssClass) {
  std::string html;
  for (const std::string& text : cp932)
    html += std::string("<p class=\"") + cssClass + "\">" + EscapeSjis(text) + "</p>";
  return html;
}

std::string JsonString(const std::string& utf8) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

WebApp::WebApp(WebConfig config, WebUi& ui, StoreAccess& store)
    : config_(std::move(config)), ui_(ui), store_(store) {}

std::optional<RunKind> WebApp::TakeRunRequest() {
  std::optional<RunKind> taken;
  // The swap empties the member, so a request is handed out once and the page can ask for the next
  // run.
  taken.swap(runRequest_);
  return taken;
}

std::optional<std::string> WebApp::WriteRefusal() {
  // Tested before TryWrite, which may reload the index and must not do so in the middle of a run.
  if (AppState().InComm)
    return Say("交信中です。終わってからもう一度どうぞ。",
               "A run is in progress: try again when it has ended.");
  if (const std::string refusal = store_.TryWrite(); !refusal.empty()) return ToUtf8(refusal);
  return std::nullopt;
}

WebResponse WebApp::Handle(const WebRequest& request) {
  // The checks sit in a lambda so that each early return still passes through SafeHeaders.
  WebResponse response = [&] {
    // Style sheet and script need no session: the login page uses the style sheet before there is
    // one.
    if (request.method == "GET" && request.path == "/style.css")
      return Static(StyleSheet(), "text/css; charset=utf-8");
    if (request.method == "GET" && request.path == "/app.js")
      return Static(Script(), "text/javascript; charset=utf-8");
    if (request.method != "GET" && request.method != "POST") return Plain(405, "GET or POST only");
    const long long now = Clk().Now();
    const bool open = config_.passwordHash.empty();
    // Without a password only this computer's own names reach the page.
    if (open && !config_.hosts.empty() && !config_.hosts.count(request.host))
      return Plain(403, "unknown host name: use the address vxq serve printed");
    Session* session = sessions_.Find(request.cookie, now);
    std::string newCookie;
    if (!session) {
      // With a password set and no session, only "/login" is answered. Other GETs are sent there,
      // and a POST gets a plain 403, as its form data would be lost in a redirect.
      if (!open) {
        if (request.path == "/login")
          return request.method == "POST" ? Login(request) : LoginPage("", 200);
        if (request.method == "GET") return Redirect("/login");
        return Plain(403, "not logged in");
      }
      // Without a password a visitor gets a session at once, since the form token and the language
      // live in it. It is looked up through the same cookie text a browser would send; if none
      // could be opened, the lookup fails and the answer is 500.
      newCookie = sessions_.Open(now);
      session = sessions_.Find(std::string(kSessionCookie) + "=" + newCookie, now);
      if (!session) return Plain(500, "no random source for a session");
    }
    // Lives until the lambda returns, so the texts of the token refusal and of the handlers follow
    // the session's choice.
    LanguageScope language(session->english);
    Call call{request, *session, !open};
    // A changing form carries the token of its session's pages: another site's form cannot.
    if (request.method == "POST" && request.Param("token") != session->token) {
      const std::string expired = Say("このページはもう使えません。開き直してください。",
                                      "This form has expired: open the page again.");
      // A message being written comes back whole, for a Send with the new form's token.
      WebResponse r =
          request.path == "/compose" ? ExpiredCompose(call, expired) : TextPage(call, 403, expired);
      // The new cookie goes out with the refusal as well, so that the form opened next belongs to
      // this session.
      if (!newCookie.empty()) r.headers.emplace_back("Set-Cookie", Sessions::CookieFor(newCookie));
      return r;
    }
    WebResponse r = Route(call);
    if (!newCookie.empty()) r.headers.emplace_back("Set-Cookie", Sessions::CookieFor(newCookie));
    return r;
  }();
  SafeHeaders(response);
  return response;
}

WebResponse WebApp::Route(Call& call) {
  const WebRequest& req = call.request;
  const bool get = req.method == "GET";
  if (req.path == "/") return get ? ListPage(call) : Plain(405, "GET only");
  // Only a request that already has a session gets here; Handle answers the others itself.
  if (req.path == "/login") return Redirect("/");
  if (req.path == "/logout" && !get) {
    // The session is closed on the server, and the empty cookie replaces the one in the browser.
    sessions_.Close(req.cookie);
    WebResponse r = Redirect(config_.passwordHash.empty() ? "/" : "/login");
    r.headers.emplace_back("Set-Cookie", Sessions::CookieFor(""));
    return r;
  }
  if (req.path == "/language" && !get) {
    call.session.english = req.Param("lang") == "en" ? 1 : 0;
    const std::string back = req.Param("back");
    // `back` comes from the form, so an address that OwnAddress does not accept is replaced by the
    // list.
    return Redirect(OwnAddress(back) ? back : "/");
  }
  if (req.path == "/compose")
    return get ? ComposeForm(call, 0, req.Param("kind")) : ComposeStore(call);
  if (req.path == "/mark" && !get) return MarkChosen(call);
  if (req.path == "/run" && get) return RunPage(call);
  if (req.path == "/run/events" && get) return RunEvents(call);
  // "/run/stop" hands "stop" to RunStart, which answers unknown words with 404.
  if (req.path.compare(0, 5, "/run/") == 0 && !get) return RunStart(call, req.path.substr(5));
  std::string rest;
  const long number = MessageNumber(req.path, rest);
  // Both -1 and the number 0 fall through to the 404 below, as does a known address asked for with
  // the wrong method.
  if (number > 0) {
    if (rest.empty() && get) return MessagePage(call, number);
    if (rest == "/delete" && !get) return MarkMessage(call, number, true);
    if (rest == "/revive" && !get) return MarkMessage(call, number, false);
    // Open to GET and POST alike; without a "how" the reply is by mail.
    if (rest == "/reply") return ComposeForm(call, number, req.Param("how", "mail"));
    if (rest == "/edit" && get) return ComposeForm(call, number, "edit");
  }
  return TextPage(call, 404, Say("そのページはありません。", "There is no such page."));
}

// Writes its own HTML instead of using HtmlPage, which needs a session for the token.
WebResponse WebApp::LoginPage(const std::string& error, int status) {
  WebResponse r;
  r.status = status;
  std::string body = "<!DOCTYPE html>\n<html lang=\"" + std::string(English() ? "en" : "ja") +
                     "\"><head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                     "<link rel=\"stylesheet\" href=\"/style.css\"><title>VXQ-NEWS</title></head>"
                     "<body><main><h1>VXQ-NEWS</h1>";
  if (!error.empty()) body += "<p class=\"error\" id=\"refusal\">" + Escape(error) + "</p>";
  body += "<form method=\"post\" action=\"/login\" class=\"compose\"><label>" +
          Say("パスワード", "Password") +
          "<input type=\"password\" name=\"password\" id=\"password\" autofocus></label>"
          "<p><button class=\"main\" id=\"login\">" +
          Say("ログイン", "Log in") + "</button></p></form></main></body></html>\n";
  r.body = body;
  return r;
}

WebResponse WebApp::Login(const WebRequest& request) {
  const long long now = Clk().Now();
  // Asked before the password is looked at, so during the wait even the right one is refused.
  if (const long long wait = throttle_.WaitFor(now); wait > 0)
    return LoginPage(Say("パスワードの誤りが続きました。", "Too many wrong passwords. ") +
                         std::to_string(wait) +
                         Say(" 秒後にもう一度どうぞ。", " s until the next try."),
                     429);
  if (!PasswordMatches(request.Param("password"), config_.passwordHash)) {
    throttle_.Failed(now);
    WebResponse r = LoginPage(Say("パスワードが違います。", "Wrong password."), 403);
    // The delay is handed over with the answer and not slept here, where it would hold up the
    // engine's thread.
    r.delayMillis = 1000;
    return r;
  }
  throttle_.Succeeded();
  // A login opens a new session, and its id reaches the browser only through the cookie set below.
  const std::string id = sessions_.Open(now);
  if (id.empty()) return Plain(500, "no random source for a session");
  WebResponse r = Redirect("/");
  r.headers.emplace_back("Set-Cookie", Sessions::CookieFor(id));
  return r;
}

}  // namespace vxq::web
