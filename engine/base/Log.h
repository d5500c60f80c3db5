// The engine log: one line per call, to standard error and to any listener (play scripts).
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style; the formatted text is one log line (no trailing newline needed).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogListener = std::function<void(const std::string& line)>;
// Returns an id for removeLogListener.
int addLogListener(LogListener listener);
void removeLogListener(int id);
// Turns the copy to standard error on or off (headless scripts keep stdout clean either way).
void setLogToStderr(bool on);

}  // namespace eng
