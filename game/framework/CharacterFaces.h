// Where the eyes, mouths and eyebrows sit inside the character layouts, and which pictures make
// a blink and a face, by the character node's name.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// The eye sprite of a character, found by the node's name; other names use the shared
// characters' face group (tag path 50000 -> 3000 -> 30000).
eng::Sprite* findEyeSprite(eng::Node* character);
// The mouth and eyebrow sprites of the shared characters' face group ("girl2" has one more
// level in hers).
eng::Sprite* findMouthSprite(eng::Node* character);
eng::Sprite* findEyebrowSprite(eng::Node* character);

// The blink frame i (1..3) of a character: "biyan2_teacher_renwu.png"; empty when the
// character has no blink. The eye sprite's own name picks the boy's frames for other nodes.
std::string winkFramePicture(std::string_view characterName, std::string_view eyeName, int frame);

// The four random faces, by index 0..3: normal, happy, surprised, sad.
enum class Face { Normal = 0, Happy = 1, Surprised = 2, Sad = 3 };
constexpr int FaceCount = 4;

// "jingya_mouth_boy_renwu.png" and "jingya_eyebrows_boy_renwu.png"; empty for a character that
// is not one of the four shared ones.
const std::string& faceMouthPicture(std::string_view characterName, int face);
const std::string& faceEyebrowPicture(std::string_view characterName, int face);
