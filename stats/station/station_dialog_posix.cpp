// POSIX has no dialog of its own: without a form from the embedding
// program, the station details cannot be shown (the Cancel path).

#include "stats/station/station_dialog.h"

namespace stats {

int ShowStationDialog(StationTexts&) { return -1; }

}  // namespace stats
