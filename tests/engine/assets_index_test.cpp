/*
 * Checks the index that maps a bare file name to the full path of an asset. The tests write small
 * files into scratch folders, scan them, and look names up; one fills the index through add
 * instead, so no disk is involved. A scan replaces what the index held before, reports duplicate
 * names through its return value and error(), and treats a missing folder as a logged, harmless
 * gap. The last test covers the folder list that the environment can override.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetIndex.h"
#include "tests/engine/assets_test_support.h"

namespace {

using assets_test::LogCapture;
using assets_test::TempFolder;

TEST(AssetIndex, KnowsNestedFilesByBareNameAndSkipsNonAssets) {
  TempFolder dir("index");
  std::string map = dir.write("layouts/map.csb", "{}");
  std::string logo = dir.write("art/deep/er/Default.png", "x");
  // These four files must stay out of the index: two description files with double extensions, a
  // document and a hidden file. The hidden one ends in .csb like a real layout, so its leading dot
  // is what excludes it.
  dir.write("art/start.art.json", "{}");
  dir.write("sounds/start.sounds.json", "{}");
  dir.write("art/README.md", "#");
  dir.write("layouts/.hidden.csb", "{}");
  eng::AssetIndex index;
  ASSERT_TRUE(index.scan({dir.path()})) << index.error();
  EXPECT_EQ(index.find("map.csb"), map);
  EXPECT_EQ(index.find("Default.png"), logo);
  EXPECT_EQ(index.size(), 2u);
  // The last two entries are about keys, not file kinds: a name with its folder in front finds
  // nothing, and neither does the name of a folder.
  for (const char* skipped : {"start.art.json", "start.sounds.json", "README.md", ".hidden.csb",
                              "layouts/map.csb", "deep"}) {
    EXPECT_FALSE(index.find(skipped)) << skipped;
  }
}

TEST(AssetIndex, TwoFilesWithOneNameFailAndBothAreNamed) {
  struct Case {
    const char* label;
    std::vector<std::string> first, second;  // folder-relative paths for two scanned folders
  };
  // In the first case the second folder is empty, so the clash lies within one tree. In the
  // second, each folder is fine alone and only scanning both together shows it.
  const Case cases[] = {
      {"same folder tree", {"a/x.png", "b/c/x.png"}, {}},
      {"across folders", {"a/x.png"}, {"x.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder one("dup1"), two("dup2");
    std::vector<std::string> paths;
    for (const std::string& p : c.first) paths.push_back(one.write(p, "1"));
    for (const std::string& p : c.second) paths.push_back(two.write(p, "2"));
    eng::AssetIndex index;
    EXPECT_FALSE(index.scan({one.path(), two.path()}));
    for (const std::string& p : paths) EXPECT_NE(index.error().find(p), std::string::npos) << index.error();
    // The first file found keeps the name so the game can still run after the error is shown.
    EXPECT_EQ(index.find("x.png"), paths[0]);
  }
}

TEST(AssetIndex, ScanStartsAfresh) {
  TempFolder one("fresh1"), two("fresh2");
  one.write("a.png", "1");
  one.write("b.png", "1");
  two.write("b.png", "2");
  eng::AssetIndex index;
  // Fails because b.png is in both folders, which leaves an error and an entry for a.png that the
  // next scan has to clear.
  EXPECT_FALSE(index.scan({one.path(), two.path()}));
  EXPECT_TRUE(index.scan({two.path()}));
  EXPECT_TRUE(index.error().empty());
  EXPECT_FALSE(index.find("a.png"));
  EXPECT_EQ(index.find("b.png"), two.file("b.png"));
}

TEST(AssetIndex, MissingFolderIsLoggedAndSkipped) {
  TempFolder dir("present");
  dir.write("a.png", "1");
  LogCapture log;
  eng::AssetIndex index;
  // The absent folder comes first, so a scan that gave up there would never find a.png.
  EXPECT_TRUE(index.scan({dir.file("absent"), dir.path()}));
  EXPECT_TRUE(index.find("a.png"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(dir.file("absent")), std::string::npos);
}

TEST(AssetIndex, FindAnyExtensionServesAnotherFileOfTheSameKind) {
  struct Case {
    std::vector<std::string> files;
    const char* asked;
    const char* served;  // nullptr: nothing may answer
  };
  // The exact name wins if present. Otherwise sounds stand in for sounds and pictures for
  // pictures, with only the last extension taken off: "a.b.mp3" has the stem "a.b" and finds
  // "a.b.wav". A name asked for without an extension finds nothing, even with "a.wav" there.
  const Case cases[] = {
      {{"buttonup.mp3", "buttonup.wav"}, "buttonup.mp3", "buttonup.mp3"},
      {{"buttonup.wav"}, "buttonup.mp3", "buttonup.wav"},
      {{"buttonup.ogg"}, "buttonup.mp3", "buttonup.ogg"},
      {{"fenpu.mp3"}, "fenpu.wav", "fenpu.mp3"},
      {{"bg.jpg"}, "bg.png", "bg.jpg"},
      // A skeleton's files share the stem of its sound: they must never play as one.
      {{"kaichang.json", "kaichang.atlas"}, "kaichang.mp3", nullptr},
      {{"a.wav"}, "a", nullptr},
      {{"a.wav"}, "b.mp3", nullptr},
      {{"a.b.wav"}, "a.b.mp3", "a.b.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    eng::AssetIndex index;
    // add takes the name and path as given, so these files need not exist.
    for (const std::string& f : c.files) index.add(f, "/pack/" + f);
    std::optional<std::string> found = index.findAnyExtension(c.asked);
    // Comparing the optional itself makes an empty result a plain test failure. In the other
    // branch *found is evaluated only when the check fails, and then it holds a value.
    if (c.served) EXPECT_EQ(found, "/pack/" + std::string(c.served));
    else EXPECT_FALSE(found) << *found;
  }
}

TEST(AssetIndex, ReadTextGivesTheWholeFile) {
  TempFolder dir("text");
  // The body is 100004 bytes with a distinct ending, so a read that stops at a buffer's end or at
  // the last newline shows up.
  std::string body(100000, 'q');
  body += "\nend";
  dir.write("big.csb", body);
  eng::AssetIndex index;
  ASSERT_TRUE(index.scan({dir.path()}));
  EXPECT_EQ(index.readText("big.csb"), body);
  EXPECT_FALSE(index.readText("other.csb"));
}

TEST(AssetIndex, DefaultFoldersFollowTheEnvironment) {
  // getenv returns null for an unset variable, which must not reach the string constructor. The
  // value is copied because the pointer may no longer hold after the setenv calls below.
  std::string oldSource = std::getenv("SCHOOLTRIP_SOURCE_ASSETS") ? std::getenv("SCHOOLTRIP_SOURCE_ASSETS") : "";
  std::string oldGenerated = std::getenv("SCHOOLTRIP_GENERATED_ASSETS") ? std::getenv("SCHOOLTRIP_GENERATED_ASSETS") : "";
  ::setenv("SCHOOLTRIP_SOURCE_ASSETS", "/somewhere/pack", 1);
  ::setenv("SCHOOLTRIP_GENERATED_ASSETS", "/somewhere/generated", 1);
  // The order is part of the contract: the source folder comes first, and scan lets the first file
  // found keep its name.
  EXPECT_EQ(eng::defaultAssetFolders(), (std::vector<std::string>{"/somewhere/pack", "/somewhere/generated"}));
  ::unsetenv("SCHOOLTRIP_SOURCE_ASSETS");
  ::unsetenv("SCHOOLTRIP_GENERATED_ASSETS");
  // With both variables unset the function still has to give two different folders of its own.
  std::vector<std::string> built = eng::defaultAssetFolders();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_FALSE(built[0].empty());
  EXPECT_NE(built[0], built[1]);
  ::setenv("SCHOOLTRIP_SOURCE_ASSETS", oldSource.c_str(), 1);
  ::setenv("SCHOOLTRIP_GENERATED_ASSETS", oldGenerated.c_str(), 1);
}

}  // namespace
