/*
 * Converts the archive definitions between their text file and ArchiveEntry values, and saves them
 * together with the ServerEnable setting. In the text each entry takes two lines, the output file
 * and then three comma-separated patterns. CheckArchiveAdd normalizes and vets a new entry against
 * a table but does not add it; the caller does that and then saves.
 */
#include "exchange/archive_table.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/store_text.h"

namespace vxq {

std::vector<ArchiveEntry> ParseArchiveTable(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<ArchiveEntry> table;
  // Lines are taken in pairs. A last output file without a pattern line still gives an entry, with
  // its patterns empty.
  for (size_t i = 0; i < lines.size(); i += 2) {
    ArchiveEntry e;
    e.outputFile = lines[i];
    if (i + 1 < lines.size()) {
      // To up to the first comma, @BBS up to the second, the sender after it.
      const std::string& p = lines[i + 1];
      const size_t c1 = p.find(',');
      e.toPattern = p.substr(0, c1);
      if (c1 != std::string::npos) {
        const size_t c2 = p.find(',', c1 + 1);
        // For "ALL,JPN,JA1" the commas are at 3 and 7, so this takes 3 characters from 4, "JPN".
        // Without a second comma the length is npos and the rest of the line is taken. Commas
        // after the second stay in the sender pattern.
        e.atBbsPattern = p.substr(c1 + 1, c2 == std::string::npos ? c2 : c2 - c1 - 1);
        if (c2 != std::string::npos) e.fromPattern = p.substr(c2 + 1);
      }
    }
    table.push_back(std::move(e));
  }
  return table;
}

std::string FormatArchiveTable(const std::vector<ArchiveEntry>& entries) {
  std::string text;
  for (const ArchiveEntry& e : entries) {
    // Incomplete entries are dropped here, so loading and saving a table can shorten it.
    if (!e.Complete()) continue;
    text += e.outputFile + "\r\n";
    text += e.toPattern + "," + e.atBbsPattern + "," + e.fromPattern + "\r\n";
  }
  return text;
}

std::vector<ArchiveEntry> LoadArchiveTable() {
  std::string text;
  if (!ReadFile(UserFile(kServerFileName), text)) return {};
  return ParseArchiveTable(text);
}

WriteResult SaveArchiveSettings(bool enable, const std::vector<ArchiveEntry>& entries) {
  const std::string path = UserFile(kServerFileName);
  std::string before;
  // The old text is kept in memory because the table is replaced before the setting is written,
  // and a failure there has to undo it.
  const bool existed = ReadFile(path, before);
  if (WriteResult table = WriteWholeFile(path, FormatArchiveTable(entries)); !table) return table;
  const std::string value = enable ? "ON" : "OFF";
  WriteResult written = WriteSetting(Key::ServerEnable, value);
  if (!written) {
    // Both or neither: the definitions go back to what they were.
    if (existed)
      LogUnwritten("SaveArchiveSettings", WriteWholeFile(path, before));
    else
      std::remove(path.c_str());
    return written;
  }
  // The running settings change only after both writes succeed, so they do not get ahead of the
  // files.
  AppSettings().ServerEnable = value;
  return written;
}

// `entry` is replaced by its upper-case form only on success; a refusal leaves it untouched and
// puts the text for the user in `why`.
bool CheckArchiveAdd(const std::vector<ArchiveEntry>& table, ArchiveEntry& entry,
                     std::string& why) {
  why.clear();
  // The output file is a path and keeps its letter case; the patterns go to upper case.
  ArchiveEntry e{entry.outputFile, UpperAscii(entry.toPattern), UpperAscii(entry.atBbsPattern),
                 UpperAscii(entry.fromPattern)};
  if (!e.Complete()) {
    why = Bilingual("未設定項目があります", "There is as unset item.");
    return false;
  }
  for (const ArchiveEntry& t : table) {
    // All four fields must agree for a duplicate. Output files are compared without case too, so
    // "out.txt" and "OUT.TXT" with equal patterns are the same item.
    if (UpperAscii(t.outputFile) == UpperAscii(e.outputFile) &&
        UpperAscii(t.toPattern) == e.toPattern && UpperAscii(t.atBbsPattern) == e.atBbsPattern &&
        UpperAscii(t.fromPattern) == e.fromPattern) {
      why = Bilingual("追加した項目は設定済みです", "Add item has been set.");
      return false;
    }
  }
  entry = std::move(e);
  return true;
}

}  // namespace vxq
