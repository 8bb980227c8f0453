// Reading messages during an AutoPilot run: one message into "READ.TXT", and the reserved
// messages of "READNEXT.TXT" into the store.
#pragma once

#include <functional>
#include <string>

#include "link/line.h"

namespace vxq {

inline constexpr const char* kReadFile = "READ.TXT";

// Reads the message of a list line into "READ.TXT" with the read command; a line starting with
// "-" is personal mail, which is then killed on the BBS when `MailKill` is on. `keep` runs
// between the read and the kill (it stores the message, so that mail is never killed on the
// BBS before it is safe here). 0 when read (and killed when required); -1 when the link failed
// before the message was read (dropped); -2 when `keep` returned false (nothing killed); -3
// when the kill found no prompt (the message was read and kept; the link is dropped);
// kReadSkipped when the message is not to be had: listed over `MaxMessageKB`, or the BBS
// answered that it does not exist (the line is still up, nothing was stored).
inline constexpr int kReadSkipped = -4;
int AutoReadMail(Line& link, const std::string& line, const std::function<bool()>& keep = {});

// Reads and stores every reserved message of "READNEXT.TXT", last line first. True when all
// were read and stored; otherwise the lines not yet done, the failed one included, are left in
// "READNEXT.TXT" for the next run. A line that cannot be cut into fields is logged and dropped.
bool AutoReadNextMail(Line& link);

// A writer's start (and every reserved read's): a run killed after a reserved message reached
// the store and before its line left "READNEXT.TXT" leaves "READ.JNL"; the line is taken out
// then, so the next run does not store the message twice.
void FinishInterruptedRead();

}  // namespace vxq
