#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {
namespace {

    // The innermost live trap. Xlib calls its error handler on the thread that
    // reads the reply; the program talks to X from its one user-interface thread.
    thread_local X11ErrorTrap* t_innermostTrap = nullptr;

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : m_display(display)
    , m_outer(t_innermostTrap)
    // Errors of requests made before the trap belong to whoever made them;
    // the serial number tells them apart without a round trip.
    , m_firstRequest(NextRequest(display))
{
    m_previousHandler = XSetErrorHandler(&X11ErrorTrap::handleError);
    t_innermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    waitForAnswers();
    t_innermostTrap = m_outer;
    XSetErrorHandler(m_previousHandler);
}

bool X11ErrorTrap::failed()
{
    waitForAnswers();
    return m_errorCode != 0;
}

void X11ErrorTrap::waitForAnswers()
{
    // Once the reply to the last request has been read (a grab's image, say),
    // every error before it has been too; only otherwise is a round trip needed.
    if (LastKnownRequestProcessed(m_display) + 1 < NextRequest(m_display))
        XSync(m_display, False);
}

int X11ErrorTrap::handleError(Display* display, XErrorEvent* event)
{
    for (X11ErrorTrap* trap = t_innermostTrap; trap; trap = trap->m_outer) {
        if (trap->m_display == display && event->serial >= trap->m_firstRequest) {
            if (trap->m_errorCode == 0)
                trap->m_errorCode = event->error_code;
            return 0;
        }
    }
    // Not one of ours: hand it to the handler in place before the outermost trap.
    X11ErrorTrap* outermost = t_innermostTrap;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    XErrorHandler previous = outermost ? outermost->m_previousHandler : nullptr;
    return previous ? previous(display, event) : 0;
}

} // namespace zentak::platform::x11
