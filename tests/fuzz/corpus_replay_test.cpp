// Every input a fuzzer found wanting stays in tests/fuzz/corpus/<target>/ and is fed to its
// parser again here: each must be refused or read without a crash, a leak or undefined
// behaviour (the sanitizer run makes that a failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/FuzzEntries.h"

namespace {

const std::filesystem::path CorpusFolder =
    std::filesystem::path(__FILE__).parent_path() / "corpus";

TEST(FuzzCorpus, EveryKeptInputIsReadWithoutACrash) {
  fuzz::prepare();
  int inputs = 0;
  for (const fuzz::Target& target : fuzz::targets()) {
    const std::filesystem::path folder = CorpusFolder / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "the corpus holds the inputs of the faults mended so far";
}

}  // namespace
