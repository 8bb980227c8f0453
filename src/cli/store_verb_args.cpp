/*
 * Sorts a verb's arguments in one pass into option values, switches and the rest; a problem does
 * not stop the pass but is noted in error, a later one replacing an earlier, for Start to report.
 */
#include "cli/store_verb_args.h"

namespace vxq::cli {

Options Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
              std::set<std::string> switches) {
  switches.insert({"--help", "--create-dir"});
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (valued.count(a)) {
      if (i + 1 >= args.size())
        o.error = a + " needs a value";
      else
        o.values[a] = args[++i];
    } else if (switches.count(a)) {
      o.flags.insert(a);
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      o.error = "unknown option " + a;
    } else {
      o.rest.push_back(a);
    }
  }
  return o;
}

}  // namespace vxq::cli
