// A fresh world for one test: a temporary program directory that is also the message and
// user-file directory, a settings file path in it, the fake user interface, a manual clock
// and pump, and a fresh engine (FreshEngine). Everything is put back when it goes away.
#pragma once

#include <string>

#include "core/clock.h"
#include "support/fake_ui.h"

namespace vxq::test {

class TestEnv {
 public:
  TestEnv();
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string SettingsPath() const { return Path("VXQNEWS.INI"); }

  // Writes a file (bytes as given).
  void Write(const std::string& name, const std::string& bytes) const;
  // Reads a file, "" when missing.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  FakeUi ui;
  ManualClock clock;
  ManualPump pump{clock};

 private:
  std::string dir_;
};

}  // namespace vxq::test
