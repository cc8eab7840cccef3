#pragma once
// Changes one member of the operator's settings file from the console: the new file must read
// as valid settings before it replaces the old one, it is written whole to a temporary file
// and renamed over the old (a crash leaves one or the other, never half of each), and the
// server then reloads it. Edits of one editor are serialised.

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace petalia::server::console {

/// Why an edit was not saved; `detail` is the file's name, the checks' message or the system's.
struct EditError {
  enum class Kind {
    None,
    NoFile,       ///< the server runs without a settings file
    Unreadable,   ///< the file cannot be read
    NotAnObject,  ///< the file is not a JSON object (edited by hand): mend it by hand
    Stale,        ///< the file changed since the edited page was read
    Refused,      ///< the edit itself refused; `detail` says why
    Invalid,      ///< the result would not pass the settings' checks
    WriteFailed,
    NotReloaded,  ///< written, but the server could not reload it
  };
  Kind kind = Kind::None;
  std::string detail;
};

class SettingsEditor {
 public:
  /// Reloads the settings in force from the file; false with the reason when it could not.
  using Reload = std::function<bool(std::string& error)>;

  /// `path` empty: the server runs without a settings file and nothing can be edited.
  SettingsEditor(std::string path, Reload reload) : path_(std::move(path)), reload_(std::move(reload)) {}

  [[nodiscard]] bool editable() const { return !path_.empty(); }
  [[nodiscard]] const std::string& path() const { return path_; }

  struct Snapshot {
    nlohmann::ordered_json document;  ///< the file as read, members in file order
    std::string stamp;                ///< changes whenever the file's text changes
  };
  /// The file as it stands; nullopt with the reason when it cannot be read as JSON.
  std::optional<Snapshot> read(EditError& error) const;

  /// Sets `member` to `value` when the file still has `expectedStamp` and the result reads
  /// as valid settings; then writes it and reloads. False with the reason otherwise, and
  /// the file is left as it was.
  bool replaceMember(const std::string& member, const nlohmann::ordered_json& value,
                     const std::string& expectedStamp, EditError& error);
  /// The same with a change applied to the whole document; `edit` returns false with its
  /// reason to refuse.
  bool change(const std::function<bool(nlohmann::ordered_json& document, std::string& reason)>& edit,
              const std::string& expectedStamp, EditError& error);

 private:
  std::string path_;
  Reload reload_;
  std::mutex editing_;
};

/// The stamp of a file's text: a short SHA-256 in hex.
std::string textStamp(const std::string& text);

}  // namespace petalia::server::console
