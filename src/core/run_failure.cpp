#include "core/run_failure.h"

#include "core/state.h"

namespace vxq {

void ClearRunFailure() {
  AppState().LastFailure = RunFailure{};
  AppState().LastBbsLine.clear();
  AppState().LastBbsLineWhole = false;
  AppState().LastLineDown.clear();
}

void NoteLineDown(const std::string& why) { AppState().LastLineDown = why; }

void RecordRunFailure(const std::string& step, const std::string& reason) {
  RunFailure& f = AppState().LastFailure;
  if (f.Failed()) return;
  f.step = step;
  f.bbsLine = AppState().LastBbsLine;
  f.lineDown = AppState().LastLineDown;
  f.reason = reason.empty() ? Bilingual("失敗しました", "failed") : reason;
}

void NoteReceivedLine(const std::string& line) {
  // A whole line says more than the prompt fragment after it ("Password error !", then
  // "Password : "): a fragment counts only until a whole line has come.
  const bool whole = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
  if (!whole && AppState().LastBbsLineWhole) return;
  std::string text;
  for (char c : line)
    if (c != '\r' && c != '\n' && c != '\0') text += c;
  // A long piece of text without a line end is shown by its end, where the BBS stopped.
  constexpr size_t kShown = 200;
  if (text.size() > kShown) text.erase(0, text.size() - kShown);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return;
  AppState().LastBbsLine = text;
  AppState().LastBbsLineWhole = whole;
}

void RecordForcedStop() {
  RecordRunFailure(Bilingual("通信中断", "stopped"),
                   Bilingual("中断ボタンで強制終了しました", "the run was stopped by hand"));
}

void RecordStopSignal(const std::string& name) {
  RecordRunFailure(Bilingual("通信中断", "stopped"),
                   name + Bilingual(" を受けて停止しました", " received"));
}

void RecordTimeLimit(int minutes) {
  RecordRunFailure(
      Bilingual("時間制限", "time limit"),
      Bilingual("時間制限 ", "time limit of ") + std::to_string(minutes) +
          Bilingual(" 分に達しました", minutes == 1 ? " minute reached" : " minutes reached"));
}

const RunFailure& LastRunFailure() { return AppState().LastFailure; }

std::string RunFailureText(const RunFailure& f) {
  if (!f.Failed()) return "";
  std::string text = f.step.empty() ? f.reason : f.step + ": " + f.reason;
  if (!f.lineDown.empty()) text += " (" + f.lineDown + ")";
  // A reason that quotes the BBS already says what it sent.
  if (!f.bbsLine.empty() && f.reason.find(f.bbsLine) == std::string::npos)
    text += Bilingual("（ＢＢＳの最後の行: ", "; the BBS last sent: ") + f.bbsLine +
            Bilingual("）", "");
  return text;
}

}  // namespace vxq
