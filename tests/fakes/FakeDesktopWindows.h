#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "fakes/EventLog.h"
#include "platform/DesktopWindows.h"

namespace zentak::fakes {

// A desktop of windows stacked in `windows`, topmost first. windowAt() finds
// the first one whose outer rectangle holds the point (put a child window
// before its parent to have it found first), bringToTop() moves the window
// to the front and makes its top-level window (`topLevelOf`, itself when
// not listed) the foreground window.
class FakeDesktopWindows final : public platform::DesktopWindows {
public:
    explicit FakeDesktopWindows(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    std::optional<platform::DesktopWindow> windowAt(platform::Point position) override
    {
        ++lookups;
        for (const platform::DesktopWindow& window : windows)
            if (window.outer.contains(position))
                return window;
        return std::nullopt;
    }
    std::optional<platform::DesktopWindow> foregroundWindow() override
    {
        for (const platform::DesktopWindow& window : windows)
            if (window.id == foreground)
                return window;
        return std::nullopt;
    }
    void bringToTop(platform::WindowId id) override
    {
        Record(m_log, "raise " + std::to_string(id));
        raised.push_back(id);
        const auto found = std::find_if(
            windows.begin(), windows.end(), [id](const platform::DesktopWindow& w) { return w.id == id; });
        if (found != windows.end())
            std::rotate(windows.begin(), found, found + 1);
        const auto parent = topLevelOf.find(id);
        foreground = parent == topLevelOf.end() ? id : parent->second;
    }

    std::vector<platform::DesktopWindow> windows;
    platform::WindowId foreground = 0; // 0: no active window
    std::map<platform::WindowId, platform::WindowId> topLevelOf; // child window -> its program's window
    std::vector<platform::WindowId> raised;
    int lookups = 0;

private:
    EventLog* m_log;
};

} // namespace zentak::fakes
