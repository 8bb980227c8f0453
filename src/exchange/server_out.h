// The archive output: every message the store takes in is compared with the archive table,
// and a copy in upload form is appended to the output file of each entry it matches.
#pragma once

#include <string>

namespace vxq {

// Called by the store right after it stored message `number`. The switch `Server` `Enable`
// "OFF" or a missing "SERVER.VXQ" writes nothing; an entry with an empty field stops the
// output with a message; a file that cannot be read or written is reported, and the link is
// dropped and the panel reset.
void ServerOut(long number, const std::string& type, const std::string& to,
               const std::string& atBbs, const std::string& from, const std::string& title,
               const std::string& bid);

// "SERVER.VXQ" with an empty field, and the output failure, in the current language.
std::string ServerTableFaultText();
std::string ServerOutFailedText();

}  // namespace vxq
