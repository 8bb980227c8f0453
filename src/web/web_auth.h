// Who may use the page: the password (a salted hash in the settings), the sessions that a
// login opens, the token that every changing form carries, and the pause after wrong
// passwords.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace vxq::web {

inline constexpr const char* kSessionCookie = "vxqsession";

// A salted hash of the password (crypt(3): yescrypt, with a fresh random salt); "" when the
// system cannot make one.
std::string HashPassword(const std::string& password);
bool PasswordMatches(const std::string& password, const std::string& hash);

// `count` random bytes as hexadecimal, from the kernel's random source.
std::string RandomHex(int count);

// The value of one cookie in a Cookie header, "" when it is not there.
std::string CookieValue(const std::string& header, const std::string& name);

struct Session {
  std::string token;  // the token of its forms
  int english = -1;   // the language chosen on the page, -1: the Language setting
  long long lastSeen = 0;
};

class Sessions {
 public:
  // A new session; its id goes into the cookie.
  std::string Open(long long now);
  // The session of a cookie header, null when none is open under it (or it has expired).
  Session* Find(const std::string& cookieHeader, long long now);
  void Close(const std::string& cookieHeader);
  // The Set-Cookie value of a session id ("" ends the cookie).
  static std::string CookieFor(const std::string& id);

 private:
  std::map<std::string, Session> open_;
};

// Wrong passwords: after each one the next attempt is refused for a while, doubling up to a
// limit, whatever it holds, so that guessing costs time even from many connections at once.
class LoginThrottle {
 public:
  // Seconds until the next attempt is taken, 0 when it may be made now.
  long long WaitFor(long long now) const { return now < nextAllowed_ ? nextAllowed_ - now : 0; }
  void Failed(long long now);
  void Succeeded() { failures_ = 0; }

 private:
  int failures_ = 0;
  long long nextAllowed_ = 0;
};

}  // namespace vxq::web
