// Exchange tests: a loaded store with the archive output and the DJL routines in its hooks,
// and a writer for DJL mailbox records.
#pragma once

#include <cstdint>
#include <string>

#include "core/sjis.h"
#include "exchange/djl_mailbox.h"
#include "exchange/exchange_hooks.h"
#include "store/archive_hooks.h"
#include "store/djl_hooks.h"
#include "store/store_fixture.h"
#include "store/store_text.h"
#include "store/store_write.h"
#include "support/file_size_limit.h"

namespace vxq::test {

class ExchangeTest : public StoreTest {
 protected:
  ExchangeTest() {
    InstallEngineHooks();
    Load();
  }

  // Stores a received message as the AutoPilot would.
  int Receive(const std::string& text, const std::string& code, const std::string& to,
              const std::string& at, const std::string& from, const std::string& title,
              const std::string& bid = "") {
    env.Write("READ.TXT", text);
    return FileWrite2(env.Path("READ.TXT"), code, to, at, from, title, bid, "***", false);
  }
  int Post(const std::string& text, const std::string& code, const std::string& to,
           const std::string& at, const std::string& title) {
    env.Write("SEND.TXT", text);
    return FileWrite(env.Path("SEND.TXT"), code, to, at, title, "*", false);
  }
};

// One "MAIL.MB" record as DJL lays it out; fields are written whole (cut to their place) and
// NUL-ended when shorter.
struct DjlRecordBytes {
  std::string bytes = std::string(kDjlRecordSize, '\0');

  DjlRecordBytes& Word(size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
    return *this;
  }
  DjlRecordBytes& Field(DjlField f, const std::string& text) {
    std::string place = text.substr(0, f.length);
    place.resize(f.length, '\0');
    bytes.replace(f.offset, f.length, place);
    return *this;
  }
  DjlRecordBytes& Number(uint16_t n) { return Word(kDjlNumberOffset, n); }
  DjlRecordBytes& Status(uint8_t s) {
    bytes[kDjlStatusOffset] = static_cast<char>(s);
    return *this;
  }
};

// A message record with the usual fields.
inline DjlRecordBytes DjlMessage(uint16_t number, char type = 'B', const std::string& to = "ALL",
                                 const std::string& title = "title") {
  DjlRecordBytes r;
  r.Number(number).Word(kDjlSizeOffset, 1234);
  r.bytes[kDjlTypeOffset] = type;
  r.Field(kDjlTo, to)
      .Field(kDjlFrom, "JA1AAA")
      .Field(kDjlAtBbs, "JPN")
      .Field(kDjlDate, "261220")
      .Field(kDjlTime, "1234")
      .Field(kDjlTitle, title)
      .Field(kDjlBid, std::to_string(number) + "_JA1AAA");
  return r;
}

}  // namespace vxq::test
