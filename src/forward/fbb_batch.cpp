#include "forward/fbb_batch.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <vector>

#include "autopilot/auto_common.h"
#include "autopilot/fwd_send_cmd.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/panel_texts.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "forward/fbb_block.h"
#include "forward/fwd_error.h"
#include "forward/fwd_receive.h"
#include "forward/lzhuf.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq {

namespace {

void FwdInfo(const char* utf8) { Ui().SetPanelText(Panel::Info, PanelText(utf8)); }

// How the texts travel: as in the specified exchange (title line, text, Ctrl-Z), or in blocks,
// compressed, with B1's CRC and offsets when both have B1.
enum class Transfer { Plain, Compressed, Resumable };

Transfer TransferFor(const SidFeatures& partner) {
  if (partner.resume) return Transfer::Resumable;
  return partner.compressed ? Transfer::Compressed : Transfer::Plain;
}

// B1's first block holds the CRC and the length before the code.
constexpr size_t kB1Head = 6;

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The text of a stored message as it goes compressed: its lines with CR LF, as FBB sends them.
std::string CompressedText(const std::string& file) {
  std::string text;
  for (const std::string& line : SplitLines(file)) text += line + "\r\n";
  return text;
}

// Why the partner broke the protocol: for the user in their language, for the partner in
// English (FBB's own error lines are English).
struct Reason {
  std::string shown;
  std::string english;
};
Reason Both(const char* japanese, const char* english) {
  return {Bilingual(japanese, english), english};
}
Reason English(const std::string& text) { return {text, text}; }
Reason operator+(Reason r, const std::string& detail) {
  r.shown += detail;
  r.english += detail;
  return r;
}

// The part of a compressed message kept from a transfer that broke off.
struct Part {
  std::string bid;
  std::string bytes;  // the first bytes of the B1 form
};

std::string PartPath() { return PathJoin(AppState().ProgramDir, kPartFileName); }

Part LoadPart() {
  std::string content;
  Part part;
  if (!ReadFile(PartPath(), content)) return part;
  const size_t end = content.find("\r\n");
  if (end == std::string::npos) return part;
  part.bid = content.substr(0, end);
  part.bytes = content.substr(end + 2);
  return part;
}

void SavePart(const Part& part) {
  // Written whole or not at all: a torn file would resume a message from a wrong offset,
  // which its CRC then refuses; nothing worse.
  WriteFileAtomic(PartPath(), part.bid + "\r\n" + part.bytes);
}

void DropPart() {
  std::error_code ignored;
  std::filesystem::remove(PartPath(), ignored);
}

class Batch {
 public:
  Batch(Line& link, const SidFeatures& partner, int& statement)
      : link_(link), transfer_(TransferFor(partner)), statement_(statement) {}

  FwdEnd Run() {
    if (!OurTurn(false)) return end_;
    for (;;) {
      statement_ = 210;
      std::string line;
      if (!ReadCommand(line)) return end_;
      // Any line of the partner's turn says our messages came through whole.
      MarkSent();
      if (line.rfind("FQ", 0) == 0) return FwdEnd::Normal;
      if (line.rfind("FF", 0) == 0) {
        if (!OurTurn(true)) return end_;
        if (ended_) return FwdEnd::Normal;
        continue;
      }
      if (line.rfind("FA", 0) == 0 || line.rfind("FB", 0) == 0) {
        if (!TheirTurn(line) || !OurTurn(false)) return end_;
        continue;
      }
      // FBB's own error lines ("*** Protocol error: ...") and anything else it should not say.
      return ProtocolError(Bilingual("相手局の手順", "the partner's turn"),
                           Both("相手局が手順外の行を送りました: ",
                                "the partner sent a line outside the protocol: ") +
                               CleanField(line));
    }
  }

