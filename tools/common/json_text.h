// Texts for the tools' JSON output, for scripts: a string value with every
// character JSON needs escaped.

#ifndef TOOLS_COMMON_JSON_TEXT_H_
#define TOOLS_COMMON_JSON_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace zelmar {

// Returns `utf8` as a JSON string, quotes included: the quote, the
// backslash and every control character escaped.
std::string JsonString(std::string_view utf8);

// Returns `texts` (UTF-8) as a JSON list of strings.
std::string JsonStringList(const std::vector<std::string>& texts);

}  // namespace zelmar

#endif  // TOOLS_COMMON_JSON_TEXT_H_
