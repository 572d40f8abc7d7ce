/*
 * Looks handlers up by command number and returns a pointer into the map, or null; registering the
 * same command again replaces the handler behind that pointer.
 */
#include "app/CommandTarget.h"

namespace zentak::app {

const CommandTarget::Handler* CommandTarget::findCommand(res::CommandId id) const
{
    const auto found = m_commands.find(res::ToNumber(id));
    return found == m_commands.end() ? nullptr : &found->second;
}

const CommandTarget::UpdateHandler* CommandTarget::findUpdate(res::CommandId id) const
{
    const auto found = m_updates.find(res::ToNumber(id));
    return found == m_updates.end() ? nullptr : &found->second;
}

} // namespace zentak::app