 private:
  // --- failures: each says where and why, once (the first failure of a run is kept) ---
  bool LinkLost(const char* japanese, const char* english, FwdEnd end) {
    RecordLineFailure(link_, Bilingual(japanese, english));
    end_ = end;
    return false;
  }
  // Logged and recorded, and told the partner before the link goes down, as FBB does.
  FwdEnd ProtocolError(const std::string& step, const Reason& reason) {
    LogLine("FWD>" + reason.shown);
    RecordRunFailure(step, reason.shown);
    link_.SendStr("*** Protocol error: " + reason.english, 0, true);
    end_ = FwdEnd::ProtocolError;
    return end_;
  }
  bool Refused(const std::string& step, const Reason& reason) {
    ProtocolError(step, reason);
    return false;
  }

  // The next command line of the partner, without its line end; empty lines are passed over.
  bool ReadCommand(std::string& line) {
    for (int empty = 0; empty < 50; ++empty) {
      const std::string got = link_.RcvLine(AppSettings().RcvTimeOut, true);
      if (HasTimeOutMark(got))
        return LinkLost("相手局の応答待ち", "waiting for the partner", FwdEnd::LinkFailed);
      line = WithoutLineEnd(got);
      if (!line.empty()) return true;
    }
    return Refused(Bilingual("相手局の応答待ち", "waiting for the partner"),
                   Both("空の行ばかりが届きます", "only empty lines arrive"));
  }

  bool Send(const std::string& line) {
    if (HasTimeOutMark(link_.SendStr(line, 0, true)))
      return LinkLost("コマンド送信", "sending a command", FwdEnd::LinkFailed);
    return true;
  }

  // --- our turn ---

  // Proposes the next outgoing messages (at most five), or says we have none: "FF", or "FQ"
  // when the partner has none either (`partnerDone`), which ends the exchange.
  bool OurTurn(bool partnerDone) {
    statement_ = 220;
    std::vector<int> batch;
    std::vector<std::string> lines;
    for (int i = 0; i < Table().Count() && batch.size() < kMaxProposals; ++i) {
      const MessageEntry& e = Table()[i];
      if (!IsOutgoing(e) || proposed_.count(i) != 0) continue;
      proposed_.insert(i);
      batch.push_back(i);
      lines.push_back(ProposalLine(ProposalOf(e)));
    }
    if (batch.empty()) {
      ended_ = partnerDone;
      return Send(partnerDone ? "FQ" : "FF");
    }
    FwdInfo("ＦＷＤ転送 送信コマンド送信");
    for (const std::string& line : lines)
      if (!Send(line)) return false;
    if (!Send(ProposalEnd(lines))) return false;

    FwdInfo("ＦＷＤ転送 OK/NO待ち");
    statement_ = 230;
    std::string line;
    if (!ReadCommand(line)) return false;
    const std::string step = Bilingual("提示への応答", "the answer to our proposals");
    std::vector<Answer> answers;
    std::string why;
    if (line.rfind("FS", 0) != 0)
      return Refused(step,
                     Both("FS でない応答: ", "an answer that is not FS: ") + CleanField(line));
    if (!ParseAnswers(line, answers, why))
      return Refused(step, English(why + ": " + CleanField(line)));
    if (answers.size() != batch.size())
      return Refused(step, Reason{std::to_string(answers.size()) +
                                      Bilingual(" 個の応答、提示は ", " answers to ") +
                                      std::to_string(batch.size()) + Bilingual(" 通", " proposals"),
                                  std::to_string(answers.size()) + " answers to " +
                                      std::to_string(batch.size()) + " proposals"});
    statement_ = 240;
    for (size_t k = 0; k < batch.size(); ++k) {
      const int index = batch[k];
      ShowFields(Table()[index]);
      if (Sends(answers[k].kind)) {
        FwdInfo("ＦＷＤ転送 メッセージ送信");
        if (!SendMessage(index, answers[k].offset)) return false;
        awaitingAck_.push_back(index);
      } else if (answers[k].kind == AnswerKind::Reject || answers[k].kind == AnswerKind::Refuse) {
        // Refused, as a "NO" in the specified exchange: offered, and not offered again.
        MarkUploadSent(Table()[index], "FWD>");
      } else if (answers[k].kind == AnswerKind::Error) {
        LogLine(
            "FWD>" +
            Bilingual("相手局が提示を誤りとしました: ", "The partner found a proposal wrong: ") +
            lines[k]);
      }
      // Deferred ("="): it stays ours, for the next exchange.
      ComPanelClear();
    }
    return true;
  }

