// A browser for handler tests: it keeps the session cookie it is given, and posts forms with
// the token of the last page it read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "web/web_app.h"

namespace vxq::test {

class WebClient {
 public:
  explicit WebClient(web::WebApp& app, std::string host = "") : app_(app), host_(std::move(host)) {}

  using Fields = std::vector<std::pair<std::string, std::string>>;
  web::WebResponse Get(const std::string& path, const Fields& query = {}) {
    return Send("GET", path, query);
  }
  // Posts with the token of the last page unless the fields bring their own.
  web::WebResponse Post(const std::string& path, Fields fields = {}) {
    bool hasToken = false;
    for (const auto& f : fields) hasToken |= f.first == "token";
    if (!hasToken) fields.emplace_back("token", token_);
    return Send("POST", path, fields);
  }
  static std::string Header(const web::WebResponse& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    return "";
  }
  const std::string& Token() const { return token_; }
  void ForgetCookie() { cookie_.clear(); }

 private:
  web::WebResponse Send(const std::string& method, const std::string& path, const Fields& fields) {
    web::WebRequest req;
    req.method = method;
    req.path = path;
    for (const auto& f : fields) req.params.emplace(f.first, f.second);
    req.cookie = cookie_;
    req.host = host_;
    req.peer = "127.0.0.1";
    web::WebResponse r = app_.Handle(req);
    if (const std::string set = Header(r, "Set-Cookie"); !set.empty())
      cookie_ = set.substr(0, set.find(';'));
    const std::string mark = "name=\"token\" value=\"";
    if (const size_t at = r.body.find(mark); at != std::string::npos)
      token_ =
          r.body.substr(at + mark.size(), r.body.find('"', at + mark.size()) - at - mark.size());
    return r;
  }

  web::WebApp& app_;
  std::string host_;
  std::string cookie_;
  std::string token_;
};

}  // namespace vxq::test
