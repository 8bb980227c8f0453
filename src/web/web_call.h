// What the page's handlers share: the request being answered, its session, and the shapes of
// their answers.
#pragma once

#include <string>

#include "web/web_app.h"

namespace vxq::web {

struct WebApp::Call {
  const WebRequest& request;
  Session& session;
  bool withPassword;  // a login opened the session: the page offers to log out
};

// A page of the program's own: `title` and `body` are HTML already.
WebResponse HtmlPage(const WebApp::Call& call, int status, const std::string& title,
                     const std::string& body);
// A short page with one line of text (UTF-8, escaped here), for refusals and errors.
WebResponse TextPage(const WebApp::Call& call, int status, const std::string& text);
// "See other": after a POST the browser asks for the page that shows the result.
WebResponse Redirect(const std::string& location);
// The hidden field that carries the session's token in a changing form.
std::string TokenField(const WebApp::Call& call);
// A list of engine texts (the message boxes an action raised) as notice lines.
std::string Notices(const std::vector<std::string>& cp932, const char* cssClass);
// UTF-8 text as a JSON string with its quotes.
std::string JsonString(const std::string& utf8);

}  // namespace vxq::web
