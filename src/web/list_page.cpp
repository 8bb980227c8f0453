// The message list (the main window's list with its filters) and a message as the viewer
// shows it.
#include <optional>
#include <string>
#include <vector>

#include "compose/compose_flow.h"
#include "config/list_menu.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/age_delete.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/message_text.h"
#include "store/store_text.h"
#include "web/html.h"
#include "web/web_call.h"

namespace vxq::web {

namespace {

// The longest pattern a filter box takes.
constexpr size_t kPatternMax = 40;

// The filters of a list address: the view, the three patterns or a list menu entry.
struct ListFilter {
  // Of keeps this to the listed words, so FilterForm can write it into the HTML without escaping
  // it.
  std::string view;  // "", "trash" or "held"
  // Engine bytes. A "*" is the value of a box left empty: Field shows it as blank, and Query
  // leaves `to` and `at` out while they hold it.
  std::string to = "*", at = "*", from = "*";
  std::string menu;  // the list menu entry chosen (engine bytes), ""
  // Tells a sender pattern that was asked for from the default, which the value alone cannot do:
  // in the held view a given "*" and the default "*" give different lists.
  bool fromGiven = false;

  // Reads the filters back from the parameters that Query writes and that the filter forms send.
  // The mark handlers use it too, to return to the address the user came from.
  static ListFilter Of(const WebRequest& req) {
    ListFilter f;
    f.view = req.Param("view");
    // An unknown view becomes the plain message list instead of an error.
    if (f.view != "trash" && f.view != "held") f.view.clear();
    // Returns false and leaves `out` alone when the parameter is empty, so the defaults above stay
    // in force.
    const auto pattern = [&req](const char* name, std::string& out) {
      std::string v = req.Param(name);
      if (v.empty()) return false;
      // The limit counts the request's own bytes, before the conversion: of 50 plain letters the
      // first 40 are kept.
      if (v.size() > kPatternMax) v.resize(kPatternMax);
      out = ToSjis(v);
      return true;
    };
    pattern("to", f.to);
    pattern("at", f.at);
    f.fromGiven = pattern("from", f.from);
    // Looked up last, so that an entry's patterns replace what the boxes sent. A label without an
    // entry leaves `menu` empty and the boxes' patterns in use.
    if (std::string label; pattern("menu", label)) {
      if (const ListMenuEntry* entry = FindListMenu(label)) {
        f.menu = label;
        f.to = entry->to;
        f.at = entry->atBbs;
        f.from = entry->call;
        // The entry's sender pattern counts as asked for, so choosing an entry in the held view
        // also lifts the limit to the user's own messages.
        f.fromGiven = true;
      }
    }
    return f;
  }

