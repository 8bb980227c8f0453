// What the system hands to the DJL BBS in mode "DJLMB": the user's new messages as upload
// files, and the compaction's delete requests, both in DJL's automatic upload directory.
#pragma once

#include <string>

#include "store/djl_hooks.h"
#include "store/message_entry.h"

namespace vxq {

// Appends the message to djlspool, "S" and the time as hhmmss, in upload form with the
// header lines of an own message (no Message-ID) and the signature when wanted. 0 on success;
// -1 with errno set when the text cannot be read or the file not written.
int DjlWriteUpload(const DjlUpload& upload);

// Appends "K " and the number to djlspool, "K", the time as hhmmss, ".TXT".
void DjlDeleteRequest(const MessageEntry& entry);

}  // namespace vxq
