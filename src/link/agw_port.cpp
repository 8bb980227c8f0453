/*
 * Carries one radio connection at a time over a TCP socket to an AGW modem. Service does a turn:
 * it reads bytes, has reader_ cut them into frames, lets Handle change the link state or pass data
 * to face_, and then sends what is due. Outgoing frames gather in pending_ until Flush. The modem
 * is asked with 'Y' how many frames are still outstanding, and that count both throttles sending
 * and delays a disconnect until the queued data is out.
 */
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
#include "link/ax25_frame.h"
#include "link/modem_io.h"
#include "link/tcp_port.h"

namespace vxq {

namespace {

constexpr Millis kAskEvery{1000};      // 'Y' questions while frames are outstanding
constexpr long kAnswerWaitMs = 10000;  // the modem's answers at the open
constexpr size_t kMaxPending = 65536;  // frames the socket has not taken

// The modem's notice without its "*** " and its CR NUL end.
std::string NoticeText(const std::string& data) {
  // The length 2 is needed to make the NUL one of the end characters; a text with neither is kept
  // whole.
  std::string text = data.substr(0, data.find_first_of(std::string("\r\0", 2)));
  if (text.rfind("*** ", 0) == 0) text.erase(0, 4);
  return text;
}

long long NowMs() { return Clk().Monotonic().count(); }

}  // namespace

AgwPort::AgwPort(int fd, const AgwDevice& device, std::string name, std::string myCall, int pacLen)
    : ModemPort(*this, pacLen, fd, std::move(name)), device_(device), myCall_(std::move(myCall)) {}

AgwPort::~AgwPort() { Close(); }

std::unique_ptr<AgwPort> AgwPort::Open(const AgwDevice& device, const std::string& name,
                                       const std::string& myCall, int pacLen, long timeoutMs,
                                       OpenResult& result) {
  const int fd = ConnectSocket(device.host, device.port, timeoutMs, result);
  if (fd < 0) return nullptr;
  // The port owns the socket from here on, so the failing returns below close it through the
  // destructor.
  std::unique_ptr<AgwPort> port(new AgwPort(fd, device, name, myCall, pacLen));
  if (!ParseCall(myCall)) {
    result.code = kOpenCantOpen;
    result.reason = Bilingual("自局コールサインが正しくありません: ", "not a call sign: ") + myCall;
    return nullptr;
  }
  port->SendFrame('G');
  port->SendFrame('X');
  if (!port->WaitAnswers(kAnswerWaitMs, result)) return nullptr;
  PrtInfo("AGW " + name + " " + port->radioPortName_ + ": " + myCall +
          Bilingual(" を登録しました", " registered") + "\r\n");
  return port;
}

bool AgwPort::WaitAnswers(long ms, OpenResult& result) {
  const Millis deadline = Clk().Monotonic() + Millis(ms);
  // Failure is preset, so each early return reports it; only the last lines turn it into kOpenOk.
  result.code = kOpenCantOpen;
  for (;;) {
    // The first turn also sends the 'G' and 'X' questions, which Open has only queued.
    Service();
    if (!AppState().ComActive) {
      result.hostError = ECANCELED;
      return false;
    }
    if (face_.Down()) {
      result.reason = face_.HangUpReason();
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
    // Waits 100 ms at most, so that a cleared ComActive is noticed long before the deadline.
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

void AgwPort::SendFrame(char kind, const std::string& to, const std::string& data) {
  AgwFrame f;
  // Radio ports count from 1 in the settings and from 0 in the frame: port 1 goes out as 0.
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

void AgwPort::Service() {
  if (fd_ < 0) return;
  face_.DropTaken();
  // Reading goes on only while face_ holds less than kMaxUnread, so data nobody takes does not
  // pile up here.
  const IoResult r = ReadTurn(
      fd_, kReadPerTurn, [this] { return !face_.Down() && face_.Buffered() < kMaxUnread; },
      [this](const char* data, size_t n) {
        reader_.Feed(data, n);
        while (auto frame = reader_.Next()) Handle(*frame);
        if (reader_.Broken())
          face_.MarkHungUp(name_ +
                           Bilingual(": AGW の形式ではありません", ": not the AGW protocol"));
      });
  if (r.end != IoEnd::Open)
    face_.MarkHungUp(IoEndText(
        name_, r, Bilingual("モデムが接続を切りました", "the modem closed the connection")));
  face_.Service();
  // The order matters: a question queued here sets asked_, which makes FinishDisconnect wait for
  // its answer, and Flush comes last to send what both have queued.
  AskOutstanding();
  FinishDisconnect();
  Flush();
}

void AgwPort::Handle(const AgwFrame& f) {
  switch (f.kind) {
    // 'X' and 'G' answer for the whole modem session, so they are handled before the station check
    // below. An 'X' without data counts as a refusal.
    case 'X':
      (!f.data.empty() && f.data[0] == 1 ? registered_ : refused_) = true;
      return;
    case 'G': {
      // "2;Port1 first soundcard mono;Port2 ...;"
      std::vector<std::string> fields;
      std::stringstream in(f.data.substr(0, f.data.find('\0')));
      for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
      portCount_ = fields.empty() ? 0 : std::atoi(fields[0].c_str());
      // Field 0 is the count, so radio port 1 finds its name in field 1; a list that is too short
      // leaves the name unset.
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
  // Drops late frames of a connection that has ended and frames of a station other than the
  // current partner.
  if (link_ == Link::Idle || UpperCall(OtherCall(f)) != UpperCall(remote_)) return;
  if (f.kind == 'D') {
    face_.LinkReceived(f.data);
  } else if (f.kind == 'Y') {
    if (!asked_) return;
    asked_ = false;
    // Frames sent after the question are not in the modem's answer and are added. With 5
    // outstanding at the question, 2 sent since and an answer of 3, the new count is 5.
    outstanding_ = AgwCount(f.data) + sentSinceAsk_;
    sentSinceAsk_ = 0;
  } else if (f.kind == 'd') {
    HandleDisconnected(f);
  }
}

// The station at the other end of the connection a frame belongs to: the modem fills in "from"
// and "to" as seen from the radio, or as the question had them ('Y').
std::string AgwPort::OtherCall(const AgwFrame& f) const {
  return UpperCall(f.from) == UpperCall(myCall_) ? f.to : f.from;
}

bool AgwPort::OfThisStation(const AgwFrame& f) const {
  return UpperCall(f.from) == UpperCall(myCall_) || UpperCall(f.to) == UpperCall(myCall_);
}

void AgwPort::HandleConnected(const AgwFrame& f) {
  // Our own call succeeded, or a station called us while we were idle.
  const std::string other = OtherCall(f);
  // While connecting, only the called station's answer counts; otherwise a connection is accepted
  // only when idle, so a second caller cannot replace the current partner.
  if (link_ == Link::Connecting ? UpperCall(other) != UpperCall(remote_) : link_ != Link::Idle)
    return;
  remote_ = other;
  link_ = Link::Connected;
  outstanding_ = sentSinceAsk_ = 0;
  asked_ = false;
  face_.LinkConnected(remote_);
}

void AgwPort::HandleDisconnected(const AgwFrame& f) {
  // Read before link_ is overwritten: it tells face_ whether this side asked for the end.
  const bool ours = link_ == Link::Disconnecting;
  link_ = Link::Idle;
  face_.LinkDisconnected(NoticeText(f.data), ours);
}

void AgwPort::AskOutstanding() {
  const bool connected = link_ == Link::Connected || link_ == Link::Disconnecting;
  // One question at a time, and none when nothing is outstanding. Disconnecting still asks, since
  // FinishDisconnect waits for the count to reach zero.
  if (!connected || asked_ || face_.Down() || outstanding_ == 0) return;
  if (NowMs() - lastAskMs_ < kAskEvery.count()) return;
  lastAskMs_ = NowMs();
  asked_ = true;
  sentSinceAsk_ = 0;
  SendFrame('Y', remote_);
}

void AgwPort::FinishDisconnect() {
  if (link_ != Link::Disconnecting || disconnectSent_ || face_.Down()) return;
  // An open question also holds the 'd' back. Service calls this again each turn, and
  // disconnectSent_ keeps the frame from going out twice.
  if (outstanding_ > 0 || asked_) return;
  disconnectSent_ = true;
  SendFrame('d', remote_);
}

bool AgwPort::SendHeld() const {
  return outstanding_ >= kMaxQueuedFrames || pending_.size() >= kMaxPending;
}

size_t AgwPort::Unacknowledged() const {
  // The extra one keeps the result above zero while disconnecting, even when all data is out,
  // until the modem's 'd' makes the link idle.
  return outstanding_ + (link_ == Link::Disconnecting ? 1 : 0);
}

void AgwPort::Send(const std::string& piece) {
  SendFrame('D', remote_, piece);
  // Counted at once, so SendHeld can stop the sender between two answers.
  ++outstanding_;
  if (asked_) ++sentSinceAsk_;
}

void AgwPort::Connect(const std::string& remote, const std::vector<std::string>& via) {
  remote_ = remote;
  link_ = Link::Connecting;
  disconnectSent_ = false;
  if (via.empty()) {
    SendFrame('C', remote_);
    return;
  }
  // The 'v' data is a count byte, then ten bytes for each call, NUL padded: two calls make 21
  // bytes.
  std::string list(1, static_cast<char>(via.size()));
  for (const std::string& call : via) list += call + std::string(10 - call.size(), '\0');
  SendFrame('v', remote_, list);
}

void AgwPort::Disconnect() {
  const bool connecting = link_ == Link::Connecting;
  link_ = Link::Disconnecting;
  // An attempt in progress has nothing queued: call it off at once.
  if (connecting) outstanding_ = 0;
  disconnectSent_ = false;
  // With nothing outstanding and no question open, the 'd' is queued right here; otherwise a later
  // Service turn sends it.
  AskOutstanding();
  FinishDisconnect();
}

int AgwPort::Close() {
  if (fd_ < 0) return 0;
  // Whatever the state, the radio connection does not outlive the line.
  if (!face_.Down() && link_ != Link::Idle && !disconnectSent_) {
    disconnectSent_ = true;
    SendFrame('d', remote_);
  }
  // The last chance for the 'd' to reach the modem before the socket closes.
  Flush();
  const int r = ::close(fd_);
  // Makes a second Close, such as the destructor's, and any later Service return at once.
  fd_ = -1;
  return r == 0 ? 0 : -errno;
}

}  // namespace vxq
