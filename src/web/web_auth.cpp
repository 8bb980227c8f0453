/*
 * Hashes and checks passwords, keeps the open sessions in memory and spaces out attempts after
 * wrong passwords. Open makes a random id and form token, CookieFor wraps the id for the browser,
 * and Find and Close take it back out of the Cookie header through CookieValue. The caller passes
 * in the time, in seconds. Failure comes back as an empty string, null or false.
 */
#include "web/web_auth.h"

#include <crypt.h>
#include <sys/random.h>

#include <algorithm>
#include <cstring>

namespace vxq::web {

namespace {

// A session unused this long is closed (seconds).
constexpr long long kSessionIdle = 7 * 24 * 3600;
// The longest pause after wrong passwords (seconds).
constexpr long long kLongestPause = 60;
// At most this many sessions are open; the oldest goes first.
constexpr size_t kMaxSessions = 64;

bool FillRandom(unsigned char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    // getrandom may return fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t r = ::getrandom(buf + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

std::string RandomHex(int count) {
  static const char hex[] = "0123456789abcdef";
  std::string bytes(static_cast<size_t>(count), '\0');
  if (!FillRandom(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size())) return "";
  std::string out;
  for (const char b : bytes) {
    // Without the cast a byte from 0x80 up could be negative and index before the table.
    out += hex[static_cast<unsigned char>(b) >> 4];
    out += hex[static_cast<unsigned char>(b) & 15];
  }
  return out;
}

std::string HashPassword(const std::string& password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // A null random source: crypt_gensalt takes its own from the kernel.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return "";
  crypt_data data = {};
  const char* hash = crypt_r(password.c_str(), salt, &data);
  if (!hash || hash[0] == '*') return "";
  return hash;
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
  if (hash.empty() || hash[0] != '$') return false;
  crypt_data data = {};
  // The stored hash doubles as the setting: crypt_r reads the method and salt from its start.
  const char* computed = crypt_r(password.c_str(), hash.c_str(), &data);
  if (!computed || computed[0] == '*') return false;
  const size_t n = std::strlen(computed);
  if (n != hash.size()) return false;
  unsigned char diff = 0;  // the same time whatever the first different character
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(computed[i] ^ hash[i]);
  return diff == 0;
}

std::string CookieValue(const std::string& header, const std::string& name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    part.erase(0, part.find_first_not_of(' '));
    // The size test keeps the '=' lookup in range, and the '=' keeps a longer name with the same
    // beginning from matching.
    if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 &&
        part[name.size()] == '=')
      return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return "";
}

std::string Sessions::Open(long long now) {
  // Making room before the insert keeps the map at 64 entries or fewer.
  if (open_.size() >= kMaxSessions) {
    auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
      return a.second.lastSeen < b.second.lastSeen;
    });
    open_.erase(oldest);
  }
  const std::string id = RandomHex(24);
  const std::string token = RandomHex(24);
  if (id.empty() || token.empty()) return "";
  open_[id] = Session{token, -1, now};
  return id;
}

// The pointer leads into the map: it holds until that session is closed, expires or is pushed out
// by Open. Each successful call restarts the idle time.
Session* Sessions::Find(const std::string& cookieHeader, long long now) {
  const std::string id = CookieValue(cookieHeader, kSessionCookie);
  auto it = open_.find(id);
  if (id.empty() || it == open_.end()) return nullptr;
  if (now - it->second.lastSeen > kSessionIdle) {
    open_.erase(it);
    return nullptr;
  }
  it->second.lastSeen = now;
  return &it->second;
}

void Sessions::Close(const std::string& cookieHeader) {
  open_.erase(CookieValue(cookieHeader, kSessionCookie));
}

std::string Sessions::CookieFor(const std::string& id) {
  return std::string(kSessionCookie) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict" +
         (id.empty() ? "; Max-Age=0" : "");
}

void LoginThrottle::Failed(long long now) {
  failures_ = std::min(failures_ + 1, 16);
  // Pauses run 1, 2, 4, 8, 16, 32, then 60 seconds; the cap of 16 failures keeps the shift small.
  nextAllowed_ = now + std::min<long long>(1LL << (failures_ - 1), kLongestPause);
}

}  // namespace vxq::web
