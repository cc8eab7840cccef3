#include "server/console/ConsoleListener.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace petalia::server::console {
namespace {

ConsoleRequest toConsole(const httplib::Request& request) {
  ConsoleRequest converted;
  converted.method = request.method;
  converted.path = request.path;
  const std::size_t question = request.target.find('?');
  if (question != std::string::npos) converted.query = request.target.substr(question + 1);
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    converted.headers.emplace(std::move(lower), value);
  }
  converted.body = request.body;
  converted.remoteAddress = request.remote_addr;
  return converted;
}

void fromConsole(const ConsoleResponse& answer, httplib::Response& response) {
  response.status = answer.status;
  std::string contentType = "text/plain; charset=utf-8";
  for (const auto& [name, value] : answer.headers) {
    if (name == "Content-Type") contentType = value;
    else response.set_header(name, value);
  }
  response.set_content(answer.body, contentType);
}

}  // namespace

struct ConsoleListener::Running {
  httplib::Server http;
  std::thread thread;
};

ConsoleListener::ConsoleListener() = default;

ConsoleListener::~ConsoleListener() { stop(); }

int ConsoleListener::start(const std::string& host, int port, Console& console) {
  auto running = std::make_unique<Running>();
  httplib::Server& http = running->http;
  http.new_task_queue = [] { return new httplib::ThreadPool(4); };
  http.set_payload_max_length(Console::kMostBodyBytes);
  http.set_read_timeout(10);
  http.set_keep_alive_timeout(5);
  const auto serve = [&console](const httplib::Request& request, httplib::Response& response) {
    fromConsole(console.handle(toConsole(request)), response);
  };
  http.Get(".*", serve);
  http.Post(".*", serve);
  const int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + " for the console");
  running->thread = std::thread([&http] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  running_ = std::move(running);
  return bound;
}

void ConsoleListener::stop() {
  if (!running_) return;
  running_->http.stop();
  if (running_->thread.joinable()) running_->thread.join();
  running_.reset();
}

}  // namespace petalia::server::console
