// Texts for the tools' JSON output, for scripts: a string value with every
// character JSON needs escaped.

#ifndef TOOLS_COMMON_JSON_TEXT_H_
#define TOOLS_COMMON_JSON_TEXT_H_

#include <string>
#include <string_view>

namespace zelmar {

// Returns `utf8` as a JSON string, quotes included: the quote, the
// backslash and every control character escaped.
std::string JsonString(std::string_view utf8);

}  // namespace zelmar

#endif  // TOOLS_COMMON_JSON_TEXT_H_
