#include "server/PlayerKeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace petalia::server {
namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// Looked up once: a lookup by algorithm on every digest takes the provider's locks each time.
const EVP_MD* sha256() {
  static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return digest;
}

}  // namespace

std::string newPlayerKey() {
  std::array<unsigned char, kPlayerKeyLength / 2> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a player key");
  }
  return hex(bytes.data(), bytes.size());
}

std::string sha256Hex(std::string_view text) {
  std::array<unsigned char, 32> digest{};
  unsigned int length = 0;
  if (sha256() == nullptr || EVP_Digest(text.data(), text.size(), digest.data(), &length, sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return hex(digest.data(), length);
}

PresentedKey::PresentedKey(const std::optional<std::string>& key) {
  if (key && key->size() == kPlayerKeyLength) hash_ = sha256Hex(*key);
}

bool PresentedKey::matches(const std::string& storedHash) const {
  if (!hash_ || storedHash.size() != kPlayerKeyLength) return false;
  return CRYPTO_memcmp(hash_->data(), storedHash.data(), kPlayerKeyLength) == 0;
}

bool keyMatches(const std::string& storedHash, const std::optional<std::string>& key) {
  return PresentedKey(key).matches(storedHash);
}

bool RefusalLimiter::heldBack(const std::string& address, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  const auto found = windows_.find(address);
  if (found == windows_.end()) return false;
  if (now - found->second.startedAt >= windowSeconds_) {
    windows_.erase(found);
    return false;
  }
  return found->second.refusals > most_;
}

void RefusalLimiter::refused(const std::string& address, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  if (windows_.size() >= kMostAddresses && windows_.find(address) == windows_.end()) {
    std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.startedAt >= windowSeconds_; });
    // Still full: a flood from many addresses; starting over only forgets refusals.
    if (windows_.size() >= kMostAddresses) windows_.clear();
  }
  Window& window = windows_[address];
  if (window.refusals == 0 || now - window.startedAt >= windowSeconds_) window = {now, 0};
  ++window.refusals;
}

}  // namespace petalia::server
