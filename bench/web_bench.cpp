// The web page's list of a full store (2520 entries, the index's limit): the handler's whole
// answer, HTML included, as `vxq serve` gives it to the HTTP side. The list shows the newest
// 399 lines, as the main window does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_store.h"
#include "core/services.h"
#include "core/state.h"
#include "web/web_app.h"
#include "web/web_ui.h"

namespace vxq {
namespace {

class QuietUi final : public UserInterface {
 public:
  void MessageBox(const std::string&, BoxIcon, const std::string&) override {}
  bool Ask(const std::string&, BoxIcon, const std::string&) override { return false; }
  void SetPanelText(Panel, const std::string&) override {}
  void SetStopEnabled(bool) override {}
  void SetComposeEnabled(bool) override {}
  void SetBusyPointer(bool) override {}
  [[noreturn]] void EndProgram(int) override { std::abort(); }
};

// The table is in memory already, and this program writes it.
class TableOnly final : public web::StoreAccess {
 public:
  std::string TryWrite() override { return ""; }
};

void ListPage(benchmark::State& state, const web::WebRequest& page) {
  BenchStore store;
  FillTable(2520);
  AppState().IndexLoaded = true;
  QuietUi quiet;
  web::WebUi ui(quiet);
  TableOnly access;
  web::WebApp app(web::WebConfig{}, ui, access);
  web::WebRequest request = page;
  const web::WebResponse first = app.Handle(request);
  for (const auto& [name, value] : first.headers)
    if (name == "Set-Cookie") request.cookie = value.substr(0, value.find(';'));
  size_t bytes = 0;
  for (auto _ : state) {
    const web::WebResponse r = app.Handle(request);
    bytes = r.body.size();
    benchmark::DoNotOptimize(r.body.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  ResetServices();
}

void BM_WebListPage(benchmark::State& state) { ListPage(state, {"GET", "/", {}, "", "", ""}); }
BENCHMARK(BM_WebListPage)->Unit(benchmark::kMillisecond);

// A To pattern that few entries match: the scan walks the whole table.
void BM_WebListPageFiltered(benchmark::State& state) {
  ListPage(state, {"GET", "/", {{"to", "CAT7"}}, "", "", ""});
}
BENCHMARK(BM_WebListPageFiltered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vxq
