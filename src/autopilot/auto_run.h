// The AutoPilot run: connect with the connect script, learn the BBS's prompt, upload the
// outgoing messages, list the new messages, read the chosen and reserved ones into the store,
// say good-bye. Every step shows itself in the operation panel and writes "LOG.TXT".
#pragma once

#include <string>
#include <utility>

#include "link/line.h"

namespace vxq {

// Learns the prompt: the first line ending in ">" becomes a pattern in which blanks and digits
// match any run ("(12:05) 1234 ABC>" gives "(**:**)******ABC>"). `TimeOutMark` when none came.
std::string GetPrompt(Line& link);
// The pattern of one prompt line (ending CR LF).
std::string PromptPatternOf(const std::string& line);

// The range of the regular list: from the message after `ListNum` (1 when that is 2, so that a
// fresh "1" still lists message 1) to from + `ListCount`.
std::pair<std::string, std::string> ListRange(const std::string& listNum,
                                              const std::string& listCount);

// Title and text of table entry `index`, after its send command: 0 done, -1 the line failed,
// -2 the BBS did not answer with the title prompt (`TitlePrompt`), or, without that setting,
// answered with its prompt (a refused command), so nothing was sent.
int AutoSendFile(Line& link, int index);

// One run on `link`, which the run's connect opens and its end closes. False when it did not
// start (`TermBusy`) or ended on a failure; true after "オートパイロット正常終了". The prompt
// the run learnt stays in `link.PromptPattern`.
bool Auto(Line& link);
// The same on a line of its own on the station's device.
bool Auto();

}  // namespace vxq
