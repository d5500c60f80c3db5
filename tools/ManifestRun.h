// What both generators share around their own work: the output folder made ready, the pack's
// real files known, the manifests read in sorted order (so which one wins a clash does not
// depend on the build's glob), and files of an earlier run that are no longer made removed.
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/FileBytes.h"
#include "tools/GeneratedFolder.h"
#include "tools/Generation.h"

namespace placeholders {

// `each(manifest, text, real, report, written)` handles one manifest's text; it adds the names
// of the files it made (or still wants) to `written`.
template <class EachManifest>
GenerationReport runManifests(const std::string& out, const std::string& pack,
                              std::vector<std::string> manifests, EachManifest each) {
  GenerationReport report;
  std::string error;
  if (!prepareFolder(out, error)) {
    report.warnings.push_back("cannot make " + out + ": " + error);
    report.failed = true;
    return report;
  }
  eng::AssetIndex real;
  if (!real.scan({pack})) report.warnings.push_back(real.error());
  std::sort(manifests.begin(), manifests.end());
  std::set<std::string> written;
  for (const std::string& manifest : manifests) {
    std::optional<std::string> text = eng::detail::readFileBytes(manifest, error);
    if (!text) {
      report.warnings.push_back("cannot read " + manifest + ": " + error);
      continue;
    }
    each(manifest, *text, real, report, written);
  }
  report.written = int(written.size());
  report.removed = removeFilesExcept(out, written);
  return report;
}

}  // namespace placeholders
