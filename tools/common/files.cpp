/*
 * Reads whole inputs and sets up the output folder through stats::Env, turning each failed Status
 * into one line that names the file. ReadInputFile picks the Env reader from InputKind and the
 * name "-", and ReadLogFile and EnterOutputFolder print their failure on io.err after the
 * program's name. ResolvePath lets the Env resolve the longest existing prefix of a path and joins
 * the rest on with AppendParts, so that LiesInside can compare two resolved paths as plain
 * strings.
 */
#include "tools/common/files.h"

#include "tools/common/shown_text.h"

namespace zelmar {

bool ReadInputFile(stats::Env& env, const std::string& path, InputKind kind,
                   std::string* data, std::string* why) {
  // Only a stream input takes "-" as standard input; for kRegular, "-" is a file of that name.
  const bool from_stdin = kind == InputKind::kStream && path == "-";
  const std::string name = from_stdin ? "standard input" : ShownName(path);
  stats::Status status;
  if (from_stdin) {
    status = env.ReadStandardInput(kMaxInputBytes, data);
  } else if (kind == InputKind::kRegular) {
    status = env.ReadRegularFile(path, kMaxInputBytes, data);
  } else {
    status = env.ReadStream(path, kMaxInputBytes, data);
  }
  // A size past the bound gets its own message, shown in MiB: 1 << 30 bytes reads as 1024 MiB.
  if (status.code() == stats::Status::Code::kTooLarge) {
    *why = name + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
           " MiB; no log is that long";
  } else if (!status.ok()) {
    *why = "cannot read " + name + ": " + status.reason();
  }
  return status.ok();
}

bool ReadLogFile(const char* program, stats::Env& env, const std::string& path,
                 InputKind kind, std::string* data, const ToolStreams& io) {
  std::string why;
  if (ReadInputFile(env, path, kind, data, &why)) return true;
  io.err << program << ": " << why << "\n";
  return false;
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Appends the parts of `rest` ("/a/../b") to `path`, taking "." and ".."
// as a folder does.
void AppendParts(std::string* path, const std::string& rest) {
  size_t at = 0;
  while (at < rest.size()) {
    while (at < rest.size() && IsSeparator(rest[at])) ++at;
    size_t end = at;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string part = rest.substr(at, end - at);
    at = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." drops the last part of `path`, but a path whose only separator is its first
      // character, such as "/a", keeps it, so ".." never climbs above the root.
      const size_t last = path->find_last_of("/\\");
      if (last != std::string::npos && last > 0) path->resize(last);
      continue;
    }
    // A separator is added only when `path` doesn't already end in one, so a root "/" plus "b"
    // gives "/b".
    if (path->empty() || !IsSeparator(path->back())) path->push_back('/');
    *path += part;
  }
}

}  // namespace

bool ResolvePath(stats::Env& env, const std::string& path,
                 std::string* resolved) {
  // The longest part that exists is resolved by the system; the rest, not
  // made yet, is appended.
  std::string existing = path.empty() ? "." : path, rest;
  // Each failed RealPath moves the last part of `existing` to the front of `rest`: for "out/new/x"
  // where only "out" exists, `rest` becomes "/new//x/", and AppendParts, skipping empty parts,
  // gives the resolved "out" followed by "/new/x".
  while (!env.RealPath(existing, resolved).ok()) {
    const size_t last = existing.find_last_of("/\\");
    // Checked only after RealPath fails, so a "." that resolves is used, while a "." that fails
    // ends the search with false.
    if (existing == ".") return false;
    rest = existing.substr(last == std::string::npos ? 0 : last) + "/" + rest;
    // A single relative part falls back to ".", and the part right after a leading separator falls
    // back to "/".
    existing = last == std::string::npos || last == 0
                   ? (last == 0 ? "/" : ".")
                   : existing.substr(0, last);
  }
  AppendParts(resolved, rest);
  return true;
}

bool LiesInside(const std::string& inner, const std::string& outer) {
  // The separator check keeps "/logs/outside" from counting as inside "/logs/out"; an `outer` that
  // already ends in a separator, as "/" does, needs none.
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() ||
         (!outer.empty() && IsSeparator(outer.back())) ||
         IsSeparator(inner[outer.size()]);
}

bool EnterOutputFolder(const char* program, stats::Env& env,
                       const std::string& dir, std::string* absolute,
                       const ToolStreams& io) {
  const stats::Status status = env.EnterFolder(dir, absolute);
  if (!status.ok()) {
    io.err << program << ": cannot use " << ShownName(dir)
           << " as the output folder: " << status.reason() << "\n";
  }
  return status.ok();
}

}  // namespace zelmar
