#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "app/CommandTarget.h"

namespace zentak::app {

// The receivers that the main frame passes a command on to, in this order.
enum class RouteSlot { Frame, View, Document, Application };

// Carries a command from the window that receives it to the first handler.
//
// A command travels in stages. A command from a toolbar button or an
// accelerator arrives at the main frame, whose stage is the chain of slots:
// frame, view, document, application. A command chosen in a popup menu or
// pressed on a property page arrives first at its own receiver (the popup's
// owner, the page, the sheet), each a stage of its own, and then at the main
// frame's stage.
//
// In each stage the first update handler found along the stage runs once,
// before any command handler is looked for; if it disables the command, the
// command ends there. Then the first command handler of the stage runs and
// the command ends; without one, the command goes on to the next stage.
class CommandRouter {
public:
    void attach(RouteSlot slot, CommandTarget* target) { m_slots[static_cast<std::size_t>(slot)] = target; }
    void detach(RouteSlot slot) { attach(slot, nullptr); }
    CommandTarget* target(RouteSlot slot) const { return m_slots[static_cast<std::size_t>(slot)]; }

    // A command arriving at the main frame. True when a handler ran.
    bool dispatch(res::CommandId id) const { return dispatchFrom({}, id); }

    // A command arriving first at the `leading` receivers, then the frame.
    bool dispatchFrom(std::span<CommandTarget* const> leading, res::CommandId id) const;
    bool dispatchFrom(std::initializer_list<CommandTarget*> leading, res::CommandId id) const
    {
        return dispatchFrom(std::span<CommandTarget* const>(leading.begin(), leading.size()), id);
    }

private:
    enum class Outcome { Handled, Disabled, NotHandled };
    static Outcome runStage(std::span<CommandTarget* const> stage, res::CommandId id);

    std::array<CommandTarget*, 4> m_slots {};
};

} // namespace zentak::app
