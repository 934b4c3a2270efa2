// Turning the plug-in's texts into something a terminal shows well.

#ifndef TOOLS_COMMON_SHOWN_TEXT_H_
#define TOOLS_COMMON_SHOWN_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "stats/stats.h"

namespace zelmar {

// Converts code page 1251 text to UTF-8.
std::string Cp1251ToUtf8(std::string_view text);

// Returns the code page 1251 byte of Unicode `code_point`, or -1 for none.
int Cp1251ByteOf(unsigned code_point);

// Returns a text from a log or the command line (code page 1251) as the
// terminal should show it: in UTF-8, with every control character written
// as \xHH, so that no byte of a log can move the cursor, retitle or clear
// the terminal.
std::string Shown(std::string_view text);

// Returns a file's name or path, or another text the system gave (a
// folder named on the command line), as the terminal should show it: UTF-8
// as it is, which is how POSIX systems name files; any other bytes as code
// page 1251 (Shown); control characters as \xHH either way.
std::string ShownName(std::string_view name);

// Lays out rows of tab-separated cells in aligned columns: the first to the
// left, the others to the right. Lines without a tab are kept as they are.
std::string AlignColumns(const std::vector<std::string>& lines);

// Splits the summary text at its CR LF line ends.
std::vector<std::string> SummaryLines(std::string_view summary);

// The patterns of DateText: "2011-04-05 19:07" and "2011-04-05".
inline constexpr const char* kMinutePattern = "%Y-%m-%d %H:%M";
inline constexpr const char* kDayPattern = "%Y-%m-%d";

// `time` (UTC) in `pattern` (as stats::FormatCalendar takes it), or
// `no_date` when it holds no valid date.
std::string DateText(const COleDateTime& time,
                     const char* pattern = kMinutePattern,
                     const char* no_date = "no date");

}  // namespace zelmar

#endif  // TOOLS_COMMON_SHOWN_TEXT_H_
