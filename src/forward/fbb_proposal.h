// The command lines of FBB's batch forwarding: the SID's features, the proposals ("FA"/"FB"
// with their seven fields, ended by "F>" and a checksum) and the answer ("FS" with one sign
// for each proposal).
#pragma once

#include <string>
#include <vector>

namespace vxq {

// What a partner's SID offers ("[FBB-7.0.11-AB1FHMRX$]": the letters after the last "-").
struct SidFeatures {
  bool batch = false;       // F: proposals in batches
  bool compressed = false;  // B: compressed texts (only with F)
  bool resume = false;      // B1: compressed with a CRC, and answers with an offset
};
SidFeatures ParseSid(const std::string& line);
// `partner` without the compressed forms when the line does not pass every byte as it is: a
// TNC's converse mode takes Ctrl-C as its command character, XON/XOFF flow control takes
// Ctrl-Q and Ctrl-S.
SidFeatures LineFeatures(SidFeatures partner);

// The SID we send: the specified one to a partner without F, otherwise one that offers
// what both sides can do (`partner` as far as the line allows, see LineFeatures).
std::string OwnSidFor(const SidFeatures& partner);

// One proposal: "FA B JA1DEF WW ALL 101_JA1BBS 40" (compressed text) or "FB ..." (plain, or
// in the compressed forwarding a binary file, which we do not take).
struct Proposal {
  char kind = 'B';  // 'A' or 'B'
  std::string type, from, atBbs, to, bid;
  long size = 0;
};
// At most this many proposals go in one turn.
inline constexpr size_t kMaxProposals = 5;

std::string ProposalLine(const Proposal& p);
// The proposal on `line` (without its CR); false with `why` when it is not one of seven fields.
bool ParseProposal(const std::string& line, Proposal& p, std::string& why);
// The line that ends a turn's proposals: "F> " and the two hex digits that make the sum of
// the proposal lines' bytes (each with its CR) and the checksum 0 modulo 256.
std::string ProposalEnd(const std::vector<std::string>& lines);
// Whether the end line `line` ("F>" or "F> HH") fits `lines`; a missing checksum fits.
bool ProposalEndFits(const std::string& line, const std::vector<std::string>& lines);

// One sign of an "FS" line.
enum class AnswerKind {
  Accept,  // + or Y
  Reject,  // - or N: not wanted (a BID it has)
  Defer,   // = or L: later
  Hold,    // H: send it, the partner holds it
  Refuse,  // R: refused
  Error,   // E: the proposal was wrong
  Resume,  // !offset or Aoffset: send it from the offset
};
struct Answer {
  AnswerKind kind = AnswerKind::Accept;
  long offset = 0;
};
// Whether the message is to be sent.
inline bool Sends(AnswerKind k) {
  return k == AnswerKind::Accept || k == AnswerKind::Hold || k == AnswerKind::Resume;
}

// "FS +-=" with one sign per answer; the B1 letters are used as they are.
std::string AnswerLine(const std::vector<Answer>& answers);
// The answers on an "FS" line (without its CR); false with `why` when a sign is unknown.
bool ParseAnswers(const std::string& line, std::vector<Answer>& answers, std::string& why);

}  // namespace vxq