  // The held list shows the user's own messages unless a sender is asked for.
  std::string FromPattern() const {
    // "?view=held" looks for MyCall, but "?view=held&from=*" looks for "*".
    return view == "held" && !fromGiven ? AppSettings().MyCall : from;
  }
  std::vector<ListRow> Rows() const {
    const std::string key = view == "trash" ? "K" : view == "held" ? "H" : "!K";
    return BuildList(key, to, at, FromPattern());
  }
  // The query that gives this list again ("" or "?view=held&to=...").
  std::string Query() const {
    // Defaults are left out, so an unfiltered list gives "" and its links carry no query at all.
    std::string q;
    const auto add = [&q](const char* name, const std::string& cp932) {
      // The first pair gets "?", the later ones "&". The value goes back to UTF-8 because Of
      // converts it to engine bytes again.
      q += (q.empty() ? "?" : "&") + std::string(name) + "=" + UrlEncode(ToUtf8(cp932));
    };
    if (!view.empty()) add("view", view);
    if (!menu.empty()) {
      // The label is enough: Of looks the entry up again and takes all three patterns from it.
      add("menu", menu);
      return q;
    }
    if (to != "*") add("to", to);
    if (at != "*") add("at", at);
    // Decided by the flag and not by the value, since a given "*" must survive in the held view.
    if (fromGiven) add("from", from);
    return q;
  }
};

// `label` goes in as HTML, as it stands; just the value is escaped. `name` serves as the element's
// id too.
std::string Field(const char* name, const std::string& label, const std::string& cp932) {
  return "<label>" + label + "<input type=\"text\" name=\"" + name + "\" id=\"" + name +
         "\" value=\"" + (cp932 == "*" ? "" : EscapeSjis(cp932)) + "\" size=\"8\"></label>";
}

// Two separate GET forms, so that a menu choice and the typed patterns are not sent together. Each
// repeats the view in a hidden field, because a browser replaces the query of a GET form's address
// with the form's fields.
std::string FilterForm(const ListFilter& f) {
  std::string html = "<form method=\"get\" action=\"/\" class=\"filters\">";
  if (!f.view.empty()) html += "<input type=\"hidden\" name=\"view\" value=\"" + f.view + "\">";
  html += Field("to", Say("宛先", "To"), f.to);
  html += Field("at", "@BBS", f.at);
  html += Field("from", Say("送信者", "From"), f.fromGiven ? f.from : "*");
  html += "<button class=\"main\" id=\"filter\">" + Say("表示", "Show") + "</button></form>";
  // With an empty list menu the second form is left out.
  if (ListMenuCount() > 0) {
    html += "<form method=\"get\" action=\"/\" class=\"filters\">";
    if (!f.view.empty()) html += "<input type=\"hidden\" name=\"view\" value=\"" + f.view + "\">";
    html += "<label>" + Say("リストメニュー", "List menu") + "<select name=\"menu\" id=\"menu\">";
    for (int i = 0; i < ListMenuCount(); ++i) {
      const std::string& label = ListMenu()[static_cast<size_t>(i)].label;
      // Both labels are engine bytes, so they are compared before any conversion; the option
      // matching the current filter stays selected.
      html += "<option value=\"" + EscapeSjis(label) + "\"" + (label == f.menu ? " selected" : "") +
              ">" + EscapeSjis(label) + "</option>";
    }
    html += "</select></label><button class=\"main\">" + Say("表示", "Show") + "</button></form>";
  }
  return html;
}

// "261231" becomes "26/12/31". A text under six characters comes back unchanged, as substr would
// throw on a start past its end.
std::string DateText(const std::string& yymmdd) {
  if (yymmdd.size() < 6) return yymmdd;
  return yymmdd.substr(0, 2) + "/" + yymmdd.substr(2, 2) + "/" + yymmdd.substr(4, 2);
}
// "093015" becomes "09:30": the seconds are dropped, and four characters are enough.
std::string TimeText(const std::string& hhmmss) {
  if (hhmmss.size() < 4) return hhmmss;
  return hhmmss.substr(0, 2) + ":" + hhmmss.substr(2, 2);
}

// One table row. `query` is added to both links, so that MessagePage can build the same list again
// and find the neighbours in it.
std::string RowHtml(const MessageEntry& e, const std::string& query) {
  // The address and the checkbox carry the plain number, the form that MessageNumber and
  // MarkChosen accept, while the cell shows the number as stored.
  const std::string number = std::to_string(NumberValue(e.Number));
  // Deleted is tested first, so an entry that is both deleted and held is shown as deleted.
  const char* css = IsDeleted(e.Status) ? " class=\"deleted\""
                    : IsHeld(e.Status)  ? " class=\"held\""
                                        : "";
  std::string row = std::string("<tr") + css + "><td><input type=\"checkbox\" name=\"n\" value=\"" +
                    number + "\"> <a href=\"/message/" + number + query + "\">" +
                    EscapeSjis(e.Number) + "</a></td><td>" + EscapeSjis(e.Status) +
                    "</td><td class=\"wide\">" + EscapeSjis(e.Size) + "</td><td>" +
                    EscapeSjis(e.To) + "</td><td class=\"wide\">" + EscapeSjis(e.AtBbs) +
                    "</td><td>" + EscapeSjis(e.From) + "</td><td class=\"wide\">" +
                    DateText(EscapeSjis(e.Date)) + "</td><td class=\"wide\">" +
                    TimeText(EscapeSjis(e.Time)) + "</td><td class=\"title\"><a href=\"/message/" +
                    number + query + "\">" + EscapeSjis(e.Title) + "</a></td></tr>\n";
  return row;
}

}  // namespace

// BeforeRead has to come before the rows are built: they hold positions in Table(), which a later
// reload of the index could make stale.
WebResponse WebApp::ListPage(Call& call) {
  store_.BeforeRead();
  const ListFilter f = ListFilter::Of(call.request);
  const std::vector<ListRow> rows = f.Rows();
  const std::string query = f.Query();
  const std::string title = f.view == "trash"  ? Say("ごみ箱", "Trash")
                            : f.view == "held" ? Say("保留中のメッセージ", "Held messages")
                                               : Say("メッセージ一覧", "Messages");
  std::string body = "<h1>" + title + " <small id=\"count\">(" + std::to_string(rows.size()) +
                     ")</small></h1>" + FilterForm(f);
  if (f.view == "trash")
    body += "<p class=\"notice\">" +
            Say("ごみ箱は次の交信のあと、またはサーバーの終了で空になります。",
                "The trash is emptied after the next run or when the server stops.") +
            "</p>";
  // An estimate of 400 bytes a row, to save repeated growing of the string: 1000 rows reserve
  // 400,000 bytes on top of what is there. A longer row still fits, at the cost of another
  // allocation.
  body.reserve(body.size() + rows.size() * 400);
  // The chosen rows are marked together, as the main window marks its selection.
  body += "<form method=\"post\" action=\"/mark" + query + "\">" + TokenField(call);
  body +=
      "<table class=\"list\" id=\"list\"><thead><tr><th>Msg#</th><th>Stat</th>"
      "<th class=\"wide\">Size</th><th>" +
      Say("宛先", "To") + "</th><th class=\"wide\">@BBS</th><th>" + Say("送信者", "From") +
      "</th><th class=\"wide\">" + Say("日付", "Day") + "</th><th class=\"wide\">" +
      Say("時刻", "Time") + "</th><th>" + Say("題名", "Title") + "</th></tr></thead><tbody>\n";
  for (const ListRow& row : rows) body += RowHtml(Table()[row.index], query);
  body += "</tbody></table>";
  const bool trash = f.view == "trash";
  // The trash offers reviving, the other views deleting. The button's value reaches MarkChosen as
  // "action".
  body +=
      std::string("<div class=\"actions\"><button name=\"action\" value=\"") +
      (trash ? "revive\" id=\"revive-chosen\">" + Say("選んだものを元に戻す", "Revive the chosen")
             : "delete\" id=\"delete-chosen\">" + Say("選んだものを削除", "Delete the chosen")) +
      "</button></div></form>";
  return HtmlPage(call, 200, title, body);
}

// Shows one message with its neighbours, reply forms and mark button. The query it was opened with
// is read again and passed on to the links that lead to other messages or back to the list.
WebResponse WebApp::MessagePage(Call& call, long number) {
  store_.BeforeRead();
  const int index = EntryLookup(number);
  // The text is read only when the number has an entry; a missing entry and a text that cannot be
  // read end in the same 404.
  const std::optional<ViewedMessage> message = index < 0 ? std::nullopt : ReadForView(number);
  if (!message)
    return TextPage(call, 404,
                    Say("メッセージはありません", "There is no such message") + " (" +
                        std::to_string(number) + ")");
  // A copy, so the fields shown below do not depend on the table staying in place.
  const MessageEntry entry = Table()[index];
  const ListFilter f = ListFilter::Of(call.request);
  const std::string query = f.Query();
  // Previous and next in the list this message was opened from (newer is up).
  std::string newer, older;
  // The list is built anew for each message shown, so the neighbours follow the table as it is
  // now, not as it was when the list page was sent.
  const std::vector<ListRow> rows = f.Rows();
  // With the message in row 3, row 2 gives `newer` and row 4 gives `older`; the first and last
  // rows lack one of them. When the filters do not match the message, no row fits and both links
  // are left out.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].index != index) continue;
    if (i > 0) newer = std::to_string(NumberValue(Table()[rows[i - 1].index].Number));
    if (i + 1 < rows.size()) older = std::to_string(NumberValue(Table()[rows[i + 1].index].Number));
  }
  // The value is escaped here and the name is not, so callers pass engine bytes as the value and
  // ready HTML as the name.
  const auto header = [](const std::string& name, const std::string& cp932) {
    return "<dt>" + name + "</dt><dd>" + EscapeSjis(cp932) + "</dd>";
  };
  std::string body = "<h1 id=\"subject\">" + EscapeSjis(message->subject) + "</h1>";
  body += "<dl class=\"header\">" + header("Msg#", entry.Number) + header("Stat", entry.Status) +
          header(Say("送信者", "From"), entry.From) + header(Say("宛先", "To"), entry.To) +
          header("@BBS", entry.AtBbs) +
          header(Say("日付", "Day"), DateText(entry.Date) + " " + TimeText(entry.Time)) +
          header("BID", entry.Bid) + "</dl>";
  body += "<div class=\"actions\">";
  if (!newer.empty())
    body += "<a id=\"newer\" href=\"/message/" + newer + query + "\">" + Say("前へ", "Previous") +
            "</a>";
  if (!older.empty())
    body +=
        "<a id=\"older\" href=\"/message/" + older + query + "\">" + Say("次へ", "Next") + "</a>";
  body += "<a href=\"/" + query + "\">" + Say("一覧へ", "Back to the list") + "</a></div>";
  body += "<pre class=\"message\" id=\"text\">" + EscapeSjis(message->text) + "</pre>";

