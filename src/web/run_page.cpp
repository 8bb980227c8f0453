// Runs from the page: an AutoPilot run or a forwarding exchange started now, its panel texts
// and monitor lines as they come, the schedule, the last run's result and the log's tail.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "autopilot/scheduler.h"
#include "core/monitor.h"
#include "core/run_failure.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "web/html.h"
#include "web/web_call.h"

namespace vxq::web {

namespace {

// How much of the monitor and of "LOG.TXT" a page shows at most.
constexpr size_t kMonitorShown = 16 * 1024;
constexpr size_t kLogShown = 8 * 1024;

// The end of a file, read without taking more than `max` bytes from it, from a line start.
std::string FileTail(const std::string& path, size_t max) {
  // A file that cannot be opened gives an empty text, so the page is still shown before there is a
  // log.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  const off_t size = ::lseek(fd, 0, SEEK_END);
  // A file of 10000 bytes with a `max` of 8192 is read from position 1808; a shorter one from its
  // start.
  const off_t from = size > static_cast<off_t>(max) ? size - static_cast<off_t>(max) : 0;
  std::string data(static_cast<size_t>(size - from), '\0');
  const ssize_t n = ::pread(fd, data.data(), data.size(), from);
  ::close(fd);
  // Cut to what was really read, as pread may return fewer bytes than asked; an error gives an
  // empty text.
  data.resize(n > 0 ? static_cast<size_t>(n) : 0);
  if (from > 0) {
    // A start inside the file may fall in the middle of a line, so everything up to the first line
    // end goes. If there is none, nothing is left.
    const size_t nl = data.find('\n');
    data.erase(0, nl == std::string::npos ? data.size() : nl + 1);
  }
  return data;
}

// The monitor from stream position `after` (everything ever appended counts), at most the
// last kMonitorShown bytes of it, kept whole at a line start.
std::string MonitorSince(size_t after) {
  const MonitorText& m = Monitor();
  // Turns the stream position into one in the kept text. With 3000 bytes dropped, 5000 becomes
  // 2000, and 1000, which is gone already, becomes 0.
  size_t start = after > m.DroppedFront() ? after - m.DroppedFront() : 0;
  // A position past the end gives an empty text; substr would throw on it.
  if (start > m.Text().size()) start = m.Text().size();
  if (m.Text().size() - start > kMonitorShown) {
    start = m.Text().size() - kMonitorShown;
    // Moves on to the next whole line. Without a line end the text starts in mid-line rather than
    // being lost.
    const size_t nl = m.Text().find('\n', start);
    if (nl != std::string::npos) start = nl + 1;
  }
  return m.Text().substr(start);
}

// The stream position after the last byte, counting what was dropped. It goes to the browser, and
// comes back as `after` in a request to RunEvents.
size_t MonitorEnd() { return Monitor().DroppedFront() + Monitor().Text().size(); }

std::string StateText() {
  return AppState().InComm ? Say("交信中", "Running") : Say("待機中", "Idle");
}

}  // namespace

WebResponse WebApp::RunPage(Call& call) {
  std::string body =
      "<h1>" + Say("交信", "Run") + " <small id=\"state\">" + StateText() + "</small></h1>";
  body += Notices(ui_.TakeMessages(), "notice");
  // The two start buttons are off during a run and the stop button is off outside one. RunStart
  // checks the state again, since a page may be older than the run.
  const std::string disabled = AppState().InComm ? " disabled" : "";
  body += "<div class=\"actions\">";
  body += "<form method=\"post\" action=\"/run/autopilot\">" + TokenField(call) +
          "<button class=\"start\" id=\"autopilot\"" + disabled + ">" +
          Say("オートパイロット", "AutoPilot") + "</button></form>";
  body += "<form method=\"post\" action=\"/run/forward\">" + TokenField(call) +
          "<button class=\"start\" id=\"forward\"" + disabled + ">" + Say("転送", "Forward") +
          "</button></form>";
  body += "<form method=\"post\" action=\"/run/stop\">" + TokenField(call) + "<button id=\"stop\"" +
          (AppState().InComm ? "" : " disabled") + ">" + Say("中止", "Stop") +
          "</button></form></div>";
  // The position that the monitor text further down reaches, so that updates can continue from
  // there without a gap or a repeat.
  body += "<dl class=\"header\" id=\"panels\" data-seen=\"" + std::to_string(MonitorEnd()) + "\">";
  for (int i = 0; i < kPanelCount; ++i)
    body += std::string("<dt>") + PanelKey(i) + "</dt><dd id=\"panel-" + PanelKey(i) + "\">" +
            EscapeSjis(ui_.Panels()[static_cast<size_t>(i)]) + "</dd>";
  body += "</dl>";
  if (!ui_.Notes().empty()) {
    body += "<h2>" + Say("お知らせ", "Notices") + "</h2><ul id=\"notes\">";
    // Walked backwards, so the note added last comes first.
    for (auto it = ui_.Notes().rbegin(); it != ui_.Notes().rend(); ++it)
      body += "<li>" + EscapeSjis(*it) + "</li>";
    body += "</ul>";
  }
  body += "<h2>" + Say("モニタ", "Monitor") + "</h2><pre class=\"message\" id=\"monitor\">" +
          EscapeSjis(MonitorSince(0)) + "</pre>";
  const std::string failure = RunFailureText(LastRunFailure());
  body += "<h2>" + Say("前回の結果", "Last run") + "</h2><p id=\"result\">" +
          (lastResult_.empty() ? Say("まだありません", "none yet") : EscapeSjis(lastResult_)) +
          "</p>";
  if (!failure.empty()) body += "<p class=\"error\" id=\"failure\">" + EscapeSjis(failure) + "</p>";
  body += "<h2>" + Say("スケジュール", "Schedule") +
          "</h2><pre class=\"message\" id=\"schedule\">" + EscapeSjis(ScheduleDescription()) +
          "</pre>";
  body += "<h2>LOG.TXT</h2><pre class=\"message\" id=\"log\">" +
          EscapeSjis(FileTail(UserFile("LOG.TXT"), kLogShown)) + "</pre>";
  return HtmlPage(call, 200, Say("交信", "Run"), body);
}

// The changing parts of the run page as JSON. "seen" is the `after` for the next request: asking
// with it gives just what was appended since, up to the limit of MonitorSince.
WebResponse WebApp::RunEvents(Call& call) {
  // A missing or non-numeric value counts as 0 and gives the end of the kept monitor text.
  const size_t after = std::strtoull(call.request.Param("after", "0").c_str(), nullptr, 10);
  std::string json = "{\"seen\":" + std::to_string(MonitorEnd()) +
                     ",\"running\":" + (AppState().InComm ? "true" : "false") +
                     ",\"state\":" + JsonString(StateText()) +
                     ",\"monitor\":" + JsonString(ToUtf8(MonitorSince(after))) + ",\"panels\":{";
  // The comma goes before each panel but the first, as JSON allows none after the last.
  for (int i = 0; i < kPanelCount; ++i)
    json += std::string(i ? "," : "") + "\"" + PanelKey(i) +
            "\":" + JsonString(ToUtf8(ui_.Panels()[static_cast<size_t>(i)]));
  json += "}}";
  WebResponse r;
  r.contentType = "application/json; charset=utf-8";
  r.body = json;
  return r;
}

// Starts nothing itself: it notes the wanted run in `runRequest_`, and the run begins after
// TakeRunRequest has fetched it.
WebResponse WebApp::RunStart(Call& call, const std::string& what) {
  // Stop is handled ahead of WriteRefusal, which refuses whenever a run is in progress and would
  // so block every stop.
  if (what == "stop") {
    // The callback is tested too, as calling an empty std::function throws. With no run in
    // progress the request just leads back to the page.
    if (AppState().InComm && config_.abortRun) config_.abortRun();
    return Redirect("/run");
  }
  if (what != "autopilot" && what != "forward")
    return TextPage(call, 404, Say("そのページはありません。", "There is no such page."));
  if (const auto refusal = WriteRefusal()) return TextPage(call, 409, *refusal);
  // One request can wait at a time; a second is refused instead of replacing the first.
  if (runRequest_)
    return TextPage(call, 409, Say("交信はもう始まるところです。", "A run is about to start."));
  runRequest_ = what == "autopilot" ? RunKind::AutoPilot : RunKind::Forward;
  return Redirect("/run");
}

}  // namespace vxq::web
