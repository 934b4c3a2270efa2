// The robot's HTTP server: cpp-httplib's, each connection served on a
// stream whose every request must arrive whole within a deadline. The
// library's own timeouts are per read, so a client sending one byte a
// second would hold a worker forever; here it loses its connection when
// the deadline passes, and the bounded pool of workers stays free for the
// others.

#ifndef TOOLS_ROBOT_ROBOT_CONNECTION_H_
#define TOOLS_ROBOT_ROBOT_CONNECTION_H_

#include <httplib.h>

namespace zelmar {

struct ConnectionLimits {
  int workers = 64;          // connections served at once
  int request_seconds = 60;  // from a request's first byte to its answer
  int read_seconds = 10;     // the longest wait for the next bytes
  int write_seconds = 10;    // the longest wait to send the next bytes
  int idle_seconds = 5;      // a kept-alive connection waits for a request
};

class RobotHttpServer : public httplib::Server {
 public:
  explicit RobotHttpServer(const ConnectionLimits& limits);

  // Lets the system queue many connections at once, as a burst of clients
  // brings them, where the library asks for few; call after binding.
  void WidenBacklog();

  // Stops taking connections and ends the serving once the requests in
  // flight are answered, whenever it is called: before serving has begun
  // too (the library's stop() would be lost then, and the server would
  // serve on).
  void Shutdown();

 private:
  bool process_and_close_socket(socket_t sock) override;

  const ConnectionLimits limits_;
};

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_CONNECTION_H_
