/*
 * Moves the AutoPilot dialogs' values between the settings and plain structs, and holds the table
 * of list layouts per kind of BBS. Loading fills an AutoConfig from stored values, ApplyAutoPreset
 * may overwrite its columns, and saving turns it into one batch of setting writes. Both ways of
 * saving the columns share ColumnWrites, so the list command form is settled by the same rule in
 * each. The title prompt and read command also live in AppSettings, which is updated only after a
 * successful write.
 */
#include "autopilot/auto_config.h"

#include "autopilot/auto_common.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/state.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// FBB 7.0 lists "101    B$L     40 ALL   @WW     JA1DEF 1220/0443 Net tonight": To at 19, the
// @ of the route at 25 and its first part at 26, the sender at 33, the subject at 50. It
// answers "L 1 10" with "*** Error : [L] is not a valid command.", so only "L a-b" works.
// Its size column ("   40", right-aligned in columns 13 to 17) counts the text alone.
constexpr AutoPreset kPresets[] = {
    {"RLI/DJL", 17, 31, 24, 48, 0, true, 0}, {"FBB", 16, 23, 30, 48, 1, true, 0},
    {"FBB 7", 19, 26, 33, 50, 1, true, 13},  {"FOS", 29, 36, 22, 50, 0, false, 0},
    {"MSYS", 16, 30, 23, 44, 0, false, 0},   {kOtherBbsKind, 0, 0, 0, 0, 0, false, 0},
};

// Only a capital Y counts: "YES" is true, while "yes", "NO" and an empty value are false.
bool FirstIsY(const std::string& value) { return !value.empty() && value[0] == 'Y'; }

}  // namespace

// The table is static, so this span and the pointers from FindAutoPreset stay valid for the whole
// run.
std::span<const AutoPreset> AutoPresets() { return kPresets; }

const AutoPreset* FindAutoPreset(const std::string& kind) {
  // The whole name must match, so "FBB" and "FBB 7" stay apart. The last row only offers its kind
  // in the list: it is skipped here, or its zeros would be applied as columns.
  for (const AutoPreset& p : kPresets)
    if (kind == p.kind && kind != kOtherBbsKind) return &p;
  return nullptr;
}

AutoConfig LoadAutoConfig() {
  Trace("frmAutoConfig_Load");
  AutoConfig c;
  c.rbbs = ReadDialogSetting(Key::RBBS);
  // The stored columns override the preset of the stored kind.
  c.toColumn = ReadDialogSetting(Key::ToFieldColum);
  c.atBbsColumn = ReadDialogSetting(Key::AtbbsColum);
  c.fromColumn = ReadDialogSetting(Key::CallColum);
  c.titleColumn = ReadDialogSetting(Key::TitleColum);
  c.sizeColumn = ReadDialogSetting(Key::SizeColum);
  c.listCommand = ReadSettingInt(Key::ListCommand);
  c.listNum = ReadDialogSetting(Key::ListNum);
  c.listCount = ReadDialogSetting(Key::ListCount);
  c.titlePrompt = AppSettings().TitlePrompt;
  c.readCommand = AppSettings().ReadCommand;
  return c;
}

// Leaves config.rbbs alone, so the caller sets the kind there too; ListCommandFor looks it up in
// that field. "FBB 7" gives columns 19, 26, 33 and 50, form 1 and size column 13.
void ApplyAutoPreset(AutoConfig& config, const std::string& kind) {
  const AutoPreset* p = FindAutoPreset(kind);
  if (!p) return;
  config.toColumn = std::to_string(p->toColumn);
  config.atBbsColumn = std::to_string(p->atBbsColumn);
  config.fromColumn = std::to_string(p->fromColumn);
  config.titleColumn = std::to_string(p->titleColumn);
  config.listCommand = p->listCommand;
  config.sizeColumn = std::to_string(p->sizeColumn);
}

int ListCommandFor(const AutoConfig& config) {
  const AutoPreset* p = FindAutoPreset(config.rbbs);
  if (p && p->formFixed) return p->listCommand;
  // Any nonzero option becomes form 1. With option 1 chosen, "FOS" therefore writes 1, but
  // "RLI/DJL" has already returned its fixed 0.
  return config.listCommand == 0 ? 0 : 1;
}

namespace {

std::vector<SettingWrite> ColumnWrites(const AutoConfig& c) {
  return {{Key::RBBS, c.rbbs},
          {Key::ToFieldColum, c.toColumn},
          {Key::AtbbsColum, c.atBbsColumn},
          {Key::CallColum, c.fromColumn},
          {Key::TitleColum, c.titleColumn},
          {Key::SizeColum, c.sizeColumn},
          {Key::ListCommand, std::to_string(ListCommandFor(c))}};
}

}  // namespace

WriteResult SaveAutoColumns(const AutoConfig& c) { return WriteSettings(ColumnWrites(c)); }

WriteResult SaveAutoConfig(const AutoConfig& c) {
  Trace("cmdAutoSetOK_Click");
  std::vector<SettingWrite> writes = ColumnWrites(c);
  // The list number and count go through SjisUpper; the title prompt and read command are stored
  // as typed, since their case may matter to the BBS.
  writes.push_back({Key::ListNum, SjisUpper(c.listNum)});
  writes.push_back({Key::ListCount, SjisUpper(c.listCount)});
  writes.push_back({Key::TitlePrompt, c.titlePrompt});
  writes.push_back({Key::ReadCommand, c.readCommand});
  WriteResult written = WriteSettings(writes);
  if (!written) return written;
  AppSettings().TitlePrompt = c.titlePrompt;
  AppSettings().ReadCommand = c.readCommand;
  return written;
}

AutoOptions LoadAutoOptions() {
  AutoOptions o;
  o.mailKill = FirstIsY(ReadDialogSetting(Key::MailKill));
  o.sysopMode = FirstIsY(ReadDialogSetting(Key::SysopMode));
  // Taken from the running program, not the file: a limit just saved shows here only after the
  // next settings load.
  o.timeLimit = std::to_string(AppSettings().TimeLimit);
  return o;
}

WriteResult SaveAutoOptions(const AutoOptions& o) {
  Trace("frmAutoOptionSet_cmdOK");
  // FirstIsY reads these words back by their first letter, so the capital Y must stay.
  return WriteSettings({{Key::MailKill, o.mailKill ? "YES" : "NO"},
                        {Key::SysopMode, o.sysopMode ? "YES" : "NO"},
                        {Key::TimeLimit, o.timeLimit}});
}

}  // namespace vxq
