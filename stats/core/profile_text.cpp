// The file is read into sections of "name=value" keys (blank lines
// dropped, blanks around names and values trimmed) and written back whole
// with CR LF line ends.

#include "stats/core/profile_text.h"

#include <vector>

#include "stats/core/text.h"

namespace stats {
namespace {

struct Key {
  std::string name;
  std::string value;
  bool has_value;  // a line without "=" is a key without a value
};

struct Section {
  std::string name;  // empty for the keys before the first section line
  std::vector<Key> keys;
};

std::vector<Section> Parse(std::string_view text) {
  std::vector<Section> sections(1, Section{std::string(), {}});
  while (!text.empty()) {
    // A CR alone ends a line too: blank lines are dropped, so a CR LF pair
    // ends one line and leaves one empty line.
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = TrimBlanks(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      // The name runs to the last "]", blanks trimmed: "[ Settings ]x" is
      // Settings. "[]" opens a section without a name, which no read finds
      // and no write shows.
      const size_t close = line.rfind(']');
      if (close != std::string_view::npos) {
        sections.push_back(
            Section{std::string(TrimBlanks(line.substr(1, close - 1))), {}});
        continue;
      }
    }
    const size_t equals = line.find('=');
    Key key;
    key.has_value = equals != std::string_view::npos;
    key.name = std::string(TrimBlanks(line.substr(0, equals)));
    if (key.has_value)
      key.value = std::string(TrimBlanks(line.substr(equals + 1)));
    // A key without a name right after another one ("  =  " twice) is
    // dropped, as the platform reads it.
    std::vector<Key>& keys = sections.back().keys;
    if (key.name.empty() && !keys.empty() && keys.back().name.empty()) {
      continue;
    }
    keys.push_back(std::move(key));
  }
  return sections;
}

std::string Render(const std::vector<Section>& sections) {
  std::string text;
  for (const Section& section : sections) {
    if (!section.name.empty()) {
      text.append("[").append(section.name).append("]\r\n");
    }
    for (const Key& key : section.keys) {
      text.append(key.name);
      if (key.has_value) text.append("=").append(key.value);
      text.append("\r\n");
    }
  }
  return text;
}

Section* FindSection(std::vector<Section>& sections, std::string_view name) {
  for (Section& s : sections) {
    if (!s.name.empty() && EqualsIgnoringCase(s.name, name)) return &s;
  }
  return nullptr;
}

Key* FindKey(Section& section, std::string_view name) {
  for (Key& k : section.keys) {
    if (EqualsIgnoringCase(k.name, name)) return &k;
  }
  return nullptr;
}

// A value enclosed whole in a pair of equal quotation marks loses them.
std::string Unquote(const std::string& value, size_t room) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
      value.back() == value[0]) {
    const std::string inner = value.substr(1, value.size() - 2);
    if (value.size() - 1 <= room) return inner;
    return value.substr(1, room);  // cut short, the closing mark is lost too
  }
  return value.substr(0, room);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text,
                                            std::string_view section,
                                            std::string_view key) {
  std::vector<Section> sections = Parse(text);
  Section* s = FindSection(sections, section);
  if (s == nullptr) return std::nullopt;
  // A line without "=" names no value: the key reads as missing, as the
  // platform's functions have it.
  Key* k = FindKey(*s, key);
  if (k == nullptr || !k->has_value) return std::nullopt;
  return Unquote(k->value, kProfileBufferSize - 1);
}

std::string ProfileFallback(const char* fallback) {
  std::string_view value(fallback == nullptr ? "" : fallback);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value.substr(0, kProfileBufferSize - 1));
}

std::optional<std::string> SetProfileValue(std::string_view text,
                                           std::string_view section,
                                           std::string_view key,
                                           std::string_view value) {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  std::vector<Section> sections = Parse(text);
  Section* s = FindSection(sections, section);
  if (s == nullptr) {
    sections.push_back(Section{std::string(section), {}});
    s = &sections.back();
  }
  if (Key* k = FindKey(*s, key)) {
    if (k->has_value && k->value == value) return std::nullopt;
    k->value = std::string(value);
    k->has_value = true;
  } else {
    s->keys.push_back(Key{std::string(key), std::string(value), true});
  }
  return Render(sections);
}

}  // namespace stats
