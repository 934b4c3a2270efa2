// The Windows services the plug-in uses, called directly: the settings file
// through kernel32's private-profile functions, files through the C
// runtime, the replacing write through MoveFileExA.

#include <windows.h>

#include <cstdio>
#include <string>

#include "stats/core/env.h"
#include "stats/core/ole_date.h"
#include "stats/core/profile_text.h"

namespace stats {
namespace {

bool WriteAll(std::FILE* file, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool WriteWith(std::string_view path, const char* mode,
               std::string_view bytes) {
  std::FILE* file = std::fopen(std::string(path).c_str(), mode);
  if (file == nullptr) return false;
  const bool written = WriteAll(file, bytes);
  return (std::fclose(file) == 0) && written;
}

class WindowsEnv final : public Env {
 public:
  COleDateTime UtcNow() override {
    SYSTEMTIME now;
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
    MessageBoxA(nullptr, text, nullptr, MB_OK);
  }

  bool ReadFile(std::string_view path, std::string* bytes) override {
    std::FILE* file = std::fopen(std::string(path).c_str(), "rb");
    if (file == nullptr) return false;
    std::string read;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      read.append(chunk, n);
      if (n < sizeof chunk) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    bytes->append(read);
    return true;
  }

  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "wb", bytes);
  }

  bool AppendFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "ab", bytes);
  }

  bool ReplaceFile(std::string_view path,
                   std::initializer_list<std::string_view> pieces) override {
    return Replace(path, [&](std::FILE* file) {
      bool written = true;
      for (std::string_view piece : pieces) {
        written = written && WriteAll(file, piece);
      }
      return written;
    });
  }

  bool ReplaceFileInPieces(std::string_view path,
                           const PieceSource& next) override {
    return Replace(path, [&](std::FILE* file) {
      bool written = true;
      std::string piece;
      while (written && next(&piece)) written = WriteAll(file, piece);
      return written;
    });
  }

  // Replaces `path` with what `write` writes to its file.
  bool Replace(std::string_view path,
               const std::function<bool(std::FILE*)>& write) {
    const std::string target(path);
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = write(file);
    const bool closed = std::fclose(file) == 0;
    if (written && closed &&
        MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING) != 0) {
      return true;
    }
    DeleteFileA(temporary.c_str());
    return false;
  }

  std::string ReadProfileString(const char* section, const char* key,
                                const char* fallback,
                                const char* file) override {
    std::string buffer(kReadRoom, '\0');
    const DWORD size = GetPrivateProfileStringA(section, key, fallback,
                                                buffer.data(), kReadRoom, file);
    buffer.resize(size);
    return buffer;
  }

  bool WriteProfileString(const char* section, const char* key,
                          const char* value, const char* file) override {
    return WritePrivateProfileStringA(section, key, value, file) != 0;
  }

 private:
  static constexpr DWORD kReadRoom = kProfileBufferSize;
};

}  // namespace

Env* DefaultEnv() {
  static WindowsEnv* env = new WindowsEnv;  // never destroyed: used until exit
  return env;
}

}  // namespace stats
