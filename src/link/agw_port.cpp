#include "link/agw_port.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "core/monitor.h"
#include "core/services.h"
#include "core/state.h"
#include "link/tcp_port.h"

namespace vxq {

namespace {

constexpr unsigned char kPidNoLayer3 = 0xF0;
constexpr Millis kAskEvery{1000};      // 'Y' questions while frames are outstanding
constexpr long kAnswerWaitMs = 10000;  // the modem's answers at the open
constexpr size_t kMaxPending = 65536;  // frames the socket has not taken
constexpr size_t kMaxCommand = 256;    // a command line typed without an end
constexpr size_t kMaxDigipeaters = 7;
constexpr size_t kMaxFrameLength = 256;  // AX.25 information field
// A modem that never stops sending is read a piece at a time, so that the caller's deadlines
// and the forced stop get their turn, and not at all while this much waits to be read: the
// far end is then held back by TCP's flow control, as a TNC holds it with its own.
constexpr size_t kReadPerTurn = 16384;
constexpr size_t kMaxUnread = 65536;
// Typed data without a line end goes out after this pause (a TNC-2's PACTIME AFTER 10), so
// that a prompt such as FBB's "Callsign : " reaches the far end.
constexpr long long kPacTimeMs = 1000;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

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

// A call sign as AX.25 carries it: 1 to 6 letters and digits, an SSID 0-15 after "-".
bool ValidCall(const std::string& call) {
  const size_t dash = call.find('-');
  const std::string base = call.substr(0, dash);
  if (base.empty() || base.size() > 6) return false;
  for (char c : base)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  if (dash == std::string::npos) return true;
  const std::string ssid = call.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2) return false;
  for (char c : ssid)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return std::stoi(ssid) <= 15;
}

// The modem's notice without its "*** " and its CR NUL end.
std::string NoticeText(const std::string& data) {
  std::string text = data.substr(0, data.find_first_of(std::string("\r\0", 2)));
  if (text.rfind("*** ", 0) == 0) text.erase(0, 4);
  return text;
}

long long NowMs() { return Clk().Monotonic().count(); }

}  // namespace

AgwPort::AgwPort(int fd, const AgwDevice& device, std::string name, std::string myCall, int pacLen)
    : fd_(fd),
      device_(device),
      name_(std::move(name)),
      myCall_(std::move(myCall)),
      pacLen_(static_cast<size_t>(std::clamp(pacLen, 1, static_cast<int>(kMaxFrameLength)))) {}

AgwPort::~AgwPort() { Close(); }

std::unique_ptr<AgwPort> AgwPort::Open(const AgwDevice& device, const std::string& name,
                                       const std::string& myCall, int pacLen, long timeoutMs,
                                       OpenResult& result) {
  const int fd = ConnectSocket(device.host, device.port, timeoutMs, result);
  if (fd < 0) return nullptr;
  std::unique_ptr<AgwPort> port(new AgwPort(fd, device, name, myCall, pacLen));
  if (!ValidCall(myCall)) {
    result.code = kOpenCantOpen;
    result.reason = Bilingual("自局コールサインが正しくありません: ", "not a call sign: ") + myCall;
    return nullptr;
  }
  port->Send('G');
  port->Send('X');
  if (!port->WaitAnswers(kAnswerWaitMs, result)) return nullptr;
  PrtInfo("AGW " + name + " " + port->radioPortName_ + ": " + myCall +
          Bilingual(" を登録しました", " registered") + "\r\n");
  return port;
}

bool AgwPort::WaitAnswers(long ms, OpenResult& result) {
  const Millis deadline = Clk().Monotonic() + Millis(ms);
  result.code = kOpenCantOpen;
  for (;;) {
    Service();
    if (!AppState().ComActive) {
      result.hostError = ECANCELED;
      return false;
    }
    if (hungUp_) {
      result.reason = reason_;
      return false;
    }
    if (refused_) {
      result.reason = Bilingual("モデムが自局コールサインの登録を断りました: ",
                                "the modem refused to register ") +
                      myCall_;
      return false;
    }
    if (registered_ && portsKnown_) break;
    const Millis left = deadline - Clk().Monotonic();
    if (left.count() <= 0) {
      result.reason = Bilingual("AGW サーバの応答がありません", "no answer from the AGW server");
      return false;
    }
    Pump().Wait(fd_, std::min(left, Millis(100)));
  }
  if (device_.radioPort > portCount_) {
    result.reason = Bilingual("モデムに無線ポートがありません: ", "the modem has no radio port ") +
                    std::to_string(device_.radioPort) + " (" + std::to_string(portCount_) + ")";
    return false;
  }
  result.code = kOpenOk;
  return true;
}

