#pragma once

#include <string>

#include "fakes/EventLog.h"
#include "platform/WindowOperations.h"

namespace zentak::fakes {

// A main window that only remembers what was done to it.
class FakeWindowOperations : public platform::WindowOperations {
public:
    explicit FakeWindowOperations(EventLog* log = nullptr) : m_log(log) {}

    void setTitle(std::string_view text) override
    {
        Record(m_log, "title " + std::string(text));
        title = text;
    }
    void moveWindow(const platform::Rect& outer) override
    {
        Record(m_log, "move");
        rect = outer;
    }
    platform::Rect windowRect() const override { return rect; }
    void placeTopmost(bool on) override
    {
        Record(m_log, on ? "topmost" : "notopmost");
        ++placeCalls;
        topmost = on;
        visible = true;
    }

    std::string title;
    platform::Rect rect;
    bool topmost = false;
    bool visible = false;
    int placeCalls = 0;

private:
    EventLog* m_log;
};

}  // namespace zentak::fakes
