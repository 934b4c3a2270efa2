// The Windows services the plug-in and the tools use, called directly: the
// settings file through kernel32's private-profile functions, files through
// the C runtime, the replacing write through MoveFileExA, all in the host's
// code page; and the tools' inputs and folders through the UTF-16 calls,
// their paths UTF-8, so that any name the system holds can be read and
// shown.

// rand_s, the C runtime's call of the system's randomness, is declared
// only when asked for, before the first header.
#define _CRT_RAND_S
// clang-format off
#include <stdlib.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stats/core/env.h"
#include "stats/core/ole_date.h"
#include "stats/core/profile_text.h"

namespace stats {
namespace {

// The C runtime's reason for the failure errno names.
Status CrtFailure(int error) {
  // An errno of 0 can remain when a write stops short without the runtime recording a reason. In
  // that case the fixed text is used instead of strerror's text for 0.
  return Status::IoError(error != 0 ? std::strerror(error)
                                    : "not written whole");
}

// Declared ahead of its definition so that SystemFailure can convert the message text.
std::string Utf8(const wchar_t* wide);

// kernel32's reason for its last failure, in the system's language, as
// UTF-8 like every text of the tools.
Status SystemFailure() {
  // The code is read first, because FormatMessageW and the UTF-8 conversion can replace the
  // thread's last error.
  const DWORD error = GetLastError();
  wchar_t text[256] = L"";
  // The language argument 0 lets the system choose the language. On failure FormatMessageW returns
  // 0, and only the number is reported.
  DWORD n =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, text, 256, nullptr);
  // Strips the trailing line break, blanks and full stop that system messages end with, so the
  // text can be placed inside other messages. For example, "Access is denied.\r\n" becomes "Access
  // is denied".
  while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' ||
                   text[n - 1] == L' ' || text[n - 1] == L'.')) {
    text[--n] = L'\0';
  }
  return Status::IoError(n > 0 ? Utf8(text)
                               : "system error " + std::to_string(error));
}

bool WriteAll(std::FILE* file, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

Status WriteWith(std::string_view path, const char* mode,
                 std::string_view bytes) {
  std::FILE* file = std::fopen(std::string(path).c_str(), mode);
  if (file == nullptr) return CrtFailure(errno);
  const bool written = WriteAll(file, bytes);
  // The write's errno is saved before fclose, which can overwrite it. A failed write reports its
  // own reason. When the write succeeds but the close fails, for example while flushing buffered
  // data, the close's errno is used.
  const int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return Status::Ok();
  return CrtFailure(written ? errno : error);
}

// Reads `file` to its end, appending to `bytes`; past `max_bytes` fails
// with kTooLarge.
Status ReadToEnd(std::FILE* file, uint64_t max_bytes, std::string* bytes) {
  // The limit counts only the bytes this call appends, so text already in `bytes` does not count
  // against it.
  const size_t start = bytes->size();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // The test runs before the append, so on kTooLarge `bytes` keeps only the chunks that fitted.
    // For example, with max_bytes 100000, one full chunk of 65536 is kept and the next one fails
    // at 131072.
    if (bytes->size() - start + n > max_bytes) {
      return Status::TooLarge("larger than the limit");
    }
    bytes->append(chunk, n);
  }
  // fread returns 0 both at end of file and on error, and ferror tells the two apart.
  return std::ferror(file) ? CrtFailure(errno) : Status::Ok();
}

// `utf8` as the UTF-16 the system's wide calls take.
std::wstring Wide(std::string_view utf8) {
  // The first call measures the converted length and the second call converts. An empty or
  // unconvertible input gives an empty string.
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), size);
  }
  return wide;
}

// `wide` (NUL-terminated) as UTF-8.
std::string Utf8(const wchar_t* wide) {
  // Passing -1 counts the terminating NUL, so size - 1 is the text's length. The second call
  // writes size bytes, and its final NUL lands on the string's own terminator slot.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 1 ? size - 1 : 0, '\0');
  if (size > 1) {
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr,
                        nullptr);
  }
  return text;
}

