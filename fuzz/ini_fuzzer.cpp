// Any bytes as the settings file: reading never fails, and a value written
// reads back as written (less trailing blanks), whatever the file held.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "stats/test_support/memory_env.h"

namespace {

constexpr const char* kFile = "Plugins\\LUMKA.ini";

std::string Name(FuzzedDataProvider& in) {
  std::string name = in.ConsumeBool() ? "Settings" : "Name";
  for (char& c : name) {
    if (in.ConsumeBool()) c = static_cast<char>(c ^ 0x20);  // any case
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = Name(in);
  const std::string key = Name(in);
  std::string value = in.ConsumeRandomLengthString(200);
  const std::string file = in.ConsumeRemainingBytesAsString();
  // Our settings rules over a file in memory: the same code the POSIX
  // environment runs over the disk.
  stats::testing::MemoryEnv env;
  env.files["Plugins/LUMKA.ini"] = file;
  env.ReadProfileString(section.c_str(), key.c_str(), "fallback", kFile);

  // A value a settings file can hold: one line, no blanks or quotation
  // marks at its ends.
  for (char& c : value) {
    if (c == '\r' || c == '\n' || c == '\0') c = '_';
  }
  while (!value.empty() && (value.front() <= ' ' || value.front() == '"' ||
                            value.front() == '\'')) {
    value.erase(0, 1);
  }
  while (!value.empty() &&
         (value.back() <= ' ' || value.back() == '"' || value.back() == '\'')) {
    value.pop_back();
  }
  if (!env.WriteProfileString(section.c_str(), key.c_str(), value.c_str(),
                              kFile)
           .ok()) {
    std::abort();
  }
  if (env.ReadProfileString(section.c_str(), key.c_str(), "", kFile) != value) {
    std::abort();
  }
  return 0;
}
