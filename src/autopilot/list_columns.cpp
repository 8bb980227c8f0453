#include "autopilot/list_columns.h"

#include <algorithm>

#include "config/profile.h"
#include "core/log.h"
#include "core/state.h"

namespace vxq {

namespace {
constexpr long kNumberCap = 999999999999L;

size_t StartOf(int column) { return static_cast<size_t>(std::max(column, 1) - 1); }
}  // namespace

ListColumns& Columns() {
  static ListColumns columns;
  return columns;
}

void SetSerchPos() {
  Trace("SetSerchPos");
  const std::string& file = AppState().SettingsPath;
  ListColumns& c = Columns();
  c.ToFieldColum = GetPrivateProfileInt("AutoPilot", "ToFieldColum", 17, file);
  c.AtbbsColum = GetPrivateProfileInt("AutoPilot", "AtbbsColum", 24, file);
  c.CallColum = GetPrivateProfileInt("AutoPilot", "CallColum", 31, file);
  c.TitleColum = GetPrivateProfileInt("AutoPilot", "TitleColum", 48, file);
}

long LeadingNumber(std::string_view line, bool sign) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (sign && i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = std::min(kNumberCap, value * 10 + (line[i] - '0'));
  return negative ? -value : value;
}

std::string_view FieldAt(std::string_view line, int column, std::string_view stops) {
  const size_t start = StartOf(column);
  if (start >= line.size()) return {};
  std::string_view rest = line.substr(start);
  return rest.substr(0, rest.find_first_of(stops));
}

bool FieldClosed(std::string_view line, int column, std::string_view stops) {
  const size_t start = StartOf(column);
  return start < line.size() && line.find_first_of(stops, start) != std::string_view::npos;
}

std::string_view LineBody(std::string_view line) {
  return line.substr(0, line.find_first_of("\r\n"));
}

}  // namespace vxq
