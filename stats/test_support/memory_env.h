// An environment whose files live in memory, for tests and fuzzers: no disk
// write, no rename, nothing left behind. Folders are modelled only as far as
// the plug-in meets them: a file can be written only in a folder that
// exists ("" and "Plugins" at first). Program starts and messages are
// recorded; the clock is set by the caller.

#ifndef STATS_TEST_SUPPORT_MEMORY_ENV_H_
#define STATS_TEST_SUPPORT_MEMORY_ENV_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "stats/core/env.h"

namespace stats {
namespace testing {

class MemoryEnv : public Env {
 public:
  // Paths are kept with "/" as the folder separator.
  std::map<std::string, std::string> files;
  std::set<std::string> folders{"", "Plugins"};
  std::vector<std::string> started;
  std::vector<std::string> messages;
  COleDateTime now{0.0, COleDateTime::kValid};

  // Returns the bytes of `path` ("\" or "/" separators), or "<missing>".
  std::string Bytes(std::string_view path) const;

  COleDateTime UtcNow() override { return now; }
  void StartProgram(const char* command_line) override;
  void ShowMessage(const char* text) override;
  Status ReadFile(std::string_view path, std::string* bytes) override;
  Status WriteFile(std::string_view path, std::string_view bytes) override;
  Status AppendFile(std::string_view path, std::string_view bytes) override;
  Status ReplaceFile(std::string_view path,
                     std::initializer_list<std::string_view> pieces) override;

  // Folders as `folders` has them; a file's size is its length.
  Status GetFileInfo(std::string_view path, bool follow_links,
                     FileInfo* info) override;
  Status CreateFolder(std::string_view path) override;
  Status RemoveFile(std::string_view path) override;
  // Paths stay relative: the current folder is the top, whatever `path`
  // is, whose name `absolute` gets.
  Status EnterFolder(std::string_view path, std::string* absolute) override;

 private:
  // Sets `key` to the slash form of `path`; returns false when its folder is
  // missing or a folder stands at that name.
  Status Writable(std::string_view path, std::string* key) const;
};

}  // namespace testing
}  // namespace stats

#endif  // STATS_TEST_SUPPORT_MEMORY_ENV_H_
