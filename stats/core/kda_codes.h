// The 205 KDA district codes, the received exchange of the contest.

#ifndef STATS_CORE_KDA_CODES_H_
#define STATS_CORE_KDA_CODES_H_

#include <string>
#include <string_view>

namespace stats {

// Number of codes in the table.
constexpr int kKdaCodeCount = 205;

// Returns the code at `index` (0 to kKdaCodeCount - 1) in table order:
// letter by letter, then by number ("A01" ... "Z03").
std::string KdaCodeAt(int index);

// Returns 1 when `text` is exactly one of the codes, byte for byte (so
// upper case, no blanks), else 0.
int IsKdaCode(std::string_view text);

// Returns the index (0 to kKdaCodeCount - 1, table order) of the code
// `text`, byte for byte, or -1 when it is no code.
int KdaCodeIndex(std::string_view text);

// Upper-cases `exchange` (letters a to z) and strips leading and trailing
// white space (space, tab, line feed, vertical tab, form feed, carriage
// return): the form in which a logged exchange is tested and keyed.
std::string NormaliseExchange(std::string_view exchange);

// Returns KdaCodeIndex(NormaliseExchange(exchange)), without allocating.
int KdaCodeIndexOfExchange(std::string_view exchange);

// Returns true when the two exchanges are equal once normalised
// (NormaliseExchange), without allocating.
bool SameExchange(std::string_view a, std::string_view b);

}  // namespace stats

#endif  // STATS_CORE_KDA_CODES_H_
