/*
 * Keeps submissions and check results in one SQLite database through two connections: writer_ for
 * inserts and results, reader_ for queries. Opening puts the database in WAL mode with
 * synchronous=FULL, then runs kMigrations up to the wanted version in one transaction, recording
 * progress in user_version. Concurrent Add calls queue up, and the first in line commits a group
 * of up to kMaxGroup submissions in one transaction. write_mutex_ keeps those commits and
 * SaveResults apart, and every read takes read_mutex_. A call's latest log is its submission with
 * the highest id.
 */
#include "tools/robot/submission_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

namespace zelmar {
namespace {

using stats::Status;

// Each step brings the schema from its index to the next version.
constexpr const char* kMigrations[] = {
    // 1: the submissions, numbered in commit order, never reused.
    "CREATE TABLE submissions(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " call TEXT NOT NULL, category TEXT NOT NULL, received TEXT NOT NULL,"
    " qsos INTEGER NOT NULL, email TEXT NOT NULL, secret TEXT NOT NULL UNIQUE,"
    " log BLOB NOT NULL);"
    "CREATE INDEX submissions_by_call ON submissions(call, id);",
    // 2: the results of the last check.
    "CREATE TABLE check_results(only INTEGER PRIMARY KEY CHECK(only = 1),"
    " checked TEXT NOT NULL, logs INTEGER NOT NULL, qsos INTEGER NOT NULL,"
    " page BLOB NOT NULL);"
    "CREATE TABLE reports(call TEXT PRIMARY KEY, log_id INTEGER NOT NULL,"
    " report BLOB NOT NULL);",
};
// Adding a migration means raising kStoreVersion with it; otherwise this fails to compile.
static_assert(std::size(kMigrations) == kStoreVersion);

// The latest log of each call is the one with the highest number.
constexpr const char* kLatestIds =
    "(SELECT MAX(id) FROM submissions GROUP BY call)";

// Why `db` failed, in words a committee member can act on.
Status Failure(sqlite3* db, int code, const std::string& doing) {
  // db can be null when opening failed without a handle, and then the message comes from the code
  // alone.
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // Extended result codes are switched on, so the low byte picks out the primary code; for
  // example, SQLITE_BUSY_SNAPSHOT is handled as SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      why = "it is locked by another process (" + why + ")";
      break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      why = "it is not a database, or it is damaged (" + why + ")";
      break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      why = "it cannot be opened for writing (" + why + ")";
      break;
    default:
      break;
  }
  return Status::IoError(doing + ": " + why);
}

Status Exec(sqlite3* db, const char* sql, const char* doing) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? Status() : Failure(db, code, doing);
}