void AgwPort::Send(char kind, const std::string& to, const std::string& data) {
  AgwFrame f;
  f.port = static_cast<unsigned char>(device_.radioPort - 1);
  f.kind = kind;
  f.pid = kind == 'D' || kind == 'C' || kind == 'v' ? kPidNoLayer3 : 0;
  f.from = myCall_;
  f.to = to;
  f.data = data;
  // Sent by the next Flush, together with what else this call produces: one segment for
  // a line's frames.
  pending_ += EncodeAgwFrame(f);
}

void AgwPort::Flush() {
  while (!pending_.empty() && fd_ >= 0 && !hungUp_) {
    const ssize_t w = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (w > 0) {
      pending_.erase(0, static_cast<size_t>(w));
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    MarkHungUp(name_ + ": " + (w < 0 ? std::strerror(errno) : "EOF"));
    pending_.clear();
  }
}

void AgwPort::MarkHungUp(std::string reason) {
  if (hungUp_) return;
  hungUp_ = true;
  hangUpAt_ = rx_.size();
  reason_ = std::move(reason);
}

void AgwPort::Service() {
  if (fd_ < 0) return;
  DropTaken();
  char buf[4096];
  for (size_t taken = 0; !hungUp_ && taken < kReadPerTurn && rx_.size() - rxPos_ < kMaxUnread;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      taken += static_cast<size_t>(n);
      reader_.Feed(buf, static_cast<size_t>(n));
      while (auto frame = reader_.Next()) Handle(*frame);
      if (reader_.Broken())
        MarkHungUp(name_ + Bilingual(": AGW の形式ではありません", ": not the AGW protocol"));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0)
      MarkHungUp(name_ +
                 Bilingual(": モデムが接続を切りました", ": the modem closed the connection"));
    else if (errno != EAGAIN && errno != EWOULDBLOCK)
      MarkHungUp(name_ + ": " + std::strerror(errno));
    break;
  }
  if (converse_ && !data_.empty() && NowMs() - lastTypedMs_ >= kPacTimeMs) SendData();
  AskOutstanding();
  FinishDisconnect();
  Flush();
}

// Received text already read by the line goes once it is the larger part of the buffer; a
// far end that never pauses leaves no moment at which the buffer is empty.
void AgwPort::DropTaken() {
  if (rxPos_ == 0 || rxPos_ < rx_.size() / 2) return;
  rx_.erase(0, rxPos_);
  hangUpAt_ -= std::min(hangUpAt_, rxPos_);
  rxPos_ = 0;
}

void AgwPort::Handle(const AgwFrame& f) {
  switch (f.kind) {
    case 'X':
      (!f.data.empty() && f.data[0] == 1 ? registered_ : refused_) = true;
      return;
    case 'G': {
      // "2;Port1 first soundcard mono;Port2 ...;"
      std::vector<std::string> fields;
      std::stringstream in(f.data.substr(0, f.data.find('\0')));
      for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
      portCount_ = fields.empty() ? 0 : std::atoi(fields[0].c_str());
      if (device_.radioPort < static_cast<int>(fields.size()))
        radioPortName_ = fields[static_cast<size_t>(device_.radioPort)];
      portsKnown_ = true;
      return;
    }
    default:
      break;
  }
  // The rest belongs to one connection of this station on our radio port: a modem may pass
  // on what it hears between other stations.
  if (f.port != device_.radioPort - 1 || !OfThisStation(f)) return;
  if (f.kind == 'C') return HandleConnected(f);
  if (link_ == Link::Idle || Upper(OtherCall(f)) != Upper(remote_)) return;
  if (f.kind == 'D') {
    std::string text;
    for (char c : f.data) {
      text.push_back(c);
      if (c == '\r' && autoLf_) text.push_back('\n');
    }
    rx_ += text;
  } else if (f.kind == 'Y') {
    if (!asked_) return;
    asked_ = false;
    outstanding_ = AgwCount(f.data) + sentSinceAsk_;
    sentSinceAsk_ = 0;
  } else if (f.kind == 'd') {
    HandleDisconnected(f);
  }
}

