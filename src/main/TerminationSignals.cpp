/*
 * Carries a signal from the handler into the event loop through a pipe: onSignal writes a byte,
 * the notifier wakes, drains the pipe and quits the application.
 */
#include "TerminationSignals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace zentak {
namespace {

    int g_signalPipe[2] = { -1, -1 };
    constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

} // namespace

TerminationSignals::TerminationSignals()
{
    // Neither end may block: the drain loop ends when read finds the pipe empty, and a write into
    // a full pipe cannot stall the handler. If the pipe fails, the handlers are not installed.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char drained[16];
        while (read(g_signalPipe[0], drained, sizeof drained) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = &TerminationSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The handlers go before the pipe is closed, so that no signal writes to a closed descriptor.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    for (int& end : g_signalPipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

void TerminationSignals::onSignal(int)
{
    const char byte = 1;
    if (g_signalPipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

} // namespace zentak
