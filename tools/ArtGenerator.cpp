#include <set>
#include <utility>

#include "tools/ArtManifest.h"
#include "tools/ArtPainter.h"
#include "tools/Generation.h"
#include "tools/ManifestRun.h"

namespace placeholders {

GenerationReport generateArt(const std::string& out, const std::string& pack,
                             std::vector<std::string> manifests) {
  std::set<std::string> described;
  return runManifests(
      out, pack, std::move(manifests),
      [&](const std::string& manifest, const std::string& text, const eng::AssetIndex& real,
          GenerationReport& report, std::set<std::string>& written) {
        for (const PictureSpec& picture : parseArtManifest(text, manifest, report.warnings)) {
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
      });
}

}  // namespace placeholders
