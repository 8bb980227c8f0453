/*
 * Splits a command setting into words and runs an argument list as a child process, blocking until
 * it ends. No shell takes part, so the words reach the program exactly as given.
 */
#include "cli/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace vxq::cli {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word being empty, so that a quoted empty word counts: a '' b gives three
  // words.
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else if (c == '\\' && quote == '"' && i + 1 < text.size())
        word += text[++i];
      else
        word += c;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  // Also ends a word whose quote was never closed.
  if (inWord) words.push_back(word);
  return words;
}

ProgramEnd RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    errno = ENOENT;
    return {};
  }
  // The pointers refer to the strings in argv, which outlive the call; the list must end with a
  // null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (const int e = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ); e != 0) {
    errno = e;
    return {};
  }
  int status = 0;
  // A signal caught by vxq can interrupt the wait, which is then resumed.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return {};
  if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
  const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // A program ended by SIGTERM, 15, gives status 143.
  return {128 + signal, signal};
}

}  // namespace vxq::cli
