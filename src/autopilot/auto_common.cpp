/*
 * Shared helpers for the steps of an AutoPilot run. Some report progress to the panel and the log;
 * others turn a failed line or list file into a recorded reason or a thrown RunError. The rest
 * decide whether a received line is the BBS's prompt: IsPrompt compares the text only, and
 * AtPrompt adds the silence that PromptGuard sizes for the station's link. Settings, run flags and
 * the panel are reached through the program-wide AppSettings, AppState and Ui.
 */
#include "autopilot/auto_common.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "autopilot/connect.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/panel_texts.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/wildcard.h"
#include "link/link_device.h"
#include "store/index_mark.h"
#include "store/store_text.h"

namespace vxq {

void RunInfo(const char* utf8) { Ui().SetPanelText(Panel::Info, PanelText(utf8)); }

void RunLog(const char* utf8, const std::string& after) {
  LogLine("AutoPilot>" + ToSjis(utf8) + after);
}

void MarkUploadSent(MessageEntry& entry, const char* logPrefix) {
  entry.Status[1] = 'F';
  AppState().StoreChanged = true;
  // ENOENT passes without a log line; any other error is logged and the run goes on.
  if (const int err = IndexMarkSent(NumberValue(entry.Number)); err != 0 && err != ENOENT)
    LogLine(logPrefix + ToSjis("送信済みの印を書けません ") + entry.Number + " " +
            std::strerror(err));
}

std::string Quoted(const std::string& received) {
  std::string text = "\"";
  for (char c : received)
    if (c != '\r' && c != '\n' && c != '\0') text += c;
  return text + "\"";
}

void DropRun(Line& link) {
  Disconnect(link);
  ComStatusOff();
}

void ShowFields(const MessageEntry& e) {
  Ui().SetPanelText(Panel::ToField, e.To);
  Ui().SetPanelText(Panel::Atbbs, e.AtBbs);
  Ui().SetPanelText(Panel::Call, e.From);
  Ui().SetPanelText(Panel::Title, e.Title);
}

void AppendOrFail(const std::string& name, const std::string& text, int statement) {
  // Cleared first so that an older errno is not reported; a failure that sets none becomes EIO.
  errno = 0;
  if (!LineAppend(UserFile(name), text)) {
    const int err = errno != 0 ? errno : EIO;
    throw RunError(err, statement, name + ": " + std::strerror(err));
  }
}

// The order matters: a hang-up outranks a stopped run, that a reached bound, and the time-out is
// what remains.
std::string LineFailureReason(const Line& link) {
  if (link.DroppedByHangUp()) return Bilingual("回線が切れました", "the line was lost");
  if (!AppState().ComActive) return Bilingual("通信が中断されました", "the run was stopped");
  if (!link.boundReached.empty()) return link.boundReached;
  const int minutes = std::max(AppSettings().RcvTimeOut, 1);
  return Bilingual("", "no answer within ") + std::to_string(minutes) +
         Bilingual(" 分以内に応答がありません", minutes == 1 ? " minute" : " minutes");
}

void RecordLineFailure(const Line& link, const std::string& step) {
  RecordRunFailure(step, LineFailureReason(link));
}

long MaxMessageBytes() { return 1024L * ReadSettingInt(Key::MaxMessageKB); }

Millis PromptGuard() {
  constexpr Millis kNetwork{250};   // a TCP segment that follows another
  constexpr Millis kRadio{3000};    // the next frame of a packet radio link
  constexpr long kLineBytes = 256;  // a few lines of text at the line's speed
  const DeviceModel device = StationDevice();
  if (device.RadioPath()) return kRadio;
  if (device.kind == DeviceKind::Tcp) return kNetwork;
  // Text that is not a number gives 0, so the floor of 1200 also prevents a division by zero.
  const long baud = std::max(1200L, std::atol(AppSettings().Baud.c_str()));
  // Ten bits a byte: 1200 baud gives 2133 + 250 = 2383 ms, 9600 gives 266 + 250 = 516 ms.
  return kNetwork + Millis(kLineBytes * 10 * 1000 / baud);
}

bool AtPrompt(Line& link, const std::string& line) {
  // The pattern is tested first, so ordinary lines never wait out the guard.
  return IsPrompt(link, line) && !link.InputWithin(PromptGuard());
}

bool IsPrompt(const Line& link, const std::string& line) {
  return WildMatch(line, link.PromptPattern);
}

}  // namespace vxq
