#include "exchange/upload_form.h"

#include <cerrno>

#include "store/line_file.h"

namespace vxq {

std::string UploadCommand(const std::string& type, const std::string& to, const std::string& atBbs,
                          const std::string& from, const std::string& bid) {
  std::string line = "S";
  if (!type.empty()) line += type[0];
  line += " " + to + " @ " + atBbs + " < " + from;
  if (type.size() >= 2 && type[1] == '$') line += " $" + bid;
  return line;
}

int AppendBlock(const std::string& path, const std::string& block) {
  // The whole-line append adds the last CR LF itself and cuts a failed write off again.
  std::string body = block;
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0)
    body.resize(body.size() - 2);
  const int err = AppendWholeLine(path, body);
  if (err != 0) errno = err;
  return err;
}

}  // namespace vxq
