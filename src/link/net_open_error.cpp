/*
 * Builds the one-line message for a failed network open: the device text, then a cause in
 * parentheses. The cause is the far end's own answer if there is one; otherwise Reason picks it
 * from the errno and the open code.
 */
#include "link/net_open_error.h"

#include <cerrno>
#include <cstring>

#include "core/state.h"
#include "link/serial_port.h"

namespace vxq {

namespace {

// The reasons a user meets, in both languages; others in the system's own words.
std::string Reason(int code, int hostError) {
  struct Text {
    int error;
    const char* japanese;
    const char* english;
  };
  static constexpr Text kTexts[] = {
      {ECONNREFUSED, "接続を拒否されました", "Connection refused"},
      {ETIMEDOUT, "接続がタイムアウトしました", "Connection timed out"},
      {EHOSTUNREACH, "ホストに到達できません", "No route to host"},
      {ENETUNREACH, "ネットワークに到達できません", "Network is unreachable"},
      {ECONNRESET, "接続が相手からリセットされました", "Connection reset by peer"},
      {EADDRNOTAVAIL, "アドレスを割り当てられません", "Cannot assign requested address"},
      {EACCES, "許可がありません", "Permission denied"},
  };
  // Both conditions are needed: kOpenBadName with an errno goes on to the table, so ECONNREFUSED
  // still reads "Connection refused".
  if (hostError == 0 && code == kOpenBadName)
    return Bilingual("アドレスの形式が違うか、ホスト名が見つかりません",
                     "bad address or unknown host");
  for (const Text& t : kTexts)
    if (t.error == hostError) return Bilingual(t.japanese, t.english);
  if (hostError != 0) return std::strerror(hostError);
  // Reached with hostError 0 and a code other than kOpenBadName.
  return Bilingual("開けません", "cannot open");
}

}  // namespace

std::string NetOpenFailureText(const std::string& device, int code, int hostError,
                               const std::string& reason) {
  return Bilingual("接続できません ", "Can't connect ") + device + " (" +
         (reason.empty() ? Reason(code, hostError) : reason) + ")";
}

}  // namespace vxq
