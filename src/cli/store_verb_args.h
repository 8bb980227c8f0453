// The arguments of the store verbs and the start they share: options, usage, the engine
// with the index loaded.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/verbs.h"
#include "core/sjis.h"
#include "store/store_write.h"

namespace vxq::cli {

// A verb's arguments: "--name VALUE" options, "--flag" switches, the rest in order.
struct Options {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  std::vector<std::string> rest;
  std::string error;

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  // The option's value converted to engine bytes, or `def`.
  std::string Value(const std::string& name, const std::string& def = "") const {
    auto it = values.find(name);
    return it == values.end() ? def : FromLocale(it->second);
  }
  bool HasValue(const std::string& name) const { return values.count(name) > 0; }
};

// Parses "--name VALUE" options (`valued`) and switches; --help and --create-dir are
// always switches.
Options Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
              std::set<std::string> switches);

// --help and option errors: -1 to go on, otherwise the exit status.
int Start(const Options& o, const char* usage, const char* about);
enum class Access { Read, Write };
// The engine as the desktop program starts it, with the index loaded; a verb that may change
// the store (Access::Write) holds the store's writer lock for the rest of its run.
void Open(Invocation& inv, const Options& o, Access access = Access::Read);
// The usage line on standard error; exit status 2.
int Usage(const char* usage);
// A store error on standard error; exit status 1.
int StoreFailed(const char* verb, const StoreError& error);

}  // namespace vxq::cli
