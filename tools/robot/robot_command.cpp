/*
 * Starts the robot from its options. It makes the data folder and keeps it private, takes the
 * folder's lock, loads or makes the committee's token, opens the submission store, then binds the
 * HTTP server and serves until it is stopped. A failed step ends the run at once with a message
 * and status 1, and no later step runs.
 */
#include "tools/robot/robot_command.h"

#include <chrono>
#include <memory>

#include "tools/common/shown_text.h"
#include "tools/robot/robot_http.h"
#include "tools/robot/robot_service.h"
#include "tools/robot/robot_system.h"
#include "tools/robot/submission_store.h"

namespace zelmar {
namespace {

constexpr const char* kProgram = "zelmar-robot";

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes the program's name and the reason to the error stream and returns exit status 1, so a
// caller can return its result directly.
int Fail(const ToolStreams& io, const std::string& why) {
  io.err << kProgram << ": " << why << "\n";
  return 1;
}

}  // namespace

stats::Status CommitteeToken(stats::Env& env, const std::string& data_dir,
                             std::string* token) {
  const std::string path = data_dir + "/" + kTokenFile;
  std::string text;
  stats::Status s = ReadPrivateFile(path, 256, &text);
  if (s.ok()) {
    // The token is written with a trailing newline, which is stripped here before the check.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
      text.pop_back();
    }
    if (!IsRandomHex(text, kTokenBytes)) {
      return stats::Status::IoError(
          path +
          " holds no token of 64 hex digits; remove it to have a "
          "new one made");
    }
    *token = text;
    return stats::Status();
  }
  // Only a missing file leads to a new token. Any other read error is returned, so an unreadable
  // token file is never replaced.
  if (!s.IsNotFound()) return s;
  s = RandomHex(env, kTokenBytes, token);
  if (!s.ok()) return s;
  return WritePrivateFile(path, *token + "\n");
}

int RunRobotCommand(const RobotOptions& options, stats::Env& env,
                    const ToolStreams& io) {
  const std::string& dir = options.data_dir;
  stats::Status s = env.CreateFolder(dir);
  if (s.ok()) s = KeepFolderPrivate(dir);
  if (!s.ok()) {
    return Fail(io, "cannot make the data folder " + ShownName(dir) + ": " +
                        s.reason());
  }
  std::unique_ptr<FolderLock> lock;
  // `lock` is held until this function returns, so a second robot on the same folder fails here.
  s = FolderLock::Take(dir + "/robot.lock", &lock);
  if (!s.ok()) return Fail(io, Shown(s.reason()));
  HttpSettings settings;
  s = CommitteeToken(env, dir, &settings.token);
  if (!s.ok()) return Fail(io, Shown(s.reason()));
  std::unique_ptr<SubmissionStore> store;
  s = SubmissionStore::Open(dir + "/" + kDatabaseFile, &store);
  if (!s.ok()) return Fail(io, Shown(s.reason()));

  Robot robot(*store, env, {options.opens, options.closes});
  settings.connections.workers = options.workers;
  settings.connections.request_seconds = options.request_seconds;
  settings.max_body = options.max_body;
  settings.now = UnixNow;
  RobotHttp http(robot, settings, io.out);
  // Before any thread starts: every thread leaves the stop signals to it.
  StopSignals signals([&http] { http.Stop(); });
  if (!http.Bind(options.listen, options.port)) {
    return Fail(io, "cannot listen on " + Shown(options.listen) + " port " +
                        std::to_string(options.port) +
                        " (in use, or not an address of this machine)");
  }
  // http.port() is the port actually bound, which differs from options.port when that was 0.
  io.err << kProgram << ": listening on http://" << Shown(options.listen) << ":"
         << http.port() << "/ ; the committee's token is in "
         << ShownName(dir + "/" + kTokenFile) << std::endl;
  http.Serve();
  io.err << kProgram << ": stopped; every log with a receipt is in "
         << ShownName(dir + "/" + kDatabaseFile) << std::endl;
  return 0;
}

}  // namespace zelmar
