#include "stats/test_support/memory_env.h"

namespace stats {
namespace testing {
namespace {

std::string SlashPath(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    if (c == '\\') c = '/';
  }
  return key;
}

}  // namespace

std::string MemoryEnv::Bytes(std::string_view path) const {
  const auto found = files.find(SlashPath(path));
  return found == files.end() ? "<missing>" : found->second;
}

void MemoryEnv::StartProgram(const char* command_line) {
  started.emplace_back(command_line);
}

void MemoryEnv::ShowMessage(const char* text) { messages.emplace_back(text); }

bool MemoryEnv::ReadFile(std::string_view path, std::string* bytes) {
  const auto found = files.find(SlashPath(path));
  if (found == files.end()) return false;
  bytes->append(found->second);
  return true;
}

bool MemoryEnv::Writable(std::string_view path, std::string* key) const {
  *key = SlashPath(path);
  const size_t slash = key->rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : key->substr(0, slash);
  return folders.count(folder) != 0 && folders.count(*key) == 0;
}

bool MemoryEnv::WriteFile(std::string_view path, std::string_view bytes) {
  std::string key;
  if (!Writable(path, &key)) return false;
  files[key].assign(bytes);
  return true;
}

bool MemoryEnv::AppendFile(std::string_view path, std::string_view bytes) {
  std::string key;
  if (!Writable(path, &key)) return false;
  files[key].append(bytes);
  return true;
}

bool MemoryEnv::ReplaceFile(std::string_view path,
                            std::initializer_list<std::string_view> pieces) {
  std::string key;
  if (!Writable(path, &key)) return false;
  std::string contents;
  for (std::string_view piece : pieces) contents.append(piece);
  files[key] = std::move(contents);
  return true;
}

}  // namespace testing
}  // namespace stats
