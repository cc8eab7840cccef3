#pragma once
// A plain TCP connection to a loopback server, for tests that send bytes no HTTP client
// library would: heads cut short, floods, bodies that never come.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace petalia::server::testing {

class RawConnection {
 public:
  /// Connects to 127.0.0.1:`port` from `source` (any 127.x.y.z address is loopback, so tests
  /// can act as several clients).
  explicit RawConnection(int port, const std::string& source = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      close();
      return;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) close();
  }
  ~RawConnection() { close(); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  [[nodiscard]] bool connected() const { return fd_ >= 0; }

  /// Sends all of `bytes`; false when the peer is gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  struct Answer {
    int status = 0;
    std::string head;
    std::string body;
  };

  /// Reads one whole answer (head and Content-Length body) within `wait`; nullopt when the
  /// connection closed or nothing complete came in time.
  std::optional<Answer> readAnswer(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
      const std::size_t headEnd = received_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        Answer answer;
        answer.head = received_.substr(0, headEnd + 2);
        answer.status = std::atoi(answer.head.c_str() + 9);
        const std::size_t length = contentLength(answer.head);
        if (received_.size() >= headEnd + 4 + length) {
          answer.body = received_.substr(headEnd + 4, length);
          received_.erase(0, headEnd + 4 + length);
          return answer;
        }
      }
      if (!receive(until)) return std::nullopt;
    }
  }

  /// Waits up to `wait` for the server to close the connection, dropping what arrives;
  /// true when it closed.
  bool closedWithin(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (receive(until)) received_.clear();
    return closed_;
  }

  [[nodiscard]] bool closedByPeer() const { return closed_; }

 private:
  static std::size_t contentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : static_cast<std::size_t>(std::atoll(head.c_str() + at + 17));
  }

  /// Appends what arrives before `until`; false on close, error or time out.
  bool receive(std::chrono::steady_clock::time_point until) {
    if (fd_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wanted{fd_, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[16384];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    received_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  bool closed_ = false;
  std::string received_;
};

/// A GET request for `path` that keeps the connection open.
inline std::string getRequest(const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace petalia::server::testing
