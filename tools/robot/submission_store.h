// Where the robot keeps every submission, and the results of the last
// check: an SQLite database in WAL mode, synced at every commit, whose
// schema carries its version and migrates itself forward.
//
// A receipt is handed out only after the log's commit is synced. Uploads
// that arrive together are committed together, one sync for the group (a
// writer queue: the first waiting writer commits for all behind it), so
// durability costs one sync per group, not per log.

#ifndef TOOLS_ROBOT_SUBMISSION_STORE_H_
#define TOOLS_ROBOT_SUBMISSION_STORE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "stats/core/status.h"

struct sqlite3;

namespace zelmar {

// The schema's version that this program writes.
inline constexpr int kStoreVersion = 2;

// A log to keep.
struct NewSubmission {
  std::string call, category, email, secret;
  std::string received;  // UTC, YYYY-MM-DDTHH:MM:SSZ
  int64_t qsos = 0;
  std::string log;  // the bytes as sent
};

// A log kept: the receipt is "ZT-" and its number in the order of commits.
struct StoredLog {
  int64_t id = 0;
  std::string receipt, call, category, received;
  int64_t qsos = 0;
};

// The latest log of a call, with or without its bytes.
struct LatestLog {
  StoredLog stored;
  std::string log;
};

// What a report secret stands for.
struct SecretOwner {
  StoredLog stored;
  bool latest = false;  // no later log of the call has come in
  bool checked = false;
  std::string report;     // the call's report in the last check, if any
  std::string report_of;  // the receipt of the log that report is of
};

// The results of a check.
struct CheckResults {
  std::string checked;  // UTC, when
  int64_t logs = 0, qsos = 0;
  std::string page;  // results.html
  struct Report {
    std::string call;
    int64_t log_id = 0;  // the submission checked
    std::string text;
  };
  std::vector<Report> reports;
};

class SubmissionStore {
 public:
  // Opens or creates the database at `path` and brings its schema to
  // kStoreVersion. Fails, with the reason in words, when it is locked by
  // another process, corrupt, of a later version, or cannot be written.
  static stats::Status Open(const std::string& path,
                            std::unique_ptr<SubmissionStore>* store);

  // Opens the database at `path` and brings its schema to `version` only;
  // for the tests of migration.
  static stats::Status OpenAtVersion(const std::string& path, int version,
                                     std::unique_ptr<SubmissionStore>* store);

  ~SubmissionStore();
  SubmissionStore(const SubmissionStore&) = delete;
  SubmissionStore& operator=(const SubmissionStore&) = delete;

  // Keeps `submission`, committed and synced, and sets `stored`. Safe to
  // call from many threads; their logs are numbered in commit order.
  stats::Status Add(const NewSubmission& submission, StoredLog* stored);

  // Calls `each` with the latest log of every call, by call, without its
  // bytes.
  stats::Status ListLatest(const std::function<void(const StoredLog&)>& each);

  // Sets `latest` to the latest log of every call, by call, with its
  // bytes.
  stats::Status LoadLatest(std::vector<LatestLog>* latest);

  // Sets `bytes` to the latest log of `call`; kNotFound when none.
  stats::Status LatestLogOf(const std::string& call, std::string* bytes);

  // Sets `owner` from the log given the report secret `secret`; kNotFound
  // when none was.
  stats::Status FindSecret(const std::string& secret, SecretOwner* owner);

  // Replaces the results of the last check with `results`, in one commit.
  stats::Status SaveResults(const CheckResults& results);

  // Sets `page` to results.html of the last check; kNotFound before one.
  stats::Status ResultsPage(std::string* page);

  // The schema's version as stored.
  int Version();

 private:
  struct Writer;
  SubmissionStore(sqlite3* writer, sqlite3* reader);
  stats::Status CommitGroup(const std::vector<Writer*>& group);
  // Calls `each` with the latest log of every call, by call, and its bytes
  // when `with_bytes`.
  stats::Status ReadLatest(
      bool with_bytes,
      const std::function<void(const StoredLog&, std::string)>& each);

  sqlite3* const writer_;  // used by the one committing writer at a time
  sqlite3* const reader_;  // guarded by read_mutex_
  std::mutex read_mutex_;
  std::mutex write_mutex_;  // one transaction on writer_ at a time
  std::mutex queue_mutex_;
  std::deque<Writer*> queue_;
};

}  // namespace zelmar

#endif  // TOOLS_ROBOT_SUBMISSION_STORE_H_
