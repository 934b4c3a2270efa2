#include "tools/common/json_text.h"

#include <cstdio>

namespace zelmar {

std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  for (char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string JsonStringList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    list += (i ? ", " : "") + JsonString(texts[i]);
  }
  return list + "]";
}

}  // namespace zelmar
