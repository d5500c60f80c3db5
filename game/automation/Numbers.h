// Strict number reading for play-script words: the whole word must be the number.
#pragma once

#include <optional>
#include <string>

namespace automation {

// A finite decimal number ("2", "-0.5", "1e3"); nullopt for anything else, NaN and infinities.
std::optional<double> parseNumber(const std::string& word);
// A whole number in the int range ("12", "-1"); nullopt for "1.5", "12x" or an overflow.
std::optional<int> parseInteger(const std::string& word);
// How far from the origin a point or an offset may be: the screen is a few thousand points, and
// beyond this a number no longer survives the trip to a float touch point.
constexpr double MaxCoordinate = 1e6;
// A number for a point or an offset: as parseNumber, within MaxCoordinate.
std::optional<double> parseCoordinate(const std::string& word);
// Two coordinates separated by one comma ("10,20"), the form of points and offsets.
std::optional<std::pair<double, double>> parsePair(const std::string& word);

}  // namespace automation
