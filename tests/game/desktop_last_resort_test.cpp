// The program's last net: whatever a fault below throws, the program ends with one line and
// its own exit code instead of an abort; a body that returns keeps its code and says nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "program/LastResort.h"

namespace {

std::string readBack(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
  return text;
}

TEST(LastResort, AnEscapedExceptionIsOneLineAndTheUnexpectedExitCode) {
  struct Case {
    const char* label;
    std::function<int()> body;
    int exitCode;
    const char* line;  // all that is written
  };
  const Case cases[] = {
      {"returns", [] { return 3; }, 3, ""},
      {"standard", []() -> int { throw std::out_of_range("number overflow"); }, program::ExitUnexpected,
       "schooltrip: the game stopped on an unexpected error: number overflow\n"},
      {"no memory", []() -> int { throw std::bad_alloc(); }, program::ExitUnexpected,
       "schooltrip: the game stopped on an unexpected error: std::bad_alloc\n"},
      {"not standard", []() -> int { throw 5; }, program::ExitUnexpected,
       "schooltrip: the game stopped on an unexpected error: not a standard exception\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(program::runGuarded("the game", c.body, err), c.exitCode);
    EXPECT_EQ(readBack(err), c.line);
    std::fclose(err);
  }
}

}  // namespace
