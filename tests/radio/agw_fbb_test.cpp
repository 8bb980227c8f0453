// AutoPilot runs over the air: the client drives a soundcard modem through its AGW server, a
// simulated 1200 bit/s channel carries the audio to a second modem, and a bridge on that modem
// joins the call to the real FBB 7.0.11 of the other end-to-end tests (see
// support/radio_station.h). Each case costs a minute or more of real time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "autopilot/auto_start.h"
#include "autopilot/connect_script.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/clock.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "forward/fwd_run.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"
#include "support/fbb_server.h"
#include "support/line_fixture.h"
#include "support/radio_station.h"

namespace vxq {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

int MessageNumber(const std::string& confirmation) {
  std::smatch m;
  return std::regex_search(confirmation, m, std::regex("Message # (\\d+) is sent"))
             ? std::stoi(m[1])
             : 0;
}

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The user interface of these runs: the fake one, and the fade switched on when the panel
// shows the title of the message being read that it waits for.
class RadioUi : public FakeUi {
 public:
  void SetPanelText(Panel p, const std::string& text) override {
    FakeUi::SetPanelText(p, text);
    if (p == Panel::Info) reading = text == ToSjis("オートパイロット メッセージ受信中");
    if (p != Panel::Title || !reading || !station || fadeAfter < 0 ||
        text.find(fadeTag) == std::string::npos)
      return;
    if (fadeAfter-- == 0) station->Fade(true);
  }
  // The fade comes when the reading phase shows the title of the second message with this
  // tag (the list shows each title too, as it judges the line).
  bool reading = false;
  std::string fadeTag;
  int fadeAfter = -1;
  const RadioStation* station = nullptr;
};

class AgwFbbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    why_ = RadioStation::EnterPrivateNetwork();
    if (!why_.empty() || !FbbServer::Available()) return;
    try {
      server_ = std::make_unique<FbbServer>();
      station_ = std::make_unique<RadioStation>(server_->port());
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    station_.reset();
    server_.reset();
  }

  void SetUp() override {
    if (!FbbServer::Available()) GTEST_SKIP() << FbbServer::kMissing;
    if (!why_.empty()) GTEST_SKIP() << why_;
    ASSERT_TRUE(server_ && station_) << error_;
    station_->Fade(false);
    ui_.station = station_.get();
    InstallServices(&ui_, &clock_, &pump_);  // the radio runs in real time
    AppSettings().MyCall = kFbbPartner.call;
    AppSettings().HomeRBBS = "JA1BBS";
    AppSettings().Link = "TNC";
    AppSettings().Device = RadioStation::Device();
    AppSettings().RcvTimeOut = 1;
    AppSettings().SendTimeOut = 1;
    Table().Clear();
    for (auto [key, value] : {std::pair{"ToFieldColum", "19"},
                              {"AtbbsColum", "26"},
                              {"CallColum", "33"},
                              {"TitleColum", "50"},
                              {"ListCommand", "1"}})
      WritePrivateProfileString("AutoPilot", key, value, AppState().SettingsPath);
    Script("JA1BBS");
    // The plain user's bulletins, and mail to us; not our own uploads read back.
    f.env.Write("DOWNLOAD.VXQ", "@,ALL,*,JA1DEF,*\r\n");
  }

  void Script(const std::string& call) {
    f.env.Write(kConnectScriptName, "S\r\nC " + call +
                                        "\r\nR\r\nCONNECTED\r\nR\r\nCallsign :\r\nS\r\n" +
                                        kFbbPartner.call + "\r\nR\r\nPassword :\r\nS\r\n" +
                                        kFbbPartner.password + "\r\n");
  }
  int Post(const std::string& sendLine, const std::string& title,
           const std::vector<std::string>& lines) {
    return MessageNumber(Server().Post(kFbbUser.call, kFbbUser.password, sendLine, title, lines));
  }
  // Lists from just before `first`; own message numbers go on from there (see the FBB tests).
  void StartAt(int first) {
    WritePrivateProfileString("AutoPilot", "ListNum", std::to_string(first - 1),
                              AppState().SettingsPath);
    WritePrivateProfileString("Mail", "NextNumber", std::to_string(first), AppState().SettingsPath);
  }
  // The stored entries with this title.
  static std::vector<const MessageEntry*> Stored(const std::string& title) {
    std::vector<const MessageEntry*> found;
    for (int i = 0; i < Table().Count(); ++i)
      if (!Table()[i].Number.empty() && Table()[i].Title == title) found.push_back(&Table()[i]);
    return found;
  }
  static int StoredCount() {
    int n = 0;
    for (int i = 0; i < Table().Count(); ++i) n += !Table()[i].Number.empty();
    return n;
  }
  std::string Why() const { return f.env.Read("LOG.TXT") + station_->Logs(); }
  void RunTwice(const std::string& name);
  void FadeWhileReading();
  static FbbServer& Server() { return *server_; }

