// The robot's pages and JSON answers, in the look of the other tools'
// pages: readable on a phone, working without JavaScript, every text from a
// log or a request escaped where it is shown.

#ifndef TOOLS_ROBOT_ROBOT_PAGES_H_
#define TOOLS_ROBOT_ROBOT_PAGES_H_

#include <string>
#include <vector>

#include "tools/robot/robot_service.h"

namespace zelmar {

// The submission form, with the window in words.
std::string SubmissionPage(const std::string& window_text);

// The receipt of an accepted log, or the reasons it was not taken.
std::string SubmitAnswerPage(const SubmitAnswer& answer);
std::string SubmitAnswerJson(const SubmitAnswer& answer);

// The public list of the latest log of every call.
std::string LogsPage(const std::vector<StoredLog>& logs);
std::string LogsJson(const std::vector<StoredLog>& logs);

// /results before the first check.
std::string NoResultsPage();

// The entrant's report behind a secret: the report of the last check, or
// word that there is none yet.
std::string ReportPage(const SecretOwner& owner);

// A page for an error status, with `message` (shown text).
std::string ErrorPage(int status, const std::string& message);

// The answer of the committee's check, as JSON.
std::string CheckJson(const CheckSummary& summary);

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_PAGES_H_
