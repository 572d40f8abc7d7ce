#include "capture/CMainToolBar.h"

#include "capture/CMainFrame.h"
#include "res/Accelerators.h"
#include "res/Images.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "res/ToolBars.h"

namespace zentak::capture {
namespace {

    // Positions of the popup's items whose check marks follow the settings.
    constexpr std::size_t kAlwaysOnTopPosition = 0;
    constexpr std::size_t kWindowAreaPosition = 2;
    constexpr std::size_t kClientAreaPosition = 3;

    // How far from the toolbar's corner the keyboard opens the popup.
    constexpr int kKeyboardPopupOffset = 5;

    std::uint32_t CheckState(bool checked) { return checked ? res::MF_CHECKED : res::MF_UNCHECKED; }

} // namespace

CMainToolBar::CMainToolBar(CMainFrame& frame, platform::ToolBarControl& control,
    platform::PopupMenuPresenter& popup, app::CaptureSettings& settings, app::CommandRouter& router)
    : m_frame(frame)
    , m_control(control)
    , m_popup(popup)
    , m_settings(settings)
    , m_router(router)
{
    m_commands.addCommand(res::ID_AREA_WINDOW, [this] { m_settings.window = 1; });
    m_commands.addCommand(res::ID_AREA_CLIENT, [this] { m_settings.window = 0; });
    // Always-on-top has an update handler and no command handler: the one
    // run of the update handler before a command is looked for toggles it,
    // so each choice of the item toggles once.
    m_commands.addUpdate(res::ID_ALWAYS_ON_TOP,
        [this](app::CommandState&) { m_frame.SetAlwaysOnTop(m_settings.foreground == 0 ? 1 : 0); });
}

bool CMainToolBar::Create()
{
    m_control.setListener(this);
    return true;
}

bool CMainToolBar::LoadToolBar(std::uint16_t id)
{
    const std::optional<res::ToolBarTemplate> set = res::LoadToolBar(id);
    if (!set)
        return false;
    std::vector<platform::ToolButton> buttons;
    for (res::CommandId command : set->buttons) {
        platform::ToolButton button;
        button.command = res::ToNumber(command);
        if (command != res::ID_SEPARATOR) {
            button.image = res::ButtonImage(command);
            button.toolTip = std::string(res::ToolTipOf(command));
        }
        buttons.push_back(std::move(button));
    }
    return m_control.setButtons(set->buttonWidth, set->buttonHeight, buttons);
}

void CMainToolBar::OnContextMenu(platform::Point point)
{
    // The menu is loaded afresh for every opening and dropped afterwards.
    std::optional<res::MenuTemplate> menu = res::LoadMenu(res::IDR_MAINFRAME_MENU);
    if (!menu || menu->popups.empty())
        return;
    std::vector<res::MenuItem>& items = menu->popups.front().items;

    m_nCheckAlwaysOnTop = CheckState(m_settings.foreground != 0);
    m_nCheckWindowArea = CheckState(m_settings.window != 0);
    m_nCheckClientArea = CheckState(m_settings.window == 0);
    const std::pair<std::size_t, std::uint32_t> checks[] = { { kAlwaysOnTopPosition, m_nCheckAlwaysOnTop },
        { kWindowAreaPosition, m_nCheckWindowArea }, { kClientAreaPosition, m_nCheckClientArea } };
    for (const auto& [position, state] : checks)
        if (position < items.size())
            items[position].checkState = state;

    std::vector<platform::MenuEntry> entries;
    for (const res::MenuItem& item : items)
        entries.push_back(
            { res::ToNumber(item.command), std::string(item.text), item.checkState == res::MF_CHECKED });

    if (const std::optional<std::uint16_t> chosen = m_popup.track(entries, point))
        m_router.dispatchFrom({ &m_commands }, res::CommandId { *chosen });
}

bool CMainToolBar::PreTranslateMessage(const platform::ToolBarMessage& message)
{
    using Kind = platform::ToolBarMessage::Kind;
    const bool shiftF10 = (message.kind == Kind::KeyDown || message.kind == Kind::SystemKeyDown)
        && message.virtualKey == res::VK_F10 && message.shiftDown;
    if (!shiftF10 && message.kind != Kind::ContextMenu)
        return false;
    const platform::Point corner = m_control.clientOrigin();
    OnContextMenu({ corner.x + kKeyboardPopupOffset, corner.y + kKeyboardPopupOffset });
    return true;
}

void CMainToolBar::onButtonCommand(std::uint16_t command)
{
    // Buttons send their commands to the main frame, not to the bar.
    m_router.dispatch(res::CommandId { command });
}

} // namespace zentak::capture
