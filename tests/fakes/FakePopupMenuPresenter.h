#pragma once

#include "platform/PopupMenuPresenter.h"

namespace zentak::fakes {

// Remembers the menu it was asked to show and "chooses" a preset command.
class FakePopupMenuPresenter : public platform::PopupMenuPresenter {
public:
    std::optional<std::uint16_t> track(
        const std::vector<platform::MenuEntry>& menu, platform::Point point) override
    {
        ++openings;
        entries = menu;
        shownAt = point;
        return choice;
    }

    std::vector<platform::MenuEntry> entries;
    platform::Point shownAt { -1000, -1000 };
    std::optional<std::uint16_t> choice;
    int openings = 0;
};

} // namespace zentak::fakes
