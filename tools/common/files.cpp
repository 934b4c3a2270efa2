#include "tools/common/files.h"

#include "tools/common/shown_text.h"

namespace zelmar {

bool ReadInputFile(stats::Env& env, const std::string& path, std::string* data,
                   std::string* why) {
  const bool from_stdin = path == "-";
  const std::string name = from_stdin ? "standard input" : Shown(path);
  const stats::Status status = from_stdin
                                   ? env.ReadStandardInput(kMaxInputBytes, data)
                                   : env.ReadStream(path, kMaxInputBytes, data);
  if (status.code() == stats::Status::Code::kTooLarge) {
    *why = name + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
           " MiB; no log is that long";
  } else if (!status.ok()) {
    *why = "cannot read " + name + ": " + status.reason();
  }
  return status.ok();
}

bool ReadLogFile(const char* program, stats::Env& env, const std::string& path,
                 std::string* data, const ToolStreams& io) {
  std::string why;
  if (ReadInputFile(env, path, data, &why)) return true;
  io.err << program << ": " << why << "\n";
  return false;
}

bool EnterOutputFolder(const char* program, stats::Env& env,
                       const std::string& dir, std::string* absolute,
                       const ToolStreams& io) {
  const stats::Status status = env.EnterFolder(dir, absolute);
  if (!status.ok()) {
    io.err << program << ": cannot use " << Shown(dir)
           << " as the output folder: " << status.reason() << "\n";
  }
  return status.ok();
}

}  // namespace zelmar
