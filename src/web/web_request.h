// One request to the web page and its answer, as the page's handlers see them: free of the
// HTTP library, so that the handlers run (and are tested) on the engine's own thread.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vxq::web {

struct WebRequest {
  std::string method;  // "GET" or "POST"
  std::string path;    // without the query
  // The query's and the form body's fields, decoded (UTF-8 as the browser sends them).
  std::multimap<std::string, std::string> params;
  std::string cookie;  // the Cookie header, "" when none
  std::string host;    // the Host header
  std::string peer;    // the remote address

  // The first value of a field, or `def`.
  std::string Param(const std::string& name, const std::string& def = "") const {
    auto it = params.find(name);
    return it == params.end() ? def : it->second;
  }
  bool HasParam(const std::string& name) const { return params.count(name) > 0; }
};

struct WebResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;                                          // UTF-8
  std::vector<std::pair<std::string, std::string>> headers;  // Location, Set-Cookie
  // How long the HTTP side holds the answer back (after a wrong password); the engine's
  // thread never sleeps for it.
  int delayMillis = 0;
};

}  // namespace vxq::web
