// One table of cases for the settings file layer. Natively it runs against
// our implementation; in the Windows build the same cases run against the
// platform's own functions, so both must agree on values and on bytes.

#include "stats/core/profile_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stats/core/env.h"
#include "stats/test_support/temp_dir.h"

namespace stats {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Both name the same file. kFile, with a backslash, is what the settings functions get, as the
// plug-in passes it. kPath, with a forward slash, is for WriteBytes and ReadBytes, which set up
// and inspect the raw bytes.
constexpr const char* kFile = "Plugins\\LUMKA.ini";
constexpr const char* kPath = "Plugins/LUMKA.ini";

// The platform's settings functions, as the plug-in calls them.
bool WriteIniValue(const char* section, const char* key, const char* value,
                   const char* file) {
  // Only whether the returned status is ok() is kept, so a write case can check success but not
  // the kind of failure.
  return DefaultEnv()->WriteProfileString(section, key, value, file).ok();
}

std::string ReadIniValue(const char* section, const char* key,
                         const char* fallback, const char* file) {
  // Whatever the Env returns is compared whole by the read cases, including the fallback-only
  // cases where no file exists.
  return DefaultEnv()->ReadProfileString(section, key, fallback, file);
}

// One WriteIniValue call; a case applies its writes in list order.
struct Write {
  const char* section;
  const char* key;
  const char* value;
};

// before == nullptr means no file exists before the writes. after is the exact byte content
// expected afterwards, so order, trimming and line ends all count.
struct ProfileCase {
  const char* name;
  const char* before;  // nullptr: no file
  std::vector<Write> writes;
  const char* after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

// The fixture holds only the directory scope, one per parameterised case.
class ProfileWriteTest : public ::testing::TestWithParam<ProfileCase> {
 protected:
  testing::ScopedWorkDir dir_;
};

// Plugins must exist first, because a write into a missing folder fails (see
// MissingFolderFailsAndCreatesNothing).
TEST_P(ProfileWriteTest, LeavesTheseBytes) {
  const ProfileCase& c = GetParam();
  std::filesystem::create_directory("Plugins");
  if (c.before != nullptr) WriteBytes(kPath, c.before);
  for (const Write& w : c.writes) {
    EXPECT_TRUE(WriteIniValue(w.section, w.key, w.value, kFile));
  }
  // Compares the whole file, so a value that reads back right but sits in the wrong place or has
  // the wrong line end still fails.
  EXPECT_EQ(ReadBytes(kPath), c.after);
}

// RepeatedNamelessKeysCollapse: "  =  " and "=x" are two nameless keys in a row, so Parse drops
// the second; the first, trimmed to an empty name and value, is written as "=".
// SectionWithoutNameLosesItsHeader: Name=Old belongs to the "[]" section, whose header Render
// omits, so it ends up after Claimed=1, which was appended to Settings. MarkersAndSpaces: only
// leading blanks are stripped on write, so "b  " keeps its trailing blanks. The lambda names each
// instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteTest,
    ::testing::Values(
        ProfileCase{
            "NewFile",
            nullptr,
            {{"Settings", "Operators", "UA3A"}, {"Settings", "Name", "Ivan"}},
            "[Settings]\r\nOperators=UA3A\r\nName=Ivan\r\n"},
        ProfileCase{"UpdateInPlace",
                    "[Settings]\r\nName=Old\r\nClub=C\r\n",
                    {{"settings", "NAME", "New"}},
                    "[Settings]\r\nName=New\r\nClub=C\r\n"},
        ProfileCase{"NewKeyAtSectionEnd",
                    "[Settings]\r\nName=N\r\n[Other]\r\nX=1\r\n",
                    {{"Settings", "Claimed", "42"}},
                    "[Settings]\r\nName=N\r\nClaimed=42\r\n[Other]\r\nX=1\r\n"},
        ProfileCase{"NewSectionAtFileEnd",
                    "[Other]\r\nX=1\r\n",
                    {{"Settings", "Claimed", "0"}},
                    "[Other]\r\nX=1\r\n[Settings]\r\nClaimed=0\r\n"},
        ProfileCase{"EmptyValue",
                    nullptr,
                    {{"Settings", "Club", ""}},
                    "[Settings]\r\nClub=\r\n"},
        // The rules below were found by a randomized comparison with the
        // platform (profile_differential_test.cpp), one case per rule.
        ProfileCase{"SectionNameTrimmedOnRewrite",
                    "[ Settings ]\r\nName=Old\r\n",
                    {{"Settings", "Name", "New"}},
                    "[Settings]\r\nName=New\r\n"},
        ProfileCase{"BareCrBecomesCrLf",
                    "[Settings]\rName=Old\r",
                    {{"Settings", "Name", "New"}},
                    "[Settings]\r\nName=New\r\n"},
        ProfileCase{"SectionWithoutNameLosesItsHeader",
                    "[Settings]\r\n[]\r\nName=Old\r\n",
                    {{"Settings", "Claimed", "1"}},
                    "[Settings]\r\nClaimed=1\r\nName=Old\r\n"},
        ProfileCase{"RepeatedNamelessKeysCollapse",
                    "[Settings]\r\n  =  \r\n=x\r\nA=1\r\n",
                    {{"Settings", "Name", "v"}},
                    "[Settings]\r\n=\r\nA=1\r\nName=v\r\n"},
        ProfileCase{"MarkersAndSpaces",
                    nullptr,
                    {{"Settings", "Address", "a <CR><LF>b  "}},
                    "[Settings]\r\nAddress=a <CR><LF>b  \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every case reads section "Settings". file == nullptr means no file. expected is a std::string so
// that EXPECT_EQ compares text, not pointers.
struct ReadCase {
  const char* name;
  const char* file;
  const char* key;
  const char* fallback;
  std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Same per-case directory scope as ProfileWriteTest.
class ProfileReadTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  testing::ScopedWorkDir dir_;
};

TEST_P(ProfileReadTest, GivesThisValue) {
  const ReadCase& c = GetParam();
  std::filesystem::create_directory("Plugins");
  if (c.file != nullptr) WriteBytes(kPath, c.file);
  EXPECT_EQ(ReadIniValue("Settings", c.key, c.fallback, kFile), c.expected);
}

// SectionNameRunsToTheLastBracket: "[Set]tings]" names section "Set]tings", and "[Settings]x"
// names "Settings" because the name stops at the last "]" and the x is dropped, so the second Name
// is found. KeysAfterANamelessSectionAreNotFound: Name=Ivan belongs to the "" section, which no
// lookup matches, so the fallback "d" comes back. HalfQuoted keeps its mark because unquoting
// needs a matching closing mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTest,
    ::testing::Values(
        ReadCase{"NoFile", nullptr, "Name", "UA3A", "UA3A"},
        ReadCase{"FallbackLosesTrailingBlanks", nullptr, "Name", "UA3A  ",
                 "UA3A"},
        ReadCase{"MissingKey", "[Settings]\r\nA=1\r\n", "Name", "", ""},
        ReadCase{"PresentButEmpty", "[Settings]\r\nName=\r\n", "Name", "x", ""},
        ReadCase{"AnyCase", "[SETTINGS]\r\nname=Ivan\r\n", "Name", "", "Ivan"},
        ReadCase{"Blanks", "[Settings]\r\n  Name  =  Ivan Petrov  \r\n", "Name",
                 "", "Ivan Petrov"},
        ReadCase{"Quoted", "[Settings]\r\nName=\"Ivan \"\r\n", "Name", "",
                 "Ivan "},
        ReadCase{"HalfQuoted", "[Settings]\r\nName=\"Ivan\r\n", "Name", "",
                 "\"Ivan"},
        ReadCase{"OtherSection", "[Other]\r\nName=X\r\n", "Name", "d", "d"},
        ReadCase{"LfOnly", "[Settings]\nName=Ivan\n", "Name", "", "Ivan"},
        ReadCase{"SectionNameWhole",
                 "[SettingsOld]\r\nName=Old\r\n[Settings]\r\nName=New\r\n",
                 "Name", "", "New"},
        ReadCase{"SectionNameTrimmed", "[ Settings ]\r\nName=Ivan\r\n", "Name",
                 "", "Ivan"},
        ReadCase{"BareCrLineEnds", "[Settings]\rName=Ivan\r", "Name", "",
                 "Ivan"},
        ReadCase{"SectionNameRunsToTheLastBracket",
                 "[Set]tings]\r\nName=X\r\n[Settings]x\r\nName=Ivan\r\n",
                 "Name", "", "Ivan"},
        ReadCase{"UnclosedSectionLineIsAKey",
                 "[Settings]\r\n[Other\r\nName=Ivan\r\n", "Name", "", "Ivan"},
        ReadCase{"KeysAfterANamelessSectionAreNotFound",
                 "[Settings]\r\n[]\r\nName=Ivan\r\n", "Name", "d", "d"},
        ReadCase{"KeyWithoutEquals", "[Settings]\r\nOperators\r\n", "Operators",
                 "UA3A", "UA3A"},
        ReadCase{"KeyNameWhole", "[Settings]\r\nNameX=1\r\nName=Ivan\r\n",
                 "Name", "", "Ivan"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 12000-character value is written in full but read back as its first 9999 characters, which is
// kProfileBufferSize - 1.
TEST(ProfileLimitsTest, ValueIsCutTo9999Characters) {
  testing::ScopedWorkDir dir;
  std::filesystem::create_directory("Plugins");
  const std::string value(12000, 'v');
  ASSERT_TRUE(WriteIniValue("Settings", "Name", value.c_str(), kFile));
  EXPECT_EQ(ReadIniValue("Settings", "Name", "", kFile), value.substr(0, 9999));
}

// Boundary case: 9998 characters plus two marks is 10000, and size - 1 = 9999 fits the 9999 room,
// so the inner text comes back whole without its marks.
TEST(ProfileLimitsTest, QuotedValueAtTheReadLimit) {
  testing::ScopedWorkDir dir;
  std::filesystem::create_directory("Plugins");
  const std::string inner(9998, 'q');  // with its marks, 10000 characters
  WriteBytes(kPath, "[Settings]\r\nName=\"" + inner + "\"\r\n");
  EXPECT_EQ(ReadIniValue("Settings", "Name", "", kFile), inner);
}

// Without Plugins, the write must fail and must not create the folder, and the read must fall back
// to "d".
TEST(ProfileLimitsTest, MissingFolderFailsAndCreatesNothing) {
  testing::ScopedWorkDir dir;
  EXPECT_FALSE(WriteIniValue("Settings", "Name", "x", kFile));
  EXPECT_FALSE(std::filesystem::exists("Plugins"));
  EXPECT_EQ(ReadIniValue("Settings", "Name", "d", kFile), "d");
}

}  // namespace
}  // namespace stats
