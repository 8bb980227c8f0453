#include "store/store_changes.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/sjis.h"
#include "store/message_table.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using StoreChangesTest = StoreTest;

// A run's new messages count as received, the user's own read back from the BBS included;
// a new own message that is not sent came from the spool (taken over). An entry counts as
// sent when it got its "F" in the run (a received one is stored with an "F" too, and is not
// sent). A run that uploaded one bulletin and read it back received one and sent one.
TEST_F(StoreChangesTest, CountsWhatTheRunDid) {
  AppSettings().MyCall = "JA1XYZ";
  Table().Append(Entry(1, "B$", "ALL", "JPN", "JA1XYZ"));
  Table().Append(Entry(2, "BF", "ALL", "JPN", "JA1XYZ"));
  Table().Append(Entry(3, "P ", "JA2ABC", "", "JA1XYZ"));
  const StoreSnapshot before = SnapshotStore();
  EXPECT_FALSE(ChangesSince(before).Any());

  Table()[1].Status = "BF";                                // uploaded
  Table()[3].Status = "PFK";                               // uploaded, then deleted: still sent
  Table().Append(Entry(4, "BF", "ALL", "JPN", "JA1AAA"));  // received: stored with its "F"
  Table().Append(Entry(5, "P ", "JA1XYZ", "", "JA2BBB"));
  Table().Append(Entry(6, "AF", "ALL", "JPN", "JA1XYZ"));  // our own, read back
  Table().Append(Entry(7, "B$", "ALL", "JPN", "JA1XYZ"));  // taken over from the spool
  Table().Append(MessageEntry{});                          // a blank slot counts for nothing
  const StoreChanges c = ChangesSince(before);
  EXPECT_EQ(c.received, 3);
  EXPECT_EQ(c.taken, 1);
  EXPECT_EQ(c.sent, 2);
  EXPECT_EQ(ChangesText(c), ToSjis("3 通受信, 2 通送信, 1 通取込"));
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(ChangesText({3, 0, 1}), "3 received, 1 sent");
}

}  // namespace
}  // namespace vxq::test
