// The table is held as the count of numbers under each letter; a code is a
// letter with a count and a two-digit number from 01 up to that count.

#include "stats/core/kda_codes.h"

#include <cstdio>

#include "stats/core/text.h"

namespace stats {
namespace {

// Letters absent from the table have no codes. The order of the entries fixes every code's index.
struct LetterRange {
  char letter;
  int count;
};

constexpr LetterRange kLetters[] = {
    {'A', 6},  {'B', 19}, {'C', 14}, {'F', 13}, {'G', 7},  {'I', 13},
    {'J', 17}, {'K', 9},  {'L', 20}, {'M', 13}, {'N', 16}, {'O', 8},
    {'P', 18}, {'Q', 18}, {'T', 11}, {'Z', 3},
};

constexpr int TotalCodes() {
  int total = 0;
  for (const LetterRange& r : kLetters) total += r.count;
  return total;
}
// Keeps the table in step with kKdaCodeCount in the header. Changing a count without changing the
// header stops the build.
static_assert(TotalCodes() == kKdaCodeCount, "the table holds 205 codes");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Subtracts each letter's count until the index falls inside a letter. For example, index 6 passes
// A, which holds 6 codes, and becomes 0 under B, giving "B01". An index of kKdaCodeCount or more
// runs off the table and gives an empty string.
std::string KdaCodeAt(int index) {
  for (const LetterRange& r : kLetters) {
    if (index < r.count) {
      char code[16];
      std::snprintf(code, sizeof code, "%c%02d", r.letter, index + 1);
      return code;
    }
    index -= r.count;
  }
  return std::string();
}

int KdaCodeIndex(std::string_view text) {
  if (text.size() != 3 || !IsDigit(text[1]) || !IsDigit(text[2])) return -1;
  // "B19" gives number 19. B's codes start after A's 6, so the index is 6 + 19 - 1 = 24. A number
  // of 00, or one above the letter's count, returns -1.
  const int number = (text[1] - '0') * 10 + (text[2] - '0');
  int before = 0;
  for (const LetterRange& r : kLetters) {
    if (r.letter == text[0]) {
      return number >= 1 && number <= r.count ? before + number - 1 : -1;
    }
    before += r.count;
  }
  return -1;
}

int IsKdaCode(std::string_view text) { return KdaCodeIndex(text) >= 0; }

std::string NormaliseExchange(std::string_view exchange) {
  return AsciiUpper(TrimBlanks(exchange));
}

int KdaCodeIndexOfExchange(std::string_view exchange) {
  exchange = TrimBlanks(exchange);
  if (exchange.size() != 3) return -1;
  // After trimming, a three-character exchange needs only its first character upper-cased. If
  // either of the other two is a letter, KdaCodeIndex rejects the text anyway, so the result
  // matches the normalised form without building a string.
  const char code[3] = {AsciiUpper(exchange[0]), exchange[1], exchange[2]};
  return KdaCodeIndex(std::string_view(code, 3));
}

bool SameExchange(std::string_view a, std::string_view b) {
  return EqualsIgnoringCase(TrimBlanks(a), TrimBlanks(b));
}

}  // namespace stats
