/*
 * Builds a complete radio path on one machine: two direwolf modems, a channel process that carries
 * samples between them, and a bridge that joins the second modem to a BBS's telnet port. The
 * processes share the folder dir_, which holds the modem configurations, the sound FIFOs, the fade
 * marker and the logs. Progress is followed by reading those logs, both at start-up and when
 * counting the bridge's calls. The modem ports are fixed numbers, so EnterPrivateNetwork has to
 * come before the station and its BBS are started if they are to have a network of their own.
 */
#include "support/radio_station.h"

#include <net/if.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/state.h"
#include "link/agw_port.h"

namespace fs = std::filesystem;

namespace vxq::test {

namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::string& path) {
  // A file that does not exist yet reads as empty text, so WaitFor can start before a child has
  // made its log.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The flush brings out write errors here, which the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// Brings up the loopback interface of the namespace this process is in.
bool LoopbackUp() {
  // The socket carries no data; it is only a handle for the interface ioctls.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq req{};
  std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  // The current flags are read first so that setting IFF_UP keeps the others.
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &req) == 0;
  req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP | IFF_RUNNING);
  ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &req) == 0;
  ::close(fd);
  return ok;
}

// One modem: its sound devices (ALSA's file plugin writes what it plays into the channel's
// FIFO) and its configuration; the second modem has its own call and ports.
void WriteModem(const std::string& dir, char name, const std::string& call, int agwPort) {
  // Each modem gets its own home because ALSA looks for .asoundrc there; the constructor sets HOME
  // to match.
  const std::string home = dir + "/home_" + name;
  fs::create_directories(home);
  WriteText(home + "/.asoundrc", std::string("pcm.") + name +
                                     "_out { type file slave.pcm \"null\" file \"" + dir + "/" +
                                     name + "_tx\" format \"raw\" }\n");
  // KISS sits one port above AGW: 8000 and 8001 for the first modem, 8100 and 8101 for the second.
  WriteText(dir + "/modem_" + name + ".conf",
            std::string("ADEVICE stdin ") + name + "_out\nARATE 48000\nACHANNELS 1\nCHANNEL 0\n" +
                "MYCALL " + call + "\nMODEM 1200\nAGWPORT " + std::to_string(agwPort) +
                "\nKISSPORT " + std::to_string(agwPort + 1) + "\n");
}

}  // namespace

std::string RadioStation::EnterPrivateNetwork() {
  // The static runs this once per process, so later calls return the first answer and do not
  // unshare again.
  static std::string why = []() -> std::string {
    if (::access(kDirewolf, X_OK) != 0)
      return std::string("direwolf is not installed (") + kDirewolf +
             "): run scripts/deps.sh direwolf libasound2-plugins";
    // Moves only the calling thread: threads already running stay in the old network, while
    // threads and children it starts later inherit the new one.
    if (::unshare(CLONE_NEWNET) != 0)
      return std::string("no private network namespace (unshare: ") + std::strerror(errno) +
             "): the radio tests need root";
    if (!LoopbackUp()) return "the private network namespace has no loopback";
    return "";
  }();
  return why;
}

RadioStation::RadioStation(int bbsPort) {
  char templ[] = "/tmp/vxq-radio-XXXXXX";
  if (!::mkdtemp(templ)) throw std::runtime_error("no folder for the radio station");
  dir_ = templ;
  WriteModem(dir_, 'a', "N0MDM-1", 8000);
  WriteModem(dir_, 'b', "N0MDM-2", 8100);
  try {
    // The channel goes first because it makes the FIFOs, and it says "channel ready" only once it
    // holds all four open. The modems need them for standard input and sound output.
    channel_ = std::make_unique<ChildProcess>(
        ChildCommand{{VXQ_RADIO_CHANNEL_PATH, dir_}, dir_, {}, "/dev/null", dir_ + "/channel.log"});
    WaitFor("channel.log", "channel ready");
    for (char name : {'a', 'b'}) {
      const std::string n(1, name);
      auto& modem = name == 'a' ? modemA_ : modemB_;
      modem = std::make_unique<ChildProcess>(
          // The first modem also offers its KISS port as a pseudo-terminal (-p).
          ChildCommand{name == 'a' ? std::vector<std::string>{kDirewolf, "-t", "0", "-p", "-c",
                                                              dir_ + "/modem_a.conf"}
                                   : std::vector<std::string>{kDirewolf, "-t", "0", "-c",
                                                              dir_ + "/modem_b.conf"},
                       dir_,
                       {"HOME=" + dir_ + "/home_" + n},
                       dir_ + "/" + n + "_rx",
                       dir_ + "/modem_" + n + ".log"});
    }
    bridge_ = std::make_unique<ChildProcess>(
        ChildCommand{{VXQ_AGW_BRIDGE_PATH, "8100", kBbsCall, std::to_string(bbsPort)},
                     dir_,
                     {},
                     "/dev/null",
                     dir_ + "/bridge.log"});
    // The bridge says this after registering its call on the second modem, so it also shows that
    // modem is up. The first modem has no such station and is checked by its own log.
    WaitFor("bridge.log", std::string("listening as ") + kBbsCall);
    WaitFor("modem_a.log", "Ready to accept AGW client application");
  } catch (...) {
    // Read before StopAll, which may remove the folder. The catch has to clean up itself, since
    // the destructor does not run for an object whose constructor threw.
    const std::string logs = Logs();
    StopAll();
    throw std::runtime_error("the radio station did not start\n" + logs);
  }
}

RadioStation::~RadioStation() { StopAll(); }

