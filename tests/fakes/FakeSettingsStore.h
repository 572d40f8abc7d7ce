/*
 * Holds settings in a map from "section/name" to text and logs each read, write and removal when
 * it has a log. Writes store a number as text and reads parse it back, so a test can also put
 * faulty text straight into the map.
 */
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "fakes/EventLog.h"
#include "platform/SettingsStore.h"

namespace zentak::fakes {

// A settings store in memory. Values are kept as the text a file would
// hold, so tests can store something that is not a number.
class FakeSettingsStore : public platform::SettingsStore {
public:
    explicit FakeSettingsStore(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    std::optional<std::int32_t> readInt(std::string_view section, std::string_view name) override
    {
        Record(m_log, "read " + key(section, name));
        const auto found = values.find(key(section, name));
        if (found == values.end())
            return std::nullopt;
        try {
            std::size_t used = 0;
            const long long number = std::stoll(found->second, &used);
            // The whole text must be a number: for "12x" only 2 of 3 characters are used, so the
            // result is none. Numbers outside 32 bits are refused as well.
            if (used != found->second.size() || number < INT32_MIN || number > INT32_MAX)
                return std::nullopt;
            return static_cast<std::int32_t>(number);
        } catch (const std::exception&) {
            // std::stoll throws when the text has no number or one too large for long long; both
            // read as a missing value.
            return std::nullopt;
        }
    }

    void writeInt(std::string_view section, std::string_view name, std::int32_t value) override
    {
        Record(m_log, "write " + key(section, name) + "=" + std::to_string(value));
        values[key(section, name)] = std::to_string(value);
    }

    bool removeAll() override
    {
        Record(m_log, "removeAll");
        values.clear();
        // The values are gone even when the test has set the result to false.
        return removable;
    }

    static std::string key(std::string_view section, std::string_view name)
    {
        return std::string(section) + "/" + std::string(name);
    }

    std::map<std::string, std::string> values; // "section/name" -> stored text
    bool removable = true;

private:
    EventLog* m_log;
};

} // namespace zentak::fakes
