/*
 * Turns a target word into a Target and resolves it against a node tree. parseTarget cuts a
 * trailing offset off first, then reads the rest as a window point or as steps parted by slashes.
 * findTarget follows those steps downwards, starting each search beneath the node the previous
 * step found. targetPoint takes the point, or the found node's centre, and adds the offset.
 * Nothing is kept between calls.
 */
#include "game/automation/Target.h"

#include "engine/effects/Skeleton.h"
#include "engine/scene/Node.h"
#include "game/automation/Numbers.h"

namespace automation {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point inside them ("12", "0.5").
bool isPlainNumber(const std::string& text, std::size_t from, std::size_t to) {
  // The empty range is tested first, so text[to - 1] is not read for it. Wanting a digit at both
  // ends refuses ".5" and "5.".
  if (from >= to || !isDigit(text[from]) || !isDigit(text[to - 1])) return false;
  int points = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (!isDigit(text[i])) {
      return false;
    }
  }
  return points <= 1;
}

// "T+DX,DY" / "T-DX,DY": the sign belongs to DX; DY may carry its own. Scripts may be of any
// length, so this is read by hand rather than by a backtracking pattern.
struct OffsetSplit {
  std::size_t sign;   // position of the sign before DX
  std::size_t comma;
};
std::optional<OffsetSplit> findOffset(const std::string& word) {
  // Working back from the last comma leaves a point's own comma alone: "@5,10+3,4" splits at the +
  // and keeps "@5,10" as the base.
  std::size_t comma = word.rfind(',');
  if (comma == std::string::npos) return std::nullopt;
  std::size_t dy = comma + 1;
  if (dy < word.size() && (word[dy] == '+' || word[dy] == '-')) ++dy;
  if (!isPlainNumber(word, dy, word.size())) return std::nullopt;
  std::size_t dx = comma;
  while (dx > 0 && (isDigit(word[dx - 1]) || word[dx - 1] == '.')) --dx;
  // Something must stand before the sign, so "+5,5" is no offset and a split never leaves
  // parseTarget an empty base. This also keeps word[dx - 1] in range below.
  if (dx < 2 || !isPlainNumber(word, dx, comma)) return std::nullopt;
  if (word[dx - 1] != '+' && word[dx - 1] != '-') return std::nullopt;
  // "@-5,10" is a point with a negative x, not "@" moved.
  if (dx - 1 == 1 && word[0] == '@') return std::nullopt;
  return OffsetSplit{dx - 1, comma};
}

std::optional<TargetStep> parseStep(const std::string& text, std::string& error) {
  TargetStep step;
  std::string rest = text;
  // Suffixes come off from the right, index before tag: "Coin#3[2]" gives index 2, then tag 3,
  // then the name "Coin".
  std::size_t open = text.rfind('[');
  if (!text.empty() && text.back() == ']' && open != std::string::npos) {
    auto index = parseInteger(text.substr(open + 1, text.size() - open - 2));
    if (!index || *index < 0 || text[open + 1] == '+' || text[open + 1] == '-') {
      error = "bad index in \"" + text + "\"";
      return std::nullopt;
    }
    step.index = *index;
    rest = text.substr(0, open);
  }
  std::size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    auto tag = parseInteger(rest.substr(hash + 1));
    if (!tag) {
      error = "bad tag in \"" + text + "\"";
      return std::nullopt;
    }
    step.tag = *tag;
    rest.resize(hash);
  }
  step.name = rest;
  if (step.name.empty() && !step.tag) {
    error = "empty name in target";
    return std::nullopt;
  }
  // Brackets still in the name mean a second or misplaced index, as in "A[1][2]" or "A[1]#3".
  if (step.name.find_first_of("[]") != std::string::npos) {
    error = "bad index in \"" + text + "\"";
    return std::nullopt;
  }
  return step;
}

bool matches(const TargetStep& step, const eng::Node* node) {
  return (step.name.empty() || node->getName() == step.name) &&
         (!step.tag || node->getTag() == *step.tag);
}

// Depth-first, parent before children, children in drawing order; `remaining` counts down the
// matches still to skip.
eng::Node* search(const TargetStep& step, eng::Node* under, int& remaining) {
  for (eng::Node* child : under->getChildren()) {
    // The count drops only on a match and, being a reference, carries on through the recursion.
    // With index 1 the first match sees 1 and leaves 0; the second sees 0 and is returned.
    if (matches(step, child) && remaining-- == 0) return child;
    if (eng::Node* found = search(step, child, remaining)) return found;
  }
  return nullptr;
}

}  // namespace

std::optional<Target> parseTarget(const std::string& word, std::string& error) {
  Target target;
  target.text = word;
  std::string base = word;
  if (auto split = findOffset(word)) {
    auto dx = parseCoordinate(word.substr(split->sign + 1, split->comma - split->sign - 1));
    auto dy = parseCoordinate(word.substr(split->comma + 1));
    if (!dx || !dy) {
      error = "bad offset in \"" + word + "\"";
      return std::nullopt;
    }
    // The sign before DX was left out of the parsed text, so it is applied here, while DY was
    // parsed with its own: "Play-10,-5" moves by (-10, -5).
    if (word[split->sign] == '-') *dx = -*dx;
    target.offset = eng::Vec2(static_cast<float>(*dx), static_cast<float>(*dy));
    base = word.substr(0, split->sign);
  }
  if (base.empty()) {
    error = "empty target";
    return std::nullopt;
  }
  if (base[0] == '@') {
    auto point = parsePair(base.substr(1));
    if (!point) {
      error = "bad point \"" + base + "\" (want @X,Y)";
      return std::nullopt;
    }
    target.point = eng::Vec2(static_cast<float>(point->first), static_cast<float>(point->second));
    return target;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t slash = base.find('/', start);
    // For the last step slash is npos, and substr cuts the oversized length at the end of the
    // text. A trailing slash, as in "A/", yields an empty step, which parseStep refuses.
    auto step = parseStep(base.substr(start, slash - start), error);
    if (!step) return std::nullopt;
    target.path.push_back(*step);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return target;
}

eng::Node* findTarget(const Target& target, eng::Node* root) {
  if (target.isPoint() || !root) return nullptr;
  eng::Node* at = root;
  for (const TargetStep& step : target.path) {
    int remaining = step.index;
    // There is no going back: if the node chosen here lacks the next step, the result is null even
    // when a later node of the same name has it.
    at = search(step, at, remaining);
    if (!at) return nullptr;
  }
  return at;
}

std::string rootLayerName(const eng::Node* scene) {
  if (!scene) return "none";
  const auto& children = scene->getChildren();
  return children.empty() ? scene->getTypeName() : children.front()->getTypeName();
}

// The node must not be null; targetPoint checks before calling.
eng::Vec2 nodePoint(const eng::Node* node) {
  if (auto* skeleton = dynamic_cast<const eng::Skeleton*>(node)) {
    eng::Rect box = skeleton->getLocalBoundingBox();
    return skeleton->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
  }
  eng::Size size = node->getContentSize();
  return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

std::optional<eng::Vec2> targetPoint(const Target& target, eng::Node* root) {
  if (target.isPoint()) return *target.point + target.offset;
  eng::Node* node = findTarget(target, root);
  if (!node) return std::nullopt;
  return nodePoint(node) + target.offset;
}

}  // namespace automation
