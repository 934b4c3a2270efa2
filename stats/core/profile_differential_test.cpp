// Random settings files, each with a short script of reads and writes, run
// through kernel32's private-profile functions (DefaultEnv in the Windows
// build, under Wine) and through our own rules over files in memory. Every
// read value and the final bytes of every file must agree. Only the Windows
// build has it: natively both sides would be our rules. The seed and the
// count stay fixed, so that a failure names a case that can be run again.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "stats/test_support/memory_env.h"
#include "stats/test_support/temp_dir.h"

namespace stats {
namespace {

constexpr uint32_t kSeed = 20261212;
constexpr int kCases = 1000;

// Lines a settings file holds in the wild, odd ones included.
const char* const kSectionLines[] = {
    "[Settings]",  "[settings]",   "[ Settings ]", "  [Settings]  ",
    "[Settings",   "[Settings]x",  "[]",           "[Other]",
    "[Set]tings]", "[SettingsOld]"};
const char* const kKeyLines[] = {"Name=Ivan",
                                 " Name = Ivan Petrov ",
                                 "name=\"quoted \"",
                                 "Name='q'",
                                 "Name=\"half",
                                 "Name=a=b",
                                 "Name",
                                 "Name=",
                                 "  =  ",
                                 "=x",
                                 ";Name=comment",
                                 "Claimed=5",
                                 "Operators=UA3A",
                                 "Operators = \"UA3A UA3B\"",
                                 "Claimed",
                                 "\tName\t=\tTab\t",
                                 "X=1"};
const char* const kBlankLines[] = {"", "   ", "\t"};
const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
const char* const kSections[] = {"Settings", "settings", "Other"};
const char* const kKeys[] = {"Name", "Claimed", "Operators", "X"};
const char* const kValues[] = {"v",   "Ivan Petrov", "",        "  lead",
                               "a=b", "\"q\"",       "trail  ", "UA3A"};

template <typename T, size_t N>
const T& Pick(std::mt19937& random, const T (&array)[N]) {
  return array[random() % N];
}

struct Step {
  bool write;
  const char* section;
  const char* key;
  const char* value;  // for a write
};

struct Case {
  std::string file;
  std::vector<Step> steps;
};

Case MakeCase(std::mt19937& random) {
  Case c;
  const char* line_end = Pick(random, kLineEnds);
  const int lines = static_cast<int>(random() % 9);
  for (int i = 0; i < lines; ++i) {
    const unsigned kind = random() % 10;
    if (kind < 3) {
      c.file += Pick(random, kSectionLines);
    } else if (kind < 9) {
      c.file += Pick(random, kKeyLines);
      if (random() % 8 == 0) c.file += std::string(300, 'v');
    } else {
      c.file += Pick(random, kBlankLines);
    }
    if (i + 1 < lines || random() % 3 != 0) c.file += line_end;
  }
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < steps; ++i) {
    c.steps.push_back(Step{random() % 3 == 0, Pick(random, kSections),
                           Pick(random, kKeys), Pick(random, kValues)});
  }
  return c;
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

// What a run of the case gives: every read value, then the file's bytes.
std::string RunCase(Env& env, const Case& c, const std::string& file) {
  std::string transcript;
  for (const Step& s : c.steps) {
    if (s.write) {
      transcript +=
          env.WriteProfileString(s.section, s.key, s.value, file.c_str()).ok()
              ? "w "
              : "w-failed ";
    } else {
      transcript +=
          "r[" + env.ReadProfileString(s.section, s.key, "dflt", file.c_str()) +
          "] ";
    }
  }
  std::string bytes;
  env.ReadFile(file, &bytes);
  return transcript + "| " + Shown(bytes);
}

TEST(ProfileDifferentialTest, PlatformAndOurRulesAgree) {
  testing::ScopedWorkDir dir;
  std::filesystem::create_directory("Plugins");
  std::mt19937 random(kSeed);
  int differences = 0;
  for (int i = 0; i < kCases && differences < 10; ++i) {
    const Case c = MakeCase(random);
    // A file of its own per case: the platform may cache a file it read.
    const std::string file = "Plugins\\case" + std::to_string(i) + ".ini";
    testing::WriteBytes("Plugins/case" + std::to_string(i) + ".ini", c.file);
    testing::MemoryEnv ours;
    ours.files["Plugins/case" + std::to_string(i) + ".ini"] = c.file;
    const std::string platform = RunCase(*DefaultEnv(), c, file);
    const std::string expected = RunCase(ours, c, file);
    if (platform != expected) {
      ++differences;
      ADD_FAILURE() << "case " << i << ", file \"" << Shown(c.file)
                    << "\"\n  platform: " << platform
                    << "\n  ours:     " << expected;
    }
  }
}

}  // namespace
}  // namespace stats
