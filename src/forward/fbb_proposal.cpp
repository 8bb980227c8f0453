/*
 * Turns the batch protocol's command lines into structures and back, without touching the link
 * itself. The SID comes first: `ParseSid` reads what the partner offers, `LineFeatures` takes away
 * what our line cannot carry, and `OwnSidFor` answers from that reduced result. In each turn the
 * proposal lines are then covered by one checksum, and the answers match the proposals by position
 * only. The parsers report bad input through `why` and a false result.
 */
#include "forward/fbb_proposal.h"

#include <cstdio>
#include <sstream>

#include "config/settings.h"
#include "forward/fwd_run.h"
#include "link/link_device.h"

namespace vxq {

namespace {

// The SID's own letters: "[FBB-7.0.11-AB1FHMRX$]" gives "AB1FHMRX$".
std::string SidLetters(const std::string& line) {
  const size_t open = line.find('[');
  // The search starts at the "[", so a "]" earlier in the line is passed over and the length taken
  // below cannot go negative.
  const size_t close = line.find(']', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return "";
  const std::string sid = line.substr(open + 1, close - open - 1);
  const size_t dash = sid.rfind('-');
  return dash == std::string::npos ? "" : sid.substr(dash + 1);
}

unsigned ByteSum(const std::vector<std::string>& lines) {
  unsigned sum = 0;
  for (const std::string& line : lines) {
    for (char c : line) sum += static_cast<unsigned char>(c);
    // The lines are kept without their CR, but the checksum counts it: "FA" alone gives 70 + 65 +
    // 13 = 148.
    sum += '\r';
  }
  return sum & 0xff;
}

bool AllDigits(const std::string& text) {
  // Nine digits at most fit even a 32-bit long, so the `std::stol` calls after this check cannot
  // throw.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SidFeatures ParseSid(const std::string& line) {
  const std::string letters = SidLetters(line);
  SidFeatures f;
  f.batch = letters.find('F') != std::string::npos;
  // B alone, or B1; without F neither counts.
  const size_t b = letters.find('B');
  f.compressed = f.batch && b != std::string::npos;
  // For "AB1FHMRX$" the B is at 1 and a "1" follows at 2, so all three features are set.
  f.resume = f.compressed && b + 1 < letters.size() && letters[b + 1] == '1';
  return f;
}

SidFeatures LineFeatures(SidFeatures partner) {
  const DeviceModel device = StationDevice();
  // `batch` stays set: such a line still forwards in batches, with plain texts.
  if (device.TncInFront() || (device.SerialDevice() && AppSettings().XFlow != 0))
    partner.compressed = partner.resume = false;
  return partner;
}

std::string OwnSidFor(const SidFeatures& partner) {
  // Both forms of the compressed forwarding are ours: a partner takes the one it knows.
  if (!partner.batch) return kOwnSid;
  return partner.compressed ? "[VXQ-4.3-B1F$]" : "[VXQ-4.3-F$]";
}

std::string ProposalLine(const Proposal& p) {
  // Every field must be non-empty and free of blanks: the reader splits on blanks, so an empty
  // `atBbs` would leave six fields and the proposal would be refused.
  return std::string("F") + p.kind + " " + p.type + " " + p.from + " " + p.atBbs + " " + p.to +
         " " + p.bid + " " + std::to_string(p.size);
}

bool ParseProposal(const std::string& line, Proposal& p, std::string& why) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.size() != 7) {
    why = "a proposal of " + std::to_string(words.size()) + " fields, not seven";
    return false;
  }
  if (words[0] != "FA" && words[0] != "FB") {
    why = "not a proposal";
    return false;
  }
  if (!AllDigits(words[6])) {
    why = "a proposal whose size is not a number";
    return false;
  }
  // `p` is written only after all checks have passed; on false it is as the caller left it.
  p.kind = words[0][1];
  p.type = words[1];
  p.from = words[2];
  p.atBbs = words[3];
  p.to = words[4];
  p.bid = words[5];
  p.size = std::stol(words[6]);
  return true;
}

std::string ProposalEnd(const std::vector<std::string>& lines) {
  char hex[8];
  // For the single line "FA" the sum is 0x94 and the result "F> 6C", as 0x94 + 0x6C = 0x100.
  std::snprintf(hex, sizeof hex, "%02X", (0x100 - ByteSum(lines)) & 0xff);
  return std::string("F> ") + hex;
}

bool ProposalEndFits(const std::string& line, const std::vector<std::string>& lines) {
  // `line` must hold at least the two characters of "F>": `substr` throws on a shorter one.
  std::istringstream in(line.substr(2));
  std::string digits;
  if (!(in >> digits)) return true;
  unsigned value = 0;
  if (digits.size() > 2 || std::sscanf(digits.c_str(), "%x", &value) != 1) return false;
  return ((ByteSum(lines) + value) & 0xff) == 0;
}

std::string AnswerLine(const std::vector<Answer>& answers) {
  std::string line = "FS ";
  for (const Answer& a : answers) {
    switch (a.kind) {
      case AnswerKind::Accept:
        line += '+';
        break;
      case AnswerKind::Reject:
        line += '-';
        break;
      case AnswerKind::Defer:
        line += '=';
        break;
      case AnswerKind::Hold:
        line += 'H';
        break;
      case AnswerKind::Refuse:
        line += 'R';
        break;
      case AnswerKind::Error:
        line += 'E';
        break;
      case AnswerKind::Resume:
        // The digits need no end mark, since no sign is a digit: accept, resume at 250 and reject
        // give "FS +!250-".
        line += '!' + std::to_string(a.offset);
        break;
    }
  }
  return line;
}

bool ParseAnswers(const std::string& line, std::vector<Answer>& answers, std::string& why) {
  answers.clear();
  // The first two characters are skipped unchecked; the caller has already recognised the "FS".
  size_t at = 2;
  while (at < line.size() && line[at] == ' ') ++at;
  for (; at < line.size(); ++at) {
    Answer a;
    switch (line[at]) {
      case '+':
      case 'Y':
        a.kind = AnswerKind::Accept;
        break;
      case '-':
      case 'N':
        a.kind = AnswerKind::Reject;
        break;
      case '=':
      case 'L':
        a.kind = AnswerKind::Defer;
        break;
      case 'H':
        a.kind = AnswerKind::Hold;
        break;
      case 'R':
        a.kind = AnswerKind::Refuse;
        break;
      case 'E':
        a.kind = AnswerKind::Error;
        break;
      case '!':
      case 'A': {
        a.kind = AnswerKind::Resume;
        size_t end = at + 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        // A sign with no digits after it fails here too, because `AllDigits` refuses an empty
        // text.
        if (!AllDigits(line.substr(at + 1, end - at - 1))) {
          why = "an answer with an offset that is not a number";
          return false;
        }
        a.offset = std::stol(line.substr(at + 1, end - at - 1));
        // Stops on the last digit, as the loop's own step moves on: in "FS +!250-" `end` is 8,
        // `at` becomes 7 and the "-" at 8 is read next.
        at = end - 1;
        break;
      }
      case ' ':
      case '\r':
      case '\n':
        // Goes on with the loop, not just out of the switch, so a blank or line end adds no answer
        // and positions still match the proposals.
        continue;
      default:
        why = std::string("an answer of unknown sign \"") + line[at] + "\"";
        return false;
    }
    answers.push_back(a);
  }
  // Success says only that every sign was known; whether there are as many answers as proposals is
  // for the caller to compare.
  return true;
}

}  // namespace vxq
