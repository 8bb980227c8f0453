/*
 * Gives the wording of a status text in the interface's language. Callers pass the Japanese text
 * itself, which doubles as the key into a fixed table of English wordings.
 */
#include "core/panel_texts.h"

#include <string_view>

#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

namespace {

struct Words {
  std::string_view japanese;
  const char* english;
};

// A key must equal the caller's text byte for byte, full-width letters and spaces included.
// Rewording a text at only one end makes the English interface fall back to Japanese.
constexpr Words kWords[] = {
    {"オートパイロット コネクト中", "AutoPilot: connecting"},
    {"オートパイロット ＳＩＤ受信待ち", "AutoPilot: waiting for the SID"},
    {"オートパイロット プロンプト待ち", "AutoPilot: waiting for the prompt"},
    {"オートパイロット メッセージ送信中", "AutoPilot: sending messages"},
    {"オートパイロット リストコマンド送信", "AutoPilot: sending the list command"},
    {"オートパイロット リスト受信待ち", "AutoPilot: waiting for the list"},
    {"オートパイロット リスト受信中", "AutoPilot: receiving the list"},
    {"オートパイロット リストコマンド拒否", "AutoPilot: the list command was refused"},
    {"オートパイロット リスト行数超過", "AutoPilot: too many list lines"},
    {"オートパイロット リストの範囲は空でした", "AutoPilot: the list range was empty"},
    {"オートパイロット 予約済メッセージ読み取り中", "AutoPilot: reading the reserved messages"},
    {"オートパイロット メッセージ受信中", "AutoPilot: receiving messages"},
    {"オートパイロット メッセージが長すぎます", "AutoPilot: a message too long"},
    {"オートパイロット メッセージの形が違います", "AutoPilot: a message not in the expected form"},
    {"オートパイロット 大きすぎるメッセージを飛ばしました",
     "AutoPilot: a message too large, passed over"},
    {"オートパイロット 回線断", "AutoPilot: disconnecting"},
    {"ＦＷＤ転送 コネクト中", "Forward: connecting"},
    {"ＦＷＤ転送 ＳＩＤ受信待ち", "Forward: waiting for the SID"},
    {"ＦＷＤ転送 ＳＩＤ送信", "Forward: sending the SID"},
    {"ＦＷＤ転送 プロンプト待ち", "Forward: waiting for the prompt"},
    {"ＦＷＤ転送 送信コマンド送信", "Forward: offering a message"},
    {"ＦＷＤ転送 OK/NO待ち", "Forward: waiting for OK or NO"},
    {"ＦＷＤ転送 メッセージ送信", "Forward: sending a message"},
    {"ＦＷＤ転送 受信中", "Forward: receiving"},
    {"通信回線オープン", "Opening the line"},
    {"通信回線オープン失敗", "The line did not open"},
    {"ＴＮＣ設定", "Setting up the TNC"},
    {"コネクト成功", "Connected"},
};

}  // namespace

// With LanguageEnglish at 1, "コネクト成功" gives "Connected"; with any other value it gives the
// Japanese text through ToSjis. The English wordings are plain ASCII and need no conversion. The
// argument must not be null, since the comparison reads it as a C string.
std::string PanelText(const char* japanese) {
  if (AppState().LanguageEnglish == 1)
    for (const Words& w : kWords)
      if (w.japanese == japanese) return w.english;
  // Also reached in English mode when no key matches, so an unlisted text still shows, in
  // Japanese.
  return ToSjis(japanese);
}

}  // namespace vxq
