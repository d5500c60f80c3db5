/*
 * Starts the mail program as a child process and keeps its process id until it has ended. Each
 * send, and the destructor, first collects finished children without waiting for running ones.
 */
#include "desktop/MailLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace desktop {

MailLauncher::~MailLauncher() { reap(); }

std::vector<std::string> MailLauncher::arguments(const std::string& file) const {
  return {_program, "--attach", file};
}

bool MailLauncher::send(const std::string& file) {
  reap();
  std::vector<std::string> args = arguments(file);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, _program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, not through errno.
  if (rc != 0) {
    eng::log("e-mail: cannot start %s (%s); the screenshot stays at %s", _program.c_str(),
             std::strerror(rc), file.c_str());
    return false;
  }
  _children.push_back(pid);
  return true;
}

void MailLauncher::reap() {
  for (auto it = _children.begin(); it != _children.end();) {
    int status = 0;
    pid_t done = waitpid(*it, &status, WNOHANG);
    // Zero means still running, so the id is kept; a finished child or a failed wait drops it.
    if (done == 0) {
      ++it;
      continue;
    }
    if (done == *it && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      eng::log("e-mail: the mail program ended with status %d", WEXITSTATUS(status));
    }
    it = _children.erase(it);
  }
}

}  // namespace desktop