  const std::string n = std::to_string(number);
  body += "<div class=\"actions\">";
  // The edit link appears just for messages that IsOwnUnsent accepts.
  if (IsOwnUnsent(number))
    body += "<a id=\"edit\" href=\"/message/" + n + "/edit\">" + Say("書き直す", "Edit") + "</a>";
  // The quote mark dialog's four choices.
  const QuoteChoices choices = QuoteMarkChoices(entry.From);
  std::string marks = "<select name=\"quote\">";
  // An option's value is its position in `choices`, counted from 0, not the quote mark itself.
  for (size_t i = 0; i < choices.size(); ++i)
    marks += "<option value=\"" + std::to_string(i) + "\">" + EscapeSjis(choices[i]) + "</option>";
  marks += "</select>";
  // Each reply form gets its own token field and its own copy of the quote list, as a browser
  // sends only the fields of the form whose button was pressed. "how" is what Route hands to
  // ComposeForm.
  const auto replyForm = [&](const char* how, const char* id, const std::string& label) {
    return "<form method=\"post\" action=\"/message/" + n + "/reply\">" + TokenField(call) +
           "<input type=\"hidden\" name=\"how\" value=\"" + how + "\">" + marks + "<button id=\"" +
           id + "\">" + label + "</button></form>";
  };
  // A mail message gets no board reply, only the reply by mail below.
  if (!IsMail(entry.Status))
    body += replyForm("board", "followup", Say("掲示板で返事", "Follow up"));
  body += replyForm("mail", "reply", Say("メールで返事", "Reply by mail"));
  const bool deleted = IsDeleted(entry.Status);
  // One button that turns the present mark around. The query goes along so that MarkMessage can
  // return to this page with its list intact.
  body += "<form method=\"post\" action=\"/message/" + n + (deleted ? "/revive" : "/delete") +
          query + "\">" + TokenField(call) + "<button id=\"" + (deleted ? "revive" : "delete") +
          "\">" + (deleted ? Say("元に戻す", "Revive") : Say("削除", "Delete")) +
          "</button></form></div>";
  return HtmlPage(call, 200, EscapeSjis(message->subject), body);
}

