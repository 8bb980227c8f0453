/*
 * Holds a text dialogue with the BBS over one descriptor, a TCP socket or a terminal. Reads that
 * wait for some text go through ReadFor, which asks a matcher where that text ends in buffer_ and
 * calls Fill for more bytes until it is there, the line closes or the time runs out. Whatever
 * follows the match stays in buffer_ for the next read, so calls must follow the order in which
 * the BBS speaks.
 */
#include "support/fbb_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vxq::test {

namespace {

using Clock = std::chrono::steady_clock;

std::runtime_error Failure(const std::string& what, const std::string& received) {
  return std::runtime_error("FBB session: " + what + "; received so far: \"" + received + "\"");
}

// Position just after the first CR LF line whose text ends with '>', or npos.
size_t PromptEnd(const std::string& text) {
  for (size_t eol = text.find("\r\n"); eol != std::string::npos; eol = text.find("\r\n", eol + 1)) {
    // For "ab>\r\n" eol is 3 and the result 5. A '>' inside a line, or one whose CR LF has not
    // arrived yet, does not count.
    if (eol > 0 && text[eol - 1] == '>') return eol + 2;
  }
  return std::string::npos;
}

// Position just after the earliest of `texts`, or npos.
size_t AfterFirstOf(const std::string& b, std::initializer_list<const char*> texts) {
  size_t best = std::string::npos;
  for (const char* t : texts) {
    size_t at = b.find(t);
    // The smallest end wins whatever the order of the list; npos is the largest size_t, so the
    // first hit replaces it.
    if (at != std::string::npos) best = std::min(best, at + strlen(t));
  }
  return best;
}

}  // namespace

FbbSession FbbSession::Tcp(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Saved first because close() may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("FBB session: cannot connect to 127.0.0.1:" + std::to_string(port) +
                             ": " + ::strerror(err));
  }
  return FbbSession(fd);
}

FbbSession FbbSession::Tty(const std::string& path) {
  // O_NOCTTY keeps the terminal from becoming the process's controlling terminal, whose hang-up
  // would raise SIGHUP.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("FBB session: cannot open " + path + ": " + ::strerror(errno));
  }
  return FbbSession(fd);
}

FbbSession::FbbSession(FbbSession&& other) noexcept
    : fd_(other.fd_),
      closed_(other.closed_),
      buffer_(std::move(other.buffer_)),
      telnet_(std::move(other.telnet_)) {
  // Ownership moves with the descriptor; otherwise both destructors would close it.
  other.fd_ = -1;
}

FbbSession::~FbbSession() {
  if (fd_ >= 0) ::close(fd_);
}

void FbbSession::SendRaw(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Failure(std::string("write failed: ") + ::strerror(errno), buffer_);
    done += static_cast<size_t>(n);
  }
}

void FbbSession::Send(const std::string& line) { SendRaw(line + "\r"); }

// True means look at the buffer again, even if a signal cut the wait short and nothing was added;
// false means no data in time or a closed line, which closed_ tells apart.
bool FbbSession::Fill(Clock::time_point deadline) {
  if (closed_) return false;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd p{fd_, POLLIN, 0};
  // A deadline already past must give 0, since a negative timeout makes poll() wait without end.
  int n = ::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count())));
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  char chunk[4096];
  ssize_t got = ::read(fd_, chunk, sizeof chunk);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) {  // end of file on TCP, EIO on a terminal whose far side hung up
    closed_ = true;
    return false;
  }
  // FBB opens with IAC WONT ECHO; option negotiation is not part of the text.
  for (ssize_t i = 0; i < got; ++i) {
    unsigned char c = static_cast<unsigned char>(chunk[i]);
    // telnet_ outlives the call, so a sequence split between two reads is picked up where it
    // stopped.
    if (telnet_.empty() && c != 0xFF) {
      buffer_ += static_cast<char>(c);
      continue;
    }
    telnet_ += static_cast<char>(c);
    unsigned char verb = telnet_.size() > 1 ? static_cast<unsigned char>(telnet_[1]) : 0;
    // FF FF is an escaped data byte and yields one FF. Verbs below FB end the sequence at two
    // bytes, the others take an option byte: FF FC 01 is dropped whole.
    if (telnet_.size() == 2 && verb == 0xFF) {
      buffer_ += '\xFF';
      telnet_.clear();
    } else if ((telnet_.size() == 2 && verb < 0xFB) || telnet_.size() == 3) {
      telnet_.clear();
    }
  }
  return true;
}