  Proposal ProposalOf(const MessageEntry& e) const {
    Proposal p;
    p.kind = transfer_ == Transfer::Plain ? 'B' : 'A';
    p.type = e.Status.substr(0, 1);
    p.from = e.From.empty() ? AppSettings().MyCall : e.From;
    // Every field is needed: mail for the partner's own users goes "@" the partner.
    p.atBbs = !e.AtBbs.empty() ? e.AtBbs : HomeBbsCall();
    p.to = e.To;
    p.bid = ProposalBid(e);
    std::error_code ignored;
    const auto size = std::filesystem::file_size(MessageFilePath(e.Number), ignored);
    p.size = ignored ? 0 : static_cast<long>(size);
    return p;
  }

  static std::string HomeBbsCall() {
    const std::string home = AppSettings().HomeRBBS;
    const std::string call = home.substr(0, home.find('.'));
    return call.empty() ? AppSettings().MyCall : call;
  }

  bool SendMessage(int index, long offset) {
    if (transfer_ == Transfer::Plain) {
      if (FWDSendFile(link_, index) != 0)
        return LinkLost("メッセージ送信", "sending a message", FwdEnd::LinkFailed);
      return true;
    }
    const MessageEntry& e = Table()[index];
    const std::string path = MessageFilePath(e.Number);
    std::string file;
    errno = 0;
    if (!ReadFile(path, file))
      throw FwdError(errno != 0 ? errno : ENOENT, 300, "cannot read " + path);
    const std::string text = CompressedText(file);
    std::string data;
    if (transfer_ == Transfer::Compressed) {
      data = LzhufEncode(text);
      offset = 0;
    } else {
      const std::string full = LzhufEncodeB1(text);
      // From an offset (the partner has the start from a transfer that broke off): the CRC
      // and the length again, then the rest, as FBB sends it. An offset past our form is
      // not of this message: all of it again.
      if (offset > static_cast<long>(kB1Head) && offset < static_cast<long>(full.size()))
        data = full.substr(0, kB1Head) + full.substr(static_cast<size_t>(offset));
      else
        data = full, offset = 0;
    }
    if (!link_.SendBytes(WriteFbbBlocks(NulCut(e.Title), offset, data)))
      return LinkLost("メッセージ送信", "sending a message", FwdEnd::LinkFailed);
    return true;
  }

  void MarkSent() {
    for (int index : awaitingAck_) MarkUploadSent(Table()[index], "FWD>");
    awaitingAck_.clear();
  }

  // --- the partner's turn ---

