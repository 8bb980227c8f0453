// A real `vxq post` that holds a message store's writer lock for as long as a test wants: it
// waits for its text on a pipe that the test keeps open.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/test_env.h"

namespace vxq::test {

class HeldStore {
 public:
  // `lockFile`: the store's lock file, which names the holder once the lock is taken.
  HeldStore(const TestEnv& env, const std::string& lockFile) {
    const std::string fifo = env.Path("held.fifo");
    ::mkfifo(fifo.c_str(), 0600);
    post_ = std::make_unique<ChildProcess>(ChildCommand{
        {VXQ_CLI_PATH, "post", "--bulletin", "--to", "ALL", "--title", "held", "--no-signature"},
        env.Dir(),
        {"VXQNEWS_HOME=" + env.Dir(), "LC_ALL=C.UTF-8"},
        fifo,
        env.Path("held.out")});
    // Not inherited: a program the test starts later would keep the post from seeing the end.
    writer_ = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // meets the child's open for reading
    const std::string holder = "vxq " + std::to_string(post_->Pid());
    for (int i = 0; i < 1000 && env.Read(lockFile).rfind(holder, 0) != 0 && post_->Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~HeldStore() {
    if (writer_ >= 0) ::close(writer_);
  }

  pid_t Pid() const { return post_->Pid(); }
  bool Holding() { return post_->Running(); }
  // Sends the text and ends the post: its exit status.
  std::optional<int> Release(const std::string& text = "body\r\n") {
    if (::write(writer_, text.data(), text.size()) < 0) return std::nullopt;
    ::close(writer_);
    writer_ = -1;
    return post_->WaitExit(std::chrono::seconds(20));
  }

 private:
  std::unique_ptr<ChildProcess> post_;
  int writer_ = -1;
};

}  // namespace vxq::test
