#include "support/test_env.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "config/settings.h"
#include "core/services.h"
#include "core/state.h"
#include "support/fresh_engine.h"

namespace vxq::test {

namespace {
// A fixed wall time: 2026-12-20 12:34:56 local time is not portable, so tests that check
// stamps set the time zone to UTC first (see TestEnv()).
constexpr std::time_t kStart = 1797770096;  // 2026-12-20 12:34:56 UTC
}  // namespace

TestEnv::TestEnv() : clock(kStart) {
  // Written only when it differs: the test programs' own threads (Qt Test's watchdog) read the
  // environment, and a setenv beside a getenv can crash. ctest sets TZ=UTC to start with.
  if (const char* tz = std::getenv("TZ"); !tz || std::string_view(tz) != "UTC")
    ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::string tmpl = (std::filesystem::temp_directory_path() / "vxqtest.XXXXXX").string();
  dir_ = ::mkdtemp(tmpl.data());
  FreshEngine();
  AppState().ProgramDir = dir_;
  AppState().SettingsPath = SettingsPath();
  AppSettings().MsgDir = dir_;
  AppSettings().UserDir = dir_;
  AppSettings().UserDirPrefix = dir_;
  InstallServices(&ui, &clock, &pump);
}

TestEnv::~TestEnv() {
  FreshEngine();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TestEnv::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string TestEnv::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TestEnv::Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

}  // namespace vxq::test
