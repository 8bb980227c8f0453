/*
 * Plays a scripted far end of a link against a client. Step reads the client's bytes and Feed
 * passes them one at a time to TncByte, or straight to BbsByte when there is no TNC. BbsByte
 * gathers lines, and Play compares them with the step at next_ and writes the answers through the
 * transport. Play stops at a step that has to wait and picks it up again on a later call, so Step
 * must be called repeatedly, by the pump hook or by RunRealTime. A mismatch is recorded in
 * failures_ and the script goes on.
 */
#include "support/scripted_peer.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vxq::test {

namespace {

using std::chrono::milliseconds;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Splits off the first blank-separated word; `rest` is what follows, blanks trimmed.
std::string FirstWord(const std::string& line, std::string& rest) {
  size_t b = line.find_first_not_of(' ');
  if (b == std::string::npos) {
    rest.clear();
    return "";
  }
  size_t e = line.find(' ', b);
  std::string word = line.substr(b, e == std::string::npos ? e : e - b);
  size_t r = e == std::string::npos ? e : line.find_first_not_of(' ', e);
  // `line` and `rest` may be the same string, as in the flood branch of ParsePeerScript: nothing
  // is read from `line` once `rest` has been assigned.
  rest = r == std::string::npos ? "" : line.substr(r);
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  return word;
}

// An unknown escape gives the character itself, so a doubled backslash gives one; a lone backslash
// at the end is kept. \x needs two characters after it: \x41 becomes 'A'.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    char c = s[++i];
    if (c == 'r') {
      out.push_back('\r');
    } else if (c == 'n') {
      out.push_back('\n');
    } else if (c == '0') {
      out.push_back('\0');
    } else if (c == 'x' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Makes bytes readable in failure messages: a CR comes out as \x0D. The loop variable is unsigned
// so that bytes from 0x80 up print as two hex digits instead of a sign-extended int.
std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return "'" + out + "'";
}

}  // namespace

PeerStep Expect(std::string line) { return {PeerStep::Kind::Expect, std::move(line)}; }
PeerStep ExpectHas(std::string part) { return {PeerStep::Kind::ExpectHas, std::move(part)}; }
PeerStep ExpectAny() { return {PeerStep::Kind::ExpectAny, ""}; }
PeerStep ExpectRaw(std::string bytes) { return {PeerStep::Kind::ExpectRaw, std::move(bytes)}; }
// The line end is added here, so Send and SendRaw share one step kind and Play writes both alike.
PeerStep Send(std::string line) { return {PeerStep::Kind::Send, std::move(line) + "\r\n"}; }
PeerStep SendRaw(std::string bytes) { return {PeerStep::Kind::Send, std::move(bytes)}; }
PeerStep Delay(long ms) { return {PeerStep::Kind::Delay, "", ms}; }
PeerStep Drop() { return {PeerStep::Kind::Drop, ""}; }
PeerStep HangUp() { return {PeerStep::Kind::HangUp, ""}; }
// The byte count travels in the step's `ms` field and the kind in `text`. Unknown kinds are
// refused here, which lets FloodOn treat whatever is not "binary" or "nul" as "lines".
PeerStep Flood(long bytes, const std::string& kind) {
  if (kind != "lines" && kind != "binary" && kind != "nul")
    throw std::invalid_argument("flood of " + kind);
  return {PeerStep::Kind::Flood, kind, bytes};
}

std::string FloodLine(long number) {
  char line[32];
  std::snprintf(line, sizeof line, "%07ld flood\r\n", number);
  return line;
}
std::vector<PeerStep> WakeLines() { return {Expect(""), Expect(""), Expect("")}; }

