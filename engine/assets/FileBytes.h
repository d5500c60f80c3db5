// Whole-file reads and all-or-nothing writes shared by the loaders and the build tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::detail {

// The file's bytes, or nullopt with `error` set to the reason.
std::optional<std::string> readFileBytes(const std::string& path, std::string& error);

// Writes into a temporary file beside `path` and renames it into place, so a failed write never
// leaves a half-written file under the real name. Only a regular file is ever replaced: anything
// else at `path` (a FIFO, a device, a folder, a link) is left as it is. False with `error` set
// to the reason.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace eng::detail
