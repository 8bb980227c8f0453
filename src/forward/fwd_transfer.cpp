// One message each way: FWDSendFile sends an accepted offer, FWDRcv takes one the BBS offers.
#include <cerrno>
#include <cstdio>
#include <memory>

#include "autopilot/auto_common.h"
#include "autopilot/fwd_send_cmd.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "forward/cmd_ana.h"
#include "forward/fwd_error.h"
#include "forward/fwd_receive.h"
#include "forward/fwd_run.h"
#include "link/line.h"
#include "store/history_files.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq {

namespace {

constexpr char kCtrlZ = '\x1a';
// The most of one text line held before it is written out.
constexpr size_t kHeldLine = 8192;

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

// A byte below blank or DEL in a field that ends up in the index, the history files or a
// log line: such a command is not a BBS's send command but line noise or a hostile peer.
bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// "NO": the offer is refused and the BBS goes on with its next one.
int Refuse(Line& link) { return HasTimeOutMark(link.SendStr("NO", 0, true)) ? -1 : -2; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// The file then holds a part and is not stored.
int ReceiveText(Line& link, const std::string& path) {
  errno = 0;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw FwdError(ErrnoOr(EIO), 150, "cannot create " + path);
  // A line may come in pieces (a pause of a second on a slow radio link gives a fragment);
  // the pieces are joined so that the end marks are judged on whole lines.
  // A line that never ends (line noise, a hostile peer) goes to the file in parts instead of
  // piling up here; only its first part can then start with "/EX".
  std::string line;
  bool atLineStart = true;
  long written = 0;
  const long limit = MaxMessageBytes();
  for (;;) {
    const std::string piece = link.RcvStr(AppSettings().RcvTimeOut, false);
    if (piece.empty() || HasTimeOutMark(piece)) {
      RecordLineFailure(link, Bilingual("メッセージ受信", "receiving a message"));
      return -1;
    }
    line += piece;
    if (written + static_cast<long>(line.size()) > limit) {
      // A text that never ends: the exchange ends here and nothing of it is stored.
      LogLine("FWD>" + Bilingual("メッセージが長すぎます ", "Message too long ") +
              std::to_string(written + static_cast<long>(line.size())));
      RecordRunFailure(Bilingual("メッセージ受信", "receiving a message"),
                       Bilingual("メッセージが ", "the text went on past ") +
                           std::to_string(limit / 1024) +
                           Bilingual(" KB を超えても終わりません", " KB without an end"));
      return -1;
    }
    // "/EX" at the start of a line or Ctrl-Z anywhere in it ends the text; that line is not
    // part of it. FBB ends with "\x1a\r\n"; a Ctrl-Z without a line end is seen at once.
    if (piece.find(kCtrlZ) != std::string::npos || (atLineStart && line.rfind("/EX", 0) == 0))
      break;
    if (line.back() != '\n' && line.size() < kHeldLine) continue;
    if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size())
      throw FwdError(ErrnoOr(EIO), 151, "cannot write " + path);
    written += static_cast<long>(line.size());
    atLineStart = line.back() == '\n';
    line.clear();
  }
  if (std::fclose(file.release()) != 0) throw FwdError(ErrnoOr(EIO), 152, "cannot write " + path);
  return 0;
}

std::string RcvFilePath() { return PathJoin(AppState().ProgramDir, kRcvFileName); }

std::string RefusedFields(const MessageEntry& record) {
  if (HasControl(record.To) || HasControl(record.AtBbs) || HasControl(record.From) ||
      HasControl(record.Bid))
    return Bilingual("制御文字を含む送信コマンドを拒否しました",
                     "Refused a send command with control characters");
  // A type the store cannot keep ("S" alone, a digit) is refused before the text comes.
  if (!KnownStatusCode(record.Status))
    return Bilingual("種別の分からない送信コマンドを拒否しました",
                     "Refused a send command of an unknown type");
  return "";
}

bool KnownBid(const std::string& bid) {
  errno = 0;
  const int known = FileBidScan(SpaceCut(bid));
  if (known == kHistoryFileError) throw FwdError(ErrnoOr(EIO), 110, "cannot read BID.DAT");
  return known == -1;
}

void StoreReceived(const MessageEntry& record, const std::string& path) {
  StoreResult stored;
  if (FileWrite2(path, record.Status, record.To, record.AtBbs, record.From, record.Title,
                 record.Bid, "***", false, &stored) != 0)
    throw FwdError(stored.error.number, 160, stored.error.text);
}

int FWDSendFile(Line& link, int index) {
  Trace("FWDSendFile");
  const MessageEntry& entry = Table()[index];
  if (HasTimeOutMark(link.SendStr(NulCut(entry.Title), 0, true))) return -1;

  const std::string path = MessageFilePath(entry.Number);
  std::string text;
  errno = 0;
  if (!ReadFile(path, text)) throw FwdError(ErrnoOr(ENOENT), 300, "cannot read " + path);
  for (const std::string& line : UploadLines(text))
    if (HasTimeOutMark(link.SendStr(line, 0, false))) return -1;
  if (HasTimeOutMark(link.SendStr(std::string(1, kCtrlZ), 0, false))) return -1;
  return 0;
}

int FWDRcv(Line& link, const std::string& command) {
  Trace("FWDRcv");
  MessageEntry record;
  if (CmdAna(command, record) != 0) throw FwdError(9, 100, "send command with more than 21 words");
  if (const std::string refused = RefusedFields(record); !refused.empty()) {
    LogLine("FWD>" + refused + ": " + CleanField(command));
    return Refuse(link);
  }
  if (!record.Bid.empty()) {
    record.Bid = SpaceCut(record.Bid);
    if (KnownBid(record.Bid)) return Refuse(link);
  }
  // A full store takes nothing more: the BBS keeps the message for the next exchange.
  if (StoreFull()) {
    RecordRunFailure(Bilingual("メッセージ受信", "receiving messages"), StoreFullText());
    return -1;
  }
  if (HasTimeOutMark(link.SendStr("OK", 0, true))) return -1;

  // The title line, joined when it comes in pieces: cutting two characters off a piece would
  // lose real ones.
  const std::string title = link.RcvLine(AppSettings().RcvTimeOut, true);
  if (HasTimeOutMark(title)) return -1;
  record.Title = title.substr(0, title.size() - 2);
  ShowFields(record);

  const std::string path = RcvFilePath();
  if (ReceiveText(link, path) != 0) return -1;
  StoreReceived(record, path);
  return 0;
}

}  // namespace vxq
