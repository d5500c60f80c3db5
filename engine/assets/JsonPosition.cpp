#include "engine/assets/JsonPosition.h"

#include <cstring>
#include <optional>
#include <vector>

#include "engine/assets/AssetLimits.h"

namespace eng::detail {

namespace {

using Json = nlohmann::json;

// One step down a document: a member by name, or an element by index.
struct Step {
  const std::string* key = nullptr;
  std::size_t index = 0;
};

// Fills `path` with the steps from `node` down to `target`. The depth guard keeps a document
// built in code (not read within the limits) from running the stack down.
bool findPath(const Json& node, const Json* target, std::vector<Step>& path, int depth) {
  if (&node == target) return true;
  if (depth > limits::MaxNesting + 1) return false;
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      path.push_back({&it.key(), 0});
      if (findPath(it.value(), target, path, depth + 1)) return true;
      path.pop_back();
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      path.push_back({nullptr, i});
      if (findPath(node[i], target, path, depth + 1)) return true;
      path.pop_back();
    }
  }
  return false;
}

// Follows a path through text that parsed, so only what valid JSON holds needs handling.
class Walker {
 public:
  explicit Walker(std::string_view text) : _t(text) {
    // The parser skips a byte-order mark; so does the walk.
    if (_t.substr(0, 3) == "\xEF\xBB\xBF") _i = 3;
  }

  std::size_t offset() {
    space();
    return _i;
  }

  bool member(const std::string& key) {
    if (!take('{')) return false;
    // A name given twice keeps its last value, as the parser does.
    std::optional<std::size_t> found;
    while (true) {
      space();
      if (!at('"')) break;
      const std::size_t end = stringEnd(_i);
      const std::string name = decode(_t.substr(_i, end - _i));
      _i = end;
      if (!take(':')) return false;
      space();
      if (name == key) found = _i;
      skipValue();
      if (!take(',')) break;
    }
    if (!found) return false;
    _i = *found;
    return true;
  }

  bool element(std::size_t index) {
    if (!take('[')) return false;
    for (std::size_t k = 0; k < index; ++k) {
      space();
      if (at(']')) return false;
      skipValue();
      if (!take(',')) return false;
    }
    space();
    return _i < _t.size() && !at(']');
  }

 private:
  bool at(char c) const { return _i < _t.size() && _t[_i] == c; }
  void space() {
    while (_i < _t.size() && std::strchr(" \t\r\n", _t[_i]) && _t[_i] != '\0') ++_i;
  }
  bool take(char c) {
    space();
    if (!at(c)) return false;
    ++_i;
    return true;
  }
  // Just past the closing quote of the string opening at `from`.
  std::size_t stringEnd(std::size_t from) const {
    for (std::size_t j = from + 1; j < _t.size(); ++j) {
      if (_t[j] == '\\') {
        ++j;
      } else if (_t[j] == '"') {
        return j + 1;
      }
    }
    return _t.size();
  }
  static std::string decode(std::string_view quoted) {
    if (quoted.size() < 2) return {};
    if (quoted.find('\\') == std::string_view::npos)
      return std::string(quoted.substr(1, quoted.size() - 2));
    Json name = Json::parse(quoted.begin(), quoted.end(), nullptr, false);
    return name.is_string() ? name.get<std::string>() : std::string();
  }
  void skipValue() {
    space();
    if (_i >= _t.size()) return;
    if (at('"')) {
      _i = stringEnd(_i);
      return;
    }
    if (at('{') || at('[')) {
      int depth = 0;
      while (_i < _t.size()) {
        const char c = _t[_i];
        if (c == '"') {
          _i = stringEnd(_i);
          continue;
        }
        ++_i;
        if (c == '{' || c == '[') {
          ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
          return;
        }
      }
      return;
    }
    while (_i < _t.size() && _t[_i] != '\0' && !std::strchr(",]} \t\r\n", _t[_i])) ++_i;
  }

  std::string_view _t;
  std::size_t _i = 0;
};

}  // namespace

TextPosition jsonValuePosition(std::string_view text, const Json& root, const Json& value) {
  std::vector<Step> path;
  if (!findPath(root, &value, path, 0)) return {};
  Walker walker(text);
  for (const Step& step : path) {
    if (!(step.key ? walker.member(*step.key) : walker.element(step.index))) return {};
  }
  return textPositionAt(text, walker.offset());
}

std::string jsonValueAt(std::string_view text, const Json& root, const Json& value) {
  const TextPosition p = jsonValuePosition(text, root, value);
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

}  // namespace eng::detail