PeerScript ParsePeerScript(const std::string& text) {
  PeerScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Scripts with CR LF line ends work too: getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest;
    const std::string word = FirstWord(line, rest);
    // The text after the verb keeps its blanks except the one separator.
    size_t at = line.find(word);
    // Exactly one separator is dropped: "send  hi" with two blanks sends " hi", and trailing
    // blanks count as well. A verb with nothing after it gets an empty text, so a bare "expect"
    // waits for an empty line.
    std::string arg = at == std::string::npos || at + word.size() >= line.size()
                          ? ""
                          : Unescape(line.substr(at + word.size() + 1));
    if (word.empty() || word[0] == '#') continue;
    if (word == "expect") {
      script.push_back(Expect(arg));
    } else if (word == "has") {
      script.push_back(ExpectHas(arg));
    } else if (word == "any") {
      script.push_back(ExpectAny());
    } else if (word == "send") {
      script.push_back(Send(arg));
    } else if (word == "raw") {
      script.push_back(SendRaw(arg));
    } else if (word == "delay") {
      script.push_back(Delay(std::stol(rest)));
    } else if (word == "drop") {
      script.push_back(Drop());
    } else if (word == "hangup") {
      script.push_back(HangUp());
    } else if (word == "flood") {
      // For "flood 5000 nul" `mode` becomes "5000" and `rest` shrinks to "nul"; with no kind given
      // `rest` ends up empty and "lines" is used.
      const std::string mode = FirstWord(rest, rest);
      script.push_back(Flood(std::stol(mode), rest.empty() ? "lines" : rest));
    } else if (word == "wake") {
      for (const PeerStep& s : WakeLines()) script.push_back(s);
    } else {
      throw std::invalid_argument("peer script line " + std::to_string(number) + ": " + line);
    }
  }
  return script;
}

// echo_ is set from the member options_, which is declared earlier and so already filled; the
// parameter has been moved from by then.
ScriptedPeer::ScriptedPeer(std::unique_ptr<PeerTransport> transport, PeerScript script,
                           PeerOptions options, Now now)
    : transport_(std::move(transport)),
      script_(std::move(script)),
      options_(std::move(options)),
      now_(std::move(now)),
      echo_(options_.echo) {}