namespace {

// The delete mark put on or taken off, as the main window's marks do; false when the number
// has no entry. The mark reaches "FILE.IDX" with the next compaction.
bool Mark(long number, bool deleted) {
  const int index = EntryLookup(number);
  if (index < 0) return false;
  // A reference, since the mark must land in the table itself and not in a copy.
  MessageEntry& entry = Table()[index];
  if (deleted)
    MarkDeleted(entry);
  else
    Revive(entry);
  // Set in both directions, even if the entry already had the wanted state.
  AppState().StoreChanged = true;
  return true;
}

}  // namespace

// WriteRefusal comes before the lookup on purpose: gaining the lock reloads the index, and a
// position found earlier could then belong to another entry.
WebResponse WebApp::MarkMessage(Call& call, long number, bool deleted) {
  if (const auto refusal = WriteRefusal()) return TextPage(call, 409, *refusal);
  Trace(deleted ? "DeleteMark" : "ReviveMark");
  if (!Mark(number, deleted))
    return TextPage(call, 404,
                    Say("メッセージはありません", "There is no such message") + " (" +
                        std::to_string(number) + ")");
  // Back to the message, which now offers the opposite button.
  return Redirect("/message/" + std::to_string(number) + ListFilter::Of(call.request).Query());
}

WebResponse WebApp::MarkChosen(Call& call) {
  if (const auto refusal = WriteRefusal()) return TextPage(call, 409, *refusal);
  // Anything other than "revive", a missing action included, means delete.
  const bool deleted = call.request.Param("action") != "revive";
  Trace(deleted ? "DeleteMark" : "ReviveMark");
  // Each ticked row sends its own "n", so the whole range of equal names is walked.
  const auto [from, to] = call.request.params.equal_range("n");
  int marked = 0;
  // Only successful marks count towards the limit; skipped fields and numbers without an entry do
  // not.
  for (auto it = from; it != to && marked < kListMaxLines; ++it) {
    const std::string& n = it->second;
    // One to six digits and nothing else, so std::stol below gets at most 999999 and can neither
    // throw nor overflow. Other values are passed over without an error.
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
      continue;
    marked += Mark(std::stol(n), deleted) ? 1 : 0;
  }
  return Redirect("/" + ListFilter::Of(call.request).Query());
}

}  // namespace vxq::web
