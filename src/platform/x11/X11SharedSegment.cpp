#include "platform/x11/X11SharedSegment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/X11ErrorTrap.h"

namespace zentak::platform::x11 {

std::shared_ptr<X11SharedSegment> X11SharedSegment::create(Display* display, std::size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    std::shared_ptr<X11SharedSegment> segment(new X11SharedSegment);
    segment->m_display = display;
    segment->m_info.shmid = id;
    segment->m_info.shmaddr = static_cast<char*>(address);
    segment->m_info.readOnly = False;
    segment->m_size = bytes;

    X11ErrorTrap trap(display);
    const bool attached = XShmAttach(display, &segment->m_info) && !trap.failed();
    // Marked for removal at once: the kernel frees it when both sides have
    // detached, even if this process dies without cleaning up.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached)
        return nullptr; // a server on another machine cannot see our memory
    segment->m_attached = true;
    return segment;
}

X11SharedSegment::~X11SharedSegment()
{
    if (m_info.shmaddr)
        shmdt(m_info.shmaddr);
}

void X11SharedSegment::detach()
{
    if (!m_attached)
        return;
    X11ErrorTrap trap(m_display);
    XShmDetach(m_display, &m_info);
    trap.failed();
    m_attached = false;
}

} // namespace zentak::platform::x11
