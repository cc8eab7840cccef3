#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Storage.h"

namespace petalia {

/// The file that keeps the saves the server has not taken yet, beside the identity files.
inline constexpr const char* kSaveRecordFileName = "com.kesto.Petalia.dataSave";
/// The most saves the file keeps; the oldest give way to a newer one.
inline constexpr std::size_t kMostKeptSaves = 8;

/// Parses the record's text: a JSON array of save envelopes, oldest first, each an object of
/// exactly "info" (with "flag" "save" and a customer number as "ucode", no player key) and
/// "value" (an object). nullopt for anything else, so a damaged file is never half used.
[[nodiscard]] std::optional<std::vector<nlohmann::json>> parseSaveRecord(std::string_view text);

/// The envelope of a save as the record keeps it: the player key left out, as it has a file of
/// its own and goes back in when the save is sent.
[[nodiscard]] nlohmann::json keptForm(const nlohmann::json& envelope);

/// The saves that went out without the server's answer that it took them, in the order they were
/// made, mirrored in the private storage so that they outlive the run. A save is written here
/// before it is sent, so that even a run killed while waiting loses nothing. Every save carries
/// its number in the player's order; the server answers a save whose number is not above the
/// newest it took (a resend after a lost answer, or a kept save of a restored phone) as taken
/// and changes nothing.
class SaveRecord {
public:
    /// The number of the newest save the server took, from its answer to "load".
    void knowServerSequence(std::int64_t taken);
    /// The number of a new save: above every number given, kept or taken so far.
    [[nodiscard]] std::int64_t nextSequence();

    /// Reads the file. A damaged one is renamed aside (as the identity file is) and reads as empty;
    /// the returned line says so, "" otherwise.
    std::string read(const engine::FileStorage* storage);

    [[nodiscard]] bool empty() const { return _saves.empty(); }
    [[nodiscard]] const std::vector<nlohmann::json>& saves() const { return _saves; }

    /// Appends `envelope` (in kept form) unless it is the last one kept already.
    void keep(const nlohmann::json& envelope);
    /// Forgets every save equal to `envelope` (in kept form).
    void forget(const nlohmann::json& envelope);
    /// Forgets the oldest save.
    void forgetOldest();
    /// Forgets them all.
    void clear();

private:
    void write();
    /// Remembers the numbers of the kept saves, which stay given once they are taken.
    void noteSequences();

    const engine::FileStorage* _storage = nullptr;
    std::vector<nlohmann::json> _saves;
    std::int64_t _lastSequence = 0;
};

}  // namespace petalia