// Opens the tool's input `path` (UTF-8) for reading.
std::FILE* OpenInput(std::string_view path) {
  // The UTF-16 path reaches names that the host's narrow code page cannot spell.
  return _wfopen(Wide(path).c_str(), L"rb");
}

FileKind KindOf(DWORD attributes) {
  // The reparse bit is tested first, so a folder that is a link reports kLink rather than kFolder.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::kDevice;
  return FileKind::kRegular;
}

class WindowsEnv final : public Env {
 public:
  COleDateTime UtcNow() override {
    SYSTEMTIME now;
    // Milliseconds are dropped. For example, 5 April 2011 at 09:07:00 gives day 40638 plus 32820 /
    // 86400, which is 40638.379861...
    GetSystemTime(&now);
    const long day = DayNumber(now.wYear, now.wMonth, now.wDay);
    const double seconds =
        now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond;
    return COleDateTime{static_cast<double>(day) + seconds / 86400.0,
                        COleDateTime::kValid};
  }

  void StartProgram(const char* command_line) override {
    WinExec(command_line, SW_SHOWNORMAL);
  }

  void ShowMessage(const char* text) override {
    // With no owner window and no caption, the system's default caption is shown. The call blocks
    // until the box is dismissed.
    MessageBoxA(nullptr, text, nullptr, MB_OK);
  }

  Status ReadFile(std::string_view path, std::string* bytes) override {
    std::FILE* file = std::fopen(std::string(path).c_str(), "rb");
    if (file == nullptr) return CrtFailure(errno);
    // Reads into a local string and appends only on success, so a failed read leaves `bytes`
    // unchanged. The narrow fopen takes the path in the host's code page.
    std::string read;
    const Status status = ReadToEnd(file, UINT64_MAX, &read);
    std::fclose(file);
    if (status.ok()) bytes->append(read);
    return status;
  }

