#include "stats/core/qso_rules.h"

#include <string>

#include "stats/core/kda_codes.h"

namespace stats {

int ContestModeIndex(std::string_view mode) {
  for (int i = 0; i < kContestModeCount; ++i) {
    if (mode == kContestModes[i].host_name) return i;
  }
  return -1;
}

int ContestModeIndexOfCabrillo(std::string_view name) {
  for (int i = 0; i < kContestModeCount; ++i) {
    if (name == kContestModes[i].cabrillo_name) return i;
  }
  return -1;
}

int32_t PointsOf(std::string_view mode) {
  const int index = ContestModeIndex(mode);
  return index < 0 ? 0 : kContestModes[index].points;
}

const char* CabrilloModeOf(std::string_view mode) {
  const int index = ContestModeIndex(mode);
  return index < 0 ? "??" : kContestModes[index].cabrillo_name;
}

std::optional<Problem> CheckExchanges(std::string_view exchange_sent,
                                      std::string_view exchange_received) {
  if (exchange_received.empty() || exchange_sent.empty()) {
    return Problem::kNoExchange;
  }
  // Only the received exchange is normalised and checked against the KDA codes; the sent exchange
  // only has to be non-empty.
  if (!IsKdaCode(NormaliseExchange(exchange_received))) {
    return Problem::kNotKdaCode;
  }
  return std::nullopt;
}

std::optional<Problem> Classify(std::string_view mode,
                                std::string_view exchange_sent,
                                std::string_view exchange_received) {
  if (ContestModeIndex(mode) < 0) return Problem::kNoTestMode;
  return CheckExchanges(exchange_sent, exchange_received);
}

}  // namespace stats
