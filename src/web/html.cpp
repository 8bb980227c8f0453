/*
 * Turns texts into HTML and frames them as whole pages. Page joins its title, body and token
 * unchanged, so callers put variable text through Escape or EscapeSjis before handing it over. The
 * language is read from the shared state at each call, not kept here, so every Say within one page
 * agrees as long as that state stays put. The style sheet and the script are constants that Page
 * refers to only by address, and they depend on the ids and class names in the markup.
 */
#include "web/html.h"

#include "core/sjis.h"
#include "core/state.h"

namespace vxq::web {

std::string Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (const char c : utf8) {
    switch (c) {
      // Each source byte is looked at once, so the & of an entity just written is not escaped
      // again. A second pass over the result would do that: < becomes &lt; and then &amp;lt;,
      // which the reader sees as &lt;.
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The cast matters where char is signed: the bytes of a Japanese character are 0x80 and
        // above, would count as negative and so below 0x20, and each would be replaced.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
            c == 0x7f)
          out += "\xEF\xBF\xBD";
        else
          out += c;
    }
  }
  return out;
}

// The conversion has to come first, because Escape writes its replacement character as UTF-8
// bytes, which a later CP932 conversion would misread.
std::string EscapeSjis(std::string_view cp932) { return Escape(ToUtf8(cp932)); }

// Works on bytes, so one character may give several groups: あ is E3 81 82 and becomes %E3%81%82. A
// space becomes %20 and / becomes %2F, so this suits a single value, not a whole address.
std::string UrlEncode(std::string_view utf8) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : utf8) {
    // Unsigned, so that the shift below gives an index from 0 to 15 into the digits; a negative
    // char would index before the table.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Only the value 1 means English; any other value gives Japanese.
bool English() { return AppState().LanguageEnglish == 1; }

// The chosen text is returned unescaped, so a literal holding & or < reaches the page as markup.
std::string Say(const char* japanese, const char* english) {
  return English() ? english : japanese;
}

bool OwnAddress(const std::string& address) {
  // A lone "/" passes: the next check looks at a second character only where there is one.
  if (address.empty() || address[0] != '/' || address.size() > 512) return false;
  // Browsers take "//host" as an address on another host, and read a backslash there like a slash.
  if (address.size() > 1 && (address[1] == '/' || address[1] == '\\')) return false;
  // Line ends must not reach a redirect header, and browsers drop tabs and line ends inside an
  // address, so "/", TAB, "/host" would turn into "//host". Bytes from 0x80 up are let through.
  for (const char c : address)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f || c == '\\') return false;
  return true;
}

std::string Page(const std::string& title, const std::string& body, const std::string& token,
                 const std::string& here, bool logOut) {
  std::string html;
  html.reserve(body.size() + 2048);
  html += "<!DOCTYPE html>\n<html lang=\"";
  html += English() ? "en" : "ja";
  html +=
      "\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<link rel=\"stylesheet\" href=\"/style.css\"><script src=\"/app.js\" defer></script>"
      "<title>";
  html += title;
  html += " - VXQ-NEWS</title></head><body><nav>";
  html += "<a href=\"/\">" + Say("一覧", "List") + "</a>";
  html += "<a href=\"/?view=held\">" + Say("保留", "Held") + "</a>";
  html += "<a href=\"/?view=trash\">" + Say("ごみ箱", "Trash") + "</a>";
  html += "<a href=\"/compose?kind=bulletin\">" + Say("掲示板", "Bulletin") + "</a>";
  html += "<a href=\"/compose?kind=mail\">" + Say("メール", "Mail") + "</a>";
  html += "<a href=\"/run\">" + Say("交信", "Run") + "</a>";
  // Both forms below post this same token. It goes into the quoted value as it is, so it must not
  // contain a quote.
  const std::string hidden = "<input type=\"hidden\" name=\"token\" value=\"" + token + "\">";
  // The form names the language to change to, not the current one: an English page sends "ja" and
  // labels the button 日本語. The page's own address goes along in "back" and is escaped here, since
  // it may hold & or quotes from a query.
  html += "<form method=\"post\" action=\"/language\" class=\"inline\">" + hidden +
          "<input type=\"hidden\" name=\"lang\" value=\"" + (English() ? "ja" : "en") +
          "\"><input type=\"hidden\" name=\"back\" value=\"" + Escape(here) +
          "\"><button id=\"language\">" + (English() ? "日本語" : "English") + "</button></form>";
  if (logOut)
    html += "<form method=\"post\" action=\"/logout\" class=\"inline\">" + hidden +
            "<button id=\"logout\">" + Say("ログアウト", "Log out") + "</button></form>";
  html += "</nav><main>";
  html += body;
  html += "</main></body></html>\n";
  return html;
}

