#pragma once

namespace zentak::platform {

// The busy pointer shown over the program while a long operation runs.
// Begin and end come in pairs and may nest; the pointer returns to normal
// when the outermost pair ends.
class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;
};

// Shows the wait cursor for as long as it lives, so that every way out of a
// scope, an exception included, ends it. end() ends it early.
class WaitCursorScope {
public:
    explicit WaitCursorScope(WaitCursor& cursor)
        : m_cursor(&cursor)
    {
        m_cursor->beginWaitCursor();
    }
    ~WaitCursorScope() { end(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

    void end()
    {
        if (m_cursor)
            m_cursor->endWaitCursor();
        m_cursor = nullptr;
    }

private:
    WaitCursor* m_cursor;
};

} // namespace zentak::platform
