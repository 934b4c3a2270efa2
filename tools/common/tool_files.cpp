// Inputs are read through stdio, which every platform's C library offers;
// the size of a regular file is checked before reading, so a huge or sparse
// file is refused at once instead of filling memory.

#include "tools/common/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tools/common/console.h"
#include "tools/common/shown_text.h"

namespace zelmar {

// Help and version go to standard output and return 0 unless that output fails; bad usage prints
// the problem and a hint on standard error and returns 2; -1 tells the caller to go on and run.
int AnswerUsage(const char* program, const char* version, Parsed parsed,
                const std::string& help, const std::string& problem) {
  switch (parsed) {
    case Parsed::kHelp:
      std::cout << help;
      return FinishOutput(program, 0);
    case Parsed::kVersion:
      std::cout << program << " " << version << "\n";
      return FinishOutput(program, 0);
    case Parsed::kBadUsage:
      std::cerr << program << ": " << problem << "\nTry '" << program
                << " --help' for more information.\n";
      return 2;
    case Parsed::kRun:
      break;
  }
  return -1;
}

bool ReadInputFile(const std::string& path, std::string* data,
                   std::string* why) {
  const bool from_stdin = path == "-";
  if (from_stdin) UseBinaryInput();
  const std::string name = from_stdin ? "standard input" : Shown(path);
  const std::string too_long = name + " is larger than " +
                               std::to_string(kMaxInputBytes >> 20) +
                               " MiB; no log is that long";
  std::error_code not_regular;  // file_size fails for all but regular files
  const uintmax_t size =
      from_stdin ? 0 : std::filesystem::file_size(path, not_regular);
  // A regular file whose size is known to exceed the bound is refused before it is opened; for
  // standard input and other files without a size, the bound is enforced while reading.
  if (!from_stdin && !not_regular && size > kMaxInputBytes) {
    *why = too_long;
    return false;
  }
  std::FILE* file = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  // Reserving the known size once lets a regular file be read without repeated reallocation.
  if (!not_regular && size > 0) data->reserve(data->size() + size);
  bool too_large = false;
  char chunk[1 << 16];
  size_t n;
  while (!too_large && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // The chunk that would cross kMaxInputBytes is dropped and the loop stops, so an input of
    // exactly 1 << 30 bytes passes and one byte more fails.
    too_large = data->size() + n > kMaxInputBytes;
    if (!too_large) data->append(chunk, n);
  }
  // errno is taken right after the read, before fclose can change it.
  const int error = std::ferror(file) ? errno : 0;
  // Standard input is never closed here.
  if (!from_stdin) std::fclose(file);
  // A size past the bound is reported ahead of a read error.
  if (too_large) {
    *why = too_long;
    return false;
  }
  if (error != 0) {
    *why = "cannot read " + name + ": " + std::strerror(error);
    return false;
  }
  return true;
}

bool ReadLogFile(const char* program, const std::string& path,
                 std::string* data) {
  std::string why;
  if (ReadInputFile(path, data, &why)) return true;
  std::cerr << program << ": " << why << "\n";
  return false;
}

bool EnterOutputFolder(const char* program, const std::string& dir,
                       std::filesystem::path* out) {
  std::error_code failed;
  *out = std::filesystem::absolute(dir, failed);
  // Each step runs only when the one before succeeded, so the message reported is that of the
  // first failure.
  if (!failed) std::filesystem::create_directories(*out, failed);
  if (!failed) std::filesystem::current_path(*out, failed);
  if (failed) {
    std::cerr << program << ": cannot use " << Shown(dir)
              << " as the output folder: " << failed.message() << "\n";
    return false;
  }
  return true;
}

int FinishOutput(const char* program, int status) {
  std::cout.flush();
  // Flushes both the C++ stream and the C stdio buffer, so a write error in output still buffered
  // is caught here and turns the exit status into 1.
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << program
              << ": write error on standard output: " << std::strerror(errno)
              << "\n";
    return 1;
  }
  return status;
}

}  // namespace zelmar
