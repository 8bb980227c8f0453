// One connection on the air as the TNC-2 face drives it: made by a soundcard modem over AGW
// (the modem does AX.25), or by our own AX.25 over a KISS TNC.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vxq {

// What a connection tells the face.
class ConnectedModeEvents {
 public:
  virtual ~ConnectedModeEvents() = default;
  // Our call was answered, or a station called us.
  virtual void LinkConnected(const std::string& remote) = 0;
  // Information from the far end, in order.
  virtual void LinkReceived(const std::string& data) = 0;
  // The connection is over. `asked`: the end our Disconnect asked for; otherwise the far end's
  // disconnect, a refusal or a retry-out, and `reason` says which ("DISCONNECTED RETRYOUT
  // With JA1BBS").
  virtual void LinkDisconnected(const std::string& reason, bool asked) = 0;
};

class ConnectedMode {
 public:
  enum class State { Idle, Connecting, Connected, Disconnecting };

  virtual ~ConnectedMode() = default;
  virtual State LinkState() const = 0;
  // Calls `remote` (a valid call sign) through the digipeaters `via`; the answer comes as an
  // event.
  virtual void Connect(const std::string& remote, const std::vector<std::string>& via) = 0;
  // Ends the connection once everything given is acknowledged (an attempt in progress at
  // once).
  virtual void Disconnect() = 0;
  // Gives a piece of at most the frame length to send.
  virtual void Send(const std::string& piece) = 0;
  // Whether the sender should wait (as a TNC holds it with CTS): enough is queued.
  virtual bool SendHeld() const = 0;
  // Pieces given and not known to be acknowledged, plus one while a disconnect is under way.
  virtual size_t Unacknowledged() const = 0;
  // The line has this much received and not yet read: past a bound the far end is held.
  virtual void SetUnread(size_t) {}
  // The longest digipeater path a call may take.
  virtual size_t MaxDigipeaters() const { return 8; }
};

}  // namespace vxq
