/*
 * Turns printf-style text into single lines and passes each one on in logLine. A line goes to
 * standard error and then to the listeners in the order they were added, unless a HeldLogLines
 * lives on the calling thread, which then keeps it instead. The listener list is one per process,
 * while the pointer to the current holder is one per thread.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace eng {

namespace {
struct LogState {
  std::vector<std::pair<int, LogListener>> listeners;
  int nextId = 1;
  bool toStderr = true;
};
LogState& state() {
  static LogState s;
  return s;
}
thread_local HeldLogLines* held = nullptr;
}  // namespace

void log(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    logLine(std::string(buf, static_cast<size_t>(n)));
    return;
  }
  // The first pass used up the argument list, so it is started again here. A text of 1500
  // characters gives n = 1500, a buffer of 1501 with room for the terminator, and pop_back then
  // drops that terminator.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  big.pop_back();
  logLine(big);
}

void logLine(const std::string& line) {
  if (held) {
    // A worker's line: kept, never near the listeners of the log's own thread.
    held->_lines.push_back(line);
    return;
  }
  LogState& s = state();
  if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  // Copy: a listener may remove itself.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(line);
}

int addLogListener(LogListener listener) {
  LogState& s = state();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void removeLogListener(int id) {
  auto& v = state().listeners;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->first == id) {
      v.erase(it);
      return;
    }
  }
}

void setLogToStderr(bool on) { state().toStderr = on; }

// Holders nest: the newest one gets the lines, and its destructor puts back the one before. They
// must therefore end in reverse order, on the thread that made them.
HeldLogLines::HeldLogLines() : _outer(held) { held = this; }

HeldLogLines::~HeldLogLines() { held = _outer; }

std::vector<std::string> HeldLogLines::take() { return std::exchange(_lines, {}); }

}  // namespace eng
