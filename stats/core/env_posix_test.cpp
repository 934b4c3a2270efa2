// The POSIX environment's folder and stream calls, on a real folder: what
// each entry is (links not followed), folders made on the way, measured
// reads, and failures that carry the system's reason.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "stats/test_support/temp_dir.h"

namespace stats {
namespace {

namespace fs = std::filesystem;

// Each test uses the process's real environment, and relative paths land in dir_'s folder, as the
// EnterFolder test checks against dir_.path().
class EnvPosixTest : public ::testing::Test {
 protected:
  testing::ScopedWorkDir dir_;
  Env& env_ = *DefaultEnv();
};

TEST_F(EnvPosixTest, ListsEachEntryWithItsKindAndPath) {
  fs::create_directory("logs");
  testing::WriteBytes("logs/a.cbr", "QSO");
  fs::create_directory("logs/sub");
  // The link's target is relative to logs; ListFolder uses lstat, so the link reports kLink rather
  // than its target's kRegular.
  fs::create_symlink("a.cbr", "logs/link.cbr");
  // ListFolder only lstats entries and never opens them, so a FIFO without a writer cannot block
  // it.
  ASSERT_EQ(mkfifo("logs/pipe", 0600), 0);
  std::vector<FolderEntry> entries;
  // The trailing slash is not doubled: each path comes out as logs/ plus the name.
  ASSERT_TRUE(env_.ListFolder("logs/", &entries).ok());
  // Sorted by name because ListFolder returns entries in no order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::vector<std::pair<std::string, FileKind>> expected = {
      {"a.cbr", FileKind::kRegular},
      {"link.cbr", FileKind::kLink},
      {"pipe", FileKind::kPipe},
      {"sub", FileKind::kFolder}};
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].first);
    EXPECT_EQ(entries[i].path, "logs/" + expected[i].first);
    EXPECT_EQ(entries[i].kind, expected[i].second) << entries[i].name;
  }
  const Status missing = env_.ListFolder("nowhere", &entries);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.reason(), "No such file or directory");
}

TEST_F(EnvPosixTest, TellsWhatStandsAtAPathWithOrWithoutLinks) {
  fs::create_directory("folder");
  fs::create_directory_symlink("folder", "link");
  testing::WriteBytes("file", "12345");
  struct Case {
    const char* path;
    bool follow;
    FileKind kind;
    uint64_t size;
  };
  // Size is filled only for a regular file; a missing path succeeds with kMissing because
  // GetFileInfo treats ENOENT as no error.
  const Case cases[] = {{"file", true, FileKind::kRegular, 5},
                        {"folder", false, FileKind::kFolder, 0},
                        {"link", true, FileKind::kFolder, 0},
                        {"link", false, FileKind::kLink, 0},
                        {"missing", true, FileKind::kMissing, 0}};
  for (const Case& c : cases) {
    FileInfo info;
    ASSERT_TRUE(env_.GetFileInfo(c.path, c.follow, &info).ok()) << c.path;
    EXPECT_EQ(info.kind, c.kind) << c.path << " follow " << c.follow;
    EXPECT_EQ(info.size, c.size) << c.path;
  }
}

TEST_F(EnvPosixTest, MakesFoldersOnTheWayAndRefusesAFileInTheWay) {
  // Made top down: a, then a/b, then a/b/c.
  EXPECT_TRUE(env_.CreateFolder("a/b/c").ok());
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_TRUE(env_.CreateFolder("a/b").ok());  // there already
  testing::WriteBytes("file", "x");
  const Status on_file = env_.CreateFolder("file");
  // mkdir gives EEXIST here, so the final stat finds a regular file and reports ENOTDIR; for
  // file/below, mkdir itself fails with ENOTDIR.
  EXPECT_EQ(on_file.reason(), "Not a directory");
  EXPECT_EQ(env_.CreateFolder("file/below").reason(), "Not a directory");
}

TEST_F(EnvPosixTest, EntersAFolderByItsAbsolutePath) {
  std::string absolute;
  ASSERT_TRUE(env_.EnterFolder("out/here", &absolute).ok());
  // The relative path is joined to getcwd, not resolved, so absolute is the plain join; the
  // current folder is compared canonically.
  EXPECT_EQ(absolute, (dir_.path() / "out/here").string());
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_.path() / "out/here"));
}

TEST_F(EnvPosixTest, AStreamPastItsLimitIsRefusedBeforeItIsRead) {
  testing::WriteBytes("log", std::string(100, 'x'));
  std::string bytes = "kept";
  // ReadMeasured's fstat sees 100 bytes against a limit of 99 and refuses before reading, so bytes
  // still holds only kept.
  const Status large = env_.ReadStream("log", 99, &bytes);
  EXPECT_EQ(large.code(), Status::Code::kTooLarge);
  EXPECT_EQ(bytes, "kept");
  ASSERT_TRUE(env_.ReadStream("log", 100, &bytes).ok());
  EXPECT_EQ(bytes, "kept" + std::string(100, 'x'));
  EXPECT_EQ(env_.ReadStream("missing", 100, &bytes).reason(),
            "No such file or directory");
}

TEST_F(EnvPosixTest, OnlyARegularFileIsReadAsOne) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // no writer: a plain open would wait
  std::string bytes;
  // ReadRegularFile opens with O_NONBLOCK, so the open returns at once and fstat rejects the FIFO.
  EXPECT_EQ(env_.ReadRegularFile("pipe", 100, &bytes).reason(),
            "not a regular file");
  // A character device is refused after fstat, before any read.
  EXPECT_EQ(env_.ReadRegularFile("/dev/zero", 100, &bytes).reason(),
            "not a regular file");
  FileInfo info;
  ASSERT_TRUE(env_.GetFileInfo("/dev/zero", true, &info).ok());
  EXPECT_EQ(info.kind, FileKind::kDevice);
  testing::WriteBytes("log", "QSO");
  ASSERT_TRUE(env_.ReadRegularFile("log", 100, &bytes).ok());
  EXPECT_EQ(bytes, "QSO");
}

// Memory may run out while the pieces are made: the old file stays whole
// and no temporary file is left.
TEST_F(EnvPosixTest, AReplacementThatThrowsLeavesTheOldFileAlone) {
  testing::WriteBytes("results.csv", "old");
  // The third call throws after two pieces have gone into the temporary file.
  int pieces = 0;
  EXPECT_THROW(env_.ReplaceFileInPieces("results.csv",
                                        [&](std::string* piece) {
                                          if (++pieces == 3) {
                                            throw std::bad_alloc();
                                          }
                                          *piece = "new";
                                          return true;
                                        }),
               std::bad_alloc);
  // rename never ran; Replace's catch unlinks the temporary file and rethrows.
  EXPECT_EQ(testing::ReadBytes("results.csv"), "old");
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename(), "results.csv");
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(EnvPosixTest, AFailedWriteSaysWhy) {
  // The missing folder makes mkostemp fail with ENOENT and, since the target does not exist, no
  // in-place rewrite is tried.
  EXPECT_EQ(env_.ReplaceFile("no/such/folder.txt", {"x"}).reason(),
            "No such file or directory");
  // The open fails with ENOENT, not ELOOP, so WriteFile does not retry after unlinking.
  EXPECT_EQ(env_.WriteFile("no/such/folder.txt", "x").reason(),
            "No such file or directory");
  fs::create_directory("folder");
  // A folder at the name is not a regular file, so Replace fails with EINVAL.
  EXPECT_FALSE(env_.ReplaceFile("folder", {"x"}).ok());
}

}  // namespace
}  // namespace stats