  LineFixture f;
  RadioUi ui_;
  SystemClock clock_;
  PollPump pump_;
  static inline std::unique_ptr<FbbServer> server_;
  static inline std::unique_ptr<RadioStation> station_;
  static inline std::string why_, error_;
};

// An AutoPilot run that uploads Japanese text, lists and reads two messages and says good-bye,
// then a second run that stores nothing twice; prints the payload rate under `name`.
void AgwFbbTest::RunTwice(const std::string& name) {
  const std::string tag = std::to_string(::getpid() % 10000);
  // A bulletin of about 2 KB (many frames each way), and a short mail.
  std::vector<std::string> net;
  for (int i = 0; i < 30; ++i)
    net.push_back("Net on 145.000 MHz tonight, item " + std::to_string(i) +
                  ": check-ins in order of call sign.");
  net.push_back("All welcome.");
  const int bulletin = Post("SB ALL @ WW", "Radio net " + tag, net);
  const int mail = Post("SP JA1ABC", "Radio mail " + tag, {"Hello over the air."});
  ASSERT_GT(mail, bulletin);
  StartAt(bulletin);
  const std::string text = ToSjis("移動運用のお知らせ\r\n明日は 430.000MHz で運用します。\r\n");
  f.env.Write("SEND.TXT", text);
  ASSERT_EQ(FileWrite(f.env.Path("SEND.TXT"), "B$", "ALL", "WW", "Portable " + tag, "*", false), 0);

  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  const int listens = station_->BridgeListens();
  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << Why();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpuShare = (CpuSeconds() - cpu) / seconds;

  ASSERT_EQ(Stored("Portable " + tag).size(), 1u);
  EXPECT_EQ(Stored("Portable " + tag)[0]->Status, "BF");
  for (const auto& [title, line] :
       {std::pair{"Radio net ", "All welcome.\r\n"}, {"Radio mail ", "Hello over the air.\r\n"}}) {
    const auto found = Stored(title + tag);
    ASSERT_EQ(found.size(), 1u) << title;
    const std::string body = f.env.Read(found[0]->Number);
    EXPECT_NE(body.find(line), std::string::npos) << body;
  }
  // The bulletin reached FBB whole, Japanese text and all.
  const std::string list =
      Server().List(kFbbSysop.call, kFbbSysop.password,
                    std::to_string(bulletin) + "-" + std::to_string(mail + 20));
  std::smatch own;
  ASSERT_TRUE(std::regex_search(list, own, std::regex("(\\d+) +B\\S* .*Portable " + tag))) << list;
  // (Read() stops at the header's "Message-ID: <...>", a line that ends like a prompt.)
  FbbSession sysop = Server().Login(kFbbSysop.call, kFbbSysop.password);
  sysop.Send("R " + std::string(own[1]));
  EXPECT_NO_THROW(sysop.ReadUntil(text.substr(text.find("\r\n") + 2)));

  // The payload both ways over the 1200 bit/s channel, and what the client cost meanwhile.
  size_t payload = 0;
  for (const std::string& l : SplitLines(f.env.Read("LOG.TXT")))
    if (l.rfind("SEND>", 0) == 0 || l.rfind("Recive>", 0) == 0)
      payload += l.size() - (l[0] == 'S' ? 5 : 7) + 1;
  std::cout << name << " run: " << payload << " bytes of payload in " << seconds << " s, "
            << payload / seconds << " bytes/s; client CPU " << cpuShare * 100 << " %\n";
  RecordProperty("payload_bytes_per_second", std::to_string(payload / seconds));
  RecordProperty("client_cpu_percent", std::to_string(cpuShare * 100));

  // Both ends take the link down after the good-bye; the next call waits until the BBS's
  // side is down, as a station's next scheduled run would.
  station_->AwaitBridgeListens(listens + 1);
  const int count = StoredCount();
  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << Why();
  EXPECT_EQ(StoredCount(), count) << "nothing new, nothing twice";
  const std::string after =
      Server().List(kFbbSysop.call, kFbbSysop.password,
                    std::to_string(bulletin) + "-" + std::to_string(mail + 20));
  const std::regex ownTitle("Portable " + tag);
  EXPECT_EQ(std::distance(std::sregex_iterator(after.begin(), after.end(), ownTitle),
                          std::sregex_iterator()),
            1)
      << after;
}

