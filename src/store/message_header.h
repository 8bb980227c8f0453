// The header lines an own message gets in front of its text.
#pragma once

#include <ctime>
#include <string>

namespace vxq {

// "ddd, dd mmm yy hh:mm:ss" with English day and month names.
std::string HeaderDate(const std::tm& tm);
// The product version text, a blank and the build text.
std::string PostingFrontEnd();
// "<" yyyymmdd hhmmss "." number "@" MyCall ">".
std::string MessageId(const std::tm& tm, long number);
// To, or To "@" @BBS when @BBS is not empty, both trimmed of blanks.
std::string JoinedAddress(const std::string& to, const std::string& atBbs);
// MyCall "@" HomeRBBS, and " (" MyName ")" when MyName is not empty.
std::string FromAddress();

// Lines 1 to 6 of a stored own message, each ending in CR LF: front end, date, To, From,
// Message-ID, Subject.
std::string OwnMessageHeader(const std::tm& tm, long number, const std::string& to,
                             const std::string& atBbs, const std::string& title);

}  // namespace vxq
