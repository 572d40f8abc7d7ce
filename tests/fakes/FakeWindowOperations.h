/*
 * Keeps the state of a main window in plain fields and logs the calls that change it, when it has
 * a log. The calls act on shared flags much as a desktop would: restoring ends both the minimized
 * and the maximized state, and placing the window also makes it visible. Tests may set the fields
 * directly to start from a given state.
 */
#pragma once

#include <functional>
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
        // Each call counts, even one that repeats the current state, so a test can notice needless
        // calls.
        ++placeCalls;
        topmost = on;
        visible = true;
    }
    void minimize() override
    {
        Record(m_log, "minimize");
        minimized = true;
        // A window is never both here, so a later restore() leads to the normal state, not back to
        // maximized.
        maximized = false;
    }
    void restore() override
    {
        Record(m_log, "restore");
        minimized = false;
        maximized = false;
        visible = true;
        // The flags are set first, so the callback already sees a restored, visible window.
        if (onRestore)
            onRestore();
    }
    bool isMaximized() const override { return maximized; }
    void setPictureStyle(bool picture) override
    {
        Record(m_log, picture ? "picture style" : "compact style");
        ++styleChanges;
        pictureStyle = picture;
    }

    std::string title;
    platform::Rect rect;
    bool topmost = false;
    bool visible = false;
    int placeCalls = 0;
    bool minimized = false;
    bool maximized = false;
    bool pictureStyle = false;
    int styleChanges = 0;
    // Runs inside restore(), where a real window's position change arrives.
    std::function<void()> onRestore;

private:
    EventLog* m_log;
};

}  // namespace zentak::fakes