// A fade while reading: the run fails, what was read is kept, the next run completes.
void AgwFbbTest::FadeWhileReading() {
  const std::string tag = "F" + std::to_string(::getpid() % 10000);
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i)
    lines.push_back("Line " + std::to_string(i) + " of a bulletin that a fade may cut.");
  const int first = Post("SB ALL @ WW", "One " + tag, lines);
  Post("SB ALL @ WW", "Two " + tag, lines);
  StartAt(first);
  ui_.fadeTag = tag;
  ui_.fadeAfter = 1;
  const int listens = station_->BridgeListens();

  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Failed) << Why();
  // What was read before the fade is kept, the message it cut is not.
  EXPECT_EQ(Stored("One " + tag).size() + Stored("Two " + tag).size(), 1u) << Why();

  station_->Fade(false);
  station_->AwaitBridgeListens(listens + 1);
  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << Why();
  for (const char* title : {"One ", "Two "}) {
    const auto found = Stored(title + tag);
    ASSERT_EQ(found.size(), 1u) << title << " stored once";
    EXPECT_NE(f.env.Read(found[0]->Number).find(lines.back()), std::string::npos);
  }
}

// Forwarding with FBB over the air: the modem's TNC-2 face takes Ctrl-C from the data, so the
// program offers FBB batches of plain texts ("[VXQ-4.3-F$]"), and they come through whole.
TEST_F(AgwFbbTest, ForwardingOverTheAirGoesInBatchesOfPlainTexts) {
  const std::string tag = std::to_string(::getpid() % 10000);
  Post("SB ALL @ WW", "Air net " + tag, {"Net over the air.", ToSjis("日本語の本文です。")});
  const std::string text = ToSjis("移動運用のお知らせ\r\n明日は 430.000MHz で運用します。\r\n");
  f.env.Write("SEND.TXT", text);
  ASSERT_EQ(FileWrite(f.env.Path("SEND.TXT"), "B$", "ALL", "WW", "Air own " + tag, "*", false), 0);

  const auto start = Clock::now();
  ASSERT_EQ(FwdExchange(), FwdEnd::Normal) << Why();
  std::cout << "radio forwarding round: "
            << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
  const std::string log = f.env.Read("LOG.TXT");
  EXPECT_NE(log.find("SEND>[VXQ-4.3-F$]\r"), std::string::npos) << log;
  EXPECT_NE(log.find("SEND>FB B JA1ABC WW ALL "), std::string::npos) << log;
  ASSERT_EQ(Stored("Air own " + tag).size(), 1u);
  EXPECT_EQ(Stored("Air own " + tag)[0]->Status, "BF");
  const auto got = Stored("Air net " + tag);
  ASSERT_EQ(got.size(), 1u) << Why();
  EXPECT_NE(f.env.Read(got[0]->Number).find(ToSjis("日本語の本文です。\r\n")), std::string::npos);
}

TEST_F(AgwFbbTest, AutoPilotRunOverTheAirThenASecondRunStoresNothingTwice) { RunTwice("AGW"); }

TEST_F(AgwFbbTest, ACallThatDoesNotAnswerEndsInARetryOut) {
  Script("JA1ZZZ");
  const auto start = Clock::now();
  EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Failed);
  // The modem gives up after its retries (about 50 s), well within the receive time-out
  // plus the disconnect's bound.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(150));
  EXPECT_NE(f.env.Read("LOG.TXT").find("RETRYOUT"), std::string::npos) << Why();
  EXPECT_EQ(StoredCount(), 0);
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AgwFbbTest, AFadeWhileReadingEndsTheRunAndTheNextRunCompletes) { FadeWhileReading(); }

