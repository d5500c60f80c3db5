// The parsers that read outside input, each as one entry taking raw bytes: the fuzzers call
// them, and the corpus replay test feeds them every input a fuzzer once found wanting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // also the corpus folder under tests/fuzz/corpus
  Entry run;
};

// Quiets the engine log and empties the asset index, once per process.
void prepare();

std::span<const Target> targets();

}  // namespace fuzz