// The view points at a string literal, so it stays valid for the whole run. On screens up to 640px
// wide the cells of class "wide" disappear, so a list column needs that class on its heading and
// its cells alike.
std::string_view StyleSheet() {
  return R"css(
body { font-family: "IPAGothic", "IPAPGothic", sans-serif; margin: 0; background: #f6f6f2; color: #111; }
nav { display: flex; flex-wrap: wrap; gap: .3em; padding: .4em; background: #234; }
nav a, nav button { color: #fff; background: #456; border: 0; padding: .45em .7em; text-decoration: none; font: inherit; border-radius: 3px; cursor: pointer; }
form.inline { display: inline; margin: 0; }
main { padding: .6em; }
h1 { font-size: 1.15em; margin: .3em 0 .6em; }
table.list { border-collapse: collapse; width: 100%; font-size: .92em; }
table.list th, table.list td { padding: .3em .35em; border-bottom: 1px solid #ccc; text-align: left; white-space: nowrap; }
table.list td.title { white-space: normal; word-break: break-all; }
table.list tr.held td { color: #a50; } table.list tr.deleted td { color: #888; text-decoration: line-through; }
pre.message { white-space: pre-wrap; word-break: break-all; font-family: "IPAGothic", monospace; background: #fff; border: 1px solid #ccc; padding: .6em; }
dl.header { display: grid; grid-template-columns: max-content 1fr; gap: .1em .8em; margin: 0 0 .6em; }
dl.header dt { font-weight: bold; } dl.header dd { margin: 0; word-break: break-all; }
.actions { display: flex; flex-wrap: wrap; gap: .4em; margin: .6em 0; }
.actions a, .actions button, button.main { background: #356; color: #fff; border: 0; padding: .5em .8em; border-radius: 3px; font: inherit; text-decoration: none; cursor: pointer; }
.filters { display: flex; flex-wrap: wrap; gap: .4em; align-items: end; margin-bottom: .6em; }
.filters label, .compose label { display: flex; flex-direction: column; font-size: .85em; }
input[type=text], input[type=password], select, textarea { font: inherit; padding: .35em; max-width: 100%; box-sizing: border-box; }
.compose textarea { width: 100%; min-height: 16em; font-family: "IPAGothic", monospace; }
.compose input[type=text] { width: 100%; }
.notice { background: #ffd; border: 1px solid #cc8; padding: .5em; margin: .4em 0; }
.error { background: #fdd; border: 1px solid #c88; padding: .5em; margin: .4em 0; }
#panels dt { font-weight: bold; } #monitor { max-height: 24em; overflow: auto; }
@media (max-width: 640px) {
  table.list th.wide, table.list td.wide { display: none; }
  table.list td, table.list th { font-size: .9em; }
}
)css";
}

// Pages without a "panels" element leave the script at once. Elsewhere "seen" starts from
// data-seen and takes the value of each answer, so the next request asks only for what came later.
// A new poll is set up only after the last one ended, so requests do not overlap: one second after
// an answer, even a refused one, and three after a failure. Texts are set through textContent, so
// monitor lines are not read as markup.
std::string_view Script() {
  return R"js(
// The run page: panel texts and monitor lines as they come (polling /run/events).
(function () {
  var panels = document.getElementById('panels');
  if (!panels) return;
  var monitor = document.getElementById('monitor');
  var state = document.getElementById('state');
  var seen = Number(panels.getAttribute('data-seen') || '0');
  function poll() {
    fetch('/run/events?after=' + seen, {credentials: 'same-origin', cache: 'no-store'})
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (e) {
        if (e) {
          seen = e.seen;
          Object.keys(e.panels).forEach(function (k) {
            var dd = document.getElementById('panel-' + k);
            if (dd) dd.textContent = e.panels[k];
          });
          if (e.monitor) {
            monitor.textContent += e.monitor;
            monitor.scrollTop = monitor.scrollHeight;
          }
          state.textContent = e.state;
          document.querySelectorAll('.start').forEach(function (b) { b.disabled = e.running; });
          var stop = document.getElementById('stop');
          if (stop) stop.disabled = !e.running;
        }
        setTimeout(poll, 1000);
      })
      .catch(function () { setTimeout(poll, 3000); });
  }
  poll();
})();
)js";
}

}  // namespace vxq::web
