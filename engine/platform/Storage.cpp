#include "engine/platform/Storage.h"

#include "engine/platform/Log.h"
#include "engine/platform/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace engine {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable; a failure here loses nothing that was there before.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> processEnvironment(std::string_view name) {
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool isValidFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> chooseStorageFolder(const EnvironmentLookup& env, std::string_view appId) {
    if (!isValidFileName(appId)) return std::nullopt;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const auto dataHome = env("XDG_DATA_HOME"); dataHome && !dataHome->empty() && dataHome->front() == '/') {
        return std::filesystem::path(*dataHome) / appId;
    }
    if (const auto home = env("HOME"); home && !home->empty() && home->front() == '/') {
        return std::filesystem::path(*home) / ".local" / "share" / appId;
    }
    return std::nullopt;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        debugLog("file write failed: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        debugLog("file write failed: cannot create a temporary file in " + folder.string() + ": " +
                 std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        debugLog("file write failed: " + target.string() + ": " + std::strerror(written ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

FileStorage::FileStorage(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::optional<std::filesystem::path> FileStorage::pathOf(std::string_view name) const {
    if (!isValidFileName(name)) return std::nullopt;
    return _folder / name;
}

bool FileStorage::exists(std::string_view name) const {
    const auto path = pathOf(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

RecordRead FileStorage::readRecord(std::string_view name) const {
    if (!isValidFileName(name)) return {RecordStatus::InvalidName, {}};
    if (!exists(name)) return {RecordStatus::Missing, {}};
    // A record never needs more than its count and kMaxRecordBytes; a longer file is read that far.
    const auto bytes = readBytesPrefix(name, kMaxRecordBytes + 2);
    if (!bytes) return {RecordStatus::Unreadable, {}};
    auto text = decodeRecord(*bytes);
    if (!text) return {RecordStatus::Malformed, {}};
    return {RecordStatus::Ok, std::move(*text)};
}

bool FileStorage::writeRecord(std::string_view name, std::string_view text) const {
    const auto record = encodeRecord(text);
    if (!record) {
        debugLog("file write refused: the text does not fit a record");
        return false;
    }
    return writeBytes(name, *record);
}

std::optional<std::string> FileStorage::readBytesPrefix(std::string_view name, std::size_t maxBytes) const {
    const auto path = pathOf(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(maxBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(maxBytes));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::optional<std::string> FileStorage::readBytes(std::string_view name, std::size_t maxBytes) const {
    // One byte past the limit tells an over-long file from one of exactly maxBytes.
    auto bytes = readBytesPrefix(name, maxBytes + 1);
    if (!bytes || bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

bool FileStorage::writeBytes(std::string_view name, std::string_view bytes) const {
    const auto path = pathOf(name);
    if (!path) {
        debugLog("file write refused: invalid file name");
        return false;
    }
    return writeFileAtomically(*path, bytes);
}

bool FileStorage::remove(std::string_view name) const {
    const auto path = pathOf(name);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::remove(*path, ec);
    return !exists(name);
}

}  // namespace engine
