// The real BBS of the end-to-end tests: Debian's FBB 7.0.11 (xfbbd) run on 127.0.0.1 from a
// fresh state folder with a telnet port chosen at run time. The BBS is JA1BBS; its forwarding
// partner is JA1ABC (the client under test), JA1DEF a plain user who posts test messages, and
// JA1SYS the sysop. One object is one running BBS; it is stopped by its process id and its
// folder removed when the object goes away.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fbb_session.h"

namespace vxq::test {

struct FbbAccount {
  const char* call;
  const char* password;
};
inline constexpr FbbAccount kFbbPartner{"JA1ABC", "abc123"};
inline constexpr FbbAccount kFbbUser{"JA1DEF", "def456"};
inline constexpr FbbAccount kFbbSysop{"JA1SYS", "sys123"};

class FbbServer {
 public:
  static constexpr const char* host = "127.0.0.1";
  static constexpr const char* kDaemon = "/usr/sbin/xfbbd";
  // Why a test is skipped when the daemon is missing.
  static constexpr const char* kMissing =
      "FBB is not installed (/usr/sbin/xfbbd): run scripts/deps.sh fbb socat";

  // Whether xfbbd is installed on this machine.
  static bool Available();

  // Writes the state folder, initialises it and starts the daemon; returns once the telnet
  // port accepts calls. Throws std::runtime_error (with FBB's output) when it does not.
  FbbServer();
  ~FbbServer();
  FbbServer(const FbbServer&) = delete;
  FbbServer& operator=(const FbbServer&) = delete;

  int port() const { return port_; }
  // The state folder (at most 40 characters: xfbbd has 80-byte path buffers).
  const std::string& Dir() const { return folder_.path; }

  FbbSession Connect() const { return FbbSession::Tcp(port_); }
  // A session logged in as `call`.
  FbbSession Login(const std::string& call, const std::string& password) const;

  // One user-mode session each: send a message with `sendLine` ("SB ALL @ WW", "SP JA1ABC"),
  // returning FBB's confirmation ("Message # 101 is sent @ JA1ABC  Bid: ..." or "Mid: ...").
  std::string Post(const std::string& call, const std::string& password,
                   const std::string& sendLine, const std::string& title,
                   const std::vector<std::string>& lines) const;
  // The answer to "L <range>" (range as "101-110": FBB 7 refuses "101 110").
  std::string List(const std::string& call, const std::string& password,
                   const std::string& range) const;
  // The answer to "R <n>".
  std::string Read(const std::string& call, const std::string& password, int n) const;

 private:
  std::string OneCommand(const std::string& call, const std::string& password,
                         const std::string& command) const;
  void WriteState() const;
  void Initialise() const;
  void StartDaemon();

  class Folder {  // removes the state folder, also when the constructor throws
   public:
    Folder();
    ~Folder();
    std::string path;
  };
  Folder folder_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> daemon_;
};

// A serial line into the BBS: socat makes a pseudo-terminal behind the link `Path()` and
// connects it to the telnet port when a program opens it, as a line coming up. When FBB hangs
// up, the terminal gives EIO (carrier loss) and a new one appears behind the same link.
// socat looks for the open about once a second, so "Callsign : " comes up to 1 s after it.
class PtyLink {
 public:
  // Throws std::runtime_error when socat is missing or no terminal appears.
  explicit PtyLink(const FbbServer& server);
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  static constexpr const char* kMissing =
      "socat is not installed (/usr/bin/socat): run scripts/deps.sh fbb socat";
  static bool Available();
  const std::string& Path() const { return path_; }
  // Waits (a few seconds at most) until a terminal stands behind the link; throws if none
  // comes. After a hang-up, call it again before the next open: it then waits for the new
  // terminal that replaces the one FBB hung up.
  void WaitReady() const;

 private:
  std::string path_;
  std::unique_ptr<ChildProcess> loop_;
  mutable std::string seen_;  // the identity of the link that WaitReady() last returned
};

// A test suite around one BBS: started before the suite's first test, stopped after its last;
// each test is skipped when FBB is not installed and fails with FBB's output when it would not
// start. ctest runs every test in a process of its own, so there each test gets a fresh BBS,
// while a plain run of engine_tests shares it: tests must not rely on what another test of the
// suite posted, nor on message numbers beyond "the ones my test was told".
class FbbSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override;
  static FbbServer& Server() { return *server_; }

 private:
  static inline std::unique_ptr<FbbServer> server_;
  static inline std::string error_;
};

}  // namespace vxq::test
