/*
 * Holds the main window's captions as two constant tables and picks the text for the interface
 * language. The menu table gives each entry its name, both captions, its parent and its owner; the
 * button table ties each toolbar button to a menu entry by name. Caption turns a row into the text
 * to show, and PendingTip turns an owner into the tooltip for an entry that has no command yet.
 * Both read the language from the application state at each call, so after a language change the
 * texts must be fetched again.
 */
#include "ui/main/main_captions.h"

#include "core/state.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

namespace {

using O = Owner;

// The order counts: a row that others name as their parent stands above them, as mnuSetUp, then
// mnuSetFont, then mnuFontText. The names are also the keys under which commands are set and
// allowed, so a renamed row must be renamed at those calls too. A final true asks for a separator
// before the entry.
constexpr MenuText kMenus[] = {
    {"mnuFile", "ファイル(&F)", "File(&F)", nullptr, O::Here},
    {"mnuBulletin", "掲示板書き込み", "Bulletin Write", "mnuFile", O::Editor},
    {"mnuMail", "メール書き込み", "Mail Write", "mnuFile", O::Editor},
    {"mnuReplyBulletin", "掲示版返信", "Follow Up", "mnuFile", O::Editor},
    {"mnuReplyMail", "メール返信", "Reply", "mnuFile", O::Editor},
    {"mnuKill", "削除", "Delete", "mnuFile", O::Here, true},
    {"mnuKillMark", "マークしたメッセージを削除", "Delete(Mark)", "mnuFile", O::None},
    {"mnuTimeKill", "n日以前のメッセージを削除", "Delete Older Messages...", "mnuFile", O::Here},
    {"mnuRevival", "復活", "Revive", "mnuFile", O::Here},
    {"mnuReWrite", "再編集", "Re-edit", "mnuFile", O::Editor},
    {"mnuSpoolOut", "Spoolの内容を書き出す", nullptr, "mnuFile", O::Here, true},
    {"mnuReduce", "ごみ箱を空にする", "Empty the Trash", "mnuFile", O::Here},
    {"mnuExit", "終了", "Exit", "mnuFile", O::Here, true},
    {"mnuRead", "読む(&R)", "Read(&R)", nullptr, O::Viewer},
    {"mnuCom", "通信(&C)", "Communication(&C)", nullptr, O::Here},
    {"mnuComSR", "ＦＷＤ転送", "Forward Start", "mnuCom", O::Here},
    {"mnuAutoPilot", "自動運転", "Auto Pilot Start", "mnuCom", O::Here},
    {"mnuTerm", "ターミナル", nullptr, "mnuCom", O::Terminal, true},
    {"mnuSetUp", "設定(&S)", "Setup(&S)", nullptr, O::Here},
    {"mnuConfig", "環境設定...", "Environment...", "mnuSetUp", O::Here},
    {"mnuFWDConfig", "接続設定...", "Connect Method...", "mnuSetUp", O::Settings},
    {"mnuAutoPilotConfig", "オートパイロット設定...", "Auto Pilot...", "mnuSetUp", O::Here},
    {"mnuDownLoad", "ダウンロード設定...", "Down Load...", "mnuSetUp", O::Here},
    {"mnuDownset", "ダウンロード予約...", "Down Load Reserve...", "mnuSetUp", O::Here},
    {"mnuTimer", "タイマー設定...", "Timer...", "mnuSetUp", O::Here},
    {"mnuSignaturSet", "署名設定...", "Signature...", "mnuSetUp", O::Here},
    {"mnuServerSet", "アーカイブ設定...", "Archive...", "mnuSetUp", O::Here},
    {"mnuSetFont", "フォント", "Font...", "mnuSetUp", O::Here, true},
    {"mnuFontText", "テキストビュアー...", "Text Viewer...", "mnuSetFont", O::Here},
    {"mnuFontList", "リスト...", "List...", "mnuSetFont", O::Here},
    {"mnuOpt0", "オプション", nullptr, "mnuSetUp", O::Here},
    {"mnuDJLSet", "DJL-MBﾃﾞｨﾚｸﾄﾘ設定...", nullptr, "mnuOpt0", O::Here},
    {"mnuSpoolDir", "自動アップロードディレクトリ設定...", nullptr, "mnuOpt0", O::Here},
    {"mnuHTMLEditor", "ＨＴＭＬエディタの設定...", nullptr, "mnuOpt0", O::Settings},
    {"mnuWEBBrowser", "ＷＥＢブラウザの設定...", nullptr, "mnuOpt0", O::Settings},
    {"mnuUserDir", "運用データディレクトリの設定...", nullptr, "mnuOpt0", O::Here},
    {"mnuMonitor", "通信モニタの表示", nullptr, "mnuSetUp", O::Here, true},
    {"mnuWin", "ウィンドゥ(&W)", "Window", nullptr, O::Here},
    {"mnuListOn", "リスト", "Display List", "mnuWin", O::Here},
    {"mnuTextOn", "テキストビュアー", "Display Text Viewer", "mnuWin", O::Viewer},
    {"mnuEditOn", "テキストエディタ", "Display Text Editor", "mnuWin", O::Editor},
    // The operation panel hides when it is closed; this brings it back.
    {"mnuPanelOn", "動作パネル", "Display Operation Panel", "mnuWin", O::Here},
    {"mnuHelp0", "ヘルプ(&H)", "Help(&H)", nullptr, O::Here},
    {"mnuHelp", "目次", "Contents", "mnuHelp0", O::Help},
    {"mnuAbout", "バージョン情報", "About...", "mnuHelp0", O::Here},
};

// The third column must match a name in kMenus exactly, for it is the key of the shared command:
// cmdDelete and mnuKill run the same function.
constexpr ButtonText kButtons[] = {
    {"cmdAuto", "ｵｰﾄﾊﾟｲﾛｯﾄ", "mnuAutoPilot"}, {"cmdFWD", "FWD転送", "mnuComSR"},
    {"cmdRead", "読む", "mnuRead"},           {"cmdDelete", "削除", "mnuKill"},
    {"cmdReply", "ﾒｰﾙ返信", "mnuReplyMail"},  {"cmdFollowup", "掲示板返信", "mnuReplyBulletin"},
    {"cmdMail", "ﾒｰﾙ書込", "mnuMail"},        {"cmdBull", "掲示板書込", "mnuBulletin"},
    {"cmdTerminal", "ターミナル", "mnuTerm"},
};

}  // namespace

