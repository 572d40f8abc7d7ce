#pragma once

#include "platform/WaitCursor.h"

namespace zentak::platform::qt {

// The busy pointer over the whole application, as Qt's override cursor,
// whose stack already counts nested begins and ends.
class QtWaitCursor final : public WaitCursor {
public:
    ~QtWaitCursor() override;
    void beginWaitCursor() override;
    void endWaitCursor() override;

private:
    int m_depth = 0;
};

} // namespace zentak::platform::qt
