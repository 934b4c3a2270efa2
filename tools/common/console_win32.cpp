// A Windows console shows 8-bit text in its own code page, which is rarely
// UTF-8: text for a console is turned into UTF-16 and written with
// WriteConsoleW. Output sent to a file or a pipe stays UTF-8.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <iostream>
#include <streambuf>
#include <string>

#include "tools/common/console.h"

namespace zelmar {
namespace {

// Collects UTF-8 text and writes every complete line, and whatever is left
// at a flush, to the console as UTF-16.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending_.push_back(static_cast<char>(c));
    if (c == '\n' && !Flush()) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    if (pending_.find('\n') != std::string::npos && !Flush()) return 0;
    return n;
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    if (pending_.empty()) return true;
    // Keep an unfinished UTF-8 sequence for the next piece.
    size_t end = pending_.size();
    size_t lead = end;
    while (lead > 0 && end - lead < 4 &&
           (static_cast<unsigned char>(pending_[lead - 1]) & 0xC0) == 0x80) {
      --lead;
    }
    if (lead > 0) {
      const unsigned char c = static_cast<unsigned char>(pending_[lead - 1]);
      const size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (needed > end - lead + 1) end = lead - 1;
    }
    const int count = static_cast<int>(end);
    const int wide_count =
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), count, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wide_count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), count, wide.data(),
                        wide_count);
    DWORD written = 0;
    const bool ok =
        wide.empty() ||
        WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()),
                      &written, nullptr) != 0;
    pending_.erase(0, end);
    return ok;
  }

  HANDLE console_;
  std::string pending_;
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void PrepareConsole() {
  static ConsoleBuffer* out = nullptr;
  static ConsoleBuffer* err = nullptr;
  const HANDLE out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err_handle = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(out_handle)) {
    out = new ConsoleBuffer(out_handle);  // used until the process ends
    std::cout.rdbuf(out);
  }
  if (IsConsole(err_handle)) {
    err = new ConsoleBuffer(err_handle);
    std::cerr.rdbuf(err);
  }
}

bool ErrorIsTerminal() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0,
                                         nullptr, nullptr);
    std::string text(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) {
      WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr,
                          nullptr);
    }
    arguments.push_back(std::move(text));
  }
  LocalFree(wide);
  return arguments;
}

const char* UsageExamples() {
  return "examples:\n"
         "  zelmar-score.exe C:\\Logs\\contest.adi --call UA3A "
         "--out C:\\Logs\\out\n"
         "  zelmar-score.exe \"D:\\My Logs\\contest.adi\" --quiet\n";
}

}  // namespace zelmar
