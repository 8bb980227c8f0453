// `vxq serve` as a station runs it: refused on a network address without a password, the
// store's writer while it serves, and a clean end on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "store/store_lock.h"
#include "support/child_process.h"
#include "support/held_store.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

// One HTTP/1.0 request on loopback; the whole answer.
std::string HttpGet(int port, const std::string& path) {
  // A failed connect or short write leaves the answer empty, and then the callers' checks for a
  // status line at position 0 fail.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    // HTTP/1.0 without keep-alive makes the server close the connection after its answer; the read
    // loop below depends on that close to end.
    const std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buf[4096];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        answer.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

// The port a started `vxq serve` printed, 0 when it printed none.
int ServedPort(const TestEnv& env, ChildProcess& serve, const std::string& address) {
  // Includes the colon before the port, so the digits start right where the mark ends.
  const std::string mark = "serving http://" + address + ":";
  std::string out;
  // Polls every 10 ms for at most 1000 rounds, about ten seconds plus the reads, and gives up
  // early once the child has exited.
  for (int i = 0; i < 1000 && out.find(mark) == std::string::npos && serve.Running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    out = env.Read("serve.out");
  }
  const size_t at = out.find(mark);
  return at == std::string::npos ? 0 : std::stoi(out.substr(at + mark.size()));
}

// Output goes to serve.out, the file ServedPort polls. Callers listen on port 0, so the system
// picks a free port and the real number has to be read from there.
ChildCommand Serve(const TestEnv& env, const std::string& listen) {
  return {{VXQ_CLI_PATH, "serve", "--listen", listen},
          env.Dir(),
          {"VXQNEWS_HOME=" + env.Dir(), "LC_ALL=C.UTF-8"},
          "/dev/null",
          env.Path("serve.out")};
}

// The network only with a password, and the password only as a salted hash.
TEST(ServeVerbTest, TheNetworkNeedsAPassword) {
  TestEnv env;
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\n");
  // The IPv4 wildcard, a single LAN address and the bracketed IPv6 wildcard: none is loopback, so
  // each must be refused while no password is set.
  for (const char* address : {"0.0.0.0:8472", "192.168.1.10:8472", "[::]:8472"}) {
    const VxqRun run = Vxq(env, std::string("serve --listen ") + address);
    EXPECT_EQ(run.status, 2) << address;
    EXPECT_NE(run.out.find("refused to listen on " + std::string(address)), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("vxq set-password"), std::string::npos);
  }
  // A port without a host, and a host that is not an address, end with the same status 2.
  EXPECT_EQ(Vxq(env, "serve --listen 8472").status, 2);
  EXPECT_EQ(Vxq(env, "serve --listen nohost:8472").status, 2);

  env.Write("short", "short\n");
  env.Write("long", "a long secret\n");
  // The password arrives on standard input from a file. The five-letter one is turned down with
  // status 1, and the next line needs 0 before the settings are examined.
  EXPECT_EQ(Vxq(env, "set-password <" + env.Path("short")).status, 1);
  ASSERT_EQ(Vxq(env, "set-password <" + env.Path("long")).status, 0);
  const std::string settings = env.Read("VXQNEWS.INI");
  // $y$ is the crypt(3) prefix for a yescrypt hash.
  EXPECT_NE(settings.find("[Web]\r\nPasswordHash=$y$"), std::string::npos) << settings;
  // "secret" is a word of the accepted password, so finding it would mean the plain text had been
  // stored.
  EXPECT_EQ(settings.find("secret"), std::string::npos);
  // The same wildcard address that was refused above now starts, because the hash is in the
  // settings. It covers loopback too, so HttpGet can reach it.
  ChildProcess serve(Serve(env, "0.0.0.0:0"));
  const int port = ServedPort(env, serve, "0.0.0.0");
  ASSERT_GT(port, 0) << env.Read("serve.out");
  const std::string page = HttpGet(port, "/");
  // With a password set, a request without a login is redirected to the login page instead of
  // getting the messages.
  EXPECT_EQ(page.rfind("HTTP/1.1 303", 0), 0u) << page;
  EXPECT_NE(page.find("Location: /login"), std::string::npos);
}

TEST(ServeVerbTest, ServesAsTheStoresWriterAndEndsOnSigterm) {
  TestEnv env;
  // Language=1 goes with the English word "Messages" looked for below.
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nLanguage=1\r\n");
  ChildProcess serve(Serve(env, "127.0.0.1:0"));
  const int port = ServedPort(env, serve, "127.0.0.1");
  ASSERT_GT(port, 0) << env.Read("serve.out");

  const std::string page = HttpGet(port, "/");
  // On loopback with no password the page comes at once, without the redirect to /login.
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page;
  EXPECT_NE(page.find("Messages"), std::string::npos);
  // Nothing has been stored in this new environment, so message 7 cannot exist.
  EXPECT_EQ(HttpGet(port, "/message/7").rfind("HTTP/1.1 404", 0), 0u);
  // The page's process is the writer: another writer is refused meanwhile.
  EXPECT_EQ(env.Read(kStoreLockName).rfind("vxq serve", 0), 0u);
  EXPECT_EQ(Vxq(env, "post --mail --to JA2ABC --title x </dev/null").status, kStoreBusyStatus);

  ::kill(serve.Pid(), SIGTERM);
  // Status 0 within 20 seconds means the signal was handled and the program ended by itself.
  EXPECT_EQ(serve.WaitExit(std::chrono::seconds(20)), 0) << env.Read("serve.out");
  EXPECT_NE(env.Read("serve.out").find("stopped"), std::string::npos);
}

// Started while another program writes the store: the page reads it meanwhile.
TEST(ServeVerbTest, StartsReadingWhileAnotherProgramWrites) {
  TestEnv env;
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\n");
  // Taken before serve starts, so that serve finds the store already held.
  HeldStore held(env, kStoreLockName);
  ASSERT_TRUE(held.Holding());
  ChildProcess serve(Serve(env, "127.0.0.1:0"));
  const int port = ServedPort(env, serve, "127.0.0.1");
  ASSERT_GT(port, 0) << env.Read("serve.out");
  // The output must name the process id of the actual holder, not merely say that the store is
  // busy.
  EXPECT_NE(env.Read("serve.out").find("(pid " + std::to_string(held.Pid()) + ")"),
            std::string::npos)
      << env.Read("serve.out");
  EXPECT_EQ(HttpGet(port, "/").rfind("HTTP/1.1 200", 0), 0u);
  // The holder lets go while serve is still running, and serve must still end with status 0
  // afterwards.
  EXPECT_EQ(held.Release(), 0);
  ::kill(serve.Pid(), SIGTERM);
  EXPECT_EQ(serve.WaitExit(std::chrono::seconds(20)), 0) << env.Read("serve.out");
}

}  // namespace
}  // namespace vxq::test
