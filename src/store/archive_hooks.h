// The archive output (`ServerOut`) as the store sees it: called right after a message has
// been stored, with its number, the type passed on (the own message's code, or "BF" for a
// received one), To, @BBS, sender, title and BID. The archive installs it; none by default.
#pragma once

#include <functional>
#include <string>

namespace vxq {

using ServerOutFn = std::function<void(long number, const std::string& type, const std::string& to,
                                       const std::string& atBbs, const std::string& from,
                                       const std::string& title, const std::string& bid)>;

ServerOutFn& ServerOutHook();

}  // namespace vxq
