/*
 * Keeps the text and caption of each message instead of showing a box, so a test never waits for a
 * user. Both kinds of message also go to the event log, if one was given, which lets a test check
 * their order among other fakes' calls.
 */
#pragma once

#include <string>
#include <vector>

#include "fakes/EventLog.h"
#include "platform/MessageBox.h"

namespace zentak::fakes {

class FakeMessageBox : public platform::MessageBox {
public:
    explicit FakeMessageBox(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    void showExclamation(std::string_view text) override
    {
        Record(m_log, "message " + std::string(text));
        shown.emplace_back(text);
        // An empty caption is stored too, so that the same index in both lists belongs to the same
        // message.
        captions.emplace_back();
    }
    void showExclamationCaptioned(std::string_view text, std::string_view caption) override
    {
        Record(m_log, "message " + std::string(caption) + ": " + std::string(text));
        shown.emplace_back(text);
        captions.emplace_back(caption);
    }

    std::vector<std::string> shown;
    std::vector<std::string> captions; // empty for the application's own caption

private:
    EventLog* m_log;
};

} // namespace zentak::fakes
