// The upload form: a message as the send command line, the title, the text and "/EX". The
// archive output and the DJL upload write it; the spool takes it back in.
#pragma once

#include <string>

namespace vxq {

inline constexpr const char* kEndOfMessage = "/EX";

// "S", the first type character, a blank, To, " @ ", @BBS, " < ", the sender; when the second
// type character is "$", " $" and the BID.
std::string UploadCommand(const std::string& type, const std::string& to, const std::string& atBbs,
                          const std::string& from, const std::string& bid);

// Appends a block of CR LF lines to `path` (created when missing) in one write, so a failure
// never leaves half a message behind. 0, or the error number (also left in errno).
int AppendBlock(const std::string& path, const std::string& block);

}  // namespace vxq
