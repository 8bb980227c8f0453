#include "config/profile.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/text_utils.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct Line {
  size_t begin = 0;  // first byte
  size_t end = 0;    // end of the content, before CR LF or LF
  size_t next = 0;   // first byte of the next line
};

// Where a key is, or where it would go.
struct Location {
  bool sectionFound = false;
  Line lastOfSection;  // the header or the last key line of the section: a new key follows it
  bool keyFound = false;
  size_t valueBegin = 0;  // after "=" and the blanks that follow it
  size_t valueEnd = 0;    // before the blanks that end the line
};

// Only the first "[section]" of a name counts, and only its first line of the key: this is
// what the classic profile functions do with a hand-edited file that repeats them.
Location Locate(std::string_view text, std::string_view section, std::string_view key) {
  Location loc;
  bool inSection = false;
  size_t pos = text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    size_t lf = text.find('\n', pos);
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;
    line.end = lf == std::string_view::npos ? text.size() : lf;
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    pos = line.next;

    std::string_view content = text.substr(line.begin, line.end - line.begin);
    std::string_view t = Trim(content);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      if (close == std::string_view::npos) continue;  // not a header; not a key either
      if (inSection) break;
      if (!loc.sectionFound && ProfileNamesEqual(Trim(t.substr(1, close - 1)), section)) {
        loc.sectionFound = inSection = true;
        loc.lastOfSection = line;
      }
      continue;
    }
    if (!inSection || t.empty() || t.front() == ';') continue;
    size_t eq = content.find('=');
    if (eq == std::string_view::npos || Trim(content.substr(0, eq)).empty()) continue;
    loc.lastOfSection = line;
    if (ProfileNamesEqual(Trim(content.substr(0, eq)), key)) {
      // The blanks around the value stay as they are; only the value is replaced.
      loc.keyFound = true;
      loc.valueBegin = line.begin + eq + 1;
      while (loc.valueBegin < line.end && IsBlank(text[loc.valueBegin])) ++loc.valueBegin;
      loc.valueEnd = loc.valueBegin + Trim(content.substr(eq + 1)).size();
      return loc;
    }
  }
  return loc;
}

// Cut to size - 1 bytes without leaving the lead byte of a double-byte character behind.
std::string CutTo(std::string_view v, int size) {
  if (size <= 0) return {};
  const size_t limit = static_cast<size_t>(size) - 1;
  if (v.size() <= limit) return std::string(v);
  size_t i = 0;
  while (i < limit) {
    size_t step = IsKanjiLead(static_cast<unsigned char>(v[i])) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return std::string(v.substr(0, i));
}

// Texts that would break the line structure of the file if written.
bool Writable(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) == s.npos;
}

// The line end the file uses (that of its first line), CR LF for a file without one.
std::string FileLineEnd(std::string_view text) {
  size_t lf = text.find('\n');
  if (lf == text.npos) return "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// For a text that ends with a line end: whether its last line is blank.
bool EndsWithBlankLine(std::string_view s) {
  s.remove_suffix(1);
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  size_t lf = s.rfind('\n');
  return Trim(s.substr(lf == s.npos ? 0 : lf + 1)).empty();
}

// A settings file reached through a symbolic link is rewritten where it really lives.
std::string WriteTarget(const std::string& file) {
  std::error_code ec;
  if (!fs::is_symlink(file, ec)) return file;
  fs::path real = fs::weakly_canonical(file, ec);
  return ec ? file : real.string();
}

}  // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

int ProfileIntValue(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-n);
  return static_cast<int>(n > INT_MAX ? INT_MAX : n);
}

ProfileSnapshot::ProfileSnapshot(const std::string& file) {
  if (!ReadFile(file, text_)) text_.clear();
}

std::optional<std::string> ProfileSnapshot::Find(const std::string& section,
                                                 const std::string& key) const {
  Location loc = Locate(text_, section, key);
  if (!loc.keyFound) return std::nullopt;
  return text_.substr(loc.valueBegin, loc.valueEnd - loc.valueBegin);
}

std::string ProfileSnapshot::String(const std::string& section, const std::string& key,
                                    const std::string& def, int size) const {
  std::optional<std::string> v = Find(section, key);
  return CutTo(v ? *v : def, size);
}

int ProfileSnapshot::Int(const std::string& section, const std::string& key, int def) const {
  std::optional<std::string> v = Find(section, key);
  return v ? ProfileIntValue(*v) : def;
}

int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& def, std::string& out, int size,
                            const std::string& file) {
  out = ProfileSnapshot(file).String(section, key, def, size);
  return static_cast<int>(out.size());
}

std::string ProfileString(const std::string& section, const std::string& key,
                          const std::string& def, int size, const std::string& file) {
  return ProfileSnapshot(file).String(section, key, def, size);
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file) {
  return ProfileSnapshot(file).Int(section, key, def);
}

bool ProfileHasKey(const std::string& section, const std::string& key, const std::string& file) {
  return ProfileSnapshot(file).Find(section, key).has_value();
}

namespace {

bool ValidEdit(const ProfileEdit& e) {
  const std::string& section = e.section;
  const std::string& key = e.key;
  return !Trim(section).empty() && !Trim(key).empty() && Writable(section) && Writable(key) &&
         Writable(e.value) && section.find(']') == std::string::npos &&
         key.find('=') == std::string::npos && Trim(key).front() != ';' && Trim(key).front() != '[';
}

// The text with one key set, every other line kept byte for byte.
std::string Edited(const std::string& text, const ProfileEdit& e) {
  const Location loc = Locate(text, e.section, e.key);
  std::string out;
  if (loc.keyFound) {
    out.append(text, 0, loc.valueBegin).append(e.value).append(text, loc.valueEnd);
  } else if (loc.sectionFound) {
    const Line& after = loc.lastOfSection;
    std::string eol = text.substr(after.end, after.next - after.end);
    if (eol.empty() || eol.back() != '\n')
      eol = FileLineEnd(text);  // the last line of the file ended alone
    out.append(text, 0, after.end).append(eol);
    out.append(e.key).append("=").append(e.value).append(eol);
    out.append(text, after.next);
  } else {
    out = text;
    if (!out.empty() && out.back() == '\r') out += '\n';
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    if (!out.empty() && !EndsWithBlankLine(out)) out += "\r\n";  // a blank line before it
    out.append("[").append(e.section).append("]\r\n");
    out.append(e.key).append("=").append(e.value).append("\r\n");
  }
  return out;
}

}  // namespace

WriteResult WriteProfileKeys(std::span<const ProfileEdit> edits, const std::string& file) {
  for (const ProfileEdit& e : edits)
    if (!ValidEdit(e)) return WriteResult::Failed(file, EINVAL);
  const std::string target = WriteTarget(file);
  std::string text;
  std::error_code ec;
  // A file that is there but cannot be read is never replaced by one without its lines.
  if (fs::exists(target, ec) && !ReadFile(target, text)) return WriteResult::Failed(file, errno);
  if (ec) return WriteResult::Failed(file, ec.value());
  std::string out = text;
  for (const ProfileEdit& e : edits) out = Edited(out, e);
  if (out == text) return {};
  if (!WriteFileAtomic(target, out)) return WriteResult::Failed(file, errno);
  return {};
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
  const ProfileEdit edit{section, key, value};
  return static_cast<bool>(WriteProfileKeys({&edit, 1}, file));
}

}  // namespace vxq
