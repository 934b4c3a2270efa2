// The parameters the plug-in does not read get recognisable filler, as a
// host would pass its own data there.

#include "stats/host_calls.h"

namespace stats {
namespace {

// One filler text for every string parameter the plug-in does not read, so each export sees a
// non-null, readable string in those slots.
constexpr const char* kFill = "-";

// AddData0 and RemoveData0 share one signature, so this one helper fills both. The QSO's fields go
// to their fixed slots, and `other` (day 0, valid) stands in for the three dates the plug-in
// ignores. The time is copied into a local so its address can be passed without touching `q`.
int CallWithQso(decltype(&AddData0) export_function, const HostQso& q) {
  COleDateTime other{0.0, COleDateTime::kValid};
  COleDateTime time = q.time;
  return export_function(
      q.own_call.c_str(), q.worked_call.c_str(), &time, &other, &other, &other,
      0, q.frequency_hz, q.mode.c_str(), q.rst_sent.c_str(),
      q.rst_received.c_str(), q.exchange_sent.c_str(),
      q.exchange_received.c_str(), kFill, kFill, kFill, kFill, kFill, kFill,
      kFill, kFill, kFill, q.block_text10.c_str(), 0, 0, 0, 0.0, 0.0, kFill,
      q.block_text17.c_str(), kFill, q.band.c_str(), kFill);
}

}  // namespace

// The result holds views of `q`'s texts, so `q` must outlive every use of the returned input.
QsoInput ViewOf(const HostQso& q) {
  QsoInput view;
  view.own_call = q.own_call;
  view.worked_call = q.worked_call;
  view.time = q.time;
  view.frequency_hz = q.frequency_hz;
  view.mode = q.mode;
  view.rst_sent = q.rst_sent;
  view.rst_received = q.rst_received;
  view.exchange_sent = q.exchange_sent;
  view.exchange_received = q.exchange_received;
  view.block_text10 = q.block_text10;
  view.block_text17 = q.block_text17;
  view.band = q.band;
  return view;
}

int HostAddData(const HostQso& qso) { return CallWithQso(&AddData0, qso); }

int HostRemoveData(const HostQso& qso) {
  return CallWithQso(&RemoveData0, qso);
}

// The call, mode and band go to their places; `unused` is an 8-byte out-buffer this helper never
// reads, and only `message` comes back to the caller.
int HostCheckCall(const std::string& call, const std::string& mode,
                  const std::string& band, char* message) {
  char unused[8] = "";
  return CheckCall0(call.c_str(), 0, 0, mode.c_str(), kFill, kFill, kFill,
                    kFill, kFill, kFill, kFill, kFill, kFill, kFill, 0, 0, 0,
                    0.0, 0.0, kFill, kFill, kFill, kFill, kFill, band.c_str(),
                    kFill, unused, message);
}

// The log flag goes second and the station call third. One zero date serves both date pointers.
int HostResetStats(const std::string& station_call, int contest_log_flag) {
  COleDateTime other{0.0, COleDateTime::kValid};
  return ResetStats0(kFill, contest_log_flag, station_call.c_str(), &other,
                     &other, kFill, kFill, kFill, kFill, kFill, kFill, kFill,
                     kFill, kFill, kFill, 0, 0, 0, 0.0, 0.0, kFill, kFill,
                     kFill);
}

}  // namespace stats