  Status WriteFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "wb", bytes);
  }

  Status AppendFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "ab", bytes);
  }

  Status ReplaceFile(std::string_view path,
                     std::initializer_list<std::string_view> pieces) override {
    return Replace(path, [&](std::FILE* file) {
      bool written = true;
      for (std::string_view piece : pieces) {
        // After the first failed piece, the && skips writing every later piece.
        written = written && WriteAll(file, piece);
      }
      return written;
    });
  }

  Status ReplaceFileInPieces(std::string_view path,
                             const PieceSource& next) override {
    return Replace(path, [&](std::FILE* file) {
      bool written = true;
      std::string piece;
      while (written && next(&piece)) written = WriteAll(file, piece);
      return written;
    });
  }

  std::string ReadProfileString(const char* section, const char* key,
                                const char* fallback,
                                const char* file) override {
    std::string buffer(kReadRoom, '\0');
    // The count returned excludes the NUL, and a value too long for kReadRoom comes back cut
    // short. When the key is missing, `fallback` is copied into the buffer instead.
    const DWORD size = GetPrivateProfileStringA(section, key, fallback,
                                                buffer.data(), kReadRoom, file);
    buffer.resize(size);
    return buffer;
  }

  Status WriteProfileString(const char* section, const char* key,
                            const char* value, const char* file) override {
    return WritePrivateProfileStringA(section, key, value, file) != 0
               ? Status::Ok()
               : SystemFailure();
  }

  Status ReadStream(std::string_view path, uint64_t max_bytes,
                    std::string* bytes) override {
    // Accepts pipes and devices as well as disk files. ReadMeasured checks the size in advance
    // only for disk files.
    std::FILE* file = OpenInput(path);
    if (file == nullptr) return CrtFailure(errno);
    const Status status = ReadMeasured(file, max_bytes, bytes);
    std::fclose(file);
    return status;
  }

  Status ReadRegularFile(std::string_view path, uint64_t max_bytes,
                         std::string* bytes) override {
    std::FILE* file = OpenInput(path);
    if (file == nullptr) return CrtFailure(errno);
    const HANDLE handle =
        reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // Pipes, consoles and other character devices are refused before any byte is read.
    const Status status = GetFileType(handle) == FILE_TYPE_DISK
                              ? ReadMeasured(file, max_bytes, bytes)
                              : Status::IoError("not a regular file");
    std::fclose(file);
    return status;
  }

  // Standard input in text mode would turn CR LF into LF.
  Status ReadStandardInput(uint64_t max_bytes, std::string* bytes) override {
    // Switches descriptor 0 to binary mode, so that carriage returns reach the caller unchanged.
    _setmode(_fileno(stdin), _O_BINARY);
    return ReadMeasured(stdin, max_bytes, bytes);
  }

  Status GetFileInfo(std::string_view path, bool follow_links,
                     FileInfo* info) override;
  Status ListFolder(std::string_view path,
                    std::vector<FolderEntry>* entries) override;
  Status RemoveFile(std::string_view path) override {
    // A file that is already missing counts as removed, so repeating the call succeeds.
    // GetLastError is read only when DeleteFileW has failed.
    if (DeleteFileW(Wide(path).c_str()) ||
        GetLastError() == ERROR_FILE_NOT_FOUND) {
      return Status::Ok();
    }
    return SystemFailure();
  }

  Status RandomBytes(void* bytes, size_t size) override {
    unsigned char* at = static_cast<unsigned char*>(bytes);
    // One rand_s call per byte, keeping the low 8 bits. On failure, the bytes filled before it
    // stay in place.
    for (size_t i = 0; i < size; ++i) {
      unsigned int value = 0;
      if (rand_s(&value) != 0) return CrtFailure(errno);
      at[i] = static_cast<unsigned char>(value);
    }
    return Status::Ok();
  }

  Status RealPath(std::string_view path, std::string* real) override {
    const std::wstring name = Wide(path);
    // GetFullPathNameW works on the text alone, so without this check a path that does not exist
    // would still resolve.
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return SystemFailure();
    }
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(name.c_str(), MAX_PATH * 4, full, nullptr);
    // A return of MAX_PATH * 4 or more is the size the full path would need, which means it did
    // not fit the buffer.
    if (n == 0 || n >= MAX_PATH * 4) return SystemFailure();
    *real = Utf8(full);
    return Status::Ok();
  }
  Status CreateFolder(std::string_view path) override;
  Status EnterFolder(std::string_view path, std::string* absolute) override;

 private:
  // Any profile value longer than this buffer, less its NUL, is cut short when read.
  static constexpr DWORD kReadRoom = kProfileBufferSize;

  // ReadToEnd, with a regular file measured first.
  static Status ReadMeasured(std::FILE* file, uint64_t max_bytes,
                             std::string* bytes) {
    const HANDLE handle =
        reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size;
    // A disk file over the limit fails here without reading anything, and the reserve spares
    // repeated regrowth while reading. For a pipe, or when the size query fails, only ReadToEnd's
    // running count applies. That count also catches a file that grows after being measured.
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size)) {
      if (static_cast<uint64_t>(size.QuadPart) > max_bytes) {
        return Status::TooLarge("larger than the limit");
      }
      bytes->reserve(bytes->size() + static_cast<size_t>(size.QuadPart));
    }
    return ReadToEnd(file, max_bytes, bytes);
  }

  // Replaces `path` with what `write` writes to its file.
  Status Replace(std::string_view path,
                 const std::function<bool(std::FILE*)>& write) {
    const std::string target(path);
    // The temporary file sits next to the target, so MoveFileExA renames within the same folder.
    // Any leftover ".tmp" file from an earlier run is truncated by "wb".
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return CrtFailure(errno);
    bool written = false;
    try {
      written = write(file);
    } catch (...) {  // the pieces' maker ran out of memory, say
      std::fclose(file);
      DeleteFileA(temporary.c_str());
      throw;
    }
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    Status status =
        written && closed ? Status::Ok() : CrtFailure(written ? errno : error);
    // The target changes only in this step, so every earlier failure leaves the old contents in
    // place.
    if (status.ok() && MoveFileExA(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING) == 0) {
      status = SystemFailure();
    }
    // Runs on any failure, including a failed rename, so no temporary file outlives this call.
    if (!status.ok()) DeleteFileA(temporary.c_str());
    return status;
  }
};

