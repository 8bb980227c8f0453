// The reply to a read command, line by line: which lines are the message and which the BBS's
// notices, when the prompt may end it, and whether it is the message asked for at all.
//
// A prompt quoted in a text must never end it. Where the BBS's kind knows its end-of-message
// line, or the list gave the message's size, the reply is complete only once that line or that
// many bytes of text have come (counted as the BBS counts them: the text alone, a line end as
// one byte); a prompt before then is text, however long the line pauses after it. Only a reply
// with neither is left to the prompt guard.
#pragma once

#include <string>
#include <string_view>

#include "autopilot/bbs_kind.h"

namespace vxq {

class ReplyReader {
 public:
  // `listedSize` is the size of the list line, -1 when unknown.
  ReplyReader(const BbsKind& kind, long number, long listedSize);

  enum class Part { Message, Notice };
  // Takes the next line of the reply (not its closing prompt).
  Part Take(std::string_view line);

  // A prompt ends the reply now (when nothing more waits behind it).
  bool Complete() const;
  // The end can be known without the prompt guard.
  bool Bounded() const { return kind_.KnowsEnd() || size_ >= 0; }
  // The BBS answered with an error line ("*** Error : Message #999 does not exist.").
  bool Refused() const { return refused_; }
  // Why the reply is not the message asked for; empty while it is.
  const std::string& Problem() const { return problem_; }
  // Bytes of text as the BBS counts them.
  long TextBytes() const { return text_; }

 private:
  enum class Phase { Start, Header, AfterHeader, CountLine, Text, AfterEnd, Trailer };
  void HeaderLine(std::string_view body);
  void Wrong(const std::string& why);

  const BbsKind& kind_;
  long number_;
  long size_;
  Phase phase_;
  bool numberSeen_ = false;
  bool refused_ = false;
  int headerLines_ = 0;
  long text_ = 0;
  std::string problem_;
};

}  // namespace vxq
