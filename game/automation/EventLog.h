// The play-script output: one line per event, stamped with the script's clock, and the window
// of events since the last `mark` that `expect event` looks into.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace automation {

class EventLog {
 public:
  explicit EventLog(std::ostream& out) : _out(out) {}

  // The script clock in whole frames; stamps every line written from now on.
  void setFrame(long long frame) { _frame = frame; }
  long long frame() const { return _frame; }
  // "12.345": the clock in seconds with three decimals.
  std::string stamp() const;

  // Something the game did (log, platform, music, effect, scene, house): printed and kept for
  // `expect event`.
  void event(const std::string& kind, const std::string& text);
  // The runner's own lines (ok, fail, dump, data, echo, error, done): printed only.
  void report(const std::string& kind, const std::string& text);
  // A line without a time stamp (the conversation's "done N").
  void plain(const std::string& line);
  void flush() { _out.flush(); }

  void mark() { _window.clear(); }
  // While muted, events are dropped (the runner's own use of the engine is not the game's).
  void setMuted(bool muted) { _muted = muted; }
  // The first event since the last mark whose "KIND TEXT" contains `text`, or null.
  const std::string* findEvent(const std::string& text) const;

 private:
  void write(const std::string& kind, const std::string& text);

  std::ostream& _out;
  long long _frame = 0;
  bool _muted = false;
  std::vector<std::string> _window;
};

// A line of the output never breaks in two: line breaks inside a text become spaces.
std::string oneLine(const std::string& text);

}  // namespace automation
