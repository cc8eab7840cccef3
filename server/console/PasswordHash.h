#pragma once
// The operator's password, kept only as a salted slow hash: PBKDF2-HMAC-SHA256 (OpenSSL's
// libcrypto) written as "pbkdf2-sha256$ITERATIONS$SALT$HASH" with base64 salt and hash.

#include <cstddef>
#include <string>
#include <string_view>

namespace petalia::server::console {

/// Iterations of a new hash: about a quarter second on one core of the development machine.
inline constexpr int kPasswordIterations = 600'000;
/// Hashes with fewer iterations are refused: too cheap to guess offline.
inline constexpr int kFewestPasswordIterations = 1'000;

/// A new hash of `password` with a random 16-byte salt.
std::string hashPassword(std::string_view password, int iterations = kPasswordIterations);
/// True when `hash` is one hashPassword can have written.
bool isPasswordHash(std::string_view hash);
/// True when `password` matches `hash`; compares in constant time. False for a malformed hash.
bool verifyPassword(std::string_view password, std::string_view hash);

/// `bytes` random bytes from the system's secure generator, as lower-case hex.
std::string randomHex(std::size_t bytes);
/// Compares two texts in time that depends only on their lengths.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace petalia::server::console
