#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentak::platform {

// The per-user store of the program's settings: named 32-bit integers in
// named sections.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored number; none when the value is missing, is not a 32-bit
    // integer, or the store cannot be read.
    virtual std::optional<std::int32_t> readInt(std::string_view section, std::string_view name) = 0;

    // Stores a number. A failed write is not reported: the program goes on
    // with its values in memory.
    virtual void writeInt(std::string_view section, std::string_view name, std::int32_t value) = 0;

    // Removes everything the program has stored; true when nothing is left.
    virtual bool removeAll() = 0;
};

} // namespace zentak::platform
