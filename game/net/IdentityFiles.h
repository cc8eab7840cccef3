#pragma once

#include <string>
#include <string_view>

#include "engine/platform/Storage.h"

namespace petalia {

/// The file that keeps the customer number, in the private storage folder.
inline constexpr const char* kIdentityFileName = "com.kesto.Petalia.data";
/// The file beside it that keeps the player key the server issued with the number.
inline constexpr const char* kPlayerKeyFileName = "com.kesto.Petalia.dataKey";

/// What the two files held at start-up; empty texts for what was missing or damaged.
struct StoredIdentity {
    std::string custno;
    std::string key;
    /// Where a damaged identity file was moved, or "" when none was.
    std::string keptAside;
};

/// True for a customer number as the game keeps it: 1 to 32 decimal digits.
[[nodiscard]] bool isCustomerNumber(std::string_view text);
/// True for a player key: exactly 64 lower-case hexadecimal digits.
[[nodiscard]] bool isPlayerKey(std::string_view text);

/// Reads both files. A file that cannot be read as a record holding a valid value reads as
/// missing; a damaged identity file is renamed aside (its name followed by ".damaged", then
/// ".damaged2" and so on) so that it is never written over and can be looked at.
[[nodiscard]] StoredIdentity readStoredIdentity(const engine::FileStorage& storage);

/// Renames a damaged file to the first free "<name>.damaged", "<name>.damaged2", ... so that it is
/// never written over and can be looked at; answers the new name, or "" when it could not move.
[[nodiscard]] std::string keepFileAside(const engine::FileStorage& storage, std::string_view name);

/// Writes the customer number as the identity file's record (atomically); false on failure.
[[nodiscard]] bool writeCustomerNumber(const engine::FileStorage& storage, std::string_view custno);
/// Writes the player key as its file's record (atomically); false on failure.
[[nodiscard]] bool writePlayerKey(const engine::FileStorage& storage, std::string_view key);

}  // namespace petalia
