/*
 * Runs a command through its stages: each leading receiver alone, then the four slots together.
 * The three outcomes let dispatchFrom tell a disabled command, which ends the whole route, from an
 * unhandled one, which moves on. Callers get false for both.
 */
#include "app/CommandRouter.h"

namespace zentak::app {

CommandRouter::Outcome CommandRouter::runStage(std::span<CommandTarget* const> stage, res::CommandId id)
{
    for (CommandTarget* target : stage) {
        if (!target)
            continue;
        if (const CommandTarget::UpdateHandler* update = target->findUpdate(id)) {
            CommandState state;
            (*update)(state);
            if (!state.enabled)
                return Outcome::Disabled;
            break;
        }
    }
    // The command handler may sit on another target than the update handler, so this search starts
    // again from the first.
    for (CommandTarget* target : stage) {
        if (!target)
            continue;
        if (const CommandTarget::Handler* handler = target->findCommand(id)) {
            (*handler)();
            return Outcome::Handled;
        }
    }
    return Outcome::NotHandled;
}

bool CommandRouter::dispatchFrom(std::span<CommandTarget* const> leading, res::CommandId id) const
{
    for (CommandTarget* receiver : leading) {
        const Outcome outcome = runStage(std::span<CommandTarget* const>(&receiver, 1), id);
        if (outcome != Outcome::NotHandled)
            return outcome == Outcome::Handled;
    }
    // Copy the chain first: a handler may attach or detach receivers.
    const std::array<CommandTarget*, 4> chain = m_slots;
    return runStage(chain, id) == Outcome::Handled;
}

} // namespace zentak::app
