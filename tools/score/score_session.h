// One run of the plug-in over a log, driven as the logging host drives it:
// reset with the station call sign, then for each QSO the tour check at the
// QSO's time and the logging, then the score request.

#ifndef TOOLS_SCORE_SCORE_SESSION_H_
#define TOOLS_SCORE_SCORE_SESSION_H_

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "stats/core/qso_rules.h"
#include "stats/host_calls.h"
#include "tools/score/adif_reader.h"

namespace zelmar {

struct StationOptions {
  std::optional<std::string> name, category, club, email, operators, address,
      soapbox;  // address and soapbox: "\n" (two characters) breaks a line
};

struct SessionOptions {
  std::string own_call;  // required
  bool cabrillo = true;
  // Refused QSOs are not logged at all, as a strict host would do; by
  // default they are logged, as the operator did log them.
  bool strict_tours = false;
  // The sent exchange of every QSO, instead of the log's STX_STRING / STX.
  std::optional<std::string> sent_exchange;
  bool sent_serial = false;  // the sent exchange is 001, 002, ... instead
  StationOptions station;
};

// How the plug-in took one record of the log, kept for the records that
// were refused or rejected. The record's texts are not copied: map the
// record again (ToHostQso) to show them.
struct QsoOutcome {
  size_t record = 0;  // 1-based, in file order
  bool accepted = false;
  bool duplicate = false;  // accepted, but an equal record was stored
  std::optional<stats::Problem> problem;  // why it was rejected
  bool repeat = false;                    // the tour check refused it
  size_t earlier_record = 0;              // the QSO that made it a repeat
  COleDateTime earlier_time{0.0, COleDateTime::kInvalid};
};

// A record that was not handed to the plug-in because one of the fields the
// tool reads holds a control character.
struct UnreadableRecord {
  size_t record = 0;       // 1-based, in file order
  std::string_view field;  // the first such field (a static text)
};

// The stored QSOs of one tour on one band.
struct TourCell {
  int qsos = 0;
  int by_mode[stats::kContestModeCount] = {};  // in kContestModes' order
  int points = 0;
};

// Stored QSOs per tour and band. A tour is numbered by its hour since the
// OLE epoch (day number * 24 + hour); kNoTour holds QSOs without a date.
using TourCounts = std::map<long, std::map<std::string, TourCell>>;

// For each KDA code worked, per band, how many distinct multiplier keys
// (mode and hour) it counted on.
using KdaWorked = std::map<std::string, std::map<std::string, int>>;
constexpr long kNoTour = LONG_MIN;

struct SessionResult {
  size_t records = 0;
  size_t not_qsos = 0;  // records without any field the tool reads
  size_t stored = 0;    // QSOs in the plug-in's store at the end
  size_t duplicates = 0;
  size_t rejected = 0;
  size_t refused = 0;           // by the tour rule (stored too, unless strict)
  size_t no_sent_exchange = 0;  // QSOs handed over without a sent exchange
  // The score with the refused QSOs struck out; with strict tours, or when
  // none was refused, the score itself.
  int score_without_refused = 0;
  std::vector<std::string> bands;            // in the summary's order
  std::vector<UnreadableRecord> unreadable;  // in file order
  std::vector<QsoOutcome> findings;          // in file order
  TourCounts tours;
  KdaWorked kda_worked;
  COleDateTime first_time{0.0, COleDateTime::kInvalid};  // of a stored QSO
  COleDateTime last_time{0.0, COleDateTime::kInvalid};
  std::string summary;  // as GetResult0 returns it
  int score = 0;        // the score, also when the Cabrillo flag gave -1
  std::string report_file;
  std::string cabrillo_file;  // empty without the Cabrillo log
  std::string category;       // the station's, as the Cabrillo log has it
  // Every file some write of this run failed on, with the reason of its
  // first failure; a file named here does not hold this run's output whole.
  std::map<std::string, std::string> failed_files;
};

// What the screen and the page call a band whose text is empty.
inline constexpr const char* kNoBandName = "(no band)";

// `band` as the screen and the page name it: an empty band text is a band
// too.
inline std::string_view BandName(const std::string& band) {
  return band.empty() ? std::string_view(kNoBandName) : std::string_view(band);
}

// The kind of a rejection in a few words: "not a KDA code".
const char* ProblemName(stats::Problem problem);

// Why the plug-in rejected `qso`, in words, for `problem`: its kind with the
// text at fault.
std::string RejectionReason(const stats::HostQso& qso, stats::Problem problem);

// Returns the station call sign of a log: the first record's
// STATION_CALLSIGN, else its OPERATOR; "" when neither is there.
std::string OwnCallOf(const std::vector<AdifRecord>& records);

// Runs the plug-in over `records` with the files of `files` (its current
// folder becomes the host's folder, and a "Plugins" folder is created in
// it). No program is started, whatever the folder holds.
SessionResult RunSession(const std::vector<AdifRecord>& records,
                         const SessionOptions& options, stats::Env& files);

}  // namespace zelmar

#endif  // TOOLS_SCORE_SCORE_SESSION_H_
