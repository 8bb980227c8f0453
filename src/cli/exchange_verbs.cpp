// vxq spool and vxq djl list: the spool directory and the DJL mailbox from the command line.
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/verbs.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "exchange/djl_mailbox.h"
#include "exchange/spool.h"
#include "store/list_builder.h"

namespace vxq::cli {

namespace {

namespace fs = std::filesystem;

const char* const kSpoolUsage = "spool";

int SpoolVerb(Invocation& inv) {
  if (WantsHelp(inv, kSpoolUsage,
                "Takes over every file of the spool directory now, as the menu does; exits 1 "
                "when a file was kept or cut short"))
    return 0;
  // Arguments are checked before the engine starts, so a wrong call ends with 2 without settings
  // being read or the store being touched.
  if (!inv.args.empty()) {
    PrintError(std::string("usage: vxq ") + kSpoolUsage);
    return 2;
  }
  StartEngine(inv);
  // A refused spool directory ends the verb here, ahead of OpenStoreForWriting, so the writer lock
  // is not taken and the index not loaded for nothing.
  if (const std::string refusal = SpoolDirectoryRefusal(AppSettings().spooldir); !refusal.empty()) {
    PrintError(FromLocale(AppSettings().spooldir) + ": " + refusal);
    return 1;
  }
  OpenStoreForWriting();
  int status = 0;
  for (const std::string& file : SpoolFiles()) {
    std::error_code ec;
    const bool whole = ProcessSpoolFile(file);
    // A false result has two meanings, told apart by whether the file is still there afterwards.
    // The overload with an error_code keeps a failed check from throwing.
    const char* what = whole                  ? "taken over"
                       : fs::exists(file, ec) ? "kept for the next attempt"
                                              : "taken over up to a bad block, deleted";
    Print(FromLocale(file) + ": " + what);
    // One incomplete file sets the status, but the loop goes on to the others.
    if (!whole) status = 1;
  }
  return status;
}

const char* const kDjlUsage = "djl list";

int DjlVerb(Invocation& inv) {
  if (WantsHelp(inv, kDjlUsage,
                "The messages of the DJL mailbox (MAIL.MB in djldir) as list lines, newest "
                "first"))
    return 0;
  if (inv.args.size() != 1 || inv.args[0] != "list") {
    PrintError(std::string("usage: vxq ") + kDjlUsage);
    return 2;
  }
  StartEngine(inv);
  const std::string index = FindNoCase(AppSettings().djldir, kDjlIndexName);
  std::error_code ec;
  if (!fs::is_regular_file(index, ec)) {
    PrintError(FromLocale(index) + ": " + DjlIndexMissingFact() +
               " (vxq set Option djldir DIR names the DJL-MB directory)");
    return 1;
  }
  // BuildList takes no source and lists what is loaded, so the mailbox must be loaded first. The
  // key !K is the one vxq list uses without --trash or --held, and the three asterisks leave To,
  // @BBS and sender open.
  LoadDjlMailbox(false);
  for (const ListRow& row : BuildList("!K", "*", "*", "*")) Print(row.line);
  return 0;
}

const Verb spoolVerb("spool", kSpoolUsage, "take over the files of the spool directory now",
                     SpoolVerb);
const Verb djlVerb("djl", kDjlUsage, "list the messages of the DJL mailbox", DjlVerb);

}  // namespace

}  // namespace vxq::cli
