// A logged or deleted QSO as the host hands it over: the parameters of
// AddData0 and RemoveData0 that the plug-in reads, viewed, valid for the
// duration of the call.

#ifndef STATS_CORE_QSO_INPUT_H_
#define STATS_CORE_QSO_INPUT_H_

#include <cstdint>
#include <string_view>

#include "stats/stats.h"

namespace stats {

struct QsoInput {
  std::string_view own_call;
  std::string_view worked_call;
  COleDateTime time{0.0, COleDateTime::kValid};
  uint32_t frequency_hz = 0;
  std::string_view mode;
  std::string_view rst_sent;
  std::string_view rst_received;
  std::string_view exchange_sent;
  std::string_view exchange_received;
  std::string_view block_text10;
  std::string_view block_text17;
  std::string_view band;
};

}  // namespace stats

#endif  // STATS_CORE_QSO_INPUT_H_
