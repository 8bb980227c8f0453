// Costs of the text routines on the sizes they meet: list lines of about 80 bytes for the
// wildcard match, a store of 2520 index lines for MessageCut.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/text_utils.h"
#include "core/wildcard.h"
#include "store/index_file.h"

namespace {

const std::string kListLine =
    "12345 B$    2345 ALL    @JPN    JA1XYZ 991231 1234 Packet radio meeting on Sunday";

void BM_WildMatchListLine(benchmark::State& state) {
  const std::string pattern = "#####*JA1*[!K]*[A-Z]eeting*";
  for (auto _ : state) benchmark::DoNotOptimize(vxq::WildMatch(kListLine, pattern));
}
BENCHMARK(BM_WildMatchListLine);

void BM_WildMatchPrompt(benchmark::State& state) {
  const std::string line = "(12345) JA1BBS BBS>";
  for (auto _ : state) benchmark::DoNotOptimize(vxq::WildMatch(line, "*BBS>"));
}
BENCHMARK(BM_WildMatchPrompt);

// The classic worst case for a backtracking matcher: many stars and a last element that
// never matches.
void BM_WildMatchPathological(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'a');
  const std::string pattern = "*a*a*a*a*a*a*a*a*b";
  for (auto _ : state) benchmark::DoNotOptimize(vxq::WildMatch(text, pattern));
}
BENCHMARK(BM_WildMatchPathological)->Arg(80)->Arg(1000);

void BM_MessageCut2520(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 2520; ++i)
    lines.push_back(std::to_string(i) + "\tTXT\tNON\tB$\t1234\tALL\tJPN\tJA1XYZ\t991231\t123456\t" +
                    std::to_string(i) + "_JA1BBS\tPacket radio meeting on Sunday");
  vxq::MessageEntry e;
  for (auto _ : state)
    for (const std::string& line : lines) {
      vxq::MessageCut(line, e);
      benchmark::DoNotOptimize(e);
    }
  state.SetItemsProcessed(state.iterations() * 2520);
}
BENCHMARK(BM_MessageCut2520);

}  // namespace
