/*
 * Reads the settings file as JSON and replaces it with an edited version. A caller first uses read
 * and keeps the stamp; replaceMember and change want that stamp back, to show that the file has
 * not moved on in between. change does the work for both: it reads the file again, compares the
 * stamps, applies the edit, checks the resulting text with parseSettings, swaps the file through
 * replaceFile and finally calls the reload function. A failure ends the run at that step, and
 * `error` tells which step it was.
 */
#include "server/console/SettingsEditor.h"

#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/console/PasswordHash.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace petalia::server::console {
namespace {

std::optional<std::string> readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool writeAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(descriptor, text.data() + written, text.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return true;
}

// Writes `text` beside `path` and renames it over `path`, syncing the file and its folder.
bool replaceFile(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The copy lies in the same folder because rename replaces a file in one step only within one
  // file system. The random part keeps its name apart from a leftover copy.
  const fs::path temporary = folder / ("." + target.filename().string() + ".console-" + randomHex(8));
  std::error_code ignored;
  const auto permissions = fs::status(target, ignored).permissions();
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // The settings hold the password's hash: the copy keeps the old file's permissions.
  if (permissions != fs::perms::unknown) ::fchmod(descriptor, static_cast<mode_t>(permissions & fs::perms::mask));
  const bool written = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
  // Kept now because close may change errno before the message is built.
  const int writeErrno = errno;
  ::close(descriptor);
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = path + ": " + std::strerror(written ? errno : writeErrno);
    fs::remove(temporary, ignored);
    return false;
  }
  const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened; this sync only helps it outlast a power loss, so a folder
  // that cannot be opened does not fail the edit.
  if (folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
  return true;
}

}  // namespace

std::string textStamp(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string stamp;
  // Twelve of the digest's 32 bytes give a stamp of 24 characters.
  for (unsigned int i = 0; i < length && i < 12; ++i) {
    stamp += kHex[digest[i] >> 4];
    stamp += kHex[digest[i] & 15];
  }
  return stamp;
}

std::optional<SettingsEditor::Snapshot> SettingsEditor::read(EditError& error) const {
  if (path_.empty()) {
    error = {EditError::Kind::NoFile, ""};
    return std::nullopt;
  }
  const auto text = readText(path_);
  if (!text) {
    error = {EditError::Kind::Unreadable, path_};
    return std::nullopt;
  }
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception.
  auto document = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = {EditError::Kind::NotAnObject, path_};
    return std::nullopt;
  }
  return Snapshot{std::move(document), textStamp(*text)};
}

bool SettingsEditor::replaceMember(const std::string& member, const nlohmann::ordered_json& value,
                                   const std::string& expectedStamp, EditError& error) {
  return change(
      [&](nlohmann::ordered_json& document, std::string&) {
        // An existing member keeps its place in the file; a new one goes to the end.
        document[member] = value;
        return true;
      },
      expectedStamp, error);
}

bool SettingsEditor::change(const std::function<bool(nlohmann::ordered_json&, std::string&)>& edit,
                            const std::string& expectedStamp, EditError& error) {
  const std::lock_guard lock(editing_);
  auto snapshot = read(error);
  if (!snapshot) return false;
  if (snapshot->stamp != expectedStamp) {
    error = {EditError::Kind::Stale, ""};
    return false;
  }
  std::string reason;
  if (!edit(snapshot->document, reason)) {
    error = {EditError::Kind::Refused, reason};
    return false;
  }
  // Bytes that are not UTF-8, which an edit may bring in, become U+FFFD; the default handler would
  // throw here.
  const std::string text = snapshot->document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::string invalid;
  // Checks the very text that is written next, so a refused edit does not touch the file.
  if (!parseSettings(text, ServerClock::localUtcOffsetMinutes(), invalid)) {
    error = {EditError::Kind::Invalid, invalid};
    return false;
  }
  std::string writeError;
  if (!replaceFile(path_, text, writeError)) {
    error = {EditError::Kind::WriteFailed, writeError};
    return false;
  }
  // From here on the new text is in place, also when the result is NotReloaded.
  if (!reload_) return true;
  std::string reloadError;
  if (!reload_(reloadError)) {
    error = {EditError::Kind::NotReloaded, reloadError};
    return false;
  }
  return true;
}

}  // namespace petalia::server::console
