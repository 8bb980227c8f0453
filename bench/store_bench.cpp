// The message store at the size the index allows (2520 entries) and ten times that (a table
// has no limit during a run): index load, list build, compaction (also on a store with its
// message files, emptying the trash and then ending), history rebuild (also by
// the file-scan algorithm, for the ratio) and one FileWrite2 of a 4 KB message.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_store.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/compaction.h"
#include "store/history_rebuild.h"
#include "store/index_file.h"
#include "store/index_load.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/store_write.h"

namespace fs = std::filesystem;

namespace vxq {
namespace {

void WriteIndexFromTable() {
  std::string data;
  for (const MessageEntry& e : Table().Entries()) data += IndexLine(e) + "\r\n";
  WriteFileAtomic(IndexPath(), data);
}

void BM_IndexLoad(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  WriteIndexFromTable();
  for (auto _ : state) {
    AppState().IndexLoaded = false;
    IndexLoad(false);
    benchmark::DoNotOptimize(Table().Count());
  }
  state.counters["loaded"] = Table().Count();
}
BENCHMARK(BM_IndexLoad)->Arg(2520)->Arg(25200)->Unit(benchmark::kMillisecond);

void BM_ListBuild(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  // A rare To pattern: the scan walks the whole table, as a filter that finds little does.
  for (auto _ : state) benchmark::DoNotOptimize(BuildList("!K", "CAT1#", "JPN[1-3]", "JA*"));
  state.counters["lines"] = static_cast<double>(BuildList("!K", "CAT1#", "JPN[1-3]", "JA*").size());
}
BENCHMARK(BM_ListBuild)->Arg(2520)->Arg(25200)->Unit(benchmark::kMicrosecond);

void BM_Compaction(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  WriteIndexFromTable();
  for (auto _ : state) CompactStore();
}
BENCHMARK(BM_Compaction)->Arg(2520)->Arg(25200)->Unit(benchmark::kMillisecond);

// Emptying the trash, then the compaction at the program end, on a store with a real file for
// every message: the second compaction finds the trashed messages' files already gone.
void BM_EmptyTrashThenProgramEnd(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  WriteIndexFromTable();
  const std::string body(2000, 'x');
  for (const MessageEntry& e : Table().Entries())
    WriteFileAtomic(PathJoin(store.Dir(), e.Number), body);
  int trashed = 0;
  for (const MessageEntry& e : Table().Entries()) trashed += StatusMark(e.Status) == 'K';
  for (auto _ : state) {
    state.PauseTiming();
    for (const MessageEntry& e : Table().Entries())
      if (StatusMark(e.Status) == 'K') WriteFileAtomic(PathJoin(store.Dir(), e.Number), body);
    state.ResumeTiming();
    CompactStore();
    CompactStore();
  }
  state.counters["trashed"] = trashed;
}
BENCHMARK(BM_EmptyTrashThenProgramEnd)
    ->Arg(2520)
    ->Arg(25200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_HistoryRebuild(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  for (auto _ : state) HistoryRebuild();
}
BENCHMARK(BM_HistoryRebuild)->Arg(2520)->Arg(25200)->Unit(benchmark::kMillisecond);

// The algorithm as first laid down: every add reads the whole file again.
void BM_HistoryRebuildByFileScan(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  for (auto _ : state) HistoryRebuildByFileScan();
}
BENCHMARK(BM_HistoryRebuildByFileScan)->Arg(2520)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FileWrite2_4KB(benchmark::State& state) {
  BenchStore store;
  FillTable(static_cast<int>(state.range(0)));
  WriteIndexFromTable();
  std::string text;
  while (text.size() < 4096) text += "A line of a received bulletin, 48 bytes long...\r\n";
  const std::string path = PathJoin(store.Dir(), "READ.TXT");
  WriteFileAtomic(path, text);
  WritePrivateProfileString("Mail", "NextNumber", std::to_string(state.range(0) + 1),
                            AppState().SettingsPath);
  for (auto _ : state)
    FileWrite2(path, "B$", "ALL", "JPN", "JA2ABC", "title", "1_JA2ABC", "***", false);
}
// Below the index limit all the way: a full store refuses at once (StoreFull).
BENCHMARK(BM_FileWrite2_4KB)->Arg(1000)->Arg(2300)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace vxq