  // The proposals from `first` to "F>", answered, then the accepted messages received.
  bool TheirTurn(const std::string& first) {
    statement_ = 250;
    FwdInfo("ＦＷＤ転送 受信中");
    const std::string step = Bilingual("相手局の提示", "the partner's proposals");
    std::vector<std::string> lines{first};
    for (;;) {
      std::string line;
      if (!ReadCommand(line)) return false;
      if (line.rfind("F>", 0) == 0) {
        if (!ProposalEndFits(line, lines))
          return Refused(step, Both("提示のチェックサムが合いません: ",
                                    "the proposals' checksum does not match: ") +
                                   CleanField(line));
        break;
      }
      if (lines.size() == kMaxProposals)
        return Refused(step, Both("５通を超える提示", "more than five proposals"));
      lines.push_back(line);
    }
    std::vector<Proposal> proposals(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      std::string why;
      if (!ParseProposal(lines[k], proposals[k], why))
        return Refused(step, English(why + ": " + CleanField(lines[k])));
    }
    const Part part = transfer_ == Transfer::Resumable ? LoadPart() : Part{};
    std::vector<Answer> answers;
    std::vector<MessageEntry> records;
    // What the store has no room for is deferred, so the partner keeps it; asked before the
    // answer, not after the partner sent the text.
    int room = StoreRoom();
    bool full = false;
    for (const Proposal& p : proposals) {
      MessageEntry record = RecordOf(p);
      Answer answer = Judge(p, record, part);
      if (Sends(answer.kind) && room-- <= 0) {
        LogLine("FWD>" + StoreFullText() + ": " + CleanField(ProposalLine(p)));
        answer = Answer{AnswerKind::Defer, 0};
        full = true;
      }
      answers.push_back(answer);
      records.push_back(record);
    }
    statement_ = 260;
    if (!Send(AnswerLine(answers))) return false;
    for (size_t k = 0; k < proposals.size(); ++k) {
      if (!Sends(answers[k].kind)) continue;
      ShowFields(records[k]);
      if (!Receive(records[k], answers[k].offset, part)) return false;
      ComPanelClear();
    }
    // The exchange ends after this turn: the deferred messages wait at the partner until old
    // ones are deleted here.
    if (full) {
      RecordRunFailure(Bilingual("メッセージ受信", "receiving messages"), StoreFullText());
      end_ = FwdEnd::ReceiveFailed;
      return false;
    }
    return true;
  }

  static MessageEntry RecordOf(const Proposal& p) {
    MessageEntry r;
    r.Status = SjisUpper(p.type) + "F";
    r.To = SjisUpper(p.to);
    r.AtBbs = SjisUpper(p.atBbs);
    r.From = SjisUpper(p.from);
    r.Bid = p.bid;
    return r;
  }

  // Whether we take a proposal: not a BID we have or were offered in this exchange, not a
  // file, not a type the store cannot keep; from an offset when we hold its start.
  Answer Judge(const Proposal& p, const MessageEntry& record, const Part& part) {
    auto refuse = [&](const std::string& why) {
      LogLine("FWD>" + why + ": " + CleanField(ProposalLine(p)));
      return Answer{AnswerKind::Reject, 0};
    };
    if (transfer_ != Transfer::Plain && p.kind == 'B')
      return refuse(Bilingual("ファイルの転送は受けません", "Refused a file"));
    if (transfer_ == Transfer::Plain && p.kind == 'A')
      return refuse(
          Bilingual("圧縮は申し出ていません", "Refused a compressed text we did not offer"));
    if (const std::string why = RefusedFields(record); !why.empty()) return refuse(why);
    if (!offered_.insert(SpaceCut(p.bid)).second)
      return refuse(Bilingual("同じＢＩＤが再び提示されました", "The same BID was offered again"));
    if (KnownBid(p.bid)) return Answer{AnswerKind::Reject, 0};
    if (p.size > MaxMessageBytes()) {
      // Kept by the partner until the limit is raised.
      LogLine("FWD>" + Bilingual("メッセージが長すぎます ", "Message too long ") +
              std::to_string(p.size) + ": " + CleanField(ProposalLine(p)));
      return Answer{AnswerKind::Defer, 0};
    }
    if (transfer_ == Transfer::Resumable && part.bid == p.bid && part.bytes.size() > kB1Head)
      return Answer{AnswerKind::Resume, static_cast<long>(part.bytes.size())};
    return Answer{AnswerKind::Accept, 0};
  }

