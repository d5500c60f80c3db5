// The output folder of one generator: created on demand, and cleared of files the generator
// wrote before but no longer makes (so a real asset added to the pack never meets a stale twin).
#pragma once

#include <set>
#include <string>

namespace placeholders {

// False (with the reason in `error`) when the folder cannot be made.
bool prepareFolder(const std::string& folder, std::string& error);
// Removes every regular file in `folder` whose name is not in `keep`; returns how many went.
int removeFilesExcept(const std::string& folder, const std::set<std::string>& keep);

}  // namespace placeholders
