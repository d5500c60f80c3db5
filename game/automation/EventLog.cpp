/*
 * Writes the script's output lines and keeps the game's events for later lookup. event and report
 * print through the same write, but muting silences event alone. event also adds to the window,
 * without the stamp, and findEvent searches there.
 */
#include "game/automation/EventLog.h"

#include <cstdio>

#include "game/automation/Command.h"

namespace automation {

std::string oneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

std::string EventLog::stamp() const {
  // Integer milliseconds, so that the clock never drifts by float sums.
  const long long perSecond = static_cast<long long>(FramesPerSecond);
  // Half of perSecond is added so that the division rounds to the nearest: frame 1 gives 1030 / 60
  // = 17, printed as 0.017.
  long long millis = (_frame * 1000 + perSecond / 2) / perSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", millis / 1000, millis % 1000);
  return text;
}

void EventLog::write(const std::string& kind, const std::string& text) {
  _out << stamp() << ' ' << kind;
  if (!text.empty()) _out << ' ' << oneLine(text);
  _out << '\n';
}

void EventLog::event(const std::string& kind, const std::string& text) {
  if (_muted) return;
  write(kind, text);
  _window.push_back(kind + " " + oneLine(text));
}

void EventLog::report(const std::string& kind, const std::string& text) { write(kind, text); }

void EventLog::plain(const std::string& line) { _out << line << '\n'; }

const std::string* EventLog::findEvent(const std::string& text) const {
  for (const std::string& e : _window) {
    if (e.find(text) != std::string::npos) return &e;
  }
  return nullptr;
}

}  // namespace automation
