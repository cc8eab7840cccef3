#pragma once
// Serves the console on an address of its own, apart from the game's.

#include "server/console/Console.h"

#include <memory>
#include <string>

namespace petalia::server::console {

class ConsoleListener {
 public:
  ConsoleListener();
  ~ConsoleListener();  ///< stops
  ConsoleListener(const ConsoleListener&) = delete;
  ConsoleListener& operator=(const ConsoleListener&) = delete;

  /// Listens on `host`:`port` (0 picks a free one) for `console`, which must outlive the
  /// listener; returns the bound port. Throws std::runtime_error when the address cannot be used.
  int start(const std::string& host, int port, Console& console);
  void stop();

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace petalia::server::console
