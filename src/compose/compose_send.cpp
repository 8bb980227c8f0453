#include "compose/compose_send.h"

#include <unistd.h>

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

}  // namespace

SendResult ComposeSend(const EditorContent& c, bool hold) {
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
  const std::string cut = SpaceCut(address);
  const size_t at = cut.find('@');
  const std::string to = cut.substr(0, at);
  const std::string atBbs = at == std::string::npos ? std::string() : cut.substr(at + 1);
  std::string code = type == "B" ? "B$" : "P ";
  if (hold) code += 'H';

  std::string body = c.text;
  if (haveWorkFile) {
    std::string work;
    ReadFile(c.workFile, work);
    for (const std::string& line : SplitLines(work)) body += line + "\r\n";
  }
  const std::string sendFile = UserFile("SEND.TXT");
  if (!WriteFileAtomic(sendFile, body)) {
    Ui().MessageBox(Bilingual("SEND.TXT を書けません: ", "Cannot write SEND.TXT: ") + sendFile,
                    BoxIcon::Exclamation, Bilingual("書き込み", "Write"));
    return SendResult::StoreFailed;
  }
  const bool reEdit = AppState().ReEdit;
  if (FileWrite(sendFile, code, to, atBbs, c.title, "*", !reEdit) != 0) {
    const StoreError& e = LastStoreError();
    if (!e.stored) {
      Ui().MessageBox(
          Bilingual("メッセージを保存できません: ", "The message was not stored: ") + e.text,
          BoxIcon::Exclamation, Bilingual("書き込み", "Write"));
      return SendResult::StoreFailed;  // the editor and the work file keep the text
    }
  }
  // Only a stored message lets go of the work file.
  if (haveWorkFile) ::unlink(c.workFile.c_str());
  if (reEdit) {
    if (const int index = EntryLookup(AppState().ReEditNumber); index >= 0) {
      MarkDeleted(Table()[index]);
      AppState().StoreChanged = true;
    }
    AppState().ReEdit = false;
    AppState().ReEditNumber = 0;
  }
  ToolBarEnable();
  return SendResult::Stored;
}

}  // namespace vxq
