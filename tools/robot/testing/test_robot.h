// A robot served on loopback for the tests: a database in a fresh folder,
// the service and its HTTP interface on a free port, a clock the test sets,
// and clients that send logs.

#ifndef TOOLS_ROBOT_TESTING_TEST_ROBOT_H_
#define TOOLS_ROBOT_TESTING_TEST_ROBOT_H_

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "stats/test_support/temp_dir.h"
#include "tools/robot/robot_http.h"

namespace zelmar {
namespace testing {

// The committee's token in the tests.
inline const std::string kTestToken(64, 'a');

// A small log of this contest: `qsos` QSO lines, each with a KDA code.
inline std::string TestLog(const std::string& call, int qsos = 3,
                           const std::string& extra_header = "") {
  static const char* kCodes[] = {"C14", "Q14", "P15", "I04", "G05", "B18"};
  std::string log = "START-OF-LOG: 3.0\r\nCALLSIGN: " + call +
                    "\r\nCONTEST: ZELMAR TEST\r\nCATEGORY-OPERATOR: "
                    "SINGLE-OP\r\n" +
                    extra_header;
  for (int i = 0; i < qsos; ++i) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "QSO: 14010 CW 2026-05-02 %02d%02d %s 599 I05 UA%dAA 599 "
                  "%s 0\r\n",
                  12 + i / 60 % 12, i % 60, call.c_str(), i % 10,
                  kCodes[i % 6]);
    log += line;
  }
  return log + "END-OF-LOG:\r\n";
}

class TestRobot {
 public:
  explicit TestRobot(RobotPolicy policy = {}, ConnectionLimits limits = {},
                     size_t max_body = size_t{4} << 20) {
    const stats::Status opened = SubmissionStore::Open(
        (work_.path() / "robot.sqlite3").string(), &store_);
    if (!opened.ok()) throw std::runtime_error(opened.reason());
    robot_ = std::make_unique<Robot>(*store_, *stats::DefaultEnv(), policy);
    HttpSettings settings;
    settings.connections = limits;
    settings.max_body = max_body;
    settings.token = kTestToken;
    settings.now = [this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(clock_delay_ms));
      return now.load();
    };
    http_ = std::make_unique<RobotHttp>(*robot_, settings, log_);
    if (!http_->Bind("127.0.0.1", 0)) throw std::runtime_error("no port");
    server_ = std::thread([this] { http_->Serve(); });
  }
  ~TestRobot() { Stop(); }

  // Stops serving; then the request log may be read.
  void Stop() {
    if (!server_.joinable()) return;
    http_->Stop();
    server_.join();
  }
  std::string RequestLog() const { return log_.str(); }

  int port() const { return http_->port(); }
  SubmissionStore& store() { return *store_; }
  const std::filesystem::path& folder() const { return work_.path(); }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", http_->port());
    client.set_read_timeout(20);
    return client;
  }

  // Posts the form with `log` as the file (named `file_name`).
  httplib::Result Send(const std::string& log, bool json = true,
                       const std::string& file_name = "my.cbr") const {
    httplib::Headers headers;
    if (json) headers.emplace("Accept", "application/json");
    return Client().Post("/submit", headers,
                         {{"log", log, file_name, "application/octet-stream"}});
  }

  httplib::Result Committee(const std::string& method, const std::string& path,
                            const std::string& token = kTestToken) const {
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    httplib::Client client = Client();
    return method == "GET"
               ? client.Get(path.c_str(), headers)
               : client.Post(path.c_str(), headers, "", "text/plain");
  }

  std::atomic<int64_t> now{1777777777};  // 2026-05-03
  // How long each reading of the clock takes: work that outlasts a
  // request's deadline.
  std::atomic<int> clock_delay_ms{0};

 private:
  stats::testing::ScopedWorkDir work_;
  std::ostringstream log_;
  std::unique_ptr<SubmissionStore> store_;
  std::unique_ptr<Robot> robot_;
  std::unique_ptr<RobotHttp> http_;
  std::thread server_;
};

// The value of `"key": "..."` in a flat JSON object; "" when missing.
inline std::string JsonField(const std::string& json, const std::string& key) {
  const std::string start = "\"" + key + "\": \"";
  const size_t at = json.find(start);
  if (at == std::string::npos) return "";
  const size_t from = at + start.size();
  return json.substr(from, json.find('"', from) - from);
}

}  // namespace testing
}  // namespace zelmar

#endif  // TOOLS_ROBOT_TESTING_TEST_ROBOT_H_
