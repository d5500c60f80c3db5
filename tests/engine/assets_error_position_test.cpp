// Every asset reader names the line and column of the first thing wrong in a file, whatever the
// format: a layout, a skeleton and its atlas, a particle file, the art and sound manifests. A
// person fixing the file goes straight to the place, not to a node path or a byte count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/LayoutReader.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleConfig.h"
#include "engine/effects/PlistReader.h"
#include "engine/effects/SkeletonAtlas.h"
#include "engine/effects/SkeletonData.h"
#include "tests/engine/assets_test_support.h"
#include "tools/ArtManifest.h"
#include "tools/SoundManifest.h"

namespace {

// Feeds small broken texts to six asset readers and checks that the first problem reported gives
// the place of the fault and names what is wrong. A single function hides how the readers differ
// in reporting, through the log, an error string or a list of problems, and returns the first
// message. A table of texts with expected positions goes through it. A separate test loads a
// layout with hundreds of bad fields to check where the listing stops.
enum class Reader { Layout, Skeleton, Atlas, Particles, ArtManifest, SoundManifest };

// The first problem the reader reports for `text`, empty when it reports none.
std::string firstProblem(Reader reader, const std::string& text) {
  std::string error;
  placeholders::Problems problems;
  switch (reader) {
    case Reader::Layout: {
      // The layout reader's problems are read from the log, so the capture has to be in place
      // before loading. The pool is drained to let go of whatever the load left there.
      assets_test::LogCapture log;
      eng::LayoutReader::loadFromText(text, "t.csb");
      eng::AutoreleasePool::drain();
      return log.lines().empty() ? "" : log.lines()[0];
    }
    case Reader::Skeleton:
      return eng::detail::parseSkeletonData(text, error) ? "" : error;
    case Reader::Atlas:
      return eng::detail::parseSkeletonAtlas(text, error) ? "" : error;
    case Reader::Particles: {
      // Two stages can fail: text that does not parse gives the error string, while a well-formed
      // dictionary with bad values gives a list, of which the first entry counts.
      auto dict = eng::detail::parsePlistDict(text, error);
      if (!dict) return error;
      std::vector<std::string> found;
      eng::detail::ParticleConfig::fromPlist(*dict, &found);
      return found.empty() ? "" : found[0];
    }
    case Reader::ArtManifest:
      placeholders::parseArtManifest(text, "t.art.json", problems);
      return problems.empty() ? "" : problems[0];
    case Reader::SoundManifest:
      placeholders::parseSoundManifest(text, "t.sound.json", problems);
      return problems.empty() ? "" : problems[0];
  }
  // The cases above return for each listed reader; this covers a value outside the enum.
  return "";
}

const std::string Plist = "<?xml version=\"1.0\"?>\n<plist><dict>\n";

TEST(AssetErrorPositions, TheFirstProblemNamesItsLineAndColumn) {
  struct Case {
    const char* label;
    Reader reader;
    std::string text;
    const char* position;  // the words the problem must start with, after the reader's prefix
    const char* mentions;  // and what it must name
  };
  // For a bad field the position is that of the value, not the key: in the first case the key
  // starts at column 4 and "left" at column 11. 1e39 is a valid double but more than a float can
  // hold, and 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits. Paths use a child's
  // name where it has one and its index otherwise, as in root/x/[0]. With a repeated key only the
  // last value counts, so the valid first one does not hide the fault.
  const Case cases[] = {
      {"layout: a wrong type", Reader::Layout,
       "{\"children\": [\n  {\"name\": \"a\",\n   \"pos\": \"left\"}]}", "line 3, column 11", "\"pos\""},
      {"layout: out of range", Reader::Layout, "{\"children\": [\n {\"scale\": 1e39}]}",
       "line 2, column 12", "\"scale\""},
      {"layout: deep in a named child", Reader::Layout,
       "{\"children\": [{\"name\": \"x\", \"children\": [\n\n    {\"opacity\": 300}]}]}",
       "line 3, column 17", "root/x/[0]"},
      {"layout: an unknown type", Reader::Layout, "{\n\"children\": [{\"type\": \"Gizmo\"}]}",
       "line 2, column 23", "Gizmo"},
      {"layout: children not a list", Reader::Layout, "{\"name\": \"r\",\n \"children\": 7}",
       "line 2, column 14", "\"children\""},
      {"layout: a child not an object", Reader::Layout, "{\"children\": [{}, \n  5]}",
       "line 2, column 3", "root/[1]"},
      {"layout: a name given twice keeps the last", Reader::Layout,
       "{\"pos\": [1, 2],\n \"pos\": \"x\"}", "line 2, column 9", "\"pos\""},
      {"layout: an escaped name", Reader::Layout, "{\"p\\u006fs\":\n \"x\"}", "line 2, column 2",
       "\"pos\""},
      {"skeleton: an unknown parent", Reader::Skeleton,
       "{\"bones\": [{\"name\": \"a\"},\n {\"name\": \"b\", \"parent\": \"ghost\"}]}",
       "line 2, column 26", "ghost"},
      {"skeleton: not a number", Reader::Skeleton, "{\"bones\": [\n  {\"name\": \"a\", \"x\": \"one\"}]}",
       "line 2, column 22", "\"x\""},
      {"skeleton: out of range", Reader::Skeleton,
       "{\"bones\": [{\"name\": \"a\",\n\n \"scaleX\": 1e39}]}", "line 3, column 12", "\"scaleX\""},
      {"skeleton: a skin slot not an object", Reader::Skeleton,
       "{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}],\n"
       "\"skins\": {\"default\": {\"s\": 3}}}",
       "line 2, column 28", "slot s"},
      {"atlas: no region", Reader::Atlas, "r = a.png\n  = b.png\n", "line 2, column 3",
       "region = picture"},
      {"atlas: no picture", Reader::Atlas, "# regions\nleg = \n", "line 2, column 6",
       "region = picture"},
      {"particles: not a number", Reader::Particles,
       Plist + "<key>speed</key>\n  <real>fast</real>\n</dict></plist>", "line 4, column 3",
       "\"speed\""},
      {"particles: out of range", Reader::Particles,
       Plist + "<key>angle</key><real>1</real>\n<key>gravityx</key> <real>1e39</real></dict></plist>",
       "line 4, column 21", "\"gravityx\""},
      {"art manifest: a size past what an int holds", Reader::ArtManifest,
       "{\n \"a.png\": {\"size\": [4294967297, 2]}}", "t.art.json:2:20", "\"size\""},
      {"art manifest: an entry not an object", Reader::ArtManifest, "{\"a.png\": {},\n\"b.png\": 1}",
       "t.art.json:2:10", "b.png"},
      {"sound manifest: seconds out of range", Reader::SoundManifest,
       "{\"a.wav\": {\"kind\": \"effect\",\n  \"seconds\": 1e300}}", "t.sound.json:2:14", "\"seconds\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string problem = firstProblem(c.reader, c.text);
    ASSERT_FALSE(problem.empty());
    // Searched for anywhere in the message because readers put their own prefix first, such as the
    // layout's name.
    const std::size_t at = problem.find(c.position);
    ASSERT_NE(at, std::string::npos) << problem;
    // No other position comes first.
    EXPECT_EQ(problem.substr(0, at).find("line "), std::string::npos) << problem;
    // The search starts at the position, so a name that appears only in the prefix does not count.
    EXPECT_NE(problem.find(c.mentions, at), std::string::npos) << problem;
  }
}

// Each listed problem reads the file again for its place, so a file of bad fields lists the
// first ones, then says once that there are more.
TEST(AssetErrorPositions, AFileOfManyBadFieldsListsTheFirstOnesThenSaysThereAreMore) {
  std::string text = "{\"children\": [\n";
  for (int i = 0; i < 500; ++i) text += std::string(i ? ",\n" : "") + "{\"pos\": \"x\"}";
  text += "]}";
  assets_test::LogCapture log;
  eng::LayoutReader::loadFromText(text, "many.csb");
  eng::AutoreleasePool::drain();
  // The one extra line is the closing notice. The 500 children must stay above the limit for it to
  // appear.
  ASSERT_EQ(log.lines().size(), std::size_t(eng::limits::MaxReportedProblems) + 1);
  EXPECT_EQ(log.lines()[0].rfind("layout many.csb: line 2, column 9: ", 0), 0u) << log.lines()[0];
  // rfind with position 0 matches only at the start of the line. Entry 31 is the 32nd problem, so
  // a limit below 32 would need a different index here.
  EXPECT_EQ(log.lines()[31].rfind("layout many.csb: line 33, column 9: ", 0), 0u) << log.lines()[31];
  EXPECT_EQ(log.lines().back(), "layout many.csb: more fields are ignored; they are not listed");
}

}  // namespace