template <typename Done>
std::string FbbSession::ReadFor(Done done, std::chrono::milliseconds limit, const char* what) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // Matching comes before Fill, so text already buffered is still served after the line has
    // closed.
    size_t end = done(buffer_);
    if (end != std::string::npos) {
      std::string text = buffer_.substr(0, end);
      buffer_.erase(0, end);
      return text;
    }
    // The wait is cut to whole milliseconds, so poll() can give up just before the deadline; the
    // loop then goes round again.
    if (!Fill(deadline) && (closed_ || Clock::now() >= deadline)) {
      throw Failure(std::string(closed_ ? "line closed" : "time-out") + " waiting for " + what,
                    buffer_);
    }
  }
}

std::string FbbSession::ReadUntilPrompt(std::chrono::milliseconds limit) {
  return ReadFor(PromptEnd, limit, "a prompt");
}

std::string FbbSession::ReadUntil(const std::string& text, std::chrono::milliseconds limit) {
  auto found = [&text](const std::string& b) {
    size_t at = b.find(text);
    return at == std::string::npos ? at : at + text.size();
  };
  return ReadFor(found, limit, ("\"" + text + "\"").c_str());
}

std::string FbbSession::ReadLine(std::chrono::milliseconds limit) {
  auto eol = [](const std::string& b) {
    size_t at = b.find("\r\n");
    return at == std::string::npos ? at : at + 2;
  };
  std::string line = ReadFor(eol, limit, "a line");
  return line.substr(0, line.size() - 2);
}

// A prompt still unread in buffer_ would be taken for the answer, so earlier output must be read
// up to its prompt first.
std::string FbbSession::Command(const std::string& line) {
  Send(line);
  return ReadUntilPrompt();
}

std::string FbbSession::Login(const std::string& call, const std::string& password) {
  ReadUntil("Callsign : ");
  Send(call);
  // FBB answers an unknown call sign with "Unregistered callsign" and a new "Callsign : ".
  std::string asked = ReadFor(
      [](const std::string& b) {
        // Matching the repeated question too lets a refused call sign fail at once instead of
        // running into the time-out.
        return AfterFirstOf(b, {"Password : ", "Callsign : "});
      },
      kDefaultWait, "the password question");
  if (asked.find("Password : ") == std::string::npos) {
    throw Failure("login as " + call + " refused", asked);
  }
  Send(password);
  // A wrong password gets "Password error !" and the question again, with no prompt.
  std::string banner = ReadFor(
      [](const std::string& b) { return std::min(PromptEnd(b), AfterFirstOf(b, {"Password : "})); },
      kDefaultWait, "the prompt after the password");
  // A prompt alone does not prove the login; the text before it must also confirm it.
  if (banner.find("Logon Ok.") == std::string::npos) {
    throw Failure("login as " + call + " refused", banner);
  }
  return banner;
}

std::string FbbSession::WaitClosed(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!closed_) {
    // Fill also returns false when it meets the hang-up, which is success here, hence the test of
    // closed_.
    if (!Fill(deadline) && !closed_ && Clock::now() >= deadline) {
      throw Failure("time-out waiting for the hang-up", buffer_);
    }
  }
  return std::exchange(buffer_, {});
}

// Leaves the hang-up to the BBS and drops its last text; throws if the line stays open past the
// limit.
void FbbSession::Logout() {
  Send("B");
  WaitClosed();
}

}  // namespace vxq::test
