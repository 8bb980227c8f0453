// Costs of the serial line over a pseudo-terminal without a speed limit: lines a second that
// RcvStr and SendStr handle with their byte-at-a-time design (38400 bit/s is about 47 lines
// of 80 characters a second), and the CPU time a wait for a silent line takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "config/settings.h"
#include "link/line.h"

namespace {

const std::string kLine(78, 'x');

// A pseudo-terminal whose slave side is the open line.
class PtyLine {
 public:
  PtyLine() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    dir_ = std::filesystem::temp_directory_path() / ("vxqbench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    vxq::AppSettings() = vxq::DefaultSettings();
    vxq::AppSettings().UserDirPrefix = dir_.string();
    vxq::AppSettings().Device = ptsname(master_);
    ok_ = link_.ComOpen() == 0;
  }
  ~PtyLine() {
    link_.ComClose();
    close(master_);
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  int master() const { return master_; }
  vxq::Line& link() { return link_; }
  void Drain() {
    char buf[4096];
    while (read(master_, buf, sizeof buf) == static_cast<ssize_t>(sizeof buf)) {
    }
  }

 private:
  int master_;
  std::filesystem::path dir_;
  bool ok_ = false;
  vxq::Line link_;
};

void BM_RcvStrLines(benchmark::State& state) {
  PtyLine line;
  if (!line.ok()) return state.SkipWithError("no line");
  const int batch = 40;  // stays inside the tty's receive buffer
  std::string block;
  for (int i = 0; i < batch; ++i) block += kLine + "\r\n";
  for (auto _ : state) {
    if (write(line.master(), block.data(), block.size()) != static_cast<ssize_t>(block.size()))
      return state.SkipWithError("short write");
    for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(line.link().RcvStr(1, false));
  }
  state.SetItemsProcessed(state.iterations() * batch);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_RcvStrLines);

void BM_SendStrLines(benchmark::State& state) {
  PtyLine line;
  if (!line.ok()) return state.SkipWithError("no line");
  fcntl(line.master(), F_SETFL, O_NONBLOCK);
  for (auto _ : state) {
    benchmark::DoNotOptimize(line.link().SendStr(kLine, 0, false));
    line.Drain();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLine.size() + 1));
}
BENCHMARK(BM_SendStrLines);

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// RcvStr waits 10 s for a line on a silent line; the CPU time of the whole process in that
// time, as a share of one core.
void BM_RcvStrSilentWaitCpu(benchmark::State& state) {
  PtyLine line;
  if (!line.ok()) return state.SkipWithError("no line");
  double share = 0;
  for (auto _ : state) {
    std::thread far([&] {
      std::this_thread::sleep_for(std::chrono::seconds(10));
      (void)!write(line.master(), "late\r\n", 6);
    });
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(line.link().RcvStr(1, false));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    share = (CpuSeconds() - cpu0) / wall;
    far.join();
  }
  state.counters["cpu_percent"] = share * 100;
}
BENCHMARK(BM_RcvStrSilentWaitCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
