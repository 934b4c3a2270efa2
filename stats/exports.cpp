// The export layer: the only place with module-wide state. Each export
// reads its parameters (a null text reads as ""), hands them to the loaded
// plug-in instance, and lets no exception reach the host.

#include <exception>
#include <string_view>

#include "stats/core/kda_codes.h"
#include "stats/plugin.h"
#include "stats/stats.h"

namespace stats {
namespace {

// Created when the library is loaded, destroyed when it is unloaded.
Plugin the_plugin;

// A null text reads as empty; otherwise the view runs to the terminating NUL and lasts only as
// long as the host's buffer.
std::string_view Arg(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// A null time pointer yields a time whose status is kNull instead of a read through the pointer.
COleDateTime DateArg(const COleDateTime* time) {
  return time == nullptr ? COleDateTime{0.0, COleDateTime::kNull} : *time;
}

// Gathers the twelve values the plug-in uses; texts go through Arg and the time through DateArg,
// so no null pointer reaches Plugin.
QsoInput QsoArgs(Text own_call, Text worked_call, COleDateTime* qso_time,
                 unsigned frequency_hz, Text mode, Text rst_sent,
                 Text rst_received, Text exchange_sent, Text exchange_received,
                 Text block_text10, Text block_text17, Text band) {
  QsoInput qso;
  qso.own_call = Arg(own_call);
  qso.worked_call = Arg(worked_call);
  qso.time = DateArg(qso_time);
  qso.frequency_hz = frequency_hz;
  qso.mode = Arg(mode);
  qso.rst_sent = Arg(rst_sent);
  qso.rst_received = Arg(rst_received);
  qso.exchange_sent = Arg(exchange_sent);
  qso.exchange_received = Arg(exchange_received);
  qso.block_text10 = Arg(block_text10);
  qso.block_text17 = Arg(block_text17);
  qso.band = Arg(band);
  return qso;
}

// Runs `body`; an exception (memory exhausted) yields `failed` instead.
template <typename Result, typename Body>
Result Guarded(Result failed, Body body) {
  // catch (...) takes exceptions of every type, so none crosses into the host.
  try {
    return body();
  } catch (...) {
    return failed;
  }
}

}  // namespace

// Returns the one module-wide instance, so every export and the tests share its state.
Plugin& LoadedPlugin() { return the_plugin; }

}  // namespace stats

using stats::Arg;
using stats::Guarded;
using stats::LoadedPlugin;

// Unnamed parameters are accepted and ignored; an exception makes the add answer 0, the same
// answer a refused QSO gets.
int AddData0(Text own_call, Text worked_call, COleDateTime* qso_time,
             COleDateTime*, COleDateTime*, COleDateTime*, unsigned,
             unsigned frequency_hz, Text mode, Text rst_sent, Text rst_received,
             Text exchange_sent, Text exchange_received, Text, Text, Text, Text,
             Text, Text, Text, Text, Text, Text block_text10, int, int, int,
             double, double, Text, Text block_text17, Text, Text band, Text) {
  return Guarded(0, [&] {
    return LoadedPlugin().AddData(
        stats::QsoArgs(own_call, worked_call, qso_time, frequency_hz, mode,
                       rst_sent, rst_received, exchange_sent, exchange_received,
                       block_text10, block_text17, band));
  });
}

int RemoveData0(Text, Text worked_call, COleDateTime*, COleDateTime*,
                COleDateTime*, COleDateTime*, unsigned, unsigned, Text mode,
                Text, Text, Text exchange_sent, Text exchange_received, Text,
                Text, Text, Text, Text, Text, Text, Text, Text, Text, int, int,
                int, double, double, Text, Text, Text, Text band, Text) {
  // Own call, time, frequency, RSTs and block texts go in as null or 0, so removal rests on the
  // worked call, mode, exchanges and band alone.
  return Guarded(0, [&] {
    return LoadedPlugin().RemoveData(stats::QsoArgs(
        nullptr, worked_call, nullptr, 0, mode, nullptr, nullptr, exchange_sent,
        exchange_received, nullptr, nullptr, band));
  });
}

int CheckCall0(Text call, unsigned, unsigned, Text mode, Text, Text, Text, Text,
               Text, Text, Text, Text, Text, Text, int, int, int, double,
               double, Text, Text, Text, Text, Text, Text band, Text, char*,
               char* message) {
  // Here the failure value is 1, the answer the tests expect for a call that is not refused, so an
  // exception lets the call through.
  return Guarded(1, [&] {
    return LoadedPlugin().CheckCall(Arg(call), Arg(mode), Arg(band), message);
  });
}

int IsValidExchg0(Text exchange, Text, Text, Text, int, int, int) {
  // Not guarded: a null exchange reads as "" and IsKdaCode alone decides, with no case folding, as
  // the tests show for "z03".
  return stats::IsKdaCode(Arg(exchange));
}

int GetExchgCount0(Text, Text, Text) { return 1; }

const char* GetSerialFormat0(Text, Text, Text, Text, Text, Text, Text, Text,
                             Text, Text, int, int, int, double, double, Text,
                             Text, Text) {
  return "D";
}

const char* GetAllowedSerialFields0() { return "D"; }

const char* GetResult0(int* score) {
  // On an exception the literal "" is returned, so the host always gets a readable, non-null text.
  return Guarded<const char*>("",
                              [&] { return LoadedPlugin().GetResult(score); });
}

int ResetStats0(Text, int contest_log_flag, Text station_call, COleDateTime*,
                COleDateTime*, Text, Text, Text, Text, Text, Text, Text, Text,
                Text, Text, int, int, int, double, double, Text, Text, Text) {
  // Only the station call and the contest log flag reach the plug-in; failure also answers 1.
  return Guarded(1, [&] {
    return LoadedPlugin().ResetStats(Arg(station_call), contest_log_flag);
  });
}

int GetNumberOfSets() { return 1; }

// Only set 0 has a name; every other index, negative ones included, gets "".
const char* GetSetName(int set) { return set == 0 ? "ZELMAR TEST" : ""; }

void SetupSet0() {
  // The lambda returns 0 only to give Guarded a result type; the value is discarded.
  Guarded(0, [] {
    LoadedPlugin().SetupSet();
    return 0;
  });
}