void RadioStation::StopAll() {
  // The bridge and the modems first: without the channel they would see the end of their
  // input and complain.
  for (auto* child : {&bridge_, &modemA_, &modemB_, &channel_})
    if (*child) {
      (*child)->Stop();
      // Null pointers and an empty dir_ make a second StopAll do nothing.
      child->reset();
    }
  if (!dir_.empty() && !::getenv("VXQ_FBB_KEEP")) {
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  dir_.clear();
}

// Rereads the whole log every 50 ms for up to 20 s, so text written before the call counts too.
void RadioStation::WaitFor(const std::string& log, const std::string& text) const {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end) {
    if (ReadText(dir_ + "/" + log).find(text) != std::string::npos) return;
    std::this_thread::sleep_for(50ms);
  }
  throw std::runtime_error(log + " never said '" + text + "'");
}

// The bridge writes this line at start and again each time it is ready after a call, so 1 means no
// call has finished and 2 means one has.
int RadioStation::BridgeListens() const {
  const std::string log = ReadText(dir_ + "/bridge.log");
  int n = 0;
  for (size_t at = 0; (at = log.find("listening as", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Returns quietly after 90 s even if the count was not reached; a caller that depends on it must
// check BridgeListens.
void RadioStation::AwaitBridgeListens(int count) const {
  const auto end = std::chrono::steady_clock::now() + 90s;
  while (BridgeListens() < count && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
}

namespace {

// Everything the port holds now.
std::string Take(LinkPort& port) {
  std::string got;
  for (int c; (c = port.ReadByte()) >= 0;) got.push_back(static_cast<char>(c));
  return got;
}

// Types `text`, waiting while the port holds the sender back; false after `limit`.
bool TypeAll(LinkPort& port, const std::string& text, std::chrono::steady_clock::time_point limit,
             LinkPort& other, std::string& otherGot) {
  // A byte that is refused is offered again until taken. Draining `other` meanwhile keeps its
  // received text in otherGot. The limit is looked at only after a refusal.
  for (char c : text)
    while (port.WriteByte(static_cast<unsigned char>(c)) != 0) {
      if (std::chrono::steady_clock::now() > limit) return false;
      otherGot += Take(other);
      std::this_thread::sleep_for(10ms);
    }
  return true;
}

}  // namespace

// Times `bytes` going from a station on the second modem to one on the first, from the first byte
// typed until the last is read. One 15-minute limit covers both connecting and sending.
double RadioStation::ModemPairSeconds(size_t bytes) const {
  AppState().ComActive = true;
  OpenResult r;
  auto far = AgwPort::Open({"127.0.0.1", "8100", 1}, "agw:127.0.0.1:8100", "JA1REF", 128, 5000, r);
  auto near = AgwPort::Open({"127.0.0.1", "8000", 1}, "agw:127.0.0.1:8000", "JA1REG", 128, 5000, r);
  if (!far || !near) throw std::runtime_error("the modems did not take the reference stations");
  const auto limit = std::chrono::steady_clock::now() + 15min;
  std::string farGot, nearGot;
  // With AUTOLF off, no line feeds are added after the CRs, so nearGot can be compared with
  // `bytes` directly.
  TypeAll(*far, "ECHO OFF\rAUTOLF OFF\r", limit, *near, nearGot);
  TypeAll(*near, "ECHO OFF\rAUTOLF OFF\rC JA1REF\r", limit, *far, farGot);
  const std::string connected = "*** CONNECTED to JA1REF\r";
  while (nearGot.find(connected) == std::string::npos ||
         farGot.find("*** CONNECTED") == std::string::npos) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("no reference connect");
    nearGot += Take(*near);
    farGot += Take(*far);
    std::this_thread::sleep_for(10ms);
  }
  // Drops everything through the connect message, leaving only payload to be counted.
  nearGot.erase(0, nearGot.find(connected) + connected.size());
  std::string text;
  while (text.size() < bytes) text += std::string(63, 'x') + "\r";
  // Lines are 64 bytes with their CR, so for 100 bytes two lines are built and cut from 128 to
  // 100.
  text.resize(bytes);
  const auto start = std::chrono::steady_clock::now();
  if (!TypeAll(*far, text, limit, *near, nearGot)) throw std::runtime_error("reference send held");
  while (nearGot.size() < bytes && std::chrono::steady_clock::now() < limit) {
    nearGot += Take(*near);
    std::this_thread::sleep_for(10ms);
  }
  // Taken before the last typing and the 3 s pause, which therefore stay out of the figure.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TypeAll(*near, "\x03D\r", limit, *far, farGot);
  std::this_thread::sleep_for(3s);
  return seconds;
}

std::string RadioStation::KissPtyDevice() const {
  const std::string log = ReadText(dir_ + "/modem_a.log");
  const std::string said = "Virtual KISS TNC is available on ";
  const size_t at = log.find(said);
  if (at == std::string::npos) return "";
  const size_t from = at + said.size();
  // Takes the rest of that log line: a path of /dev/pts/5 gives "kiss:/dev/pts/5".
  return "kiss:" + log.substr(from, log.find_first_of("\r\n", from) - from);
}

// The channel looks for this file on every 10 ms tick. What a modem sends during a fade is used up
// and lost, not delivered later.
void RadioStation::Fade(bool on) const {
  if (on)
    WriteText(dir_ + "/fade", "");
  else
    fs::remove(dir_ + "/fade");
}

std::string RadioStation::Logs() const {
  std::string all;
  for (const char* log : {"channel.log", "modem_a.log", "modem_b.log", "bridge.log"})
    all += std::string("---- ") + log + "\n" + ReadText(dir_ + "/" + log);
  return all;
}

}  // namespace vxq::test
