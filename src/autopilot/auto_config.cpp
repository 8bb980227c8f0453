#include "autopilot/auto_config.h"

#include "autopilot/auto_common.h"
#include "config/profile.h"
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

bool Write(const char* key, const std::string& value) {
  return WritePrivateProfileString("AutoPilot", key, value, AppState().SettingsPath);
}

bool FirstIsY(const std::string& value) { return !value.empty() && value[0] == 'Y'; }

}  // namespace

std::span<const AutoPreset> AutoPresets() { return kPresets; }

const AutoPreset* FindAutoPreset(const std::string& kind) {
  for (const AutoPreset& p : kPresets)
    if (kind == p.kind && kind != kOtherBbsKind) return &p;
  return nullptr;
}

AutoConfig LoadAutoConfig() {
  Trace("frmAutoConfig_Load");
  const std::string& file = AppState().SettingsPath;
  AutoConfig c;
  c.rbbs = NulTrim(AutoKey("RBBS", "RLI/DJL", 30));
  // The stored columns override the preset of the stored kind.
  c.toColumn = std::to_string(GetPrivateProfileInt("AutoPilot", "ToFieldColum", 17, file));
  c.atBbsColumn = std::to_string(GetPrivateProfileInt("AutoPilot", "AtbbsColum", 31, file));
  c.fromColumn = std::to_string(GetPrivateProfileInt("AutoPilot", "CallColum", 24, file));
  c.titleColumn = std::to_string(GetPrivateProfileInt("AutoPilot", "TitleColum", 48, file));
  c.listCommand = GetPrivateProfileInt("AutoPilot", "ListCommand", 0, file) == 1 ? 1 : 0;
  c.sizeColumn = std::to_string(GetPrivateProfileInt("AutoPilot", "SizeColum", 0, file));
  c.listNum = NulTrim(AutoKey("ListNum", "1000", 10));
  c.listCount = NulTrim(AutoKey("ListCount", "50", 10));
  c.titlePrompt = AppSettings().TitlePrompt;
  c.readCommand = AppSettings().ReadCommand;
  return c;
}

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
  return config.listCommand == 0 ? 0 : 1;
}

bool SaveAutoColumns(const AutoConfig& c) {
  bool ok = Write("RBBS", c.rbbs);
  ok = Write("ToFieldColum", c.toColumn) && ok;
  ok = Write("AtbbsColum", c.atBbsColumn) && ok;
  ok = Write("CallColum", c.fromColumn) && ok;
  ok = Write("TitleColum", c.titleColumn) && ok;
  ok = Write("SizeColum", c.sizeColumn) && ok;
  return Write("ListCommand", std::to_string(ListCommandFor(c))) && ok;
}

bool SaveAutoConfig(const AutoConfig& c) {
  Trace("cmdAutoSetOK_Click");
  bool ok = SaveAutoColumns(c);
  ok = Write("ListNum", SjisUpper(c.listNum)) && ok;
  ok = Write("ListCount", SjisUpper(c.listCount)) && ok;
  ok = Write("TitlePrompt", c.titlePrompt) && ok;
  ok = Write("ReadCommand", c.readCommand) && ok;
  AppSettings().TitlePrompt = c.titlePrompt;
  AppSettings().ReadCommand = c.readCommand;
  return ok;
}

AutoOptions LoadAutoOptions() {
  AutoOptions o;
  o.mailKill = FirstIsY(AutoKey("MailKill", "Y", 5));
  o.sysopMode = FirstIsY(AutoKey("SysopMode", "N", 5));
  o.timeLimit = std::to_string(AppSettings().TimeLimit);
  return o;
}

bool SaveAutoOptions(const AutoOptions& o) {
  Trace("frmAutoOptionSet_cmdOK");
  bool ok = Write("MailKill", o.mailKill ? "YES" : "NO");
  ok = Write("SysopMode", o.sysopMode ? "YES" : "NO") && ok;
  return Write("TimeLimit", o.timeLimit) && ok;
}

}  // namespace vxq
