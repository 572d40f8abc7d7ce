#pragma once

#include "platform/WaitCursor.h"

namespace zentak::fakes {

// Counts how often the wait cursor was shown and whether it is still shown.
class FakeWaitCursor final : public platform::WaitCursor {
public:
    void beginWaitCursor() override
    {
        ++begins;
        ++depth;
    }
    void endWaitCursor() override { --depth; }

    int begins = 0;
    int depth = 0; // 0 when the normal pointer is back
};

} // namespace zentak::fakes
