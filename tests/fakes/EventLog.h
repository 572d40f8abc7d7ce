#pragma once

#include <string>
#include <vector>

namespace zentak::fakes {

// The calls that fakes saw, in order, for tests of what happens when.
using EventLog = std::vector<std::string>;

inline void Record(EventLog* log, std::string event)
{
    if (log)
        log->push_back(std::move(event));
}

} // namespace zentak::fakes
