// The contest's rules for one QSO, in one place: its three modes with their
// points and Cabrillo names, and the order of the acceptance tests. The
// accounting, the tally, the Cabrillo writer and the score tool all ask
// here, so they cannot drift apart.

#ifndef STATS_CORE_QSO_RULES_H_
#define STATS_CORE_QSO_RULES_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace stats {

// A contest mode as the host names it, its points and its Cabrillo name.
struct ContestMode {
  const char* host_name;
  int32_t points;
  const char* cabrillo_name;
};

// In the order of the summary's counts: CW, SSB, RTTY.
inline constexpr ContestMode kContestModes[] = {
    {"CW", 2, "CW"},
    {"SSB", 1, "PH"},
    {"RTTY", 3, "RY"},
};
inline constexpr int kContestModeCount = 3;

// Returns the index in kContestModes of `mode` (exact text), or -1 when it is
// no contest mode.
int ContestModeIndex(std::string_view mode);

// Returns the index in kContestModes of the Cabrillo mode `name` ("CW",
// "PH" or "RY", exact text), or -1.
int ContestModeIndexOfCabrillo(std::string_view name);

// Returns the points of a QSO in `mode`: CW 2, SSB 1, RTTY 3, any other 0.
int32_t PointsOf(std::string_view mode);

// Returns "CW", "PH" or "RY" for "CW", "SSB" and "RTTY", "??" for any other.
const char* CabrilloModeOf(std::string_view mode);

// Why a QSO is rejected.
enum class Problem {
  kNoTestMode,  // the mode is not a contest mode
  kNoExchange,  // the sent or the received exchange is empty
  kNotKdaCode,  // the received exchange, normalised, is no KDA code
};

// Returns the first test that the exchanges fail (both present, then the
// KDA code of the normalised received exchange), or nothing.
std::optional<Problem> CheckExchanges(std::string_view exchange_sent,
                                      std::string_view exchange_received);

// Returns the first test that a logged QSO fails, in the plug-in's order
// (mode, then CheckExchanges), or nothing when it is accepted.
std::optional<Problem> Classify(std::string_view mode,
                                std::string_view exchange_sent,
                                std::string_view exchange_received);

}  // namespace stats

#endif  // STATS_CORE_QSO_RULES_H_
