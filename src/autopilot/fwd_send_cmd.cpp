#include "autopilot/fwd_send_cmd.h"

#include "core/log.h"
#include "link/serial_link.h"
#include "store/message_table.h"

namespace vxq {

std::string SendCommandText(const MessageEntry& entry, bool withSender) {
  std::string cmd = "S";
  if (!entry.Status.empty()) cmd += entry.Status[0];
  cmd += " " + entry.To;
  if (!entry.AtBbs.empty()) cmd += " @ " + entry.AtBbs;
  if (withSender) cmd += " < " + entry.From;
  if (entry.Status.size() >= 2 && entry.Status[1] == '$') cmd += " $" + entry.Bid;
  return cmd;
}

bool IsOutgoing(const MessageEntry& e) {
  if (e.Blank() || e.Status.size() < 2) return false;
  const char second = e.Status[1], third = StatusMark(e.Status);
  return second != 'F' && second != 'K' && third != 'K' && third != 'H';
}

int FWDSendCmd(int index, bool withSender) {
  Trace("FWDSendCmd");
  std::string answer = SendStr(SendCommandText(Table()[index], withSender), 0, true);
  return HasTimeOutMark(answer) ? -1 : 0;
}

}  // namespace vxq
