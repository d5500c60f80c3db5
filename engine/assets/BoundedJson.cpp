#include "engine/assets/BoundedJson.h"

#include "engine/assets/AssetLimits.h"
#include "engine/assets/TextPosition.h"

namespace eng::detail {

namespace {

using Json = nlohmann::json;

std::string at(std::string_view text, std::size_t offset) {
  const TextPosition p = textPositionAt(text, offset);
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// The byte of the first bracket that opens deeper than the limit, outside strings; npos if none.
std::size_t firstTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits::MaxNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The usual document builder, but a parse problem (a syntax error or a number too large for a
// double alike) keeps its byte position instead of throwing it away.
class PositionedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit PositionedBuilder(Json& root) : json_sax_dom_parser(root, false) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    _position = position;
    _problem = ex.what();
    _token = token;
    return json_sax_dom_parser::parse_error(position, token, ex);
  }

  std::size_t position() const { return _position; }
  // nlohmann's message without its own "[json.exception...]" prefix and position words.
  std::string problem() const {
    std::string what = _problem;
    if (std::size_t close = what.find("] "); close != std::string::npos)
      what = what.substr(close + 2);
    if (std::size_t colon = what.find("column "); colon != std::string::npos) {
      if (std::size_t next = what.find(": ", colon); next != std::string::npos)
        what = what.substr(next + 2);
    }
    return what;
  }

 private:
  std::size_t _position = 0;
  std::string _problem, _token;
};

}  // namespace

std::optional<Json> parseBoundedJson(std::string_view text, std::string& error) {
  if (text.size() > limits::MaxTextBytes) {
    error = "line 1, column 1: the file is larger than " +
            std::to_string(limits::MaxTextBytes >> 20) + " MiB";
    return std::nullopt;
  }
  if (std::size_t deep = firstTooDeep(text); deep != std::string_view::npos) {
    error = at(text, deep) + ": nested deeper than " + std::to_string(limits::MaxNesting);
    return std::nullopt;
  }
  Json root;
  PositionedBuilder builder(root);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder,
                                      nlohmann::detail::input_format_t::json, true);
  if (!parsed || builder.is_errored()) {
    error =
        at(text, builder.position() > 0 ? builder.position() - 1 : 0) + ": " + builder.problem();
    return std::nullopt;
  }
  return root;
}

std::string describeJson(const Json& value) {
  constexpr std::size_t Shown = 60;
  // Depth is bounded by the parse, so dumping stays shallow; only its length is cut here.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() <= Shown) return text;
  return std::string(value.type_name()) + " " + text.substr(0, Shown) + "...";
}

}  // namespace eng::detail
