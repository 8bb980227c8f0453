/*
 * Turns what the editor holds into a stored outgoing message. ComposeSend checks the address and
 * the text, joins the editor's text with the work file, writes the result to SEND.TXT and passes
 * that file to FileWrite. The compose type, the re-edit flag and the re-edit number come from
 * AppState, where the compose flows put them, so they must still belong to the content being sent.
 * A refusal or a failed store leaves the work file and the re-edit state alone, and the user can
 * try again.
 */
#include "compose/compose_send.h"

#include <unistd.h>

#include <cstdio>

#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "store/age_delete.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq {

namespace {

void Refuse(const char* japanese, const char* english) {
  Ui().MessageBox(Bilingual(japanese, english), BoxIcon::Exclamation,
                  Bilingual("書き込み", "Write"));
}

// A code point as "U+1F600".
std::string CodePoint(const std::string& utf8) {
  const auto b = [&utf8](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned long cp = b(0);
  // The lead byte keeps its low bits and each later byte adds six: E2 82 AC gives 0x2000 | 0x80 |
  // 0x2C, shown as U+20AC. A single byte is its own code.
  if (utf8.size() == 2) cp = ((cp & 0x1F) << 6) | (b(1) & 0x3F);
  if (utf8.size() == 3) cp = ((cp & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (utf8.size() == 4)
    cp = ((cp & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", cp);
  return text;
}

}  // namespace

std::string RefuseNonSjis(const std::string& utf8, const char* whereJapanese,
                          const char* whereEnglish) {
  const std::string bad = FirstNonSjis(utf8);
  if (bad.empty()) return bad;
  const std::string where = Bilingual(whereJapanese, whereEnglish);
  Ui().MessageBox(Bilingual("", "The character ") + CodePoint(bad) + " " +
                      Bilingual("の文字（", "in ") + where +
                      Bilingual("）はシフトJISで保存できません。別の文字に置き換えてください。",
                                " cannot be stored in Shift-JIS (CP932). Please replace it."),
                  BoxIcon::Exclamation, Bilingual("書き込み", "Write"));
  return bad;
}

SendResult ComposeSend(const EditorContent& c, bool hold, long* storedNumber) {
  Trace(hold ? "mnuReserve_Click" : "mnuEditExit_Click");
  std::string type = AppState().ComposeType == "P" ? "P" : "B";
  const std::string address = type == "B" ? c.to + "@" + c.atBbs : c.to;
  // A bulletin to the sysop is held as personal mail, to the same address.
  if (hold && type == "B" && SjisUpper(c.to) == "SYSOP") type = "P";
  // A bulletin needs its To as well: "@" and the @BBS alone are no address.
  if (SpaceCut(c.to).empty() || c.title.empty()) {
    Refuse("宛て先とタイトルを指定してください。", "Give the address and the title.");
    return SendResult::NoAddress;
  }
  const bool haveWorkFile = !c.workFile.empty() && ::access(c.workFile.c_str(), F_OK) == 0;
  if (c.text.empty() && !haveWorkFile) {
    Refuse("文書を作成してください。", "Write the text of the message.");
    return SendResult::NoText;
  }
  // The first '@' parts the address: "ALL@JPN" gives `to` "ALL" and `atBbs` "JPN". Mail passes
  // through here too, so an "@" typed in its To box is split the same way; without one `atBbs`
  // stays empty.
  const std::string cut = SpaceCut(address);
  const size_t at = cut.find('@');
  const std::string to = cut.substr(0, at);
  const std::string atBbs = at == std::string::npos ? std::string() : cut.substr(at + 1);
  std::string code = type == "B" ? kOwnBulletin : kOwnMail;
  if (hold) code += 'H';

  std::string body = c.text;
  if (haveWorkFile) {
    std::string work;
    ReadFile(c.workFile, work);
    if (IsUtf8(work)) {
      // The check comes before SEND.TXT is written, so a refusal changes no file.
      if (!RefuseNonSjis(work, "外部エディタの文書", "the text of the outside editor").empty())
        return SendResult::NotSjis;
      work = ToSjis(work);
    }
    for (const std::string& line : SplitLines(work)) body += line + "\r\n";
  }
  const std::string sendFile = UserFile("SEND.TXT");
  if (!WriteFileAtomic(sendFile, body)) {
    Ui().MessageBox(Bilingual("SEND.TXT を書けません: ", "Cannot write SEND.TXT: ") + sendFile,
                    BoxIcon::Exclamation, Bilingual("書き込み", "Write"));
    return SendResult::StoreFailed;
  }
  const bool reEdit = AppState().ReEdit;
  StoreResult stored;
  if (FileWrite(sendFile, code, to, atBbs, c.title, "*", !reEdit, &stored,
                reEdit ? AppState().ReEditNumber : 0) != 0) {
    const StoreError& e = stored.error;
    // An error with `stored` set means the message is in the store all the same, and the code goes
    // on as for a success. Answering StoreFailed there would keep the text in the editor, and a
    // second Send would store it twice.
    if (!e.stored) {
      Ui().MessageBox(
          Bilingual("メッセージを保存できません: ", "The message was not stored: ") + e.text,
          BoxIcon::Exclamation, Bilingual("書き込み", "Write"));
      return SendResult::StoreFailed;  // the editor and the work file keep the text
    }
  }
  if (storedNumber) *storedNumber = stored.number;
  // Only a stored message lets go of the work file.
  if (haveWorkFile) ::unlink(c.workFile.c_str());
  if (reEdit) {
    // The store has marked the old version in the index already (but for the mailbox's).
    if (const int index = EntryLookup(AppState().ReEditNumber); index >= 0) {
      MarkDeleted(Table()[index]);
      AppState().StoreChanged = true;
    }
    // The editor can also be opened without a flow, and then nothing resets this flag. Left set,
    // it would make the next message replace this one's old version and go out without a
    // signature.
    AppState().ReEdit = false;
    AppState().ReEditNumber = 0;
  }
  ToolBarEnable();
  return SendResult::Stored;
}

}  // namespace vxq
