// The engine log: one line per call, to standard error and to any listener (play scripts).
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// While one lives, lines logged on its thread are kept instead, for the thread that owns the
// log (its listeners are not shared between threads) to log them in turn: a worker thread
// takes one for its whole run.
class HeldLogLines {
 public:
  HeldLogLines();
  ~HeldLogLines();
  HeldLogLines(const HeldLogLines&) = delete;
  HeldLogLines& operator=(const HeldLogLines&) = delete;
  // The lines kept so far, in order; they are no longer kept.
  std::vector<std::string> take();

 private:
  friend void logLine(const std::string& line);
  std::vector<std::string> _lines;
  HeldLogLines* _outer;
};

}  // namespace eng