// The station at the other end of the connection a frame belongs to: the modem fills in "from"
// and "to" as seen from the radio, or as the question had them ('Y').
std::string AgwPort::OtherCall(const AgwFrame& f) const {
  return Upper(f.from) == Upper(myCall_) ? f.to : f.from;
}

bool AgwPort::OfThisStation(const AgwFrame& f) const {
  return Upper(f.from) == Upper(myCall_) || Upper(f.to) == Upper(myCall_);
}

void AgwPort::HandleConnected(const AgwFrame& f) {
  // Our own call succeeded, or a station called us while we were idle.
  const std::string other = OtherCall(f);
  if (link_ == Link::Connecting ? Upper(other) != Upper(remote_) : link_ != Link::Idle) return;
  remote_ = other;
  link_ = Link::Connected;
  converse_ = true;
  outstanding_ = sentSinceAsk_ = 0;
  asked_ = false;
  Emit("*** CONNECTED to " + remote_ + "\r");
}

void AgwPort::HandleDisconnected(const AgwFrame& f) {
  const bool ours = link_ == Link::Disconnecting;
  link_ = Link::Idle;
  converse_ = false;
  data_.clear();
  if (ours) {
    Emit("*** DISCONNECTED\rcmd:");
    return;
  }
  // The far end hung up, or the modem gave up: the line is over once the data before it is read.
  const std::string why = NoticeText(f.data);
  MarkHungUp(why.empty() ? "DISCONNECTED" : why);
  Emit("\r*** " + reason_ + "\rcmd:");
}

void AgwPort::AskOutstanding() {
  const bool connected = link_ == Link::Connected || link_ == Link::Disconnecting;
  if (!connected || asked_ || hungUp_ || outstanding_ == 0) return;
  if (NowMs() - lastAskMs_ < kAskEvery.count()) return;
  lastAskMs_ = NowMs();
  asked_ = true;
  sentSinceAsk_ = 0;
  Send('Y', remote_);
}

void AgwPort::FinishDisconnect() {
  if (link_ != Link::Disconnecting || disconnectSent_ || hungUp_) return;
  if (outstanding_ > 0 || asked_) return;
  disconnectSent_ = true;
  Send('d', remote_);
}

void AgwPort::Emit(const std::string& text) {
  for (char c : text) {
    rx_.push_back(c);
    if (c == '\r' && autoLf_) rx_.push_back('\n');
  }
}

size_t AgwPort::InQueue() {
  Service();
  const size_t end = hungUp_ ? hangUpAt_ : rx_.size();
  return rxPos_ < end ? end - rxPos_ : 0;
}

int AgwPort::ReadByte() {
  if (InQueue() == 0) return -1;
  const auto c = static_cast<unsigned char>(rx_[rxPos_++]);
  if (rxPos_ == rx_.size() && !hungUp_) {
    rx_.clear();
    rxPos_ = 0;
  }
  return c;
}

int AgwPort::PeekByte() {
  if (InQueue() == 0) return -1;
  return static_cast<unsigned char>(rx_[rxPos_]);
}

void AgwPort::FlushInput() {
  Service();
  if (hungUp_) {
    rxPos_ = std::max(rxPos_, hangUpAt_);
    return;
  }
  rx_.clear();
  rxPos_ = 0;
}

size_t AgwPort::OutQueue() {
  Service();
  size_t n = pending_.size();
  // A disconnect is under way: the modem still holds frames, or the far end has not yet
  // confirmed.
  if (link_ == Link::Disconnecting && !hungUp_) n += 1 + outstanding_;
  return n;
}

int AgwPort::WriteByte(unsigned char byte) {
  Service();
  if (fd_ < 0 || hungUp_) return 1;
  if (converse_) {
    if (byte == 0x03) {  // the command character: what was typed goes out first
      SendData();
      Flush();
      converse_ = false;
      Emit("\rcmd:");
      return 0;
    }
    // Held back, as a TNC holds its sender with CTS, while the modem has enough to send.
    if (outstanding_ >= kMaxQueuedFrames || pending_.size() >= kMaxPending) return 1;
    if (echo_) Emit(std::string(1, static_cast<char>(byte)));
    data_.push_back(static_cast<char>(byte));
    lastTypedMs_ = NowMs();
    if (byte == '\r' || data_.size() >= pacLen_) SendData();
    Flush();
    return 0;
  }
  if (byte == 0x03 || byte == '\n') return 0;
  if (byte != '\r') {
    if (command_.size() < kMaxCommand) command_.push_back(static_cast<char>(byte));
    if (echo_) Emit(std::string(1, static_cast<char>(byte)));
    return 0;
  }
  if (echo_) Emit("\r");
  std::string line;
  line.swap(command_);
  Command(line);
  Flush();
  return 0;
}

