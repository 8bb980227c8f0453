/*
 * Turns typed bytes into TNC commands or link data, and link events into text to be read back.
 * WriteByte feeds command_ or data_ depending on converse_: a CR runs the first through Command,
 * while SendData hands the second to link_ in pieces. Replies and received data share the buffer
 * rx_, with rxPos_ marking what has been read and hangUpAt_ where reading must stop once the line
 * is down. Service has to be called regularly, since typed text without a CR is sent on a pause
 * only from there.
 */
#include "link/tnc2_face.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/services.h"
#include "link/ax25_frame.h"

namespace vxq {

namespace {

constexpr size_t kMaxCommand = 256;      // a command line typed without an end
constexpr size_t kMaxFrameLength = 256;  // AX.25 information field
// Typed data without a line end goes out after this pause (a TNC-2's PACTIME AFTER 10), so
// that a prompt such as FBB's "Callsign : " reaches the far end.
constexpr long long kPacTimeMs = 1000;

// Runs of separators yield no empty words, so "C CALL V DIGI1, DIGI2" gives five words.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

long long NowMs() { return Clk().Monotonic().count(); }

}  // namespace

std::string UpperCall(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The clamp turns 0 into 1 and 300 into 256. A zero length would keep the loop in SendData from
// ever advancing.
Tnc2Face::Tnc2Face(ConnectedMode& link, int pacLen)
    : link_(link),
      pacLen_(static_cast<size_t>(std::clamp(pacLen, 1, static_cast<int>(kMaxFrameLength)))) {}

// The first reason and position stand; later calls change nothing. Nothing in this class clears
// hungUp_ again.
void Tnc2Face::MarkHungUp(std::string reason) {
  if (hungUp_) return;
  hungUp_ = true;
  hangUpAt_ = rx_.size();
  reason_ = std::move(reason);
}

void Tnc2Face::Emit(const std::string& text) {
  for (char c : text) {
    rx_.push_back(c);
    if (c == '\r' && autoLf_) rx_.push_back('\n');
  }
}

size_t Tnc2Face::Unread() const {
  const size_t end = hungUp_ ? hangUpAt_ : rx_.size();
  return rxPos_ < end ? end - rxPos_ : 0;
}

int Tnc2Face::ReadByte() {
  if (Unread() == 0) return -1;
  const auto c = static_cast<unsigned char>(rx_[rxPos_++]);
  // After a hang-up the buffer is kept, because hangUpAt_ is an index into it.
  if (rxPos_ == rx_.size() && !hungUp_) {
    rx_.clear();
    rxPos_ = 0;
  }
  return c;
}

int Tnc2Face::PeekByte() const {
  if (Unread() == 0) return -1;
  return static_cast<unsigned char>(rx_[rxPos_]);
}

void Tnc2Face::FlushInput() {
  if (hungUp_) {
    // Skips to the hang-up point, so that HungUp() turns true at once, and never moves back.
    rxPos_ = std::max(rxPos_, hangUpAt_);
    return;
  }
  rx_.clear();
  rxPos_ = 0;
}

// Received text already read by the line goes once it is the larger part of the buffer; a
// far end that never pauses leaves no moment at which the buffer is empty.
void Tnc2Face::DropTaken() {
  if (rxPos_ == 0 || rxPos_ < rx_.size() / 2) return;
  rx_.erase(0, rxPos_);
  // The hang-up point moves with the text: with 100 bytes held, 60 read and a hang-up at 80, it
  // becomes 20. Without a hang-up it is 0, and the min keeps it from wrapping.
  hangUpAt_ -= std::min(hangUpAt_, rxPos_);
  rxPos_ = 0;
}

size_t Tnc2Face::OutQueue() const {
  // A disconnect is under way: the connection still holds pieces, or the far end has not
  // yet confirmed.
  if (hungUp_ || link_.LinkState() != ConnectedMode::State::Disconnecting) return 0;
  return link_.Unacknowledged();
}

void Tnc2Face::Service() {
  if (converse_ && !data_.empty() && NowMs() - lastTypedMs_ >= kPacTimeMs) SendData();
  link_.SetUnread(Buffered());
}

void Tnc2Face::LinkConnected(const std::string& remote) {
  remote_ = remote;
  converse_ = true;
  Emit("*** CONNECTED to " + remote_ + "\r");
}

// The added LF counts as unread text too: with AUTOLF on, "A\rB" takes four bytes.
void Tnc2Face::LinkReceived(const std::string& data) {
  for (char c : data) {
    rx_.push_back(c);
    if (c == '\r' && autoLf_) rx_.push_back('\n');
  }
}

void Tnc2Face::LinkDisconnected(const std::string& reason, bool asked) {
  converse_ = false;
  // Typed text not yet sent is dropped with the connection.
  data_.clear();
  // An end that was asked for leaves the line up, ready for another connect command.
  if (asked) {
    Emit("*** DISCONNECTED\rcmd:");
    return;
  }
  // The far end hung up, or the connection gave up: the line is over once the data before it
  // is read.
  MarkHungUp(reason.empty() ? "DISCONNECTED" : reason);
  // Emitted after the mark, so this text lies past hangUpAt_: Buffered() counts it, but ReadByte
  // never returns it.
  Emit("\r*** " + reason_ + "\rcmd:");
}

int Tnc2Face::WriteByte(unsigned char byte) {
  if (hungUp_) return 1;
  if (converse_) {
    // Tested before SendHeld, so command mode can be reached even while the sender is held back.
    if (byte == 0x03) {  // the command character: what was typed goes out first
      SendData();
      converse_ = false;
      Emit("\rcmd:");
      return 0;
    }
    // Refused before the echo and the store, so the caller can offer the same byte again without
    // doubling it.
    if (link_.SendHeld()) return 1;
    if (echo_) Emit(std::string(1, static_cast<char>(byte)));
    data_.push_back(static_cast<char>(byte));
    lastTypedMs_ = NowMs();
    if (byte == '\r' || data_.size() >= pacLen_) SendData();
    return 0;
  }
  if (byte == 0x03 || byte == '\n') return 0;
  if (byte != '\r') {
    // Characters past the limit are dropped; the CR still runs what was kept.
    if (command_.size() < kMaxCommand) command_.push_back(static_cast<char>(byte));
    if (echo_) Emit(std::string(1, static_cast<char>(byte)));
    return 0;
  }
  if (echo_) Emit("\r");
  std::string line;
  line.swap(command_);
  Command(line);
  return 0;
}

void Tnc2Face::SendData() {
  for (size_t at = 0; at < data_.size(); at += pacLen_) link_.Send(data_.substr(at, pacLen_));
  data_.clear();
}

void Tnc2Face::Command(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  const std::string verb = words.empty() ? "" : UpperCall(words[0]);
  auto Setting = [&](const char* name, bool& flag) {
    // Pads the name to nine columns, as in "ECHO     was ON"; a name longer than nine would wrap
    // the unsigned subtraction.
    const std::string label = std::string(name) + std::string(9 - std::strlen(name), ' ');
    if (words.size() < 2) {
      Emit(label + (flag ? "ON" : "OFF") + "\r");
      return;
    }
    const std::string value = UpperCall(words[1]);
    if (value != "ON" && value != "OFF") {
      Emit("?EH\r");
      return;
    }
    // Reported before the change, so the reply to "AUTOLF OFF" still gets its LF.
    Emit(label + "was " + (flag ? "ON" : "OFF") + "\r");
    flag = value == "ON";
  };
  const ConnectedMode::State state = link_.LinkState();
  if (verb.empty()) {
  } else if (verb == "ECHO") {
    Setting("ECHO", echo_);
  } else if (verb == "AUTOLF") {
    Setting("AUTOLF", autoLf_);
  } else if (verb == "PACLEN") {
    // Text that is no number gives 0 and so ends in "?range".
    const int n = words.size() < 2 ? 0 : std::atoi(words[1].c_str());
    if (words.size() < 2) {
      Emit("PACLEN   " + std::to_string(pacLen_) + "\r");
    } else if (n < 1 || n > static_cast<int>(kMaxFrameLength)) {
      Emit("?range\r");
    } else {
      Emit("PACLEN   was " + std::to_string(pacLen_) + "\r");
      pacLen_ = static_cast<size_t>(n);
    }
  } else if (verb == "C" || verb == "CONNECT") {
    ConnectCommand(std::vector<std::string>(words.begin() + 1, words.end()));
    // No prompt yet: LinkConnected or LinkDisconnected writes the outcome.
    if (link_.LinkState() == ConnectedMode::State::Connecting) return;  // the answer comes later
  } else if (verb == "D" || verb == "DISCONNE" || verb == "DISCONNECT") {
    DisconnectCommand();
  } else if (verb == "K" || verb == "CONV" || verb == "CONVERSE") {
    if (state == ConnectedMode::State::Connected) {
      converse_ = true;
      return;
    }
    Emit("*** not connected\r");
  } else {
    Emit("?EH\r");
  }
  Emit("cmd:");
}

void Tnc2Face::ConnectCommand(std::vector<std::string> words) {
  for (std::string& w : words) w = UpperCall(w);
  const ConnectedMode::State state = link_.LinkState();
  if (words.empty()) {
    // Indexed by the numeric value of the state, so the order must match the enum's.
    static const char* const kStates[] = {"DISCONNECTED", "CONNECT in progress", "CONNECTED to ",
                                          "DISCONNECT in progress"};
    std::string text = kStates[static_cast<int>(state)];
    if (state == ConnectedMode::State::Connected) text += remote_;
    Emit("Link state is: " + text + "\r");
    return;
  }
  if (state != ConnectedMode::State::Idle) {
    Emit("*** already connected to " + remote_ + "\r");
    return;
  }
  std::vector<std::string> via;
  if (words.size() > 1) {
    if (words[1] != "V" && words[1] != "VIA") {
      Emit("?EH\r");
      return;
    }
    via.assign(words.begin() + 2, words.end());
    if (via.empty() || via.size() > link_.MaxDigipeaters()) {
      Emit("?too many digipeaters\r");
      return;
    }
  }
  // All calls are checked before remote_ is set, so a rejected command leaves it as it was.
  for (const std::string& call : via)
    if (!ParseCall(call)) {
      Emit("?bad callsign " + call + "\r");
      return;
    }
  if (!ParseCall(words[0])) {
    Emit("?bad callsign " + words[0] + "\r");
    return;
  }
  remote_ = words[0];
  link_.Connect(remote_, via);
}

void Tnc2Face::DisconnectCommand() {
  const ConnectedMode::State state = link_.LinkState();
  if (state == ConnectedMode::State::Idle) {
    Emit("*** not connected\r");
    return;
  }
  // A repeated command does not disturb the disconnect in progress; Command just prompts again.
  if (state == ConnectedMode::State::Disconnecting) return;
  converse_ = false;
  link_.Disconnect();
}

}  // namespace vxq
