/*
 * Runs a callable inside a try; both handlers only store a reason, which one shared tail then
 * reports.
 */
#include "program/LastResort.h"

#include <exception>
#include <string>

namespace program {

int runGuarded(const char* what, const std::function<int()>& body, std::FILE* err) {
  std::string reason;
  try {
    return body();
  } catch (const std::exception& e) {
    // Copied, since the exception and its text may end with this handler.
    reason = e.what();
  } catch (...) {
    reason = "not a standard exception";
  }
  std::fprintf(err, "schooltrip: %s stopped on an unexpected error: %s\n", what, reason.c_str());
  std::fflush(err);
  return ExitUnexpected;
}

}  // namespace program
