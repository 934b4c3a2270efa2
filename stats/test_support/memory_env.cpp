/*
 * Keeps an in-memory file tree for MemoryEnv: contents in `files` and folder names in `folders`,
 * both keyed by the path with backslashes turned into slashes. Writes, appends and replacements go
 * through Writable first, which needs the parent folder present and refuses a name that is itself
 * a folder. Reads, info and removal look the key up directly. CreateFolder registers every
 * ancestor, so later writes under a nested folder pass Writable. Program starts and messages are
 * only recorded.
 */
#include "stats/test_support/memory_env.h"

namespace stats {
namespace testing {
namespace {

// Only separators change: "a\b/c" becomes "a/b/c", with no other normalisation.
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

Status MemoryEnv::ReadFile(std::string_view path, std::string* bytes) {
  const auto found = files.find(SlashPath(path));
  if (found == files.end()) {
    return Status::IoError("No such file or directory");
  }
  // Appends instead of assigning, so whatever the caller already had in `bytes` stays in front.
  bytes->append(found->second);
  return Status::Ok();
}

Status MemoryEnv::Writable(std::string_view path, std::string* key) const {
  *key = SlashPath(path);
  const size_t slash = key->rfind('/');
  // A name with no slash has the folder "", which `folders` holds from the start, so top-level
  // writes pass.
  const std::string folder =
      slash == std::string::npos ? std::string() : key->substr(0, slash);
  if (folders.count(folder) == 0) {
    return Status::IoError("No such file or directory");
  }
  if (folders.count(*key) != 0) return Status::IoError("Is a directory");
  return Status::Ok();
}

Status MemoryEnv::WriteFile(std::string_view path, std::string_view bytes) {
  std::string key;
  const Status status = Writable(path, &key);
  if (status.ok()) files[key].assign(bytes);
  return status;
}

Status MemoryEnv::AppendFile(std::string_view path, std::string_view bytes) {
  std::string key;
  const Status status = Writable(path, &key);
  if (status.ok()) files[key].append(bytes);
  return status;
}

Status MemoryEnv::ReplaceFile(std::string_view path,
                              std::initializer_list<std::string_view> pieces) {
  std::string key;
  const Status status = Writable(path, &key);
  if (!status.ok()) return status;
  std::string contents;
  for (std::string_view piece : pieces) contents.append(piece);
  files[key] = std::move(contents);
  return status;
}

Status MemoryEnv::GetFileInfo(std::string_view path, bool, FileInfo* info) {
  const std::string key = SlashPath(path);
  *info = FileInfo();
  if (folders.count(key) != 0) info->kind = FileKind::kFolder;
  const auto found = files.find(key);
  // A name in both sets reports as a regular file, since this check runs last; an unknown name
  // keeps the default FileInfo and still returns Ok.
  if (found != files.end()) *info = {FileKind::kRegular, found->second.size()};
  return Status::Ok();
}

Status MemoryEnv::RemoveFile(std::string_view path) {
  // Erasing a missing key is not an error.
  files.erase(SlashPath(path));
  return Status::Ok();
}

Status MemoryEnv::CreateFolder(std::string_view path) {
  std::string key = SlashPath(path);
  if (files.count(key) != 0) return Status::IoError("Not a directory");
  // For "a/b/c" this inserts "a" and "a/b"; the full name is added after the loop.
  for (size_t slash = key.find('/'); slash != std::string::npos;
       slash = key.find('/', slash + 1)) {
    folders.insert(key.substr(0, slash));
  }
  folders.insert(std::move(key));
  return Status::Ok();
}

Status MemoryEnv::EnterFolder(std::string_view path, std::string* absolute) {
  *absolute = "/memory/" + std::string(path);
  return Status::Ok();
}

}  // namespace testing
}  // namespace stats
