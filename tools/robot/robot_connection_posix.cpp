// The robot's connections on POSIX sockets: a buffered stream that polls
// with the least of the read (or write) timeout and the time left before
// the request's deadline.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/robot/robot_connection.h"

namespace zelmar {
namespace {

using Clock = std::chrono::steady_clock;

class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int sock, const ConnectionLimits& limits)
      : sock_(sock), limits_(limits), deadline_(Clock::now()) {}

  // A request must arrive whole within its deadline, and its answer leave
  // within as long again from its first byte.
  void StartRequest() {
    answering_ = false;
    deadline_ = Clock::now() + std::chrono::seconds(limits_.request_seconds);
  }

  // Waits up to `seconds` for a request to begin, in short steps so that a
  // server told to stop ends its idle connections at once.
  bool WaitForRequest(int seconds, const std::atomic<socket_t>& listening) {
    if (buffered_ < filled_) return true;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (listening != INVALID_SOCKET && Clock::now() < until) {
      if (Poll(POLLIN, 100) > 0) return true;
    }
    return false;
  }

  bool is_readable() const override {
    return buffered_ < filled_ || Wait(POLLIN, limits_.read_seconds);
  }
  bool is_writable() const override {
    BeginAnswer();
    return Wait(POLLOUT, limits_.write_seconds);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (buffered_ == filled_) {
      if (!Wait(POLLIN, limits_.read_seconds)) return -1;
      const ssize_t got =
          Retry([&] { return recv(sock_, buffer_, sizeof buffer_, 0); });
      if (got <= 0) return got;
      buffered_ = 0;
      filled_ = static_cast<size_t>(got);
    }
    const size_t n = std::min(size, filled_ - buffered_);
    std::memcpy(ptr, buffer_ + buffered_, n);
    buffered_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return Retry([&] { return send(sock_, ptr, size, MSG_NOSIGNAL); });
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Address(getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Address(getsockname, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  template <typename Call>
  static ssize_t Retry(Call call) {
    ssize_t result;
    do {
      result = call();
    } while (result < 0 && errno == EINTR);
    return result;
  }

  // The answer's deadline runs from its first byte: however long the work
  // took (the committee's check, say), the answer may still be sent.
  void BeginAnswer() const {
    if (answering_) return;
    answering_ = true;
    deadline_ = Clock::now() + std::chrono::seconds(limits_.request_seconds);
  }

  int Poll(short events, int milliseconds) const {
    pollfd fd{sock_, events, 0};
    return static_cast<int>(
        Retry([&] { return ::poll(&fd, 1, milliseconds); }));
  }

  // Waits for `events` up to `seconds`, but never past the deadline.
  bool Wait(short events, int seconds) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - Clock::now());
    const long long wait = std::min<long long>(left.count(), seconds * 1000LL);
    return wait > 0 && Poll(events, static_cast<int>(wait)) > 0;
  }

  template <typename Name>
  void Address(Name name, std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ip.clear();
    port = 0;
    if (name(sock_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
      inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
      port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
      const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
      inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
      port = ntohs(in->sin6_port);
    }
    ip = text;
  }

  const int sock_;
  const ConnectionLimits limits_;
  mutable Clock::time_point deadline_;
  mutable bool answering_ = false;  // the answer has begun
  char buffer_[16384];
  size_t buffered_ = 0, filled_ = 0;  // bytes of buffer_ handed out, held
};

}  // namespace

RobotHttpServer::RobotHttpServer(const ConnectionLimits& limits)
    : limits_(limits) {
  const size_t workers = static_cast<size_t>(limits.workers);
  new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

void RobotHttpServer::WidenBacklog() {
  const socket_t listening = svr_sock_;
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
}

void RobotHttpServer::Shutdown() {
  const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
  if (listening == INVALID_SOCKET) return;
  ::shutdown(listening, SHUT_RDWR);
  ::close(listening);
}

bool RobotHttpServer::process_and_close_socket(socket_t sock) {
  // Answers go out at once, not held back for the next write.
  const int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  DeadlineStream stream(sock, limits_);
  bool ok = false;
  // The first request of a connection accepted before a stop is still
  // answered; then the connection ends.
  for (size_t left = keep_alive_max_count_; left > 0; --left) {
    const bool first = left == keep_alive_max_count_;
    if (!first && !stream.WaitForRequest(limits_.idle_seconds, svr_sock_)) {
      break;
    }
    if (first && !stream.WaitForRequest(limits_.read_seconds, svr_sock_) &&
        svr_sock_ != INVALID_SOCKET) {
      break;
    }
    stream.StartRequest();
    bool closed = false;
    ok = process_request(stream, left == 1 || svr_sock_ == INVALID_SOCKET,
                         closed, nullptr);
    if (!ok || closed) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return ok;
}

}  // namespace zelmar
