#include "support/fbb_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace vxq::test {

namespace {

using namespace std::chrono_literals;

constexpr const char* kPackageConfig = "/etc/ax25/fbb";
constexpr const char* kPackageLib = "/usr/lib/x86_64-linux-gnu/fbb";
constexpr auto kStartLimit = 10s;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- the user file inf.sys: 380-byte little-endian records, 2-byte packing ----

class Record {
 public:
  void Int(uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  // A zero-filled text field of `size` bytes (FBB keeps them NUL-terminated).
  void Text(const std::string& s, size_t size) {
    if (s.size() >= size) throw std::logic_error("inf.sys field too long: " + s);
    bytes_ += s;
    bytes_.append(size - s.size(), '\0');
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

enum : uint16_t {
  kFlagSysop = 0x0008,
  kFlagBbs = 0x0010,       // a forwarding partner: its SID is accepted
  kFlagPassword = 0x0080,  // telnet login asks "Password :"
  kFlagUnproto = 0x0200,
};

struct User {
  FbbAccount account;
  const char* firstName;  // FBB greets with it
  uint16_t flags;
};

std::string UserRecord(const User& u, std::time_t now) {
  Record r;
  r.Text(u.account.call, 7);
  r.Int(0, 1);                   // ssid
  for (int i = 0; i < 8; ++i) {  // relay call signs
    r.Text("", 7);
    r.Int(0, 1);
  }
  r.Int(0, 8);                           // lastmes: nothing listed yet
  r.Int(1, 8);                           // nbcon
  r.Int(static_cast<uint64_t>(now), 8);  // hcon: last connection
  r.Int(0, 8);                           // lastyap
  r.Int(u.flags, 2);                     // flags
  r.Int(0, 2);                           // on_base
  r.Int(0, 1);                           // nbl: no paging
  r.Int(0, 1);                           // lang: the first of langue.sys
  r.Int(static_cast<uint64_t>(now), 8);  // newbanner: banner already seen
  r.Int(100, 2);                         // download
  r.Text("", 20);                        // free
  r.Int(0, 1);                           // theme
  r.Text("", 18);                        // nom
  r.Text(u.firstName, 13);               // prenom
  r.Text("", 61);                        // adres
  r.Text("Tokyo", 31);                   // ville
  r.Text("", 13);                        // teld
  r.Text("", 13);                        // telp
  r.Text("JA1BBS", 41);                  // home BBS
  r.Text("PM95UQ", 7);                   // qra
  r.Text("", 13);                        // priv
  r.Text("", 7);                         // filtre
  r.Text(u.account.password, 13);        // pass: the telnet password
  r.Text("", 9);                         // zip
  if (r.Bytes().size() != 380) throw std::logic_error("inf.sys record is not 380 bytes");
  return r.Bytes();
}

std::string UserFile() {
  const User users[] = {
      {kFbbPartner, "Ichiro", kFlagPassword | kFlagBbs | kFlagUnproto},
      {kFbbUser, "Jiro", kFlagPassword | kFlagUnproto},
      {kFbbSysop, "Saburo", kFlagPassword | kFlagSysop | kFlagUnproto},
  };
  std::time_t now = std::time(nullptr);
  std::string file;
  for (const User& u : users) file += UserRecord(u, now);
  return file;
}

// ---- the text configuration ----

std::string MainConfig(const std::string& d) {
  std::ostringstream c;
  c << "version = FBB7.0.11\n"
       "callsign = JA1BBS.JA.ASIA\n"
       "ssid = 0\n"
       "qraloc = PM95UQ\n"
       "city = Tokyo\n"
       "name = Saburo\n"
       "sysop = JA1SYS\n"
    << "data = " << d << "/data\n"
    << "config = " << d << "/etc\n"
    << "messages = " << d << "/mail\n"
    << "compressed = " << d << "/binmail\n"
    << "fbbdos = *,*," << d << "/dos,*,*,*,*,*\n"
    << "yapp = " << d << "/dos/yapp\n"
    << "docs = " << d << "/docs\n"
    << "import = " << d << "/mail/mail.in\n"
    << "pg = " << kPackageLib << "/pg\n"
    << "fdir = " << kPackageLib << "/filter\n"
    << "sdir = " << kPackageLib << "/server\n"
    << "tdir = " << kPackageLib
    << "/tool\n"
    // 160 = 128 (a forwarding SID only from users with the BBS flag) + 32.
    << "fbbfwd = OK 160\n"
       "askinfo = NO\n"
       // xfbbd exits at the housekeeping hour, expecting a wrapper to restart it: never.
       "housekeeping = 99\n"
       "warning = 0\n"
       "timeout = 10 20\n"
       "localtime = 0\n"
       "logs = OK\n"
       "test = NO\n"
       "fbbcomp = OK 3\n"
       "mask = 3616\n"
       "security = 0 4 59\n"
       "maxdownload = 0 0\n"
       "beacon = 8\n"
       "scroll = 1500 1500 1500\n"
       "fwdheader = [$c] $$:$R\n"
       "maxbids = 30000\n"
       "lifetime = 30\n"
       "zipcode = 00000\n"
       "unprotoes = 500 5 P\n";
  return c.str();
}

// One telnet line (interface 9 = Linux, mode T = TCP driver, U = user mode). The decimal port
// after an IPv4 address binds to that address only; the hex form would bind to every interface.
std::string PortConfig(int port) {
  return "# Com ports and TNCs\n"
         "  1 1\n"
         "#Com Interface Address Port\n"
         " 1   9         127.0.0.1  " +
         std::to_string(port) +
         "\n"
         "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode Freq\n"
         " 0   0    0   0      0     0     0     0      00/01   ----  File-fwd.\n"
         " 1   8    1   0      250   2     1     10     00/60   TU    Telnet\n";
}

std::string PartnerList() {
  std::string s = "# Forwarding partners: exactly 80 lines\n01 JA1ABC\n";
  for (int i = 2; i <= 80; ++i) s += (i < 10 ? "0" : "") + std::to_string(i) + "\n";
  return s;
}

// IF MAN keeps the C line for a manual forward: FBB never calls the partner on its own.
constexpr const char* kForward =
    "A JA1ABC\n"
    "  P A\n"
    "  IF MAN\n"
    "    C C JA1ABC 127.0.0.1 6399\n"
    "  ENDIF\n"
    "  B JA1ABC\n"
    "  F JA1ABC\n"
    "  G WW\n"
    "  G ALL\n"
    "-------\n";

std::string Passwords() {
  // The first line is the generic sysop password; no "IP +" line, which would let every
  // telnet caller from that address in without a password.
  return std::string("#\nnosuchpassword\n") + kFbbSysop.call + " 63 1023 " + kFbbSysop.password +
         "\n";
}

constexpr const char* kLanguages = "# Languages Buffers Default\n1 1 1\n#\nENGLISH\n";
constexpr const char* kThemes = "#\nPOUBELLE\nBBS FBB RLI\n#\n";

int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  if (fd >= 0) ::close(fd);
  if (!ok) throw std::runtime_error("no free port on 127.0.0.1");
  return ntohs(addr.sin_port);
}

// Whether something listens on 127.0.0.1:port, read from the kernel's socket table so the
// check opens no session on the BBS.
bool Listening(int port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  while (std::getline(tcp, line)) {
    std::istringstream f(line);
    std::string slot, addr, remote, state;
    if (f >> slot >> addr >> remote >> state && addr == local && state == "0A") return true;
  }
  return false;
}

std::string Tail(const std::string& path) {
  std::string text = ReadText(path);
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

std::vector<std::string> FbbEnvironment(const std::string& dir) {
  return {"TZ=UTC", "FBBCONF=" + dir + "/fbb.conf"};
}

}  // namespace

FbbServer::Folder::Folder() {
  // Under /tmp, not $TMPDIR: the whole path must stay within 40 characters.
  char tmpl[] = "/tmp/fbbXXXXXX";
  if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("cannot create a folder under /tmp");
  path = tmpl;
}

FbbServer::Folder::~Folder() {
  // VXQ_FBB_KEEP=1 keeps FBB's files and logs for a look after a failing test.
  if (const char* keep = ::getenv("VXQ_FBB_KEEP"); keep != nullptr && *keep == '1') return;
  std::error_code ec;
  fs::remove_all(path, ec);
}

bool FbbServer::Available() { return ::access(kDaemon, X_OK) == 0; }

FbbServer::FbbServer() {
  if (!Available()) throw std::runtime_error(kMissing);
  for (const char* sub : {"etc/lang", "data/wp", "data/sat", "data/log", "dos/yapp", "docs"}) {
    fs::create_directories(Dir() + "/" + sub);
  }
  for (int i = 0; i < 10; ++i) {  // FBB spreads messages over mail0 ... mail9
    fs::create_directories(Dir() + "/mail/mail" + std::to_string(i));
    fs::create_directories(Dir() + "/binmail/mail" + std::to_string(i));
  }
  port_ = FreeLoopbackPort();
  WriteState();
  Initialise();
  StartDaemon();
}

FbbServer::~FbbServer() = default;  // the daemon stops before the folder goes

void FbbServer::WriteState() const {
  const std::string& d = Dir();
  WriteText(d + "/fbb.conf", MainConfig(d));
  WriteText(d + "/etc/port.sys", PortConfig(port_));
  WriteText(d + "/etc/bbs.sys", PartnerList());
  WriteText(d + "/etc/forward.sys", kForward);
  WriteText(d + "/etc/passwd.sys", Passwords());
  WriteText(d + "/etc/langue.sys", kLanguages);
  WriteText(d + "/etc/themes.sys", kThemes);
  for (const char* empty : {"cron.sys", "reject.sys", "swapp.sys", "protect.sys", "redist.sys"}) {
    WriteText(d + "/etc/" + empty, "");
  }
  for (const char* ext : {".txt", ".hlp", ".inf"}) {
    fs::copy_file(std::string(kPackageConfig) + "/lang/english" + ext,
                  d + "/etc/lang/english" + ext);
  }
  WriteText(d + "/data/inf.sys", UserFile());
}

void FbbServer::Initialise() const {
  // On a fresh data folder xfbbd asks "Creating file ... (Y/N) ?" for each missing file, and
  // loops on the question at end of input: answer them all, initialise only (exit code 2).
  ChildCommand command;
  command.argv = {"/bin/sh", "-c", std::string("yes Y | exec ") + kDaemon + " -i"};
  command.cwd = Dir() + "/data";
  command.env = FbbEnvironment(Dir());
  command.outPath = Dir() + "/init.log";
  ChildProcess init(command);
  std::optional<int> rc = init.WaitExit(kStartLimit);
  if (rc != 2) {
    throw std::runtime_error("xfbbd -i " + (rc ? "ended with " + std::to_string(*rc) : "hung") +
                             " (expected 2); its output: " + Tail(command.outPath));
  }
}

void FbbServer::StartDaemon() {
  // A port found free may be taken by another test before xfbbd binds it: try a few.
  std::string failure;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      port_ = FreeLoopbackPort();
      WriteText(Dir() + "/etc/port.sys", PortConfig(port_));
    }
    ChildCommand command;
    command.argv = {kDaemon, "-n"};  // -n: no console socket (it would listen on 0.0.0.0:3286)
    command.cwd = Dir() + "/data";
    command.env = FbbEnvironment(Dir());
    command.outPath = Dir() + "/xfbbd.log";
    daemon_ = std::make_unique<ChildProcess>(command);
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline && daemon_->Running()) {
      if (Listening(port_)) return;
      // A question on the console means a file is missing: it would fill the disk.
      std::error_code ec;
      if (fs::file_size(command.outPath, ec) > 1000000) break;
      std::this_thread::sleep_for(50ms);
    }
    daemon_->Stop();
    failure = "xfbbd did not listen on 127.0.0.1:" + std::to_string(port_) + " within " +
              std::to_string(kStartLimit.count()) + " s; its output: " + Tail(command.outPath);
    daemon_.reset();
  }
  throw std::runtime_error(failure);
}

