/*
 * Sorts the lines of a reply into message and notice with a small state machine and decides when a
 * prompt may end it. Take moves phase_ forward, HeaderLine checks the message number on the way,
 * and text_ grows only by lines of the text itself; Complete then judges from these and the listed
 * size. Lines must be handed over in order, since the meaning of each rests on the phase the one
 * before it left.
 */
#include "autopilot/read_reply.h"

#include "autopilot/bbs_answers.h"
#include "core/log.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

namespace {

// A header block longer than this has no end: the reply is something else.
constexpr int kMaxHeaderLines = 24;

std::string_view Body(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// A line as the BBS counts it: its line end is one byte.
long CountedBytes(std::string_view line) {
  // "abc" with CR LF has a body of 3 and counts as 4; without a line end it counts as 3.
  const long body = static_cast<long>(Body(line).size());
  return body + (Body(line).size() < line.size() ? 1 : 0);
}

}  // namespace

// The kind is kept by reference and must outlive the reader. A kind without a known header starts
// in Text, where no message number is checked.
ReplyReader::ReplyReader(const BbsKind& kind, long number, long listedSize)
    : kind_(kind),
      number_(number),
      size_(listedSize),
      phase_(kind.KnowsHeader() ? Phase::Start : Phase::Text) {}

void ReplyReader::Wrong(const std::string& why) {
  if (problem_.empty()) problem_ = why;
}

void ReplyReader::HeaderLine(std::string_view body) {
  if (body.empty()) {
    if (!numberSeen_)
      Wrong(Bilingual("ヘッダーにメッセージ番号 ", "the header names no message ") +
            std::to_string(number_) + Bilingual(" がありません", ""));
    phase_ = Phase::AfterHeader;
    return;
  }
  const long named = HeaderNumber(kind_, body);
  if (named == number_) numberSeen_ = true;
  // A negative result means the line names no number, so it neither confirms nor contradicts the
  // one asked for.
  if (named >= 0 && named != number_)
    Wrong(Bilingual("メッセージ ", "the BBS sent message ") + std::to_string(named) +
          Bilingual(" が届きました（", " for ") + std::to_string(number_) +
          Bilingual(" を要求）", ""));
  if (++headerLines_ > kMaxHeaderLines)
    Wrong(Bilingual("ヘッダーが終わりません", "the header block does not end"));
}

ReplyReader::Part ReplyReader::Take(std::string_view line) {
  const std::string_view body = Body(line);
  switch (phase_) {
    case Phase::Start:
      if (IsBbsError(std::string(body))) {
        refused_ = true;
        phase_ = Phase::Trailer;
        return Part::Notice;
      }
      if (body.substr(0, kind_.headerStart.size()) != kind_.headerStart)
        Wrong(
            Bilingual("メッセージの形で始まりません: ", "the reply does not start as a message: ") +
            std::string(body.substr(0, 80)));
      phase_ = Phase::Header;
      HeaderLine(body);
      return Part::Message;
    case Phase::Header:
      HeaderLine(body);
      return Part::Message;
    case Phase::AfterHeader:
      if (!kind_.headerCount.empty() &&
          body.substr(0, kind_.headerCount.size()) == kind_.headerCount) {
        phase_ = Phase::CountLine;
        return Part::Message;
      }
      // Without a count line this line is already text, so it leaves the switch to be tested as
      // end line and counted.
      phase_ = Phase::Text;
      break;
    case Phase::CountLine:
      phase_ = Phase::Text;
      if (body.empty()) return Part::Message;
      break;
    case Phase::Text:
      break;
    case Phase::AfterEnd:
      phase_ = Phase::Trailer;
      if (body.empty()) return Part::Message;
      return Part::Notice;
    case Phase::Trailer:
      return Part::Notice;
  }
  // The text.
  if (IsEndLine(kind_, body, number_)) {
    phase_ = Phase::AfterEnd;
    return Part::Message;
  }
  text_ += CountedBytes(line);
  return Part::Message;
}

bool ReplyReader::Complete() const {
  if (refused_ || phase_ == Phase::AfterEnd || phase_ == Phase::Trailer) return true;
  // Without the phase test a listed size of 0 would be met before the first header line had come.
  return size_ >= 0 && text_ >= size_ && phase_ == Phase::Text;
}

}  // namespace vxq
