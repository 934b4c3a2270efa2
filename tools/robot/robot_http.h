// The robot's HTTP interface over its service: the routes, the security
// headers, the committee's token, the body limit, the error answers and
// one line of request log per request.

#ifndef TOOLS_ROBOT_ROBOT_HTTP_H_
#define TOOLS_ROBOT_ROBOT_HTTP_H_

#include <functional>
#include <mutex>
#include <ostream>
#include <string>

#include "tools/robot/robot_connection.h"
#include "tools/robot/robot_service.h"

namespace zelmar {

struct HttpSettings {
  ConnectionLimits connections;
  size_t max_body = size_t{4} << 20;
  std::string token;  // the committee's, 64 hex digits
  // Unix seconds now; the request log's and the uploads' clock.
  std::function<int64_t()> now;
};

// Returns true when the Authorization header `given` is "Bearer `token`",
// in a time that does not hang on where they differ.
bool TokenMatches(const std::string& given, const std::string& token);

// Returns `path` as the request log may show it: a report's secret left
// out, control characters escaped.
std::string LoggedPath(const std::string& path);

class RobotHttp {
 public:
  // `robot` and `request_log` must outlive this.
  RobotHttp(Robot& robot, HttpSettings settings, std::ostream& request_log);

  // Binds `host`:`port` (port 0: any free one, see port()); false when it
  // cannot.
  bool Bind(const std::string& host, int port);
  int port() const { return port_; }

  // Serves until Stop; returns once the requests in flight are answered.
  // Stop may come from any thread, at any time after Bind: a Serve after
  // it returns at once.
  bool Serve() { return server_.listen_after_bind(); }
  void Stop() { server_.Shutdown(); }

 private:
  void AddRoutes();
  void AddCommitteeRoutes();
  void Submit(const httplib::Request& request, httplib::Response& response);
  bool Authorized(const httplib::Request& request, httplib::Response& response);
  void LogRequest(const httplib::Request& request,
                  const httplib::Response& response);

  Robot& robot_;
  const HttpSettings settings_;
  std::ostream& request_log_;
  std::mutex log_mutex_;
  RobotHttpServer server_;
  int port_ = 0;
};

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_HTTP_H_
