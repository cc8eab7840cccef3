/*
 * Turns a password into one line of text that can be stored, and later checks a password against
 * such a line. hashPassword draws a salt, derives a key and joins scheme, iteration count, salt
 * and key with dollar signs. parse takes such a line apart again and is the common gate for
 * isPasswordHash and verifyPassword, which then repeats the derivation with the salt and count it
 * found. The random hex and the comparison of secrets at the end do not depend on the hash format.
 */
#include "server/console/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace petalia::server::console {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr int kMostIterations = 100'000'000;

std::string base64(const std::vector<unsigned char>& bytes) {
  // Three bytes become four characters, rounded up: the 16-byte salt gives 4 * (18 / 3) = 24.
  // EVP_EncodeBlock also writes a closing null, which lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<std::vector<unsigned char>> unbase64(std::string_view text, std::size_t expectedBytes) {
  if (text.empty() || text.size() % 4 != 0 || text.size() > 256) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock keeps the padding's zero bytes.
  std::size_t length = static_cast<std::size_t>(written);
  // A 24-character salt decodes to 18 bytes; its two '=' signs take that back to 16.
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --length;
  if (length != expectedBytes) return std::nullopt;
  bytes.resize(length);
  return bytes;
}

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
  std::vector<unsigned char> key(kHashBytes);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return key;
}

struct ParsedHash {
  int iterations = 0;
  std::vector<unsigned char> salt;
  std::vector<unsigned char> key;
};

std::optional<ParsedHash> parse(std::string_view hash) {
  // Cuts the next field off the front of `hash`, so the calls must follow the order of the fields.
  const auto next = [&hash]() {
    const std::size_t dollar = hash.find('$');
    const std::string_view part = hash.substr(0, dollar);
    hash = dollar == std::string_view::npos ? std::string_view() : hash.substr(dollar + 1);
    return part;
  };
  if (hash.size() > 512 || next() != kScheme) return std::nullopt;
  const std::string_view iterationText = next();
  ParsedHash parsed;
  const auto [end, failure] =
      std::from_chars(iterationText.data(), iterationText.data() + iterationText.size(), parsed.iterations);
  // The number must fill its field, so "600000x" is refused. The upper limit bounds the time one
  // verifyPassword call can take.
  if (failure != std::errc() || end != iterationText.data() + iterationText.size() ||
      parsed.iterations < kFewestPasswordIterations || parsed.iterations > kMostIterations) {
    return std::nullopt;
  }
  auto salt = unbase64(next(), kSaltBytes);
  const std::string_view keyText = next();
  auto key = unbase64(keyText, kHashBytes);
  // Text left over after the fourth field also refuses the hash.
  if (!salt || !key || !hash.empty()) return std::nullopt;
  parsed.salt = std::move(*salt);
  parsed.key = std::move(*key);
  return parsed;
}

}  // namespace

std::string hashPassword(std::string_view password, int iterations) {
  if (iterations < kFewestPasswordIterations || iterations > kMostIterations) {
    throw std::invalid_argument("iteration count out of range");
  }
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random bytes");
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + base64(salt) + "$" +
         base64(derive(password, salt, iterations));
}

bool isPasswordHash(std::string_view hash) { return parse(hash).has_value(); }

bool verifyPassword(std::string_view password, std::string_view hash) {
  const auto parsed = parse(hash);
  if (!parsed) return false;
  // The count comes from the stored line, so a hash made with another count still verifies. Both
  // keys have kHashBytes bytes, since parse refuses other lengths.
  const std::vector<unsigned char> key = derive(password, parsed->salt, parsed->iterations);
  return CRYPTO_memcmp(key.data(), parsed->key.data(), key.size()) == 0;
}

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) throw std::runtime_error("no random bytes");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes * 2);
  for (const unsigned char byte : random) {
    // The high half comes first: byte 0x3f becomes "3f".
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

bool sameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace petalia::server::console
