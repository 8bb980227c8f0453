// An unexpected error inside the forwarding exchange: carried up to the exchange's one error
// handler, which reports it, shows the message box, logs "FWD>Error n:s" and drops the link.
#pragma once

#include <stdexcept>
#include <string>

namespace vxq {

struct FwdError : std::runtime_error {
  int number;     // error number (errno for file errors)
  int statement;  // where in the exchange
  FwdError(int n, int s, const std::string& text)
      : std::runtime_error(text), number(n), statement(s) {}
};

}  // namespace vxq