// The same over the first modem's KISS port: our own AX.25 against the second modem's.
class KissFbbTest : public AgwFbbTest {
 protected:
  void SetUp() override {
    AgwFbbTest::SetUp();
    AppSettings().Device = RadioStation::KissDevice();
    AppSettings().Link = "RS232C";  // a KISS TNC is a TNC whatever `Link` says
    // A KISS client cannot see the channel busy (Direwolf's own AX.25 pauses its T1 then),
    // and on a loaded test machine the modems decode seconds late: a UA later than T1 meets
    // our second SABM, which the far modem takes as a reset and drops what it had queued.
    AppSettings().Frack = 5;
  }
};

TEST_F(KissFbbTest, AutoPilotRunOverTheAirThenASecondRunStoresNothingTwice) { RunTwice("KISS"); }

TEST_F(KissFbbTest, AFadeWhileReadingEndsTheRunAndTheNextRunCompletes) { FadeWhileReading(); }

TEST_F(KissFbbTest, ARunOverTheModemsKissPseudoTerminal) {
  // As a hardware TNC on a serial line: the modem's -p pseudo-terminal instead of TCP.
  AppSettings().Device = station_->KissPtyDevice();
  ASSERT_NE(AppSettings().Device, "") << Why();
  const std::string tag = "P" + std::to_string(::getpid() % 10000);
  const int mail = Post("SP JA1ABC", "Pty mail " + tag, {"Over the pseudo-terminal."});
  StartAt(mail);
  const int listens = station_->BridgeListens();
  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << Why();
  const auto found = Stored("Pty mail " + tag);
  ASSERT_EQ(found.size(), 1u) << Why();
  EXPECT_NE(f.env.Read(found[0]->Number).find("Over the pseudo-terminal."), std::string::npos);
  station_->AwaitBridgeListens(listens + 1);
}

// The figures of the link, side by side on one channel (VXQ_RADIO_FIGURES=1; about twenty
// minutes): a 20 KB bulletin read by an AutoPilot run over AGW, over KISS with the defaults
// and over KISS with MaxFrame 7 and PacLen 256, and the same bytes between the two modems
// alone (an AGW client on each) as the reference.
class RadioFiguresTest : public AgwFbbTest {};

TEST_F(RadioFiguresTest, PayloadRatesOverAgwAndKissAndTheModemPairAlone) {
  if (!std::getenv("VXQ_RADIO_FIGURES")) GTEST_SKIP() << "set VXQ_RADIO_FIGURES=1 to measure";
  std::vector<std::string> lines;
  for (int i = 0; static_cast<int>(lines.size()) * 64 < 20000; ++i) {
    std::string l = "Figure line " + std::to_string(i) + ": the quick brown fox jumps over";
    l.resize(62, '.');
    lines.push_back(l);
  }
  const size_t bytes = lines.size() * 64;
  const struct {
    const char* name;
    std::string device;
    int maxFrame, pacLen;
  } kRuns[] = {{"AGW", RadioStation::Device(), 4, 128},
               {"KISS", RadioStation::KissDevice(), 4, 128},
               {"KISS 7/256", RadioStation::KissDevice(), 7, 256}};
  for (const auto& r : kRuns) {
    const std::string tag = r.name + std::string(" ") + std::to_string(::getpid() % 10000);
    const int n = Post("SB ALL @ WW", "Figures " + tag, lines);
    StartAt(n);
    AppSettings().Device = r.device;
    AppSettings().MaxFrame = r.maxFrame;
    AppSettings().PacLen = r.pacLen;
    const int listens = station_->BridgeListens();
    const auto start = Clock::now();
    ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << r.name << Why();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(Stored("Figures " + tag).size(), 1u) << r.name;
    std::cout << "figures: " << r.name << ": " << bytes << " bytes of bulletin in a run of "
              << seconds << " s, " << bytes / seconds << " bytes/s\n";
    station_->AwaitBridgeListens(listens + 1);
  }
  const double alone = station_->ModemPairSeconds(bytes);
  std::cout << "figures: the modem pair alone: " << bytes << " bytes in " << alone << " s, "
            << bytes / alone << " bytes/s\n";
}

}  // namespace
}  // namespace vxq