Status WindowsEnv::GetFileInfo(std::string_view path, bool follow_links,
                               FileInfo* info) {
  *info = FileInfo();
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    // A missing file or a missing parent folder returns Ok, with `info` left at the defaults set
    // above.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return Status::Ok();
    }
    // Puts the code back so that SystemFailure reports it.
    SetLastError(error);
    return SystemFailure();
  }
  // When following links, the reparse bit is cleared, so a linked folder counts as a folder and a
  // linked file counts as regular.
  info->kind = KindOf(follow_links ? data.dwFileAttributes &
                                         ~FILE_ATTRIBUTE_REPARSE_POINT
                                   : data.dwFileAttributes);
  if (info->kind == FileKind::kRegular) {
    // The size is set only for regular files, combined from its two 32-bit halves.
    info->size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  }
  return Status::Ok();
}

Status WindowsEnv::ListFolder(std::string_view path,
                              std::vector<FolderEntry>* entries) {
  entries->clear();
  const std::string folder(path);
  const bool ends_in_separator =
      !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  // Adds a backslash unless the path already ends in a separator. The same prefix builds both the
  // search pattern and each entry's path.
  const std::string prefix = ends_in_separator ? folder : folder + "\\";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return SystemFailure();
  do {
    const std::string name = Utf8(found.cFileName);
    if (name == "." || name == "..") continue;
    // The kind comes from the raw attributes, so listed links always report kLink.
    entries->push_back({name, prefix + name, KindOf(found.dwFileAttributes)});
  } while (FindNextFileW(search, &found));
  // The loop ends when FindNextFileW fails. The code is captured before FindClose, and
  // ERROR_NO_MORE_FILES is the normal end. On any other error, `entries` keeps what was listed so
  // far.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error == ERROR_NO_MORE_FILES) return Status::Ok();
  SetLastError(error);
  return SystemFailure();
}

Status WindowsEnv::CreateFolder(std::string_view path) {
  const std::string folder(path);
  // Walks each prefix of the path that ends just before a separator. The search starts at 1, so a
  // separator at position 0 does not yield an empty part. For "C:\a\b" this gives "C:" (skipped),
  // then "C:\a", then "C:\a\b".
  for (size_t end = folder.find_first_of("\\/", 1);;
       end = folder.find_first_of("\\/", end + 1)) {
    const std::string part = folder.substr(0, end);
    // "C:" and "\\server\share" are not folders to make.
    const bool root = part.size() == 2 && part[1] == ':';
    // Parts that already exist, or that refuse creation with access denied, are passed over. The
    // attribute check below decides the result.
    if (!part.empty() && !root &&
        !CreateDirectoryW(Wide(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS &&
        GetLastError() != ERROR_ACCESS_DENIED) {
      return SystemFailure();
    }
    if (end == std::string::npos) break;
  }
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemFailure();
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Ok();
  // The path exists but is not a folder.
  SetLastError(ERROR_DIRECTORY);
  return SystemFailure();
}

Status WindowsEnv::EnterFolder(std::string_view path, std::string* absolute) {
  Status status = CreateFolder(path);
  if (!status.ok()) return status;
  // The current folder is process-wide, so every later relative path resolves against it,
  // including the narrow fopen calls.
  if (!SetCurrentDirectoryW(Wide(path).c_str())) return SystemFailure();
  wchar_t full[MAX_PATH * 4];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, full);
  if (n == 0 || n >= MAX_PATH * 4) return SystemFailure();
  *absolute = Utf8(full);
  return Status::Ok();
}

}  // namespace

Env* DefaultEnv() {
  // The function-local static is set up once, even under concurrent first calls, and every caller
  // gets the same object.
  static WindowsEnv* env = new WindowsEnv;  // never destroyed: used until exit
  return env;
}

}  // namespace stats
