// A small blocking client for the real BBS of the end-to-end tests: the test's own view of what
// FBB says, over its telnet port or over a pseudo-terminal. Every read has a real-time bound;
// a missing answer throws std::runtime_error with what had arrived, so a test fails with the
// transcript instead of hanging.
#pragma once

#include <chrono>
#include <string>

namespace vxq::test {

class FbbSession {
 public:
  static constexpr std::chrono::seconds kDefaultWait{5};

  // Connects to 127.0.0.1:port.
  static FbbSession Tcp(int port);
  // Opens a terminal device (the pseudo-terminal of a PtyLink).
  static FbbSession Tty(const std::string& path);

  FbbSession(FbbSession&& other) noexcept;
  FbbSession& operator=(FbbSession&&) = delete;
  FbbSession(const FbbSession&) = delete;
  ~FbbSession();

  // Answers "Callsign : " and "Password : " and reads up to the first prompt; returns all text
  // after the password (the SID line, the banner and the prompt).
  std::string Login(const std::string& call, const std::string& password);
  // Sends the line ended by CR, as FBB expects.
  void Send(const std::string& line);
  // Sends raw bytes.
  void SendRaw(const std::string& bytes);
  // Reads up to and including the next CR LF line that ends with ">" (a prompt: FBB puts the
  // number of users online in front of it, so only its end is matched).
  std::string ReadUntilPrompt(std::chrono::milliseconds limit = kDefaultWait);
  // Reads up to and including the first occurrence of `text`.
  std::string ReadUntil(const std::string& text, std::chrono::milliseconds limit = kDefaultWait);
  // Reads one line without its CR LF.
  std::string ReadLine(std::chrono::milliseconds limit = kDefaultWait);
  // Send() then ReadUntilPrompt().
  std::string Command(const std::string& line);
  // Waits for FBB to hang up (end of file, or EIO on a terminal); returns what came before.
  // Throws when the line is still up after `limit`.
  std::string WaitClosed(std::chrono::milliseconds limit = kDefaultWait);
  // Sends "B" (good-bye) and waits for the hang-up.
  void Logout();
  bool Closed() const { return closed_; }

 private:
  explicit FbbSession(int fd) : fd_(fd) {}
  // Moves bytes into buffer_ (telnet option negotiation dropped) until `done` finds an end
  // position in buffer_, then returns and removes the text up to it.
  template <typename Done>
  std::string ReadFor(Done done, std::chrono::milliseconds limit, const char* what);
  bool Fill(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  bool closed_ = false;
  std::string buffer_;
  std::string telnet_;  // an unfinished IAC sequence
};

}  // namespace vxq::test