FbbSession FbbServer::Login(const std::string& call, const std::string& password) const {
  FbbSession s = Connect();
  s.Login(call, password);
  return s;
}

std::string FbbServer::Post(const std::string& call, const std::string& password,
                            const std::string& sendLine, const std::string& title,
                            const std::vector<std::string>& lines) const {
  FbbSession s = Login(call, password);
  s.Send(sendLine);
  s.ReadUntil("Enter the title");
  s.ReadLine();
  s.Send(title);
  s.ReadUntil("Enter the text");
  s.ReadLine();
  for (const auto& line : lines) s.Send(line);
  std::string answer = s.Command("/EX");
  s.Logout();
  return answer;
}

std::string FbbServer::OneCommand(const std::string& call, const std::string& password,
                                  const std::string& command) const {
  FbbSession s = Login(call, password);
  std::string answer = s.Command(command);
  s.Logout();
  return answer;
}

std::string FbbServer::List(const std::string& call, const std::string& password,
                            const std::string& range) const {
  return OneCommand(call, password, "L " + range);
}

std::string FbbServer::Read(const std::string& call, const std::string& password, int n) const {
  return OneCommand(call, password, "R " + std::to_string(n));
}

// ---- FbbSuite ----

void FbbSuite::SetUpTestSuite() {
  error_.clear();
  if (!FbbServer::Available()) return;
  try {
    server_ = std::make_unique<FbbServer>();
  } catch (const std::exception& e) {
    error_ = e.what();
  }
}

