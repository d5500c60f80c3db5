#include <algorithm>
#include <set>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/FileBytes.h"
#include "tools/ArtManifest.h"
#include "tools/GeneratedFolder.h"
#include "tools/Generation.h"

namespace placeholders {

GenerationReport generateArt(const std::string& out, const std::string& pack,
                             std::vector<std::string> manifests) {
  GenerationReport report;
  std::string error;
  if (!prepareFolder(out, error)) {
    report.warnings.push_back("cannot make " + out + ": " + error);
    report.failed = true;
    return report;
  }
  eng::AssetIndex real;
  if (!real.scan({pack})) report.warnings.push_back(real.error());
  // Sorted, so which manifest wins a clash does not depend on the order of the build's glob.
  std::sort(manifests.begin(), manifests.end());
  std::set<std::string> described, written;
  for (const std::string& manifest : manifests) {
    std::optional<std::string> text = eng::detail::readFileBytes(manifest, error);
    if (!text) {
      report.warnings.push_back("cannot read " + manifest + ": " + error);
      continue;
    }
    for (const PictureSpec& picture : parseArtManifest(*text, manifest, report.warnings)) {
      if (!described.insert(picture.name).second) {
        report.warnings.push_back(manifest + ": \"" + picture.name +
                                  "\" is already described by another manifest");
      } else if (real.find(picture.name)) {
        ++report.fromPack;
      } else if (ArtPainter::paint(picture).save(out + "/" + picture.name)) {
        written.insert(picture.name);
      } else {
        report.failed = true;
      }
    }
  }
  report.written = int(written.size());
  report.removed = removeFilesExcept(out, written);
  return report;
}

}  // namespace placeholders
