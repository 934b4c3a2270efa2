/*
 * Does the robot's work that sits between the HTTP layer and the SubmissionStore. Submit checks
 * the window, that a log is present and the e-mail, then the log's acceptance, then the call's
 * hourly rate, and only after all of that draws a secret and stores the log. A failure at any step
 * returns the answer with its reasons and skips the steps after it. RunCheck loads the latest log
 * of each call, orders them by file name, runs the cross-check and saves the page and one report
 * per checked log through SaveResults. The hash key drawn in the constructor serves both
 * acceptance and the check.
 */
#include "tools/robot/robot_service.h"

#include <algorithm>

#include "stats/core/text.h"
#include "tools/common/parallel.h"
#include "tools/crosscheck/check_outputs.h"
#include "tools/crosscheck/check_run.h"
#include "tools/robot/robot_options.h"

namespace zelmar {
namespace {

// An e-mail address as the form may bring it: one '@', something on each
// side, no blanks or control characters, at most 254 bytes.
bool IsEmailAddress(const std::string& text) {
  // Refused when longer than 254 bytes, or when '@' is first, last, missing or repeated. For
  // example, "a@b" passes, while "@b", "a@" and "a@b@c" fail.
  const size_t at = text.find('@');
  if (text.size() > 254 || at == 0 || at == std::string::npos ||
      at + 1 == text.size() || text.find('@', at + 1) != std::string::npos) {
    return false;
  }
  // Past those checks, no byte may be a control character, a space, '<', '>' or '"'.
  return std::none_of(text.begin(), text.end(), [](char c) {
    return stats::IsControl(c) || c == ' ' || c == '<' || c == '>' || c == '"';
  });
}

}  // namespace

// Each random byte becomes two lower-case digits, high nibble first, so 16 bytes give 32
// characters. When the randomness fails, hex is left untouched.
stats::Status RandomHex(stats::Env& env, size_t size, std::string* hex) {
  static const char kDigits[] = "0123456789abcdef";
  std::string bytes(size, '\0');
  const stats::Status s = env.RandomBytes(bytes.data(), size);
  if (!s.ok()) return s;
  hex->clear();
  for (unsigned char b : bytes) {
    *hex += kDigits[b >> 4];
    *hex += kDigits[b & 15];
  }
  return stats::Status();
}

// Needs exactly twice size characters, each in 0-9 or a-f; upper-case digits fail, as RandomHex
// never writes them.
bool IsRandomHex(const std::string& text, size_t size) {
  return text.size() == 2 * size &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Each character IsReportNameCharacter rejects, and each '.', becomes '_', so the only dot left is
// the one in ".log". For example, "A.B" becomes "A_B.log".
std::string LogFileName(const std::string& call) {
  std::string name = call;
  for (char& c : name) {
    if (!IsReportNameCharacter(c) || c == '.') c = '_';
  }
  return name + ".log";
}

// key_ is drawn once per robot, so acceptance at upload and the later check hash with the same key
// for as long as this robot lives.
Robot::Robot(SubmissionStore& store, stats::Env& env, RobotPolicy policy)
    : store_(store),
      env_(env),
      policy_(policy),
      key_(RandomHashKey(env)),
      rate_(policy.per_call_hour) {}

// Returns "" when RandomHex fails; Submit turns that empty secret into a kNotStored answer.
std::string Robot::NewSecret() {
  // A robot without the system's randomness hands out no secrets.
  std::string secret;
  return RandomHex(env_, kSecretBytes, &secret).ok() ? secret : "";
}

// opens is inclusive and closes exclusive. With opens 1000 and closes 2000, 999 is not yet open,
// 1000 to 1999 are taken, and 2000 is closed.
std::string Robot::WindowClosed(int64_t now) const {
  if (policy_.opens && now < *policy_.opens) {
    return "the submission window is not open yet: it opens " +
           UtcText(*policy_.opens);
  }
  if (policy_.closes && now >= *policy_.closes) {
    return "the submission window closed " + UtcText(*policy_.closes);
  }
  return "";
}

// For example, with only closes set the text reads "Logs are taken until <time>."
std::string Robot::WindowText() const {
  if (!policy_.opens && !policy_.closes) return "Logs are taken at any time.";
  std::string text = "Logs are taken";
  if (policy_.opens) text += " from " + UtcText(*policy_.opens);
  if (policy_.closes) text += " until " + UtcText(*policy_.closes);
  return text + ".";
}

// The window, empty-log and e-mail checks all run before the first return, so one answer can list
// several reasons at once.
SubmitAnswer Robot::Submit(Upload upload) {
  SubmitAnswer answer;
  const std::string closed = WindowClosed(upload.now);
  if (!closed.empty()) answer.reasons.push_back(closed);
  if (upload.log.empty()) {
    answer.reasons.push_back("no log: choose a log file or paste the log");
  }
  if (!upload.email.empty() && !IsEmailAddress(upload.email)) {
    answer.reasons.push_back("the e-mail address is not one");
  }
  // Answers returned before the store keep the default outcome kRefused, unless a later step sets
  // another.
  if (!answer.reasons.empty()) return answer;
  answer.acceptance = AcceptLogBytes(upload.log, key_);
  const Acceptance& a = answer.acceptance;
  if (!a.accepted) {
    answer.reasons = a.errors;
    return answer;
  }
  // The rate is taken only after acceptance, so logs refused by the checks above never count
  // against their call's hour.
  if (!rate_.Take(a.call, upload.now)) {
    answer.outcome = SubmitOutcome::kTooMany;
    answer.reasons.push_back(
        "more than " + std::to_string(policy_.per_call_hour) + " logs of " +
        a.call + " in an hour; send the corrected log later");
    return answer;
  }
  // The secret is drawn only once the log is accepted and within its rate. If none can be drawn,
  // the store is never called and the answer becomes kNotStored.
  answer.secret = NewSecret();
  NewSubmission submission{a.call,
                           a.category,
                           upload.email,
                           answer.secret,
                           UtcText(upload.now),
                           static_cast<int64_t>(a.lines),
                           std::move(upload.log)};
  // Add returns once the group holding this log has been committed, or has failed.
  const stats::Status stored =
      answer.secret.empty()
          ? stats::Status::IoError("the system gives no random numbers")
          : store_.Add(submission, &answer.stored);
  if (!stored.ok()) {
    answer.outcome = SubmitOutcome::kNotStored;
    answer.reasons.push_back("the log could not be stored: " + stored.reason() +
                             "; please send it again");
    return answer;
  }
  answer.outcome = SubmitOutcome::kAccepted;
  return answer;
}

namespace {

// The check run of the latest logs, each named as its call's file, in the
// order of the names as zelmar-check takes files; each log's bytes are
// handed over as it is read.
CheckRun ReadLatest(std::vector<LatestLog>& latest, const HashKey& key) {
  // Sorting by LogFileName rather than by call keeps the order of the names, which can differ once
  // characters are replaced. After the sort, file i is latest[i], which the callback below relies
  // on.
  std::sort(latest.begin(), latest.end(),
            [](const LatestLog& a, const LatestLog& b) {
              return LogFileName(a.stored.call) < LogFileName(b.stored.call);
            });
  CheckRun run;
  for (const LatestLog& l : latest) {
    const std::string name = LogFileName(l.stored.call);
    run.files.push_back({name, name, ""});
  }
  // The callback moves each log's bytes out of latest[i] instead of copying them, and always
  // reports success. RunCheck later uses only the stored fields that remain.
  ReadRunLogs(run, key, [&](size_t i, std::string* bytes, std::string*) {
    *bytes = std::move(latest[i].log);
    return true;
  });
  return run;
}

}  // namespace

// check_mutex_ makes a second RunCheck wait for the first; Submit does not take it.
stats::Status Robot::RunCheck(int64_t now, CheckSummary* summary) {
  std::lock_guard<std::mutex> lock(check_mutex_);
  std::vector<LatestLog> latest;
  stats::Status s = store_.LoadLatest(&latest);
  if (!s.ok()) return s;
  CheckRun run = ReadLatest(latest, key_);
  CheckLimits limits;
  limits.hash_key = key_;
  CrossCheckRun(run, limits);
  CheckResults results;
  results.checked = UtcText(now);
  // file_of_log maps log i of the run back to its index in latest, which is also its file index
  // after the sort.
  results.logs = static_cast<int64_t>(run.logs.size());
  // QSO lines, as the receipts and the logs received count them.
  for (uint32_t file : run.file_of_log)
    results.qsos += latest[file].stored.qsos;
  results.page = ResultsPage(run);
  // Sized first, so each parallel task writes only its own slot and no task adds to the vector.
  results.reports.resize(run.logs.size());
  ParallelFor(run.logs.size(), [&](size_t i) {
    const StoredLog& stored = latest[run.file_of_log[i]].stored;
    results.reports[i] = {stored.call, stored.id, EntrantReport(run, i)};
  });
  s = store_.SaveResults(results);
  // summary is written only when the results were saved.
  if (s.ok()) *summary = {results.logs, results.qsos};
  return s;
}

}  // namespace zelmar
