/*
 * Prepares the files through which text passes to outside programs. READhtml.TXT is the shared
 * source: WriteViewedRaw and WorkFileToHtml fill it, and WriteBrowserPage turns whatever was
 * written there last into READ.HTM. Pages and work files are built in memory first and then
 * written whole, while SaveText writes straight to its target.
 */
#include "compose/hand_off.h"

#include <cstdio>
#include <fstream>

#include "config/settings.h"
#include "core/paths.h"
#include "store/store_text.h"

namespace vxq {

namespace {

std::string Lines(const std::string& path) {
  std::string data;
  ReadFile(path, data);
  std::string out;
  for (const std::string& line : SplitLines(data)) out += line + "\r\n";
  return out;
}

}  // namespace

std::string WorkFileName(const std::tm& t) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d%02d%02d.HTM", t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

std::string HtmlPage(const std::vector<std::string>& lines, bool foldCase) {
  std::string page = "<HTML>\r\n";
  bool inHtml = false;
  for (const std::string& line : lines) {
    const std::string key = foldCase ? UpperAscii(line) : line;
    // The flag changes before the line is written, so an inner "<HTML>" line gets no "<BR>" while
    // its "</HTML>" line does.
    if (key == "<HTML>") inHtml = true;
    if (key == "</HTML>") inHtml = false;
    page += line + (inHtml ? "" : "<BR>") + "\r\n";
  }
  return page + "</HTML>\r\n";
}

bool PrependToWorkFile(const std::string& workFile, const std::string& text) {
  // The old lines are read while the argument is built, before the write replaces the file.
  return WriteFileAtomic(workFile, text + Lines(workFile));
}

bool WorkFileToHtml(const std::string& workFile, const std::string& text) {
  const std::string source = text + Lines(workFile);
  // The work file is replaced only by its page: until then it keeps the text.
  if (!WriteFileAtomic(UserFile("READhtml.TXT"), source)) return false;
  return WriteFileAtomic(workFile, HtmlPage(SplitLines(source), false));
}

std::string WriteBrowserPage() {
  std::string data;
  ReadFile(UserFile("READhtml.TXT"), data);
  const std::string page = UserFile("READ.HTM");
  return WriteFileAtomic(page, HtmlPage(SplitLines(data), true)) ? page : std::string();
}

bool WriteViewedRaw(const std::string& raw) {
  return WriteFileAtomic(UserFile("READhtml.TXT"), raw);
}

bool SaveText(const std::string& path, const std::string& text, bool add) {
  std::ofstream out(path,
                    add ? std::ios::binary | std::ios::app : std::ios::binary | std::ios::trunc);
  out << text << "\r\n";
  // Closing flushes the stream, so a write that fails only at that point still shows in the
  // result.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace vxq
