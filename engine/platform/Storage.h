#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads one environment variable; empty when it is unset. Injected so that tests choose the values.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process environment through getenv.
[[nodiscard]] std::optional<std::string> processEnvironment(std::string_view name);

/// True for a plain file name: not empty, not "." or "..", no '/', '\\' or NUL, at most 255 bytes.
[[nodiscard]] bool isValidFileName(std::string_view name);

/// The desktop's private storage folder for `appId`: $XDG_DATA_HOME/<appId> when that is an
/// absolute path, else $HOME/.local/share/<appId>. Empty when neither is usable or the id is
/// not a valid file name.
[[nodiscard]] std::optional<std::filesystem::path> chooseStorageFolder(const EnvironmentLookup& env,
                                                                       std::string_view appId);

/// What reading a record file found.
enum class RecordStatus { Ok, Missing, Malformed, Unreadable, InvalidName };

struct RecordRead {
    RecordStatus status = RecordStatus::Missing;
    std::string text;  ///< the record's text when status is Ok
};

/// The application's private storage: plain files by name inside one folder. Every name is
/// checked with isValidFileName, so no caller-supplied name can reach outside the folder.
/// Writes are atomic: a temporary file in the same folder is written, flushed to the disk and
/// renamed over the target, so a crash leaves either the old file or the new one, never half.
class FileStorage {
public:
    /// Uses `folder`, creating it (and its parents) on the first write.
    explicit FileStorage(std::filesystem::path folder);

    [[nodiscard]] const std::filesystem::path& folder() const { return _folder; }
    /// The full path of `name`, or empty when the name is not valid.
    [[nodiscard]] std::optional<std::filesystem::path> pathOf(std::string_view name) const;

    [[nodiscard]] bool exists(std::string_view name) const;
    /// Reads the length-prefixed UTF-8 record at the start of the file.
    [[nodiscard]] RecordRead readRecord(std::string_view name) const;
    /// Writes `text` as the file's only record. False (and the old file left as it was) when the
    /// text does not fit a record, the name is invalid or the disk refuses.
    [[nodiscard]] bool writeRecord(std::string_view name, std::string_view text) const;

    /// The whole file, or empty when it is missing, unreadable or larger than `maxBytes`.
    [[nodiscard]] std::optional<std::string> readBytes(std::string_view name, std::size_t maxBytes) const;
    /// Replaces the file with `bytes` atomically; false on any failure (old file kept).
    [[nodiscard]] bool writeBytes(std::string_view name, std::string_view bytes) const;
    /// Removes the file; true when it is gone afterwards.
    bool remove(std::string_view name) const;

private:
    [[nodiscard]] std::optional<std::string> readBytesPrefix(std::string_view name, std::size_t maxBytes) const;

    std::filesystem::path _folder;
};

/// Replaces `target` with `bytes` through a temporary file in the same folder, fsync and rename.
/// On failure the temporary file is removed and `target` is untouched.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace engine