  bool Receive(MessageEntry& record, long offset, const Part& part) {
    const std::string path = RcvFilePath();
    if (transfer_ == Transfer::Plain) {
      // The title line, then the text up to its end mark, as in the specified exchange.
      const std::string title = link_.RcvLine(AppSettings().RcvTimeOut, true);
      if (HasTimeOutMark(title))
        return LinkLost("メッセージ受信", "receiving a message", FwdEnd::ReceiveFailed);
      record.Title = WithoutLineEnd(title);
      ShowFields(record);
      if (ReceiveText(link_, path) != 0) {
        end_ = FwdEnd::ReceiveFailed;
        return false;
      }
    } else {
      std::string text;
      if (!ReceiveCompressed(record, offset, part, text)) return false;
      if (!WriteFileAtomic(path, text)) throw FwdError(EIO, 151, "cannot write " + path);
    }
    StoreReceived(record, path);
    if (transfer_ == Transfer::Resumable && part.bid == record.Bid) DropPart();
    return true;
  }

  bool ReceiveCompressed(MessageEntry& record, long offset, const Part& part, std::string& text) {
    const std::string step = Bilingual("圧縮メッセージ受信", "receiving a compressed message");
    // The code of a text that does not compress can be a little longer than the text.
    const long limit = MaxMessageBytes();
    FbbBlockReader reader(static_cast<size_t>(limit + limit / 8 + 1024));
    std::string bytes;
    while (reader.state() == FbbBlockReader::State::More) {
      if (!link_.RcvBytes(bytes, reader.Wanted(), AppSettings().RcvTimeOut)) {
        KeepPart(record.Bid, offset, part, reader);
        return LinkLost("圧縮メッセージ受信", "receiving a compressed message",
                        FwdEnd::ReceiveFailed);
      }
      reader.Feed(bytes);
    }
    if (reader.state() == FbbBlockReader::State::Error)
      return Refused(step, English(reader.Error()));
    // The header's title may hold any byte but NUL: none of CR and LF reaches the index.
    record.Title = CleanField(reader.Title(), true);
    ShowFields(record);
    std::string data = reader.Data();
    if (transfer_ == Transfer::Resumable && offset > 0) {
      // The CRC and the length again, then the rest after what we hold.
      if (reader.Offset() != offset || data.compare(0, kB1Head, part.bytes, 0, kB1Head) != 0) {
        DropPart();
        return Refused(step, Both("途中からの再送が保存分と合いません",
                                  "the rest sent does not continue the part we hold"));
      }
      data = part.bytes + data.substr(kB1Head);
    }
    const auto decoded = transfer_ == Transfer::Resumable
                             ? LzhufDecodeB1(data, static_cast<size_t>(limit))
                             : LzhufDecode(data, static_cast<size_t>(limit));
    if (!decoded) {
      if (offset > 0) DropPart();
      return Refused(step, Both("CRC エラー (圧縮データが壊れています)",
                                "CRC error (the compressed data is damaged)"));
    }
    text = *decoded;
    return true;
  }

  // A B1 transfer that broke off keeps what came, for the next exchange's offset.
  void KeepPart(const std::string& bid, long offset, const Part& part,
                const FbbBlockReader& reader) {
    if (transfer_ != Transfer::Resumable || bid.empty()) return;
    const std::string& data = reader.Data();
    Part kept{bid, data};
    if (offset > 0) kept.bytes = part.bytes + (data.size() > kB1Head ? data.substr(kB1Head) : "");
    if (kept.bytes.size() > kB1Head) SavePart(kept);
  }

  Line& link_;
  Transfer transfer_;
  int& statement_;
  FwdEnd end_ = FwdEnd::Normal;
  bool ended_ = false;
  std::set<int> proposed_;         // table entries proposed in this exchange
  std::vector<int> awaitingAck_;   // sent; marked when the partner's next line comes
  std::set<std::string> offered_;  // BIDs the partner proposed in this exchange
};

}  // namespace

std::string ProposalBid(const MessageEntry& entry) {
  if (!entry.Bid.empty()) return SpaceCut(entry.Bid);
  return (entry.Number + "_" + AppSettings().MyCall).substr(0, 12);
}

FwdEnd FbbBatchExchange(Line& link, const SidFeatures& partner, int& statement) {
  return Batch(link, partner, statement).Run();
}

}  // namespace vxq
