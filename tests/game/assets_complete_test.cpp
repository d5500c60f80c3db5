// Every picture the asset pack names is in the pack, so the game never shows the magenta stand-in
// for a picture it ships; and each character's faces can be told apart at a glance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/Image.h"

namespace {

namespace fs = std::filesystem;

const fs::path SourceAssets = SCHOOLTRIP_TEST_SOURCE_ASSETS;

eng::AssetIndex& pack() {
  static eng::AssetIndex index;
  static const bool scanned = index.scan(eng::defaultAssetFolders());
  EXPECT_TRUE(scanned) << index.error();
  return index;
}

std::string text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The "picture" fields of a layout, wherever they sit in its tree.
void picturesOf(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (auto p = node.find("picture"); p != node.end() && p->is_string()) out.insert(p->get<std::string>());
    for (const auto& [key, value] : node.items()) picturesOf(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) picturesOf(value, out);
  }
}

TEST(AssetPack, EveryPictureALayoutOrASkeletonNamesIsThere) {
  std::map<std::string, std::set<std::string>> named;  // file -> pictures it names
  for (const auto& entry : fs::directory_iterator(SourceAssets / "layouts")) {
    if (entry.path().extension() != ".csb") continue;
    nlohmann::json layout = nlohmann::json::parse(text(entry.path()), nullptr, false);
    ASSERT_FALSE(layout.is_discarded()) << entry.path();
    picturesOf(layout, named[entry.path().filename().string()]);
  }
  // An atlas line "region = picture.png" names the picture a skeleton draws.
  for (const auto& entry : fs::directory_iterator(SourceAssets / "skeletons")) {
    if (entry.path().extension() != ".atlas") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const std::size_t equals = line.find(" = ");
      if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
      named[entry.path().filename().string()].insert(line.substr(equals + 3));
    }
  }
  int pictures = 0;
  for (const auto& [file, names] : named) {
    for (const std::string& name : names) {
      ++pictures;
      EXPECT_TRUE(pack().find(name)) << file << " names \"" << name << "\", which the pack lacks";
    }
  }
  EXPECT_GT(pictures, 100);
}

// A face change must show: every mouth, and every pair of eyebrows, of one character differs
// from the others of that character.
TEST(AssetPack, EachCharactersFacesDifferFromOneAnother) {
  struct Faces {
    const char* character;
    std::vector<const char*> words;
  };
  const Faces faces[] = {
      {"teacher", {"zhengchang", "xiao", "jingya", "nanshou"}},
      {"boy", {"xuanze", "gaoxing", "jingya", "nanguo"}},
      {"girl1", {"xuanze", "gaoxing", "jingya", "nanguo"}},
      {"girl2", {"xuanze", "gaoxing", "jingya", "nanguo"}},
  };
  for (const Faces& f : faces) {
    for (const char* part : {"mouth", "eyebrows"}) {
      std::vector<std::vector<uint8_t>> seen;
      for (const char* word : f.words) {
        const std::string name = std::string(word) + "_" + part + "_" + f.character + "_renwu.png";
        std::optional<std::string> file = pack().find(name);
        ASSERT_TRUE(file) << name;
        std::optional<eng::Image> image = eng::Image::load(*file);
        ASSERT_TRUE(image) << name;
        for (const auto& other : seen) EXPECT_NE(other, image->rgba) << name << " looks like another face";
        seen.push_back(image->rgba);
      }
    }
  }
}

// A child picks from a list by the look of a picture and matches it to the order or the price it
// has to make: the pictures of one choice must all differ, or two choices read as one.
TEST(AssetPack, ThePicturesOfOneChoiceDifferFromOneAnother) {
  struct Choice {
    const char* pattern;  // %d runs from 1 to count
    int count;
  };
  const Choice choices[] = {
      {"panzi%d_guopan_kuang.png", 6},      {"panzi%d_shuiguo.png", 6},
      {"shuiguo%d_guopan_kuang.png", 12},   {"shuiguopinpan%d.png", 12},
      {"shalajiang%d_guopan_kuang.png", 6}, {"naiyou%d_tianpin_kuang.png", 12},
      {"naiyou%d_tianpin.png", 12},         {"tangguo%d_tianpin_kuang.png", 6},
      {"shuiguo_%d_tianpin_kuang.png", 6},  {"_shuiguo%d_tianpin.png", 6},
      {"yeti_beizi%d.png", 3},              {"jiangliao%d_guanka5.png", 3},
      {"%d_xianshiqi_damaji.png", 10},      {"%d_biaoqian_dama.png", 10},
  };
  for (const Choice& c : choices) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seen;
    for (int i = 1; i <= c.count; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, c.pattern, i);
      std::optional<std::string> file = pack().find(name);
      ASSERT_TRUE(file) << name;
      std::optional<eng::Image> image = eng::Image::load(*file);
      ASSERT_TRUE(image) << name;
      for (const auto& [other, rgba] : seen) EXPECT_NE(rgba, image->rgba) << name << " looks like " << other;
      seen.emplace_back(name, image->rgba);
    }
  }
}

}  // namespace