void FbbSuite::SetUp() {
  if (!FbbServer::Available()) GTEST_SKIP() << FbbServer::kMissing;
  ASSERT_TRUE(server_) << error_;
}

// ---- PtyLink ----

bool PtyLink::Available() { return ::access("/usr/bin/socat", X_OK) == 0; }

PtyLink::PtyLink(const FbbServer& server) {
  static int count = 0;  // several links into one BBS each get their own name
  path_ = server.Dir() + "/tty" + std::to_string(++count);
  if (!Available()) throw std::runtime_error(kMissing);
  // One socat per session: wait-slave connects only when a program opens the terminal, and
  // socat ends when FBB hangs up; the loop puts a new terminal behind the link.
  const std::string socat = "socat PTY,link=" + path_ +
                            ",raw,echo=0,wait-slave TCP:" + FbbServer::host + ":" +
                            std::to_string(server.port());
  ChildCommand command;
  command.argv = {"/bin/sh", "-c",
                  "trap 'kill $pid 2>/dev/null; exit 0' TERM INT HUP\n"
                  "while :; do " +
                      socat + " & pid=$!; wait $pid; sleep 0.05; done"};
  command.cwd = server.Dir();
  command.outPath = path_ + ".log";
  loop_ = std::make_unique<ChildProcess>(command);
  WaitReady();
}

PtyLink::~PtyLink() = default;

namespace {

// The link and the terminal it names, as an identity that changes when socat makes a new one
// (a new pty may get the number of the old one): "" while there is none.
std::string LinkIdentity(const std::string& link) {
  struct stat l {};
  struct stat t {};
  if (::lstat(link.c_str(), &l) != 0 || ::stat(link.c_str(), &t) != 0) return "";
  return std::to_string(l.st_ino) + ":" + std::to_string(l.st_ctim.tv_sec) + "." +
         std::to_string(l.st_ctim.tv_nsec) + ":" + std::to_string(t.st_rdev);
}

}  // namespace

void PtyLink::WaitReady() const {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    std::string now = LinkIdentity(path_);
    if (!now.empty() && now != seen_) {
      seen_ = now;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error("no new terminal behind " + path_ +
                               " within 5 s; socat says: " + ReadText(path_ + ".log"));
    }
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace vxq::test
