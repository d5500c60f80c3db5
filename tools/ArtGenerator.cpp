/*
 * Turns the pictures described by art manifests into image files in the output folder.
 * runManifests hands each manifest's text to the lambda, which skips names already described or
 * present in the pack. A remaining picture is rasterized from its SVG drawing if it has one, and
 * painted as a labelled shape when there is no drawing or the drawing fails. Both routes end in
 * the same save, and the report records which was taken.
 */
#include <filesystem>
#include <set>
#include <utility>

#include "engine/assets/FileBytes.h"

#include "tools/ArtManifest.h"
#include "tools/ArtPainter.h"
#include "tools/Generation.h"
#include "tools/ManifestRun.h"
#include "tools/SvgRasterizer.h"

namespace placeholders {

namespace {

// The drawing a picture names, else the one named like the picture ("begin3.png" ->
// "begin3.svg"); empty when there is none.
std::string drawingOf(const PictureSpec& picture, const std::string& pack) {
  const std::filesystem::path folder = std::filesystem::path(pack) / "art" / "svg";
  // A drawing named in the manifest is returned without checking that it exists, so a wrong name
  // surfaces as a warning from draw().
  if (!picture.svg.empty()) return (folder / picture.svg).string();
  std::filesystem::path own = folder / std::filesystem::path(picture.name).stem();
  // Appends to the stem rather than replacing an extension: "a.b.png" has the stem "a.b" and needs
  // "a.b.svg", not "a.svg".
  own += ".svg";
  std::error_code error;
  return std::filesystem::is_regular_file(own, error) ? own.string() : std::string();
}

// The picture from its drawing; nullopt, with a warning naming the drawing, when it cannot be
// drawn (the painter then stands in).
std::optional<eng::Image> draw(const PictureSpec& picture, const std::string& drawing,
                               std::vector<std::string>& warnings) {
  std::string error;
  std::optional<std::string> text = eng::detail::readFileBytes(drawing, error);
  if (!text) {
    warnings.push_back(drawing + ": cannot read it (" + error + "); \"" + picture.name + "\" is painted");
    return std::nullopt;
  }
  std::string missing;
  const std::string svg = fillSvgTemplate(*text, picture.params, missing);
  // Missing values only warn; the filled text is still rasterized.
  if (!missing.empty()) {
    warnings.push_back(drawing + ": \"" + picture.name + "\" gives no value for " + missing);
  }
  std::optional<eng::Image> image = rasterizeSvg(svg, picture.width, picture.height, error);
  if (!image) {
    warnings.push_back(drawing + ": " + error + "; \"" + picture.name + "\" is painted");
  }
  return image;
}

}  // namespace

GenerationReport generateArt(const std::string& out, const std::string& pack,
                             std::vector<std::string> manifests) {
  // Lives outside the lambda so that names are remembered across manifests; the first description
  // of a name wins.
  std::set<std::string> described;
  return runManifests(
      out, pack, std::move(manifests),
      [&](const std::string& manifest, const std::string& text, const eng::AssetIndex& real,
          GenerationReport& report, std::set<std::string>& written) {
        for (const PictureSpec& picture : parseArtManifest(text, manifest, report.warnings)) {
          if (!described.insert(picture.name).second) {
            report.warnings.push_back(manifest + ": \"" + picture.name +
                                      "\" is already described by another manifest");
            continue;
          }
          if (real.find(picture.name)) {
            ++report.fromPack;
            continue;
          }
          std::optional<eng::Image> image;
          if (const std::string drawing = drawingOf(picture, pack); !drawing.empty()) {
            image = draw(picture, drawing, report.warnings);
          }
          if (image) {
            ++report.drawn;
          } else {
            report.painted.push_back(picture.name);
            image = ArtPainter::paint(picture);
          }
          // image is set here on both routes, since paint() returns a picture for any spec. The
          // name enters `written` only once the file is saved.
          if (image->save(out + "/" + picture.name)) {
            written.insert(picture.name);
          } else {
            report.failed = true;
          }
        }
      });
}

}  // namespace placeholders
