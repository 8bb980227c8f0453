/*
 * Carries requests from the library's threads to the thread that calls RunWaiting, and the answers
 * back. A connection thread queues a job, signals the eventfd and blocks on the job's future;
 * RunWaiting empties the queue, runs the handler and fulfils the promises. The mutex guards the
 * queue and the stopping flag but is not held while the handler runs. Listen comes first, then
 * RunWaiting whenever WakeFd is readable, then Stop, which the destructor also calls.
 */
#include "web/http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace vxq::web {

namespace {

// How long a request waits for the engine's thread (a run's wait gives it back within a
// second; the limit is for a stuck engine, which the page then reports).
constexpr auto kAnswerWait = std::chrono::seconds(60);
// Threads that read requests and write answers: a phone and a computer or two, each with a
// few connections kept open, on a small computer beside the radio.
constexpr size_t kConnectionThreads = 4;
// The largest request body taken (a message typed on the page, with room to spare).
constexpr size_t kBodyMax = 1024 * 1024;

WebResponse Unavailable() {
  WebResponse r;
  r.status = 503;
  r.contentType = "text/plain; charset=utf-8";
  r.body = "the program is busy or stopping\n";
  return r;
}

}  // namespace

struct HttpServer::Impl {
  // Shared by the queue and the waiting connection thread: if that thread gives up first, the
  // promise still exists when RunWaiting sets it.
  struct Job {
    WebRequest request;
    std::promise<WebResponse> answer;
  };

  Handler handler;
  httplib::Server server;
  std::thread thread;
  int wake = -1;
  int port = 0;
  std::mutex mutex;
  std::deque<std::shared_ptr<Job>> waiting;
  // Set once under the mutex and never cleared, so a stopped server takes no more jobs.
  bool stopping = false;

  WebResponse Ask(WebRequest request) {
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    std::future<WebResponse> answer = job->answer.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Checked under the same lock as the push: a job is either refused here or found by Stop
      // when it empties the queue. Otherwise one could slip in after that and wait out the full
      // time.
      if (stopping) return Unavailable();
      waiting.push_back(job);
    }
    const uint64_t one = 1;
    // Signalled after the push, so a woken engine finds the job. The result can be ignored: a
    // write refused because the counter is full leaves the descriptor readable anyway.
    [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    if (answer.wait_for(kAnswerWait) != std::future_status::ready) return Unavailable();
    return answer.get();
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    WebRequest request;
    request.method = req.method;
    request.path = req.path;
    for (const auto& [name, value] : req.params) request.params.emplace(name, value);
    request.cookie = req.get_header_value("Cookie");
    request.host = req.get_header_value("Host");
    request.peer = req.remote_addr;
    const WebResponse answer = Ask(std::move(request));
    // The pause holds up this connection thread only; the engine's thread has already gone on.
    if (answer.delayMillis > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMillis));
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name.c_str(), value);
    res.set_content(answer.body, answer.contentType.c_str());
  }
};

HttpServer::HttpServer(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  // Non-blocking, so that RunWaiting may be called with nothing waiting and its read returns at
  // once.
  impl_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The library takes ownership of the pool and deletes it.
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  impl_->server.set_payload_max_length(kBodyMax);
  impl_->server.set_read_timeout(20, 0);
  impl_->server.set_write_timeout(20, 0);
  const auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->Serve(req, res);
  };
  impl_->server.Get(".*", serve);
  impl_->server.Post(".*", serve);
}

HttpServer::~HttpServer() {
  Stop();
  // Closed only after Stop has joined the serving thread, as connection threads write to this
  // descriptor.
  if (impl_->wake >= 0) ::close(impl_->wake);
}

std::string HttpServer::Listen(const std::string& address, int port) {
  // Cleared so that a bind failing without a system error gets the fallback text below, not the
  // message of some earlier error.
  errno = 0;
  const int bound = port == 0 ? impl_->server.bind_to_any_port(address)
                              : (impl_->server.bind_to_port(address, port) ? port : -1);
  if (bound < 0)
    return std::string("cannot listen on ") + address + ":" + std::to_string(port) + ": " +
           (errno ? std::strerror(errno) : "the address is not this computer's");
  impl_->port = bound;
  // The port is already bound on the calling thread, so failures reach the caller; the new thread
  // only serves.
  impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
  return "";
}

int HttpServer::Port() const { return impl_->port; }

int HttpServer::WakeFd() const { return impl_->wake; }

int HttpServer::RunWaiting() {
  uint64_t count = 0;
  // One read resets the counter, however many requests were signalled. It comes before the queue
  // is taken: a job arriving in between leaves the descriptor readable, at worst costing an empty
  // round, while the reverse order could wipe out its signal.
  [[maybe_unused]] const ssize_t n = ::read(impl_->wake, &count, sizeof count);
  std::deque<std::shared_ptr<Impl::Job>> jobs;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Taking the whole queue frees the lock before the handlers run; requests arriving meanwhile
    // wait for the next call.
    jobs.swap(impl_->waiting);
  }
  for (const auto& job : jobs) {
    WebResponse answer;
    try {
      answer = impl_->handler(job->request);
    } catch (const std::exception& e) {
      // The exception becomes an answer, so its requester is released and the jobs after it still
      // run.
      answer = WebResponse{
          500, "text/plain; charset=utf-8", std::string("error: ") + e.what() + "\n", {}, 0};
    }
    job->answer.set_value(std::move(answer));
  }
  return static_cast<int>(jobs.size());
}

void HttpServer::Stop() {
  std::deque<std::shared_ptr<Impl::Job>> jobs;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->stopping) return;
    impl_->stopping = true;
    jobs.swap(impl_->waiting);
  }
  // Released before the server is stopped, because the join below waits for connection threads
  // that would otherwise sit in Ask until their time ran out.
  for (const auto& job : jobs) job->answer.set_value(Unavailable());
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

// Splits at the last colon: "[::1]:8080" gives "[::1]" and 8080, and then the brackets go. The
// outputs may already be changed when the result is false.
bool SplitListenAddress(const std::string& text, std::string& address, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  address = text.substr(0, colon);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  else if (address.find(':') != std::string::npos)
    return false;  // an IPv6 address stands in brackets
  const std::string digits = text.substr(colon + 1);
  // At most five digits, so stoi cannot overflow; 65536 to 99999 are refused below. Port 0 passes,
  // and Listen then lets the system choose.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(digits);
  if (port > 65535 || address.empty()) return false;
  // inet_pton reads numeric addresses only, so this one name is translated and other host names
  // are refused.
  if (address == "localhost") address = "127.0.0.1";
  in6_addr v6;
  in_addr v4;
  return ::inet_pton(AF_INET, address.c_str(), &v4) == 1 ||
         ::inet_pton(AF_INET6, address.c_str(), &v6) == 1;
}

bool IsLoopback(const std::string& address) {
  in_addr v4;
  if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6;
  if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return address == "localhost";
}

}  // namespace vxq::web
