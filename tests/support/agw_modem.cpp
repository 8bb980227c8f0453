/*
 * Plays a packet modem on a loopback socket, with a simulated station behind it, so that a client
 * can be run without a radio. Step takes in a client, cuts its bytes into frames and passes them
 * to Handle, which queues answers in due_ by time; PlayDue sends them through Raw once the clock
 * reaches them. Client data waits in outstanding_ until its acknowledgement time and then becomes
 * available to Read, while WriteSome carries data the other way. There is no thread:
 * acknowledgements and queued answers advance only when Step runs, directly or through
 * ClientPresent, Read or HangUp.
 */
#include "support/agw_modem.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

#include "support/fd_io.h"

namespace vxq::test {

namespace {

using std::chrono::milliseconds;

// Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00.
std::string Uint32(unsigned long v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

unsigned long Uint32At(const std::string& s, size_t at) {
  unsigned long v = 0;
  // The step through unsigned char matters: a plain char of 0x80 or more may be negative and would
  // set all the higher bits. The caller makes sure that four bytes exist at this position.
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<unsigned long>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

// A call field of the header: up to 10 bytes, NUL padded.
std::string Field(const std::string& s, size_t at) {
  std::string call = s.substr(at, 10);
  return call.substr(0, call.find('\0'));
}

// Builds the 36-byte header with the data behind it; the length at offset 28 counts the data
// alone. Each call must fit its 10 bytes, or it runs into the next field.
std::string Frame(int port, char kind, const std::string& from, const std::string& to,
                  const std::string& data) {
  std::string h(36, '\0');
  h[0] = static_cast<char>(port);
  h[4] = kind;
  h[6] = static_cast<char>(kind == 'D' ? 0xF0 : 0);
  h.replace(8, from.size(), from);
  h.replace(18, to.size(), to);
  h.replace(28, 4, Uint32(data.size()));
  return h + data;
}

}  // namespace

AgwModem::AgwModem(AgwModemOptions options, Now now)
    : options_(std::move(options)), now_(std::move(now)) {
  listen_ = ListenLoopback(port_);
}

AgwModem::~AgwModem() {
  CloseFd(conn_);
  CloseFd(listen_);
}

// Covers the frames of all clients so far, since Accept does not clear frames_. Without a data
// frame the result is 0.
size_t AgwModem::LongestData() const {
  size_t n = 0;
  for (const AgwClientFrame& f : frames_)
    if (f.kind == 'D') n = std::max(n, f.data.size());
  return n;
}

void AgwModem::Accept() {
  if (listen_ < 0) return;
  const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  // The frames go out as they are written: a client on the test clock does not wait for
  // Nagle.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A new client replaces the last one, with a fresh radio.
  CloseFd(conn_);
  conn_ = fd;
  // Half a frame left by the old client would shift the frame boundaries of the new one's stream,
  // and answers still queued are not meant for it.
  inbox_.clear();
  due_.clear();
  outstanding_.clear();
  radio_ = Radio::Idle;
  gone_ = false;
}

void AgwModem::Step() {
  Accept();
  if (conn_ < 0) return;
  bool ended = false;
  inbox_ += ReadAll(conn_, ended);
  // A frame is taken only when complete: with 5 bytes of data it needs 41 bytes in inbox_.
  // Anything shorter stays for the next Step.
  while (inbox_.size() >= 36) {
    const unsigned long n = Uint32At(inbox_, 28);
    if (inbox_.size() < 36 + n) break;
    AgwClientFrame f{inbox_[4], static_cast<unsigned char>(inbox_[0]), Field(inbox_, 8),
                     Field(inbox_, 18), inbox_.substr(36, n)};
    inbox_.erase(0, 36 + n);
    frames_.push_back(f);
    if (!options_.silent) Handle(f);
  }
  // Handled after the frames, so that what the client wrote just before closing is still recorded
  // and acted on.
  if (ended) {
    CloseFd(conn_);
    if (radio_ != Radio::Idle) gone_ = true;
    return;
  }
  const milliseconds now = now_();
  // Looking at the front is enough, because Handle never gives a frame an earlier time than the
  // one before it.
  while (!outstanding_.empty() && outstanding_.front().ackAt <= now) {
    unread_ += outstanding_.front().data;
    delivered_ += outstanding_.front().data;
    outstanding_.pop_front();
  }
  PlayDue();
  // Adds nothing, but tries again to send what an earlier full socket left in toClient_.
  Raw("");
  Flush();
}

void AgwModem::Inject(int port, char kind, const std::string& from, const std::string& to,
                      const std::string& data) {
  Raw(Frame(port, kind, from, to, data));
}

void AgwModem::PlayDue() {
  const milliseconds now = now_();
  while (!due_.empty() && due_.front().at <= now) {
    const std::string frame = due_.front().frame;
    due_.pop_front();
    const char kind = frame[4];
    // The radio changes state when the answer goes out, not when the client asks, so the connect
    // delay also holds back data: Handle ignores 'D' frames until then.
    if (kind == 'C') radio_ = Radio::Connected;
    if (kind == 'd') radio_ = Radio::Idle;
    Raw(frame);
  }
}

void AgwModem::Answer(char kind, const std::string& from, const std::string& to,
                      const std::string& data, long delayMs) {
  const Due d{now_() + milliseconds(delayMs), Frame(0, kind, from, to, data)};
  // Keeps due_ sorted by time. upper_bound inserts behind entries of the same time, so answers
  // with equal times leave in the order they were made.
  auto at = std::upper_bound(due_.begin(), due_.end(), d.at,
                             [](milliseconds t, const Due& e) { return t < e.at; });
  due_.insert(at, d);
}

void AgwModem::Handle(const AgwClientFrame& f) {
  switch (f.kind) {
    case 'R':
      Answer('R', "", "", Uint32(2005) + Uint32(127));
      break;
    case 'G':
      // The explicit length keeps the closing NUL: 29 characters and the NUL make 30. Without it
      // the string would stop before the NUL.
      Answer('G', "", "", std::string("1;Port1 first soundcard mono;\0", 30));
      break;
    case 'X':
      myCall_ = f.from;
      Answer('X', f.from, "", std::string(1, options_.refuseRegistration ? '\0' : '\1'));
      break;
    case 'C':
    case 'v':
      if (radio_ != Radio::Idle) break;
      remote_ = f.to;
      radio_ = Radio::Calling;
      if (f.to == options_.station)
        Answer('C', remote_, myCall_, "*** CONNECTED With Station " + remote_ + "\r" + '\0',
               options_.connectMs);
      else
        Answer('d', remote_, myCall_, "*** DISCONNECTED RETRYOUT With " + remote_ + "\r" + '\0',
               options_.retryOutMs);
      break;
    case 'D':
      if (radio_ == Radio::Connected && f.to == remote_) {
        // Frames are acknowledged one after another, not all together: with ackMs at 100, three
        // frames sent at time 0 are due at 100, 200 and 300.
        const milliseconds last = outstanding_.empty() ? now_() : outstanding_.back().ackAt;
        outstanding_.push_back({std::max(last, now_()) + milliseconds(options_.ackMs), f.data});
      }
      break;
    case 'Y':
      // The count is taken when the question arrives, so after answerDelayMs it may be higher than
      // what is still outstanding.
      Answer('Y', f.from, f.to, Uint32(outstanding_.size()), options_.answerDelayMs);
      break;
    case 'd':
      if (radio_ == Radio::Idle) break;
      for (const Outstanding& o : outstanding_) lost_ += o.data;
      outstanding_.clear();
      // A connect still under way is called off.
      due_.erase(
          std::remove_if(due_.begin(), due_.end(),
                         [](const Due& d) { return d.frame[4] == 'C' || d.frame[4] == 'd'; }),
          due_.end());
      Answer('d', remote_, myCall_, "*** DISCONNECTED From Station " + remote_ + "\r" + '\0',
             options_.disconnectMs);
      // Set at once, while radio_ stays as it was until the queued 'd' frame goes out;
      // ClientPresent needs both to report the client as gone in between.
      gone_ = true;
      break;
    default:
      break;
  }
}

bool AgwModem::ClientPresent() {
  Step();
  return radio_ == Radio::Connected && !gone_;
}

std::string AgwModem::Read() {
  Step();
  std::string got;
  got.swap(unread_);
  return got;
}

// Returns -1 without a client, 0 when the caller must try again later, and otherwise n, even if no
// station is connected and the bytes are dropped. With dataFrame at 256, 600 bytes go out as 256,
// 256 and 88; dataFrame must be above 0 for the loop to advance.
long AgwModem::WriteSome(const char* data, size_t n) {
  if (conn_ < 0) return -1;
  // Nothing more while the client's socket is full: a far end that never pauses is held back.
  if (!toClient_.empty()) return 0;
  // What the station sends, while it is connected; otherwise no one is on the air.
  if (radio_ == Radio::Connected)
    for (size_t at = 0; at < n; at += options_.dataFrame)
      Raw(Frame(0, 'D', remote_, myCall_,
                std::string(data + at, std::min(options_.dataFrame, n - at))));
  return static_cast<long>(n);
}

// New frames go behind any backlog, so bytes never overtake each other. When the socket takes no
// more, the rest stays in toClient_.
void AgwModem::Raw(const std::string& frame) {
  toClient_ += frame;
  while (!toClient_.empty() && conn_ >= 0) {
    const long w = WriteNow(conn_, toClient_.data(), toClient_.size());
    if (w <= 0) break;
    toClient_.erase(0, static_cast<size_t>(w));
  }
}

void AgwModem::HangUp() {
  // Takes in what the client has already sent before the link drops. Unlike a disconnect asked for
  // by the client, this one makes the radio idle at once.
  Step();
  if (radio_ != Radio::Idle && conn_ >= 0) {
    std::string notice = options_.hangUpNotice + '\0';
    Raw(Frame(0, 'd', remote_, myCall_, notice));
  }
  radio_ = Radio::Idle;
  hungUp_ = true;
}

// Closes both sockets without sending a 'd' frame, so the client sees its connection end with no
// notice.
void AgwModem::CloseModem() {
  CloseFd(conn_);
  CloseFd(listen_);
  hungUp_ = true;
}

}  // namespace vxq::test
