// Writing: a new bulletin or mail, a follow-up on the board, a reply by mail and the re-edit
// of an own message not sent yet, through the editor's flows; Send and Hold store it.
#include <optional>
#include <string>

#include "compose/compose_flow.h"
#include "compose/compose_send.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/compaction.h"
#include "store/message_entry.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "web/html.h"
#include "web/web_call.h"

namespace vxq::web {

namespace {

// The longest text a form may bring (the store takes messages of any size; a form this big
// is no message typed on a phone).
constexpr size_t kTextMax = 256 * 1024;
constexpr size_t kFieldMax = 160;

// The form's fields as the browser sent them or as a flow prepared them (UTF-8).
struct Form {
  bool mail = false;
  long reEdit = 0;  // the own message being re-edited, 0 for none
  std::string to, at, title, text;
  std::vector<std::string> toList, atList;
};

Form FromDraft(const EditorDraft& d, long reEdit) {
  Form f{d.mail, reEdit, ToUtf8(d.to), ToUtf8(d.atBbs), ToUtf8(d.title), ToUtf8(d.text), {}, {}};
  for (const std::string& s : d.toList) f.toList.push_back(ToUtf8(s));
  for (const std::string& s : d.atBbsList) f.atList.push_back(ToUtf8(s));
  return f;
}

std::string Cut(std::string s, size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

// Browsers send CR LF or LF; the store's texts end their lines in CR LF.
std::string CrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

Form FromRequest(const WebRequest& req) {
  Form f;
  f.mail = req.Param("kind") == "mail";
  f.reEdit = std::strtol(Cut(req.Param("reedit"), 6).c_str(), nullptr, 10);
  f.to = Cut(req.Param("to"), kFieldMax);
  f.at = Cut(req.Param("at"), kFieldMax);
  f.title = Cut(req.Param("title"), kFieldMax);
  f.text = Cut(req.Param("text"), kTextMax);
  return f;
}

std::string Choices(const char* id, const std::vector<std::string>& list) {
  std::string html = std::string("<datalist id=\"") + id + "\">";
  for (const std::string& s : list) html += "<option value=\"" + Escape(s) + "\">";
  return html + "</datalist>";
}

std::string FormHtml(const WebApp::Call& call, const Form& f, const std::string& notices) {
  std::string html = notices + "<form method=\"post\" action=\"/compose\" class=\"compose\">" +
                     TokenField(call) + "<input type=\"hidden\" name=\"kind\" value=\"" +
                     (f.mail ? "mail" : "bulletin") + "\">";
  if (f.reEdit > 0)
    html += "<input type=\"hidden\" name=\"reedit\" value=\"" + std::to_string(f.reEdit) + "\">";
  html += "<label>" + Say("宛先", "To") +
          "<input type=\"text\" name=\"to\" id=\"to\" list=\"toList\" value=\"" + Escape(f.to) +
          "\"></label>" + Choices("toList", f.toList);
  if (!f.mail)
    html += "<label>@BBS<input type=\"text\" name=\"at\" id=\"at\" list=\"atList\" value=\"" +
            Escape(f.at) + "\"></label>" + Choices("atList", f.atList);
  html += "<label>" + Say("題名", "Title") +
          "<input type=\"text\" name=\"title\" id=\"title\" value=\"" + Escape(f.title) +
          "\"></label><label>" + Say("本文", "Text") + "<textarea name=\"text\" id=\"text\">" +
          Escape(f.text) + "</textarea></label>";
  html += "<div class=\"actions\"><button name=\"action\" value=\"send\" id=\"send\">" +
          Say("送信", "Send") + "</button><button name=\"action\" value=\"hold\" id=\"hold\">" +
          Say("保留", "Hold") + "</button></div></form>";
  return html;
}

std::string FormTitle(const Form& f) {
  if (f.reEdit > 0) return Say("書き直し", "Re-edit");
  return f.mail ? Say("メールを書く", "Write a mail") : Say("掲示板に書く", "Write a bulletin");
}

}  // namespace

WebResponse WebApp::ComposeForm(Call& call, long number, const std::string& what) {
  store_.BeforeRead();
  std::optional<EditorDraft> draft;
  const std::string no = Say("メッセージはありません", "There is no such message") + " (" +
                         std::to_string(number) + ")";
  if (number == 0) {
    draft = what == "mail" ? NewMail() : NewBulletin();
  } else if (EntryLookup(number) < 0) {
    return TextPage(call, 404, no);
  } else if (what == "edit") {
    if (!IsOwnUnsent(number))
      return TextPage(call, 409,
                      Say("送信前の自分のメッセージではありません。",
                          "This is not your own message waiting to be sent."));
    draft = ReEdit(number);
    // The flag goes with the form; the store is changed only when it comes back.
    AppState().ReEdit = false;
  } else {
    // The quote mark dialog's choice, made on the message page.
    const long choice = std::strtol(call.request.Param("quote", "0").c_str(), nullptr, 10);
    const QuoteMarkChooser chooser = [choice](const QuoteChoices& choices) {
      AppState().QuoteMark = choice >= 1 && choice <= 2 ? choices[static_cast<size_t>(choice)]
                             : choice == 3              ? std::string()
                                                        : choices[0];
      return true;
    };
    if (what == "board" && IsMail(Table()[EntryLookup(number)].Status))
      return TextPage(call, 409,
                      Say("個人あてのメールには、メールで返事をしてください。",
                          "This is personal mail: answer it by mail."));
    draft = what == "board" ? FollowUp(number, chooser) : MailReply(number, chooser);
  }
  if (!draft) return TextPage(call, 404, no);
  const Form form = FromDraft(*draft, what == "edit" ? number : 0);
  return HtmlPage(call, 200, FormTitle(form),
                  "<h1>" + FormTitle(form) + "</h1>" +
                      FormHtml(call, form, Notices(ui_.TakeMessages(), "notice")));
}

WebResponse WebApp::ExpiredCompose(Call& call, const std::string& why) {
  const Form form = FromRequest(call.request);
  return HtmlPage(
      call, 403, FormTitle(form),
      "<h1>" + FormTitle(form) + "</h1>" +
          FormHtml(call, form, "<p class=\"error\" id=\"refusal\">" + Escape(why) + "</p>"));
}

WebResponse WebApp::ComposeStore(Call& call) {
  Form form = FromRequest(call.request);
  const auto again = [&](int status, const std::string& notices) {
    return HtmlPage(call, status, FormTitle(form),
                    "<h1>" + FormTitle(form) + "</h1>" + FormHtml(call, form, notices));
  };
  // Whatever refuses the message, the form comes back with everything typed in it.
  if (const auto refusal = WriteRefusal())
    return again(409, "<p class=\"error\" id=\"refusal\">" + Escape(*refusal) + "</p>");
  for (const std::string* field : {&form.to, &form.at, &form.title, &form.text})
    if (!IsUtf8(*field))
      return again(422, "<p class=\"error\" id=\"refusal\">" +
                            Say("文字コードが正しくありません。", "The text is not valid UTF-8.") +
                            "</p>");
  ui_.TakeMessages();
  if (!RefuseNonSjis(form.to, "宛先", "To").empty() ||
      !RefuseNonSjis(form.at, "@BBS", "@BBS").empty() ||
      !RefuseNonSjis(form.title, "題名", "Title").empty() ||
      !RefuseNonSjis(form.text, "本文", "the text").empty())
    return again(422, Notices(ui_.TakeMessages(), "error"));
  store_.BeforeRead();
  if (form.reEdit > 0 && !IsOwnUnsent(form.reEdit))
    return again(409, "<p class=\"error\" id=\"refusal\">" +
                          Say("このメッセージは送信されたか、変わりました。",
                              "The message was sent or changed meanwhile.") +
                          "</p>");
  // The editor's flows set the compose type and the re-edit flag that Send and Hold read.
  if (form.reEdit > 0)
    ReEdit(form.reEdit);
  else if (form.mail)
    NewMail();
  else
    NewBulletin();
  EditorContent content;
  content.to = ToSjis(form.to);
  content.atBbs = form.mail ? std::string() : ToSjis(form.at);
  content.title = ToSjis(form.title);
  content.text = ToSjis(CrLf(form.text));
  const bool hold = call.request.Param("action") == "hold";
  const bool reEdit = form.reEdit > 0;
  long stored = 0;
  if (ComposeSend(content, hold, &stored) != SendResult::Stored) {
    AppState().ReEdit = false;
    return again(422, Notices(ui_.TakeMessages(), "error"));
  }
  // The old version's delete mark reaches the index at once: it must never go out as well.
  if (reEdit) CompactStore();
  return Redirect("/message/" + std::to_string(stored));
}

}  // namespace vxq::web
