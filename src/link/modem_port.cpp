/*
 * Gives the line routines the face's bytes while keeping the descriptor served: looking at input,
 * flushing it, OutQueue and WriteByte run the subclass's Service first, so their answers are
 * current. Bytes the descriptor refuses wait in pending_ for a later Flush.
 */
#include "link/modem_port.h"

#include "link/modem_io.h"

namespace vxq {

size_t ModemPort::InQueue() {
  Service();
  return face_.Unread();
}

int ModemPort::ReadByte() {
  if (InQueue() == 0) return -1;
  return face_.ReadByte();
}

int ModemPort::PeekByte() {
  if (InQueue() == 0) return -1;
  return face_.PeekByte();
}

void ModemPort::FlushInput() {
  Service();
  face_.FlushInput();
}

bool ModemPort::ReceiveFull() { return face_.Buffered() >= kMaxUnread; }

size_t ModemPort::OutQueue() {
  Service();
  return pending_.size() + face_.OutQueue();
}

int ModemPort::WriteByte(unsigned char byte) {
  Service();
  if (fd_ < 0) return 1;
  const int r = face_.WriteByte(byte);
  Flush();
  return r;
}

void ModemPort::TakeIn(const std::function<void(const char*, size_t)>& take,
                       const std::string& closed) {
  face_.DropTaken();
  // The condition is asked before each read, so the turn ends early once the face is down or holds
  // kMaxUnread bytes.
  const IoResult r = ReadTurn(
      fd_, kReadPerTurn, [this] { return !face_.Down() && face_.Buffered() < kMaxUnread; }, take);
  if (r.end != IoEnd::Open) face_.MarkHungUp(IoEndText(name_, r, closed));
}

void ModemPort::Flush() {
  if (fd_ < 0 || face_.Down()) return;
  const IoResult r = WritePending(fd_, pending_);
  if (r.end == IoEnd::Open) return;
  face_.MarkHungUp(IoEndText(name_, r, "EOF"));
  // Nothing can go out any more, and bytes left here would keep OutQueue above zero.
  pending_.clear();
}

}  // namespace vxq
