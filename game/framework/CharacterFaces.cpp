#include "game/framework/CharacterFaces.h"

#include <array>

#include "engine/scene/Sprite.h"

namespace {

constexpr int MaxSteps = 4;

// One step down a layout: by tag, or by name when a name is given.
struct ChildStep {
  int tag;
  const char* name;
};

struct ChildPath {
  // Null: the path every other character uses.
  const char* character;
  ChildStep steps[MaxSteps];
  int count;
};

// biyan (closed eye); the bus-ride girls ("_girl", "_girl2") and the rabbit keep their eyes under
// named children of their own layouts.
constexpr ChildPath EyePaths[] = {
    {"girl2", {{50000, nullptr}, {102, nullptr}, {3000, nullptr}, {30000, nullptr}}, 4},
    {"rabbit", {{0, "biyan"}, {0, "biyan1_rabbit"}}, 2},
    {"_girl", {{0, "girl2_guanka2"}, {0, "biyan_girl2_guanka2"}, {0, "biyan1_girl2_guanka2"}}, 3},
    {"_girl2", {{0, "girl1_guanka2"}, {0, "biyan_girl1_guanka2"}, {0, "biyan1_girl1_guanka2"}}, 3},
    {nullptr, {{50000, nullptr}, {3000, nullptr}, {30000, nullptr}}, 3},
};
constexpr ChildPath MouthPaths[] = {
    {"girl2", {{50000, nullptr}, {102, nullptr}, {1000, nullptr}, {10000, nullptr}}, 4},
    {nullptr, {{50000, nullptr}, {1000, nullptr}, {10000, nullptr}}, 3},
};
constexpr ChildPath EyebrowPaths[] = {
    {"girl2", {{50000, nullptr}, {102, nullptr}, {2000, nullptr}, {20000, nullptr}}, 4},
    {nullptr, {{50000, nullptr}, {2000, nullptr}, {20000, nullptr}}, 3},
};

struct WinkFrames {
  // Matched against the character's name, or against its eye sprite's name.
  const char* name;
  bool byEyeName;
  const char* suffix;
};
// In the order they are tried: the four shared characters first.
constexpr WinkFrames WinkFrameTable[] = {
    {"techer", false, "_teacher_renwu.png"}, {"boy", false, "_boy_renwu.png"},
    {"girl", false, "_girl1_renwu.png"},     {"girl2", false, "_girl2_renwu.png"},
    {"biyan_boy_renwu", true, "_boy_renwu.png"}, {"rabbit", false, "_rabbit.png"},
    {"_girl", false, "_girl2_guanka2.png"},  {"_girl2", false, "_girl1_guanka2.png"},
};

struct CharacterFace {
  const char* name;
  // The word the pictures carry for this character.
  const char* word;
  // zhengchang/xuanze (normal), xiao/gaoxing (happy), jingya (surprised), nanshou/nanguo (sad).
  const char* faces[FaceCount];
};
constexpr CharacterFace FaceTable[] = {
    {"techer", "teacher_renwu", {"zhengchang", "xiao", "jingya", "nanshou"}},
    {"boy", "boy_renwu", {"xuanze", "gaoxing", "jingya", "nanguo"}},
    {"girl", "girl1_renwu", {"xuanze", "gaoxing", "jingya", "nanguo"}},
    {"girl2", "girl2_renwu", {"xuanze", "gaoxing", "jingya", "nanguo"}},
};

template <std::size_t N>
const ChildPath& pathFor(const ChildPath (&paths)[N], std::string_view name) {
  for (const ChildPath& path : paths) {
    if (!path.character || name == path.character) return path;
  }
  return paths[N - 1];
}

eng::Sprite* follow(eng::Node* node, const ChildPath& path) {
  for (int i = 0; node && i < path.count; ++i) {
    const ChildStep& step = path.steps[i];
    node = step.name ? node->getChildByName(step.name) : node->getChildByTag(step.tag);
  }
  return dynamic_cast<eng::Sprite*>(node);
}

const CharacterFace* faceFor(std::string_view name) {
  for (const CharacterFace& entry : FaceTable) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

constexpr int FaceParts = 2;  // mouth, eyebrows
constexpr const char* FacePartWords[FaceParts] = {"_mouth_", "_eyebrows_"};
constexpr int FaceCharacters = int(sizeof FaceTable / sizeof FaceTable[0]);

// The names are made once: faces change every few seconds and a name is a heap string.
const std::string& facePicture(std::string_view characterName, int face, int part) {
  static const std::string none;
  static const auto names = [] {
    std::array<std::array<std::array<std::string, FaceParts>, FaceCount>, FaceCharacters> all;
    for (int c = 0; c < FaceCharacters; ++c)
      for (int f = 0; f < FaceCount; ++f)
        for (int p = 0; p < FaceParts; ++p)
          all[c][f][p] = std::string(FaceTable[c].faces[f]) + FacePartWords[p] + FaceTable[c].word + ".png";
    return all;
  }();
  const CharacterFace* entry = faceFor(characterName);
  if (!entry || face < 0 || face >= FaceCount) return none;
  return names[std::size_t(entry - FaceTable)][std::size_t(face)][std::size_t(part)];
}

}  // namespace

eng::Sprite* findEyeSprite(eng::Node* character) {
  return character ? follow(character, pathFor(EyePaths, character->getName())) : nullptr;
}

eng::Sprite* findMouthSprite(eng::Node* character) {
  return character ? follow(character, pathFor(MouthPaths, character->getName())) : nullptr;
}

eng::Sprite* findEyebrowSprite(eng::Node* character) {
  return character ? follow(character, pathFor(EyebrowPaths, character->getName())) : nullptr;
}

std::string winkFramePicture(std::string_view characterName, std::string_view eyeName, int frame) {
  for (const WinkFrames& entry : WinkFrameTable) {
    if ((entry.byEyeName ? eyeName : characterName) == entry.name) {
      return "biyan" + std::to_string(frame) + entry.suffix;
    }
  }
  return {};
}

const std::string& faceMouthPicture(std::string_view characterName, int face) {
  return facePicture(characterName, face, 0);
}

const std::string& faceEyebrowPicture(std::string_view characterName, int face) {
  return facePicture(characterName, face, 1);
}
