// The activity log, the error log and the trace log. Each line is written to the file as it
// comes (no buffer of our own), so a line written just before a crash is in the file.
#pragma once

#include <exception>
#include <string>

namespace vxq {

// Opens `path` for appending (creating it), writes `text` and CR LF, closes. False on failure.
bool LineAppend(const std::string& path, const std::string& text);

// Appends one line to "LOG.TXT" in the user-file directory, kept open between lines (opened
// again when the file under that name vanished or was replaced).
bool LogLine(const std::string& text);
// "area>Error number:statement" in "LOG.TXT".
void LogErrorLine(const std::string& area, int number, int statement);

// The common error reporter: the monitor text, then "ERROR.LOG". A failure while reporting
// shows the last-resort message and ends the program.
void ErrorProc(const std::string& routine, int number, int statement,
               const std::string& description);

// A failure while showing text (PrtInfo, PrintTerminal): reported to ErrorProc, then
// "routine>Error number:statement: Str" and the text (without its line ends, which would split
// the entry) appended to "LOG.TXT". The number is 7 for memory, 5 for any other failure.
void ShowFailed(const std::string& routine, const std::exception& failure, int statement,
                const std::string& text);

// The detail text of an error report (without date and time).
std::string ErrorDetail(const std::string& routine, int number, int statement,
                        const std::string& description);

// Appends the routine's name to "TRACE.TXT" when the trace switch is on.
void Trace(const std::string& routine);

}  // namespace vxq
