/*
 * Builds the six header lines that go in front of an own message's text. OwnMessageHeader joins
 * the pieces the other functions make, in a fixed order. Call sign, home BBS, name, time zone and
 * build text are read from the shared settings and state at each call, while time and number come
 * in as arguments, so the Date and Message-ID lines of one message agree.
 */
#include "store/message_header.h"

#include <cstdio>

#include "config/settings.h"
#include "core/state.h"
#include "store/store_text.h"

namespace vxq {

std::string HeaderDate(const std::tm& tm) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  // The fixed tables keep the names English in whatever locale is set. tm_year counts from 1900,
  // so 124 % 100 prints as "24".
  std::snprintf(buf, sizeof buf, "%s, %02d %s %02d %02d:%02d:%02d", kDays[tm.tm_wday % 7],
                tm.tm_mday, kMonths[tm.tm_mon % 12], tm.tm_year % 100, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return buf;
}

std::string PostingFrontEnd() { return std::string(kProductVersion) + " " + AppState().BuildText; }

std::string MessageId(const std::tm& tm, long number) {
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 start the stamp with "202401".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string id = "<";
  id += stamp;
  id += '.';
  id += std::to_string(number);
  id += '@';
  id += AppSettings().MyCall;
  id += '>';
  return id;
}

std::string JoinedAddress(const std::string& to, const std::string& atBbs) {
  return atBbs.empty() ? Trim(to) : Trim(to) + "@" + Trim(atBbs);
}

std::string FromAddress() {
  std::string from = AppSettings().MyCall + "@" + AppSettings().HomeRBBS;
  if (!AppSettings().MyName.empty()) from += " (" + AppSettings().MyName + ")";
  return from;
}

std::string OwnMessageHeader(const std::tm& tm, long number, const std::string& to,
                             const std::string& atBbs, const std::string& title) {
  std::string h;
  h += "X-Posting-Front-End: " + PostingFrontEnd() + "\r\n";
  h += "Date: " + HeaderDate(tm) + " " + AppSettings().TimeZone + "\r\n";
  h += "To: " + JoinedAddress(to, atBbs) + "\r\n";
  h += "From: " + FromAddress() + "\r\n";
  h += "Message-ID: " + MessageId(tm, number) + "\r\n";
  // No empty line follows here: FileWrite adds it, or lets an "In-reply-to:" line of the text
  // continue the header.
  h += "Subject: " + Trim(title) + "\r\n";
  return h;
}

}  // namespace vxq
