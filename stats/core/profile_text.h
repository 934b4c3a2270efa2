// The rules of a Windows-style settings ("private profile", ini) file, as
// text in and text out: which value a read finds, and what the file holds
// after a write. They follow the platform's own private-profile functions
// as the Windows test suite observes them, so the POSIX environment and the
// in-memory test environments keep settings files exactly as Windows does.

#ifndef STATS_CORE_PROFILE_TEXT_H_
#define STATS_CORE_PROFILE_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stats {

// Size of the read buffer: a value comes back with at most 9999 characters.
constexpr size_t kProfileBufferSize = 10000;

// Returns the value of `key` in `section` of the file text (sections and
// keys found regardless of case), without blanks at either end and without
// one pair of quotation marks that encloses it whole, cut to
// kProfileBufferSize - 1 characters; nothing when the section or the key is
// missing.
std::optional<std::string> FindProfileValue(std::string_view text,
                                            std::string_view section,
                                            std::string_view key);

// Returns what a read gives when there is no value: `fallback` (null reads
// as "") less its trailing blanks, cut like a value.
std::string ProfileFallback(const char* fallback);

// Returns the file text after setting `key` in `section` to `value`: an
// existing key is updated in place, a new key goes to the end of its
// section, a missing section is added at the end. The whole text is
// rewritten with CR LF line ends. Returns nothing when the key already holds
// exactly that value, so the file need not be written.
std::optional<std::string> SetProfileValue(std::string_view text,
                                           std::string_view section,
                                           std::string_view key,
                                           std::string_view value);

}  // namespace stats

#endif  // STATS_CORE_PROFILE_TEXT_H_
