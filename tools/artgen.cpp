// Build step: turns the art manifests into placeholder PNGs for every picture the pack lacks.
// Usage: artgen OUTPUT_FOLDER PACK_FOLDER [MANIFEST...]
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/FileBytes.h"
#include "tools/ArtManifest.h"
#include "tools/GeneratedFolder.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER PACK_FOLDER [MANIFEST...]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string error;
  if (!placeholders::prepareFolder(out, error)) {
    std::fprintf(stderr, "artgen: cannot make %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  eng::AssetIndex pack;
  if (!pack.scan({argv[2]})) std::fprintf(stderr, "artgen: warning: %s\n", pack.error().c_str());

  std::vector<std::string> manifests(argv + 3, argv + argc);
  std::sort(manifests.begin(), manifests.end());
  std::set<std::string> written;
  std::set<std::string> seen;
  int fromPack = 0, failed = 0;
  for (const std::string& manifest : manifests) {
    std::optional<std::string> text = eng::detail::readFileBytes(manifest, error);
    if (!text) {
      std::fprintf(stderr, "artgen: warning: cannot read %s: %s\n", manifest.c_str(), error.c_str());
      continue;
    }
    placeholders::Problems problems;
    std::vector<placeholders::PictureSpec> specs =
        placeholders::parseArtManifest(*text, manifest, problems);
    for (const std::string& p : problems) std::fprintf(stderr, "artgen: warning: %s\n", p.c_str());
    for (const placeholders::PictureSpec& spec : specs) {
      if (!seen.insert(spec.name).second) {
        std::fprintf(stderr, "artgen: warning: %s: \"%s\" is already described by another manifest\n",
                     manifest.c_str(), spec.name.c_str());
        continue;
      }
      if (pack.find(spec.name)) {
        ++fromPack;
        continue;
      }
      if (placeholders::ArtPainter::paint(spec).save(out + "/" + spec.name)) written.insert(spec.name);
      else ++failed;
    }
  }
  int removed = placeholders::removeFilesExcept(out, written);
  std::printf("artgen: %zu placeholder pictures, %d real pictures in the pack, %d stale removed\n",
              written.size(), fromPack, removed);
  return failed ? 1 : 0;
}
