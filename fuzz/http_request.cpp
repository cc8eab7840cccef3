// Feeds arbitrary bytes to the HTTP layer's request reader as a connection would receive them,
// in pieces whose sizes the input chooses, through every request it completes: the query and
// form decoding, the headers and multipart bodies.

#include "server/http/Multipart.h"
#include "server/http/RequestReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace petalia::server::http;

const Router& fuzzRoutes() {
  static const Router routes = [] {
    Router router;
    const auto echo = [](const Request&) { return Response::text(200, "ok"); };
    router.get("/health", echo);
    router.get("/upload/*", echo);
    router.post("/form", echo, {.mostBodyBytes = 4096});
    router.post("/picture", echo, {.mostBodyBytes = 64 * 1024});
    return router;
  }();
  return routes;
}

void inspect(const Request& request) {
  (void)request.header("Content-Type");
  (void)request.queryParameter("gid");
  (void)request.formField("myObject");
  if (const auto parts = parseMultipart(request.header("Content-Type"), request.body)) {
    (void)findPart(*parts, "simg");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte sets the piece size (1 to 256 bytes); the rest is the connection's bytes.
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  RequestReader reader(fuzzRoutes(), 1024);
  std::string pending;
  std::size_t offered = 0;
  for (int requests = 0; requests < 64;) {
    switch (reader.state()) {
      case RequestReader::State::head:
      case RequestReader::State::body: {
        if (offered == stream.size() && pending.empty()) return 0;
        const std::size_t more = std::min(piece, stream.size() - offered);
        pending.append(stream.substr(offered, more));
        offered += more;
        pending.erase(0, reader.feed(pending));
        if (more == 0 && (reader.state() == RequestReader::State::head || reader.state() == RequestReader::State::body)) {
          return 0;
        }
        break;
      }
      case RequestReader::State::continue100:
        reader.continued();
        break;
      case RequestReader::State::complete: {
        const bool keepAlive = reader.keepAlive();
        inspect(reader.takeRequest("127.0.0.1"));
        ++requests;
        if (!keepAlive) return 0;
        reader.reset();
        break;
      }
      case RequestReader::State::answer:
        if (reader.answer().close || !reader.keepAlive()) return 0;
        ++requests;
        reader.reset();
        break;
    }
  }
  return 0;
}