void AgwPort::SendData() {
  for (size_t at = 0; at < data_.size(); at += pacLen_) {
    Send('D', remote_, data_.substr(at, pacLen_));
    ++outstanding_;
    if (asked_) ++sentSinceAsk_;
  }
  data_.clear();
}

void AgwPort::Command(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  const std::string verb = words.empty() ? "" : Upper(words[0]);
  auto Setting = [&](const char* name, bool& flag) {
    const std::string label = std::string(name) + std::string(9 - std::strlen(name), ' ');
    if (words.size() < 2) {
      Emit(label + (flag ? "ON" : "OFF") + "\r");
      return;
    }
    const std::string value = Upper(words[1]);
    if (value != "ON" && value != "OFF") {
      Emit("?EH\r");
      return;
    }
    Emit(label + "was " + (flag ? "ON" : "OFF") + "\r");
    flag = value == "ON";
  };
  if (verb.empty()) {
  } else if (verb == "ECHO") {
    Setting("ECHO", echo_);
  } else if (verb == "AUTOLF") {
    Setting("AUTOLF", autoLf_);
  } else if (verb == "PACLEN") {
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
    if (link_ == Link::Connecting) return;  // the answer comes from the modem
  } else if (verb == "D" || verb == "DISCONNE" || verb == "DISCONNECT") {
    DisconnectCommand();
  } else if (verb == "K" || verb == "CONV" || verb == "CONVERSE") {
    if (link_ == Link::Connected) {
      converse_ = true;
      return;
    }
    Emit("*** not connected\r");
  } else {
    Emit("?EH\r");
  }
  Emit("cmd:");
}

void AgwPort::ConnectCommand(std::vector<std::string> words) {
  for (std::string& w : words) w = Upper(w);
  if (words.empty()) {
    static const char* const kStates[] = {"DISCONNECTED", "CONNECT in progress", "CONNECTED to ",
                                          "DISCONNECT in progress"};
    std::string state = kStates[static_cast<int>(link_)];
    if (link_ == Link::Connected) state += remote_;
    Emit("Link state is: " + state + "\r");
    return;
  }
  if (link_ != Link::Idle) {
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
    if (via.empty() || via.size() > kMaxDigipeaters) {
      Emit("?too many digipeaters\r");
      return;
    }
  }
  for (const std::string& call : via)
    if (!ValidCall(call)) {
      Emit("?bad callsign " + call + "\r");
      return;
    }
  if (!ValidCall(words[0])) {
    Emit("?bad callsign " + words[0] + "\r");
    return;
  }
  remote_ = words[0];
  link_ = Link::Connecting;
  disconnectSent_ = false;
  if (via.empty()) {
    Send('C', remote_);
    return;
  }
  std::string list(1, static_cast<char>(via.size()));
  for (const std::string& call : via) list += call + std::string(10 - call.size(), '\0');
  Send('v', remote_, list);
}

void AgwPort::DisconnectCommand() {
  if (link_ == Link::Idle) {
    Emit("*** not connected\r");
    return;
  }
  if (link_ == Link::Disconnecting) return;
  const bool connecting = link_ == Link::Connecting;
  link_ = Link::Disconnecting;
  converse_ = false;
  // An attempt in progress has nothing queued: call it off at once.
  if (connecting) outstanding_ = 0;
  disconnectSent_ = false;
  AskOutstanding();
  FinishDisconnect();
}

int AgwPort::Close() {
  if (fd_ < 0) return 0;
  // Whatever the state, the radio connection does not outlive the line.
  if (!hungUp_ && link_ != Link::Idle && !disconnectSent_) {
    disconnectSent_ = true;
    Send('d', remote_);
  }
  Flush();
  const int r = ::close(fd_);
  fd_ = -1;
  return r == 0 ? 0 : -errno;
}

}  // namespace vxq
