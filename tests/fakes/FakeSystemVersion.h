/*
 * Answers each version query with a preset value, 6.1 on Posix unless the test changes it, and
 * logs the query when it has a log. A test can set the value to none to play a failed query.
 */
#pragma once

#include "fakes/EventLog.h"
#include "platform/SystemVersion.h"

namespace zentak::fakes {

class FakeSystemVersion : public platform::SystemVersionQuery {
public:
    explicit FakeSystemVersion(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    std::optional<platform::SystemVersion> query() override
    {
        Record(m_log, "version");
        return version;
    }

    std::optional<platform::SystemVersion> version
        = platform::SystemVersion { 6, 1, platform::SystemPlatform::Posix };

private:
    EventLog* m_log;
};

} // namespace zentak::fakes
