#pragma once

#include <functional>
#include <map>

#include "res/CommandIds.h"

namespace zentak::app {

// What an update handler may say about a command before it runs.
struct CommandState {
    bool enabled = true;
};

// One receiver's command table: the commands it handles and the commands it
// has update handlers for. A window, the document or the application each
// keep one and hand it to the router.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CommandState&)>;

    void addCommand(res::CommandId id, Handler handler)
    {
        m_commands[res::ToNumber(id)] = std::move(handler);
    }
    void addUpdate(res::CommandId id, UpdateHandler handler)
    {
        m_updates[res::ToNumber(id)] = std::move(handler);
    }

    const Handler* findCommand(res::CommandId id) const;
    const UpdateHandler* findUpdate(res::CommandId id) const;

private:
    std::map<std::uint16_t, Handler> m_commands;
    std::map<std::uint16_t, UpdateHandler> m_updates;
};

} // namespace zentak::app
