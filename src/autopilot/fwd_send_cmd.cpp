#include "autopilot/fwd_send_cmd.h"

#include "core/log.h"
#include "link/line.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

std::string SendCommandText(const MessageEntry& entry, bool withSender) {
  std::string cmd = "S";
  if (!entry.Status.empty()) cmd += entry.Status[0];
  cmd += " " + entry.To;
  if (!entry.AtBbs.empty()) cmd += " @ " + entry.AtBbs;
  if (withSender) cmd += " < " + entry.From;
  if (HasBid(entry.Status)) cmd += " $" + entry.Bid;
  return cmd;
}

bool IsOutgoing(const MessageEntry& e) {
  // The length check must come first, as Status[1] is read below.
  if (e.Blank() || e.Status.size() < 2) return false;
  return !IsSent(e.Status) && e.Status[1] != 'K' && !IsDeleted(e.Status) && !IsHeld(e.Status);
}

std::vector<std::string> UploadLines(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) {
    std::erase(line, '\x1a');
    if (line.size() >= 3 && line[0] == '/' && (line[1] == 'E' || line[1] == 'e') &&
        (line[2] == 'X' || line[2] == 'x'))
      line.insert(line.begin(), ' ');  // not insert(0, " "): GCC 12 warns falsely (-Wrestrict)
  }
  return lines;
}

int FWDSendCmd(Line& link, int index, bool withSender) {
  Trace("FWDSendCmd");
  std::string answer = link.SendStr(SendCommandText(Table()[index], withSender), 0, true);
  return HasTimeOutMark(answer) ? -1 : 0;
}

}  // namespace vxq
