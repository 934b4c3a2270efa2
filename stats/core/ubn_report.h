// The problem report: one file per station call sign, a header written at
// every reset, then one line per rejected QSO. It is a text file: every line
// feed is stored as CR LF on every platform. The file is opened and closed
// within each call.

#ifndef STATS_CORE_UBN_REPORT_H_
#define STATS_CORE_UBN_REPORT_H_

#include <string>
#include <string_view>

#include "stats/core/env.h"
#include "stats/core/qso_input.h"
#include "stats/core/qso_rules.h"

namespace stats {

// Returns `call` with each of / \ : * ? " < > | and each control character
// replaced by "_", so that a call sign always names a file in the current
// folder. Nothing else changes (no trimming).
std::string SafeFileName(std::string_view call);

// Returns the report file name of a station call sign: "UA3A_P-ubn.txt".
std::string ReportFileName(std::string_view call);

// Creates or empties the report of `call` and writes its header. Failures
// are ignored.
void StartReport(Env& env, std::string_view call);

// Returns `text` as a text-mode stream stores it: each "\n" as "\r\n".
std::string TextModeBytes(std::string_view text);

// Returns the bytes of the problem line of a rejected QSO, CR LF included.
// `date_field` is the QSO time as DateField gives it; for kNotKdaCode the
// normalised received exchange is shown as well.
std::string ProblemLine(const QsoInput& qso, std::string_view date_field,
                        Problem problem);

}  // namespace stats

#endif  // STATS_CORE_UBN_REPORT_H_
