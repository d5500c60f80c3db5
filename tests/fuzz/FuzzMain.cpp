// libFuzzer's entry for one target, chosen when the fuzzer is built (FUZZ_TARGET).
#include <cstring>

#include "tests/fuzz/FuzzEntries.h"

namespace {

fuzz::Entry chosen() {
  for (const fuzz::Target& target : fuzz::targets()) {
    if (std::strcmp(target.name, FUZZ_TARGET) == 0) return target.run;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Entry run = chosen();
  fuzz::prepare();
  if (run) run(data, size);
  return 0;
}
