#pragma once
// Player keys: the secret that proves a request comes from the player a customer number
// belongs to. The server keeps only the key's SHA-256 hash, and limits how often one client
// address may present a wrong key.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace petalia::server {

/// Length of a key as text: 32 random bytes as lower-case hex.
inline constexpr std::size_t kPlayerKeyLength = 64;

/// A new key from the system's cryptographic random source. Throws std::runtime_error when
/// that source fails.
std::string newPlayerKey();

/// The SHA-256 of `text` as 64 lower-case hex digits.
std::string sha256Hex(std::string_view text);

/// A key as a request presented it, hashed once, so that checking it inside a store's
/// transaction costs a comparison only.
class PresentedKey {
 public:
  /// A missing key, or one of the wrong length, matches nothing.
  explicit PresentedKey(const std::optional<std::string>& key);
  /// Whether this is the key whose hash is `storedHash`; false for a number that has no key
  /// yet. The hashes are compared in constant time.
  [[nodiscard]] bool matches(const std::string& storedHash) const;

 private:
  std::optional<std::string> hash_;
};

/// Whether `key` is the key whose hash is `storedHash`, as PresentedKey(key).matches(storedHash).
bool keyMatches(const std::string& storedHash, const std::optional<std::string>& key);

/// Counts wrong keys per client address: more than `most` within `windowSeconds` and the
/// address is held back until its window has passed. Bounded in memory.
class RefusalLimiter {
 public:
  RefusalLimiter(int most, std::int64_t windowSeconds) : most_(most), windowSeconds_(windowSeconds) {}
  /// Whether requests from `address` are held back at `now` (Unix seconds).
  bool heldBack(const std::string& address, std::int64_t now);
  /// Notes one refusal of a wrong key from `address`.
  void refused(const std::string& address, std::int64_t now);

  static constexpr std::size_t kMostAddresses = 65536;

 private:
  struct Window {
    std::int64_t startedAt = 0;
    int refusals = 0;
  };
  const int most_;
  const std::int64_t windowSeconds_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace petalia::server
