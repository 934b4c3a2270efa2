// The calls an environment may leave to these defaults: the settings file
// by our rules over the environment's own files, a replacing write that
// gathers its pieces, a stream read through ReadFile, and no folders.

#include "stats/core/env.h"

#include "stats/core/profile_text.h"

namespace stats {
namespace {

// Shared failure of the six folder defaults below, so each fails with kNotSupported and the same
// reason.
Status NoFolders() {
  return Status::NotSupported("this environment has no folders");
}

}  // namespace

std::string Env::ReadProfileString(const char* section, const char* key,
                                   const char* fallback, const char* file) {
  // A file that cannot be read is treated like one without the key: both end in the fallback, and
  // the read's reason is dropped.
  std::string text;
  if (ReadFile(file, &text).ok()) {
    if (std::optional<std::string> value =
            FindProfileValue(text, section, key)) {
      return *std::move(value);
    }
  }
  return ProfileFallback(fallback);
}

Status Env::ReplaceFileInPieces(std::string_view path,
                                const PieceSource& next) {
  // All pieces are joined into one string before one ReplaceFile, so this default holds the whole
  // contents in memory; a source that returns false at once gives an empty file.
  std::string whole, piece;
  while (next(&piece)) whole += piece;
  return ReplaceFile(path, {whole});
}

Status Env::WriteProfileString(const char* section, const char* key,
                               const char* value, const char* file) {
  std::string text;
  // Its status goes unchecked: a missing or unreadable file leaves text empty, so the key is set
  // in fresh text and the file is created.
  ReadFile(file, &text);
  const std::optional<std::string> updated =
      SetProfileValue(text, section, key, value);
  // No updated text means nothing to write: the file is left as it is and the call succeeds.
  return updated ? ReplaceFile(file, {*updated}) : Status::Ok();
}

Status Env::ReadStream(std::string_view path, uint64_t max_bytes,
                       std::string* bytes) {
  // Read into a local string so bytes changes only on success; the limit is checked after the
  // whole read, so 100 bytes against a limit of 99 gives kTooLarge with bytes untouched.
  std::string read;
  Status status = ReadFile(path, &read);
  if (status.ok() && read.size() > max_bytes) {
    return Status::TooLarge("larger than the limit");
  }
  if (status.ok()) bytes->append(read);
  return status;
}

Status Env::ReadRegularFile(std::string_view path, uint64_t max_bytes,
                            std::string* bytes) {
  return ReadStream(path, max_bytes, bytes);
}

Status Env::ReadStandardInput(uint64_t, std::string*) {
  return Status::NotSupported("this environment has no standard input");
}

Status Env::GetFileInfo(std::string_view, bool, FileInfo*) {
  return NoFolders();
}

Status Env::ListFolder(std::string_view, std::vector<FolderEntry>*) {
  return NoFolders();
}

Status Env::RemoveFile(std::string_view) { return NoFolders(); }

Status Env::RandomBytes(void*, size_t) {
  return Status::NotSupported("this environment has no randomness");
}

Status Env::RealPath(std::string_view, std::string*) { return NoFolders(); }

Status Env::CreateFolder(std::string_view) { return NoFolders(); }

Status Env::EnterFolder(std::string_view, std::string*) { return NoFolders(); }

}  // namespace stats
