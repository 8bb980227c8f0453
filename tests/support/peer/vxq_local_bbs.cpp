// vxq_local_bbs: a real BBS to try the program without a radio. Starts Debian's FBB on
// 127.0.0.1 (the set-up of the end-to-end tests: BBS JA1BBS, the station JA1ABC with password
// abc123), posts a few bulletins in Japanese and a mail to JA1ABC, prints "PORT=<telnet port>"
// and "FIRST=<number of the first message>", and keeps the BBS running until SIGINT, SIGTERM or the
// end of standard input; then stops it and removes its folder.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <regex>
#include <string>
#include <vector>

#include "core/sjis.h"
#include "support/fbb_server.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

struct Bulletin {
  const char* sendLine;
  const char* title;
  std::vector<const char*> lines;
};

// Waits until a stop signal comes or standard input ends.
void WaitForTheEnd() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  bool inputOpen = true;
  while (!stopRequested) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, inputOpen ? 1 : 0, 1000) > 0) {
      char buffer[256];
      if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return;
    }
  }
}

}  // namespace

int main() {
  using vxq::test::FbbServer;
  if (!FbbServer::Available()) {
    std::fprintf(stderr, "%s\n", FbbServer::kMissing);
    return 1;
  }
  try {
    FbbServer server;
    const Bulletin posts[] = {
        {"SB ALL @ WW",
         "今夜のロールコール",
         {"今夜 21 時から 145.00 MHz でロールコールを行います。",
          "皆様のチェックインをお待ちしています。"}},
        {"SB ALL @ WW",
         "移動運用のお知らせ",
         {"週末に長野県から 7 MHz と 430 MHz で運用します。", "よろしくお願いします。"}},
        {"SB JARL @ WW",
         "QSL card bureau",
         {"The bureau sends the cards of this quarter next week."}},
        {"SP JA1ABC",
         "ご無沙汰しています",
         {"JA1ABC 一郎様", "先日はありがとうございました。また QSO しましょう。"}},
    };
    int first = 0;
    for (const Bulletin& post : posts) {
      std::vector<std::string> text;
      for (const char* line : post.lines) text.push_back(vxq::ToSjis(line));
      const std::string sent = server.Post(vxq::test::kFbbUser.call, vxq::test::kFbbUser.password,
                                           post.sendLine, vxq::ToSjis(post.title), text);
      std::smatch number;
      if (!first && std::regex_search(sent, number, std::regex("Message # (\\d+) is sent")))
        first = std::stoi(number[1]);
    }
    std::printf("PORT=%d\nFIRST=%d\n", server.port(), first);
    std::fflush(stdout);
    WaitForTheEnd();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the BBS did not start: %s\n", e.what());
    return 1;
  }
  return 0;
}
