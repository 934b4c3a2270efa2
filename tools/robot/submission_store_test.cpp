// The store: receipts in commit order, the schema migrated forward, and a
// clear refusal of a database that is locked, damaged, of a later version
// or no file at all. Also the robot's options and its token file.

#include "tools/robot/submission_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "stats/core/env.h"
#include "stats/test_support/temp_dir.h"
#include "tools/robot/robot_command.h"
#include "tools/robot/robot_options.h"

namespace zelmar {
namespace {

using stats::testing::ScopedWorkDir;
using stats::testing::WriteBytes;

// Builds a submission that differs only by call and secret; its bytes are "LOG " and the call,
// which the migration test reads back through LatestLogOf.
NewSubmission Submission(const std::string& call, const std::string& secret) {
  return {call, "SINGLE-OP",  "", secret, "2026-05-03T00:00:00Z",
          3,    "LOG " + call};
}

// A version-1 database holding one log must be raised to kStoreVersion by Open with its log, its
// secret and its receipt numbering intact.
TEST(SubmissionStoreTest, MigratesAnOlderSchemaAndKeepsItsLogs) {
  ScopedWorkDir dir;
  {
    std::unique_ptr<SubmissionStore> old;
    ASSERT_TRUE(SubmissionStore::OpenAtVersion("r.db", 1, &old).ok());
    EXPECT_EQ(old->Version(), 1);
    StoredLog stored;
    ASSERT_TRUE(old->Add(Submission("UA3A", "s1"), &stored).ok());
    EXPECT_EQ(stored.receipt, "ZT-000001");
  }
  std::unique_ptr<SubmissionStore> store;
  ASSERT_TRUE(SubmissionStore::Open("r.db", &store).ok());
  EXPECT_EQ(store->Version(), kStoreVersion);
  std::string bytes;
  ASSERT_TRUE(store->LatestLogOf("UA3A", &bytes).ok());
  EXPECT_EQ(bytes, "LOG UA3A");
  StoredLog stored;
  // Numbering carries on across the migration: the log kept under version 1 was ZT-000001, so the
  // next is ZT-000002.
  ASSERT_TRUE(store->Add(Submission("UA3A", "s2"), &stored).ok());
  EXPECT_EQ(stored.receipt, "ZT-000002");
  SecretOwner owner;
  ASSERT_TRUE(store->FindSecret("s1", &owner).ok());
  // The s1 log is no longer the latest, because the s2 log of the same call came after it; no
  // results have been saved, so it is not checked either.
  EXPECT_FALSE(owner.latest);
  EXPECT_FALSE(owner.checked);
  EXPECT_TRUE(store->FindSecret("s3", &owner).IsNotFound());
}

TEST(SubmissionStoreTest, RefusesADatabaseItCannotUse) {
  ScopedWorkDir dir;
  // A file of 8192 'x' bytes has no SQLite header and must be refused as damaged.
  WriteBytes("damaged.db", std::string(8192, 'x'));
  {
    std::unique_ptr<SubmissionStore> store;
    ASSERT_TRUE(SubmissionStore::Open("later.db", &store).ok());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("later.db", &db), SQLITE_OK);
  // Raising user_version past kStoreVersion makes the file look made by a later program; the
  // expected reason shows Open reads the version from there.
  ASSERT_EQ(
      sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  {
    std::unique_ptr<SubmissionStore> store;
    ASSERT_TRUE(SubmissionStore::Open("locked.db", &store).ok());
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open("locked.db", &holder), SQLITE_OK);
  // The exclusive transaction is held through the whole loop and ended only when `holder` is
  // closed after it.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(mkdir("folder.db", 0700), 0);
  // The link points at an existing file, yet the expected reason is "cannot be opened", not
  // "damaged": Open refuses the link instead of reading through it.
  ASSERT_EQ(symlink("damaged.db", "link.db"), 0);
  const struct {
    const char* path;
    const char* reason;
  } kCases[] = {
      {"damaged.db", "not a database, or it is damaged"},
      {"later.db", "version 99, made by a later zelmar-robot"},
      {"locked.db", "locked by another process"},
      {"folder.db", "cannot be opened"},
      {"link.db", "cannot be opened"},
      {"missing/r.db", "cannot be opened"},
  };
  for (const auto& c : kCases) {
    std::unique_ptr<SubmissionStore> store;
    const stats::Status s = SubmissionStore::Open(c.path, &store);
    EXPECT_FALSE(s.ok()) << c.path;
    EXPECT_NE(s.reason().find(c.reason), std::string::npos)
        << c.path << ": " << s.reason();
    // Every refusal must also name the path, so the operator knows which file is meant.
    EXPECT_NE(s.reason().find(c.path), std::string::npos) << s.reason();
  }
  sqlite3_close(holder);
}

TEST(RobotOptionsTest, ReadsTimesAndRefusesBadUsage) {
  int64_t seconds = 0;
  ASSERT_TRUE(ParseUtcMinute("2026-05-03T03:09Z", &seconds));
  EXPECT_EQ(seconds, 1777777740);
  EXPECT_EQ(UtcText(seconds + 37), "2026-05-03T03:09:37Z");
  // A leap day in a century year divisible by 400 checks the calendar arithmetic of UtcText.
  EXPECT_EQ(UtcText(951782400), "2000-02-29T00:00:00Z");
  for (const char* bad :
       {"2026-05-03T03:09", "2026-02-30T00:00Z", "2026-05-03 03:09Z",
        "2026-05-03T24:00Z", "1969-12-31T23:59Z", "2026-5-3T3:9Z", ""}) {
    EXPECT_FALSE(ParseUtcMinute(bad, &seconds)) << bad;
  }
  const struct {
    std::vector<const char*> args;
    const char* problem;
  } kCases[] = {
      {{}, "--data DIR is needed"},
      {{"--data", "d", "--port", "70000"}, "--port takes a whole number"},
      {{"--data", "d", "--opens", "tomorrow"}, "--opens takes a UTC time"},
      {{"--data", "d", "--opens", "2026-05-03T00:00Z", "--closes",
        "2026-05-02T00:00Z"},
       "--closes must come after --opens"},
      {{"--data", "d", "--out", "x"}, "unknown option '--out'"},
      {{"--data", "d", "extra"}, "no operands"},
      {{"--data", "d", "--workers", "1"}, "--workers takes"},
  };
  for (const auto& c : kCases) {
    // The parser gets argv as main would pass it, with the program name first.
    std::vector<char*> argv{const_cast<char*>("zelmar-robot")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    RobotOptions options;
    std::string problem;
    EXPECT_EQ(ParseRobotArguments(static_cast<int>(argv.size()), argv.data(),
                                  &options, &problem),
              Parsed::kBadUsage);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

// The token file is made on the first call and read back unchanged on the second.
TEST(CommitteeTokenTest, IsMadeOnceForTheOwnerAlone) {
  ScopedWorkDir dir;
  std::string token, again;
  ASSERT_TRUE(CommitteeToken(*stats::DefaultEnv(), ".", &token).ok());
  EXPECT_EQ(token.size(), 64u);
  struct stat info;
  ASSERT_EQ(stat(kTokenFile, &info), 0);
  // Only the permission bits are compared: the owner may read and write, no one else may do
  // anything.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_TRUE(CommitteeToken(*stats::DefaultEnv(), ".", &again).ok());
  EXPECT_EQ(again, token);

  ASSERT_EQ(mkdir("planted", 0700), 0);
  // A link planted where the token file belongs must make CommitteeToken fail.
  ASSERT_EQ(symlink("../elsewhere", "planted/committee-token"), 0);
  const stats::Status s =
      CommitteeToken(*stats::DefaultEnv(), "planted", &token);
  EXPECT_FALSE(s.ok());
  ASSERT_EQ(mkdir("spoilt", 0700), 0);
  // A token file with the wrong contents is refused with its reason given, not overwritten.
  WriteBytes("spoilt/committee-token", "short\n");
  EXPECT_NE(CommitteeToken(*stats::DefaultEnv(), "spoilt", &token)
                .reason()
                .find("no token of 64 hex digits"),
            std::string::npos);
}

}  // namespace
}  // namespace zelmar
