#include "support/VirtualDisplay.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zentak::testing {
namespace {

using namespace std::chrono_literals;

pid_t spawnShell(const std::string& command, const std::string& display, int keepFd = -1)
{
    pid_t pid = fork();
    if (pid == 0) {
        // The server and the window manager go when the test process goes,
        // even when it is killed and runs no destructor.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setpgid(0, 0);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void stopProcessGroup(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(20ms);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

VirtualDisplay::VirtualDisplay() : VirtualDisplay(Options{}) {}

VirtualDisplay::VirtualDisplay(const Options& options)
{
    startServer(options);
    if (running() && options.windowManager) {
        try {
            startWindowManager();
        } catch (...) {
            // A constructor that throws runs no destructor: end the server
            // and the window manager here, or they outlive the test.
            stopProcessGroup(m_windowManagerPid);
            stopProcessGroup(m_serverPid);
            throw;
        }
    }
}

VirtualDisplay::~VirtualDisplay()
{
    stopProcessGroup(m_windowManagerPid);
    stopProcessGroup(m_serverPid);
}

void VirtualDisplay::startServer(const Options& options)
{
    // Xvfb writes the display number it chose to the descriptor given by
    // -displayfd once it accepts connections, so no number is guessed.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string command = "exec Xvfb -displayfd " + std::to_string(fds[1]) +
                                " -nolisten tcp -screen 0 " + std::to_string(options.width) + "x" +
                                std::to_string(options.height) + "x" + std::to_string(options.depth) +
                                " " + options.extraServerArgs;
    m_serverPid = spawnShell(command, "", fds[1]);
    close(fds[1]);

    std::string number;
    std::array<char, 32> buffer{};
    for (;;) {
        ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n <= 0)
            break;
        number.append(buffer.data(), static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (!number.empty())
        m_name = ":" + number;
}

namespace {

bool announcesWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
        &type, &format, &count, &remaining, &data);
    if (data)
        XFree(data);
    return rc == Success && type == XA_WINDOW && count == 1;
}

Window parentOf(Display* display, Window window)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    if (children)
        XFree(children);
    return parent == root ? None : parent;
}

bool isFramed(Display* display, Window window)
{
    return parentOf(display, window) != None;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool windowExists(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

}  // namespace

void VirtualDisplay::startWindowManager()
{
    Display* display = XOpenDisplay(m_name.c_str());
    if (!display)
        throw std::runtime_error("cannot connect to " + m_name);
    m_windowManagerPid = spawnShell("exec openbox", m_name);

    // openbox announces itself on the root window early in its start-up, and
    // on a loaded machine it may take seconds more before it manages a
    // window. It is ready once it has framed a window of ours; a probe that
    // stays unframed for a while is mapped again, since a map request that
    // arrived during start-up can be missed. Now and then openbox gives up
    // while starting; then it is started once more.
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    int restarts = 0;
    bool mapped = false;
    bool ready = false;
    for (int tick = 0; tick < 3000 && !ready; ++tick) {
        if (waitpid(m_windowManagerPid, nullptr, WNOHANG) == m_windowManagerPid && restarts++ < 3) {
            m_windowManagerPid = spawnShell("exec openbox", m_name);
            mapped = false;
        }
        if (announcesWindowManager(display)) {
            if (!mapped || tick % 50 == 0) {
                XUnmapWindow(display, probe);
                XMapWindow(display, probe);
                mapped = true;
            }
            XSync(display, False);
            ready = isFramed(display, probe);
        }
        if (!ready)
            std::this_thread::sleep_for(20ms);
    }
    // Requests that reach openbox while it is still letting go of the probe
    // get wrong answers (frame extents of zero), so wait until its frame is
    // gone as well.
    const Window frame = ready ? parentOf(display, probe) : None;
    XDestroyWindow(display, probe);
    XSync(display, False);
    if (frame != None) {
        const auto previous = XSetErrorHandler(ignoreErrors);
        for (int tick = 0; tick < 500 && windowExists(display, frame); ++tick)
            std::this_thread::sleep_for(10ms);
        XSetErrorHandler(previous);
    }
    XCloseDisplay(display);
    if (!ready)
        throw std::runtime_error("openbox did not start on " + m_name);
}

void VirtualDisplay::makeCurrent() const
{
    setenv("DISPLAY", m_name.c_str(), 1);
}

std::string runCommand(const std::string& command, const std::string& display, int* status)
{
    const std::string full = display.empty() ? command : "DISPLAY=" + display + " " + command;
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    int rc = pclose(pipe);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace zentak::testing