// The spans point into constant tables that last as long as the program, so callers may keep them.
std::span<const MenuText> MenuTexts() { return kMenus; }
std::span<const ButtonText> ToolBarButtons() { return kButtons; }

// English is used only when LanguageEnglish is 1 and the row has an English text. The entry
// mnuTerm has none and shows ターミナル in both languages.
QString Caption(const MenuText& t) {
  return QString::fromUtf8(AppState().LanguageEnglish == 1 && t.english ? t.english : t.japanese);
}

// For Owner::Viewer in English the result is "Not available in this version yet: it comes with the
// text viewer."
QString PendingTip(Owner owner) {
  // What each owner's entries wait for, named in their tooltip.
  struct PendingFeature {
    Owner owner;
    const char* japanese;
    const char* english;
  };
  static constexpr PendingFeature kPendingFeatures[] = {
      {Owner::Viewer, "テキストビュアー", "the text viewer"},
      {Owner::Editor, "テキストエディタ", "the text editor"},
      {Owner::Terminal, "ターミナル", "the terminal window"},
      {Owner::Settings, "設定ダイアログ", "the settings dialogs"},
      {Owner::Help, "ヘルプ", "the help pages"},
  };
  // Answered before the search because None has no row in the table; mnuKillMark is such an entry.
  if (owner == Owner::None)
    return ToQt(Bilingual("この項目には機能がありません", "This entry has no action"));
  for (const PendingFeature& p : kPendingFeatures) {
    if (p.owner != owner) continue;
    return AppState().LanguageEnglish == 1
               ? QString("Not available in this version yet: it comes with %1.").arg(p.english)
               : QString::fromUtf8("この版ではまだ使えません（%1と共に使えるようになります）")
                     .arg(QString::fromUtf8(p.japanese));
  }
  // Reached for Owner::Here, which has no row. ApplyCommand takes the empty text as a sign to show
  // the entry's own caption as the menu tooltip.
  return {};
}

}  // namespace vxq::ui
