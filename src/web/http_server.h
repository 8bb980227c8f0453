// The HTTP side of the web page: a library server on its own threads that hands every
// request to the engine's thread and waits for the answer. The engine's thread takes them in
// its waits (WakeFd readable, then RunWaiting), so a page answers during a run as well.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "web/web_request.h"

namespace vxq::web {

class HttpServer {
 public:
  using Handler = std::function<WebResponse(const WebRequest&)>;
  explicit HttpServer(Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on the address (an IP address) and port and starts serving; "" on success,
  // otherwise why not.
  std::string Listen(const std::string& address, int port);
  // The port listened on (the one the system chose when 0 was asked for).
  int Port() const;
  // Readable while requests wait for the engine's thread.
  int WakeFd() const;
  // Answers the waiting requests on the calling thread; how many there were.
  int RunWaiting();
  // Stops listening, answers what still waits with 503, and ends the threads.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "ADDRESS:PORT" ("[ADDRESS]:PORT" for IPv6) split; false when it is not that form.
bool SplitListenAddress(const std::string& text, std::string& address, int& port);
// Whether an address is this computer's own (127.0.0.0/8, ::1, "localhost").
bool IsLoopback(const std::string& address);

}  // namespace vxq::web
