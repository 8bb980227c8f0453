/*
 * Writes new messages and delete requests into DJL's spool directory. Both take their file name
 * from SpoolName and go out through AppendBlock. An upload is put together in memory first, so a
 * text or signature that cannot be read leaves no part of it in the spool.
 */
#include "exchange/djl_upload.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "config/settings.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "exchange/upload_form.h"
#include "store/message_header.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// At 09:05:07 the prefix "K" and suffix ".TXT" give "K090507.TXT". Calls within the same second
// get the same name, so callers append.
std::string SpoolName(const char* prefix, const std::tm& tm, const char* suffix = "") {
  char buf[16];
  std::strftime(buf, sizeof buf, "%H%M%S", &tm);
  return PathJoin(AppSettings().djlspool, prefix + std::string(buf) + suffix);
}

}  // namespace

int DjlWriteUpload(const DjlUpload& u) {
  Trace("DjlWriteUpload");
  // Taken once, so the Date line and the file name show the same time.
  const std::tm tm = LocalTime(Clk());
  std::string text;
  errno = 0;
  if (!ReadFile(u.textPath, text)) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  std::string block = UploadCommand(u.code, u.to, u.atBbs, AppSettings().MyCall, u.bid) + "\r\n";
  block += u.title + "\r\n";
  block += "Posting-Front-End: " + PostingFrontEnd() + "\r\n";
  block += "Date: " + HeaderDate(tm) + " " + AppSettings().TimeZone + "\r\n";
  block += "To: " + JoinedAddress(u.to, u.atBbs) + "\r\n";
  block += "From: " + FromAddress() + "\r\n";
  block += "Subject: " + Trim(u.title) + "\r\n";
  const std::vector<std::string> lines = SplitLines(text);
  // An In-reply-to line at the top of the text still belongs to the header, so no blank line is
  // put before it.
  if (lines.empty() || lines[0].find("In-reply-to:") == std::string::npos) block += "\r\n";
  for (const std::string& line : lines) block += line + "\r\n";
  const std::string signature = UserFile("SIGNATUR.TXT");
  std::error_code ec;
  errno = 0;
  // A missing signature file is passed over; one that exists but cannot be read fails the upload.
  if (u.signature && fs::exists(signature, ec) && !AppendLinesOf(signature, block)) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  block += std::string(kEndOfMessage) + "\r\n";
  return AppendBlock(SpoolName("S", tm), block) == 0 ? 0 : -1;
}

void DjlDeleteRequest(const MessageEntry& entry) {
  Trace("DjlDeleteRequest");
  const std::string path = SpoolName("K", LocalTime(Clk()), ".TXT");
  if (int err = AppendBlock(path, "K " + entry.Number); err != 0)
    ErrorProc("DJL-MB", err, 100, std::strerror(err));
}

}  // namespace vxq
