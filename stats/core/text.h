// Small text rules shared by the plug-in: what counts as a blank, and the
// ASCII-only case folding that names and codes are compared with.

#ifndef STATS_CORE_TEXT_H_
#define STATS_CORE_TEXT_H_

#include <string>
#include <string_view>

namespace stats {

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Returns `text` without blanks at either end.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Returns `c` with a to z made upper case; every other byte unchanged.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Returns `text` with a to z made upper case; every other byte unchanged,
// whatever the C locale says.
inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// Returns true when `text` begins with `prefix`, ignoring the case of a to z.
inline bool StartsWithIgnoringCase(std::string_view text,
                                   std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

// Returns true when `a` and `b` are equal, ignoring the case of a to z.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// Returns true when `text` is one or more of the digits 0 to 9.
inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Returns the value of `digits` (AllDigits, at most nine of them).
inline int DigitsValue(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Returns true when `c` is a control character: below 0x20, or 0x7F.
inline bool IsControl(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// Returns true when `text` holds a control character (a NUL included).
inline bool HasControl(std::string_view text) {
  for (char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// Appends `text` to `line`, padded with blanks to at least `width`: after
// it, or before it when `right_aligned`.
inline void AppendPadded(std::string& line, std::string_view text, size_t width,
                         bool right_aligned = false) {
  const size_t pad = text.size() < width ? width - text.size() : 0;
  if (right_aligned) line.append(pad, ' ');
  line.append(text);
  if (!right_aligned) line.append(pad, ' ');
}

// AppendPadded to an empty line.
inline std::string Padded(std::string_view text, size_t width,
                          bool right_aligned = false) {
  std::string line;
  AppendPadded(line, text, width, right_aligned);
  return line;
}

}  // namespace stats

#endif  // STATS_CORE_TEXT_H_