// One prepared statement, finalized when it goes.
class Statement {
 public:
  // code_ keeps the result of prepare. After a failed prepare, ok() is false, Row() returns false
  // without stepping, and Failed reports the cause.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // ROW and DONE count as fine because code_ later holds the last step's result.
  bool ok() const {
    return code_ == SQLITE_OK || code_ == SQLITE_ROW || code_ == SQLITE_DONE;
  }
  Status Failed(const char* doing) const { return Failure(db_, code_, doing); }
  // With SQLITE_STATIC, SQLite reads the caller's bytes in place, so the bound strings must live
  // unchanged until the statement has been stepped. Sizes are cast to int.
  void Text(int at, const std::string& text) {
    sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  void Blob(int at, const std::string& bytes) {
    sqlite3_bind_blob(stmt_, at, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
  }
  void Int(int at, int64_t value) { sqlite3_bind_int64(stmt_, at, value); }
  // Steps once: true while a row is there.
  bool Row() {
    // A statement whose last step failed is never stepped again; code_ keeps the failure.
    if (!ok()) return false;
    code_ = sqlite3_step(stmt_);
    return code_ == SQLITE_ROW;
  }
  // Runs a statement that returns no rows, then makes it ready again.
  bool Run() {
    // The reset lets the same statement be bound and run again in a loop. Its return is ignored,
    // so code_ still holds the step's result.
    Row();
    sqlite3_reset(stmt_);
    return code_ == SQLITE_DONE;
  }
  // Reads any column as raw bytes, and a NULL as "". That is how a call with no report in a LEFT
  // JOIN gets an empty report.
  std::string Column(int at) const {
    const void* data = sqlite3_column_blob(stmt_, at);
    const int size = sqlite3_column_bytes(stmt_, at);
    return data ? std::string(static_cast<const char*>(data), size)
                : std::string();
  }
  int64_t Number(int at) const { return sqlite3_column_int64(stmt_, at); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int code_;
};

// Pads to at least six digits without cutting: 42 gives "ZT-000042" and 1234567 gives
// "ZT-1234567".
std::string ReceiptOf(int64_t id) {
  std::string digits = std::to_string(id);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "ZT-" + digits;
}

// Reads id, call, category, received and qsos from columns 0 to 4.
StoredLog StoredFrom(const Statement& row) {
  StoredLog stored;
  stored.id = row.Number(0);
  stored.receipt = ReceiptOf(stored.id);
  stored.call = row.Column(1);
  stored.category = row.Column(2);
  stored.received = row.Column(3);
  stored.qsos = row.Number(4);
  return stored;
}

// On failure, SQLite may still hand back a handle; it is closed and *db set to null, so the caller
// has nothing to close.
Status OpenConnection(const std::string& path, sqlite3** db) {
  // A link planted at the database's name is not followed.
  const int code =
      sqlite3_open_v2(path.c_str(), db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                          SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX,
                      nullptr);
  if (code != SQLITE_OK) {
    const Status failed = Failure(*db, code, "the database " + path);
    sqlite3_close(*db);
    *db = nullptr;
    return failed;
  }
  // Waits up to 5000 ms on a lock held by the other connection or another process before failing
  // with SQLITE_BUSY.
  sqlite3_busy_timeout(*db, 5000);
  sqlite3_extended_result_codes(*db, 1);
  return Status();
}

int UserVersion(sqlite3* db) {
  Statement read(db, "PRAGMA user_version");
  return read.Row() ? static_cast<int>(read.Number(0)) : -1;
}

// WAL, synced at every commit, the schema brought to `version`.
Status Prepare(sqlite3* db, const std::string& path, int version) {
  const std::string doing = "the database " + path;
  {
    Statement mode(db, "PRAGMA journal_mode=WAL");
    if (!mode.Row()) return mode.Failed(doing.c_str());
    if (mode.Column(0) != "wal") {
      return Status::IoError(doing + ": it cannot be put in WAL mode");
    }
  }
  Status s = Exec(db, "PRAGMA synchronous=FULL", doing.c_str());
  if (!s.ok()) return s;
  // The write lock is taken before reading user_version, so two openers cannot both run the same
  // migration.
  s = Exec(db, "BEGIN IMMEDIATE", doing.c_str());
  if (!s.ok()) return s;
  const int stored = UserVersion(db);
  if (stored > kStoreVersion) {
    Exec(db, "ROLLBACK", "");
    return Status::IoError(doing + ": its schema is version " +
                           std::to_string(stored) +
                           ", made by a later zelmar-robot than this one (" +
                           std::to_string(kStoreVersion) + ")");
  }
  // Starts from the stored version, reading -1 as 0. For example, stored 1 and version 2 runs only
  // kMigrations[1], then sets user_version=2. A stored version at or above version runs nothing.
  for (int step = std::max(stored, 0); step < version; ++step) {
    s = Exec(db, kMigrations[step], doing.c_str());
    if (!s.ok()) break;
    const std::string set = "PRAGMA user_version=" + std::to_string(step + 1);
    s = Exec(db, set.c_str(), doing.c_str());
    if (!s.ok()) break;
  }
  if (s.ok()) s = Exec(db, "COMMIT", doing.c_str());
  // The rollback undoes every step of this call, so a failed migration leaves the schema where it
  // was.
  if (!s.ok()) Exec(db, "ROLLBACK", "");
  return s;
}

}  // namespace

// A thread waiting for its submission to be committed.
struct SubmissionStore::Writer {
  // Both pointers point into the frame of the waiting Add call, which stays alive until done is
  // set.
  const NewSubmission* submission = nullptr;
  StoredLog* stored = nullptr;
  Status status;
  bool done = false;
  std::condition_variable wake;
};

Status SubmissionStore::Open(const std::string& path,
                             std::unique_ptr<SubmissionStore>* store) {
  return OpenAtVersion(path, kStoreVersion, store);
}

Status SubmissionStore::OpenAtVersion(const std::string& path, int version,
                                      std::unique_ptr<SubmissionStore>* store) {
  // Only the writer prepares the schema. The reader opens afterwards and so finds it migrated; a
  // failed OpenConnection has already closed its own handle.
  sqlite3 *writer = nullptr, *reader = nullptr;
  Status s = OpenConnection(path, &writer);
  if (s.ok()) s = Prepare(writer, path, version);
  if (s.ok()) s = OpenConnection(path, &reader);
  if (!s.ok()) {
    sqlite3_close(writer);
    return s;
  }
  store->reset(new SubmissionStore(writer, reader));
  return Status();
}

SubmissionStore::SubmissionStore(sqlite3* writer, sqlite3* reader)
    : writer_(writer), reader_(reader) {}

SubmissionStore::~SubmissionStore() {
  sqlite3_close(reader_);
  sqlite3_close(writer_);
}

int SubmissionStore::Version() {
  std::lock_guard<std::mutex> lock(read_mutex_);
  return UserVersion(reader_);
}

// At most this many logs share one commit: a group is committed in a few
// milliseconds, and the writers behind it form the next.
constexpr size_t kMaxGroup = 64;

// Example: with 70 writers queued, the first commits 64, then wakes the 65th, who commits the
// other 6.
Status SubmissionStore::Add(const NewSubmission& submission,
                            StoredLog* stored) {
  Writer me;
  me.submission = &submission;
  me.stored = stored;
  std::unique_lock<std::mutex> lock(queue_mutex_);
  queue_.push_back(&me);
  while (!me.done && queue_.front() != &me) me.wake.wait(lock);
  // done means an earlier leader committed this submission in its group; otherwise this writer is
  // now first in line and leads.
  if (me.done) return me.status;
  // The first in line commits for everyone behind it.
  const size_t size = std::min(queue_.size(), kMaxGroup);
  std::vector<Writer*> group(queue_.begin(), queue_.begin() + size);
  // Unlocked while committing, so new writers can join the queue; they wait for the next group.
  lock.unlock();
  Status committed;
  try {
    // Sets only the status. Whatever the outcome, the loop below removes the group and wakes its
    // writers.
    committed = CommitGroup(group);
  } catch (const std::exception& e) {
    // The writers behind must still be woken, told that nothing was kept.
    committed = Status::IoError(std::string("storing the log: ") + e.what());
  }
  lock.lock();
  for (Writer* writer : group) {
    // Only a leader pops, and new writers join at the back, so these pops remove exactly this
    // group.
    queue_.pop_front();
    writer->status = committed;
    writer->done = true;
    if (writer != &me) writer->wake.notify_one();
  }
  // Wakes the next in line to lead the following group.
  if (!queue_.empty()) queue_.front()->wake.notify_one();
  return me.status;
}

// All or nothing: one failed insert rolls back the whole group, and every writer in it gets the
// same failure.
Status SubmissionStore::CommitGroup(const std::vector<Writer*>& group) {
  std::lock_guard<std::mutex> lock(write_mutex_);
  Status s = Exec(writer_, "BEGIN IMMEDIATE", "storing the log");
  if (!s.ok()) return s;
  Statement insert(writer_,
                   "INSERT INTO submissions(call, category, received, qsos,"
                   " email, secret, log) VALUES(?, ?, ?, ?, ?, ?, ?)");
  for (Writer* writer : group) {
    const NewSubmission& n = *writer->submission;
    insert.Text(1, n.call);
    insert.Text(2, n.category);
    insert.Text(3, n.received);
    insert.Int(4, n.qsos);
    insert.Text(5, n.email);
    insert.Text(6, n.secret);
    insert.Blob(7, n.log);
    if (!insert.Run()) {
      s = insert.Failed("storing the log");
      break;
    }
    StoredLog& stored = *writer->stored;
    // The id SQLite just gave this row on writer_. AUTOINCREMENT never reuses an id, so each
    // receipt stays distinct.
    stored.id = sqlite3_last_insert_rowid(writer_);
    stored.receipt = ReceiptOf(stored.id);
    stored.call = n.call;
    stored.category = n.category;
    stored.received = n.received;
    stored.qsos = n.qsos;
  }
  // With synchronous=FULL the commit returns once the log is on the disk.
  if (s.ok()) s = Exec(writer_, "COMMIT", "storing the log");
  if (!s.ok()) Exec(writer_, "ROLLBACK", "");
  return s;
}

Status SubmissionStore::ReadLatest(
    bool with_bytes,
    const std::function<void(const StoredLog&, std::string)>& each) {
  std::lock_guard<std::mutex> lock(read_mutex_);
  // kLatestIds yields one id per call, its highest. with_bytes adds the log as column 5, after the
  // five columns StoredFrom reads.
  const std::string sql =
      std::string("SELECT id, call, category, received, qsos") +
      (with_bytes ? ", log" : "") + " FROM submissions WHERE id IN " +
      kLatestIds + " ORDER BY call";
  Statement rows(reader_, sql.c_str());
  while (rows.Row()) {
    each(StoredFrom(rows), with_bytes ? rows.Column(5) : std::string());
  }
  return rows.ok() ? Status() : rows.Failed("reading the logs");
}

Status SubmissionStore::ListLatest(
    const std::function<void(const StoredLog&)>& each) {
  return ReadLatest(
      false, [&](const StoredLog& stored, std::string) { each(stored); });
}

Status SubmissionStore::LoadLatest(std::vector<LatestLog>* latest) {
  return ReadLatest(true, [&](const StoredLog& stored, std::string log) {
    latest->push_back({stored, std::move(log)});
  });
}

Status SubmissionStore::LatestLogOf(const std::string& call,
                                    std::string* bytes) {
  std::lock_guard<std::mutex> lock(read_mutex_);
  // The call's highest id; NotFound when the call has never sent a log.
  Statement row(reader_,
                "SELECT log FROM submissions WHERE call = ?"
                " ORDER BY id DESC LIMIT 1");
  row.Text(1, call);
  if (row.Row()) {
    *bytes = row.Column(0);
    return Status();
  }
  return row.ok() ? Status::NotFound("no log of that call")
                  : row.Failed("reading the log");
}

Status SubmissionStore::FindSecret(const std::string& secret,
                                   SecretOwner* owner) {
  std::lock_guard<std::mutex> lock(read_mutex_);
  // Column 5 is 1 when this submission is its call's highest id. Column 6 is nonzero once any
  // results row exists. Columns 7 and 8 are NULL when the call has no report.
  Statement row(reader_,
                "SELECT s.id, s.call, s.category, s.received, s.qsos,"
                " s.id = (SELECT MAX(id) FROM submissions WHERE call = s.call),"
                " (SELECT COUNT(*) FROM check_results),"
                " r.report, r.log_id"
                " FROM submissions s LEFT JOIN reports r ON r.call = s.call"
                " WHERE s.secret = ?");
  row.Text(1, secret);
  if (!row.Row()) {
    return row.ok() ? Status::NotFound("no such report")
                    : row.Failed("reading the report");
  }
  owner->stored = StoredFrom(row);
  owner->latest = row.Number(5) != 0;
  owner->checked = row.Number(6) != 0;
  owner->report = row.Column(7);
  // report_of is set only when there is a report, so ReportPage sees "" otherwise.
  if (!owner->report.empty()) owner->report_of = ReceiptOf(row.Number(8));
  return Status();
}

Status SubmissionStore::SaveResults(const CheckResults& results) {
  std::lock_guard<std::mutex> lock(write_mutex_);
  Status s = Exec(writer_, "BEGIN IMMEDIATE", "storing the results");
  // The old reports are deleted and the new ones inserted in one transaction, so readers see
  // either the old results or the new ones.
  if (s.ok()) s = Exec(writer_, "DELETE FROM reports", "storing the results");
  // The row with only=1 is replaced, so check_results never holds more than one row. The
  // statements run only while s is ok.
  Statement page(writer_,
                 "INSERT OR REPLACE INTO check_results(only, checked, logs,"
                 " qsos, page) VALUES(1, ?, ?, ?, ?)");
  page.Text(1, results.checked);
  page.Int(2, results.logs);
  page.Int(3, results.qsos);
  page.Blob(4, results.page);
  if (s.ok() && !page.Run()) s = page.Failed("storing the results");
  Statement report(writer_,
                   "INSERT INTO reports(call, log_id, report) VALUES(?, ?, ?)");
  for (size_t i = 0; s.ok() && i < results.reports.size(); ++i) {
    report.Text(1, results.reports[i].call);
    report.Int(2, results.reports[i].log_id);
    report.Blob(3, results.reports[i].text);
    if (!report.Run()) s = report.Failed("storing the results");
  }
  if (s.ok()) s = Exec(writer_, "COMMIT", "storing the results");
  if (!s.ok()) Exec(writer_, "ROLLBACK", "");
  return s;
}

// NotFound until the first SaveResults has committed.
Status SubmissionStore::ResultsPage(std::string* page) {
  std::lock_guard<std::mutex> lock(read_mutex_);
  Statement row(reader_, "SELECT page FROM check_results");
  if (row.Row()) {
    *page = row.Column(0);
    return Status();
  }
  return row.ok() ? Status::NotFound("no check yet")
                  : row.Failed("reading the results");
}

}  // namespace zelmar
