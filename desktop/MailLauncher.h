// Hands a screenshot to the desktop's mail program ("xdg-email --attach FILE"), started
// directly from an argument list, never through a shell, so no file name can become a command.
#pragma once

#include <string>
#include <vector>

namespace desktop {

class MailLauncher {
 public:
  explicit MailLauncher(std::string program = "xdg-email") : _program(std::move(program)) {}
  ~MailLauncher();
  MailLauncher(const MailLauncher&) = delete;
  MailLauncher& operator=(const MailLauncher&) = delete;

  // The argument list the program is started with.
  std::vector<std::string> arguments(const std::string& file) const;
  // Starts the program and does not wait for it; false (with a log line) when it cannot start.
  bool send(const std::string& file);
  // Collects programs that have finished, so none lingers as a zombie.
  void reap();

 private:
  std::string _program;
  std::vector<int> _children;
};

}  // namespace desktop
