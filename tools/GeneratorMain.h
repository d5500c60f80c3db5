// Shared command line of artgen and soundgen: OUTPUT_FOLDER PACK_FOLDER [MANIFEST...].
#pragma once

#include <string>
#include <vector>

#include "tools/Generation.h"

namespace placeholders {

using Generator = GenerationReport (*)(const std::string& out, const std::string& pack,
                                       std::vector<std::string> manifests);

// Runs the generator and prints its warnings and summary; the process exit code.
int runGenerator(const char* tool, const char* what, Generator generator, int argc, char** argv);

}  // namespace placeholders