milliseconds ScriptedPeer::Clock() const {
  if (now_) return now_();
  return std::chrono::duration_cast<milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void ScriptedPeer::Say(const std::string& bytes) { transport_->Write(bytes); }

void ScriptedPeer::Step() {
  if (transport_->IsHungUp() || !transport_->ClientPresent()) return;
  // A direct line: the BBS is there as soon as the line is.
  if (!options_.tnc) started_ = true;
  // Input goes first, then Play runs even if nothing arrived, because a delay may have run out, a
  // flood may have room again, or the script may open with a Send.
  Feed(transport_->Read());
  Play();
  transport_->Flush();
}

void ScriptedPeer::Feed(const std::string& bytes) {
  raw_ += bytes;
  for (char c : bytes) {
    // The mode is looked at for each byte, since one read can hold a connect command and the first
    // text for the BBS behind it.
    if (options_.tnc)
      TncByte(c);
    else
      BbsByte(c);
  }
}

void ScriptedPeer::TncByte(char c) {
  if (converse_) {
    // Ctrl-C is not passed on to the BBS. connected_ stays true, so "K" or "CONV" can return to
    // the same connection.
    if (c == 0x03) {  // the command character
      converse_ = false;
      Say("\r\ncmd:");
      return;
    }
    if (echo_) Say(std::string(1, c));
    BbsByte(c);
    return;
  }
  // Skipping LF makes CR LF end one command, not a command and an empty one.
  if (c == 0x03 || c == '\n') return;
  if (c == '\r') {
    if (echo_) Say("\r\n");
    std::string line;
    line.swap(tncLine_);
    TncCommand(line);
    return;
  }
  if (echo_) Say(std::string(1, c));
  tncLine_.push_back(c);
}

// Each path ends in a new "cmd:" prompt except the two that enter converse mode, which return
// early. An empty line just gets the prompt again.
void ScriptedPeer::TncCommand(const std::string& line) {
  tncCommands_.push_back(line);
  std::string rest;
  const std::string word = Upper(FirstWord(line, rest));
  const std::string arg = Upper(rest);
  if (word == "ECHO" || word == "AUTOLF") {
    // Only ECHO has a state; AUTOLF reports ON whatever was set before. The answer to a change
    // names the old value, so "ECHO OFF" at power-up says "was ON".
    bool on = word == "ECHO" ? echo_ : true;
    if (!arg.empty()) {
      Say(word + "     was " + (on ? "ON" : "OFF") + "\r\n");
      if (word == "ECHO") echo_ = arg == "ON";
    } else {
      Say(word + "     " + (on ? "ON" : "OFF") + "\r\n");
    }
  } else if (word == "C" || word == "CONNECT") {
    std::string via;
    const std::string call = FirstWord(arg, via);
    if (call.empty()) {
      Say(std::string("Link state is: ") +
          (connected_ ? "CONNECTED to " + options_.bbsCall : "DISCONNECTED") + "\r\n");
    } else if (connected_) {
      Say("Already connected\r\n");
    } else if (options_.bbsCall.empty() || Upper(options_.bbsCall) == call) {
      // With no call configured, the first one asked for becomes the BBS's call; the link state
      // then names it, and a later connect to a different call fails.
      if (options_.bbsCall.empty()) options_.bbsCall = call;
      Say("*** CONNECTED to " + call + "\r\n");
      connected_ = converse_ = started_ = true;
      return;  // converse mode: no prompt
    } else {
      Say("*** retry count exceeded\r\n*** DISCONNECTED\r\n");
    }
  } else if (word == "D" || word == "DISCONNE" || word == "DISCONNECT") {
    if (connected_) {
      Say("*** DISCONNECTED\r\n");
      EndSession();
    }
  } else if (word == "K" || word == "CONV" || word == "CONVERSE") {
    if (connected_) {
      converse_ = true;
      return;
    }
  } else if (!word.empty()) {
    Say("?EH\r\n");
  }
  Say("cmd:");
}

void ScriptedPeer::BbsByte(char c) {
  // Raw matching starts only with no queued line and no half-built one. CR and LF then count as
  // data, and the comparison is made once as many bytes have come as the step expects.
  if (started_ && !Done() && script_[next_].kind == PeerStep::Kind::ExpectRaw &&
      pendingLines_.empty() && bbsLine_.empty()) {
    rawGot_.push_back(c);
    if (rawGot_.size() < script_[next_].text.size()) return;
    if (rawGot_ != script_[next_].text)
      failures_.push_back("step " + std::to_string(next_ + 1) + ": expected the bytes " +
                          Shown(script_[next_].text) + ", got " + Shown(rawGot_));
    rawGot_.clear();
    ++next_;
    Play();
    return;
  }
  if (c == '\n') return;
  if (c != '\r') {
    bbsLine_.push_back(c);
    return;
  }
  // bbsLines_ is the lasting record for the tests, while Play takes lines out of pendingLines_ as
  // it matches them.
  bbsLines_.push_back(bbsLine_);
  pendingLines_.push_back(bbsLine_);
  bbsLine_.clear();
  // Each line is answered as it comes, before what follows it (a disconnect) is seen.
  Play();
}

// next_ and started_ are left alone, so after a reconnect the script goes on where it stopped.
void ScriptedPeer::EndSession() {
  connected_ = false;
  converse_ = false;
}

void ScriptedPeer::Play() {
  while (started_ && !Done() && !transport_->IsHungUp()) {
    if (options_.tnc && !connected_) return;  // the BBS is not on the line now
    const PeerStep& s = script_[next_];
    const std::string where = "step " + std::to_string(next_ + 1) + ": ";
    switch (s.kind) {
      case PeerStep::Kind::Expect:
      case PeerStep::Kind::ExpectHas:
      case PeerStep::Kind::ExpectAny: {
        if (pendingLines_.empty()) return;
        const std::string got = pendingLines_.front();
        // The line is used up whether it matches or not, so one wrong line costs one step and
        // later steps still meet their own lines.
        pendingLines_.pop_front();
        if (s.kind == PeerStep::Kind::Expect && got != s.text)
          failures_.push_back(where + "expected " + Shown(s.text) + ", got " + Shown(got));
        if (s.kind == PeerStep::Kind::ExpectHas && got.find(s.text) == std::string::npos)
          failures_.push_back(where + "expected a line with " + Shown(s.text) + ", got " +
                              Shown(got));
        break;
      }
      case PeerStep::Kind::ExpectRaw:
        return;  // BbsByte takes them
      case PeerStep::Kind::Send:
        Say(s.text);
        break;
      case PeerStep::Kind::Flood:
        if (!FloodOn(s)) return;
        flooded_ = 0;
        break;
      case PeerStep::Kind::Delay:
        // The delay counts from the moment the step is reached: 2000 ms reached at 5000 ends at
        // 7000. Lines arriving meanwhile wait in pendingLines_.
        if (!delaying_) {
          delaying_ = true;
          delayUntil_ = Clock() + milliseconds(s.ms);
        }
        if (Clock() < delayUntil_) return;
        delaying_ = false;
        break;
      case PeerStep::Kind::Drop:
        if (options_.tnc) {
          Say("\r\n*** DISCONNECTED\r\n");
          EndSession();
          Say("cmd:");
          // The return skips the increment at the end of the loop, so the step is counted here;
          // otherwise the drop would be played again after a reconnect.
          ++next_;
          return;
        }
        [[fallthrough]];
      case PeerStep::Kind::HangUp:
        ++next_;
        transport_->Flush();
        transport_->HangUp();
        return;
    }
    ++next_;
  }
}

// Writes only while the transport has nothing pending, which keeps the flood at the client's
// reading speed. One call sends at most 64 pieces of 4096 bytes, and flooded_ carries the progress
// to the next call. A flood of 10000 bytes goes out as 4096, 4096 and 1808.
bool ScriptedPeer::FloodOn(const PeerStep& step) {
  constexpr long kPiece = 4096;
  // A few pieces a step, so that a real-time peer still sees its limit and the client's end.
  for (int pieces = 0; pieces < 64 && flooded_ < step.ms && !transport_->Pending() &&
                       !transport_->IsHungUp() && !transport_->ClientGone();
       ++pieces) {
    const long n = std::min(kPiece, step.ms - flooded_);
    if (step.text == "binary") {
      floodText_.clear();
      for (long i = 0; i < n; ++i) {
        // The generator starts from a fixed seed and unsigned overflow wraps, so each run makes
        // the same noise.
        noise_ = noise_ * 1103515245u + 12345u;
        floodText_.push_back(static_cast<char>(noise_ >> 16));
      }
    } else if (step.text == "nul") {
      floodText_.assign(static_cast<size_t>(n), '\0');
    } else {
      while (static_cast<long>(floodText_.size()) < n) floodText_ += FloodLine(++floodLines_);
    }
    Say(floodText_.substr(0, static_cast<size_t>(n)));
    // What is left over starts the next piece, so lines run on unbroken across pieces: 274 lines
    // of 15 bytes make 4110, and 14 bytes stay for the next one.
    floodText_.erase(0, static_cast<size_t>(n));
    flooded_ += n;
  }
  return flooded_ >= step.ms;
}

// A finished script does not end the loop; it goes on serving until the line is hung up, the
// client has gone or the limit passes.
void ScriptedPeer::RunRealTime(milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    Step();
    if (transport_->IsHungUp() || transport_->ClientGone()) return;
    long wait = 50;
    // Sleeps no longer than the rest of a running delay, and never over 50 ms, so the limit and
    // the client's end are noticed soon.
    if (delaying_) wait = std::clamp<long>((delayUntil_ - Clock()).count(), 0, 50);
    if (!transport_->ClientPresent()) {
      // Nobody on the line yet: a pty master then polls as hung up, so look again later.
      std::this_thread::sleep_for(milliseconds(wait));
      continue;
    }
    // POLLOUT is asked for only with output pending; a writable line would otherwise wake poll at
    // once each time and the loop would spin.
    pollfd p{transport_->Fd(), static_cast<short>(POLLIN | (transport_->Pending() ? POLLOUT : 0)),
             0};
    ::poll(&p, 1, static_cast<int>(wait));
  }
}

// The client's bytes are added even after a faultless run, so the text is never empty; success is
// told by Done() and Failures().
std::string ScriptedPeer::Report() const {
  std::ostringstream out;
  for (const std::string& f : failures_) out << f << "\n";
  if (!Done()) out << "stopped before step " << next_ + 1 << " of " << script_.size() << "\n";
  out << "client sent " << Shown(raw_) << "\n";
  return out.str();
}

}  // namespace vxq::test
