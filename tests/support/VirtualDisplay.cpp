#include "support/VirtualDisplay.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentak::testing {
namespace {

using namespace std::chrono_literals;

pid_t spawnShell(const std::string& command, const std::string& display, int keepFd = -1)
{
    pid_t pid = fork();
    if (pid == 0) {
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

void VirtualDisplay::startWindowManager()
{
    m_windowManagerPid = spawnShell("exec openbox", m_name);
    // openbox is ready once it has announced itself on the root window.
    // Under a fully loaded machine (the sanitizer build runs every desktop
    // test at once) openbox can take several seconds to come up, and now and
    // then it gives up while starting; then it is started once more.
    int restarts = 0;
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        std::string out = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK", m_name, &status);
        if (status == 0 && out.find("window id") != std::string::npos)
            return;
        if (waitpid(m_windowManagerPid, nullptr, WNOHANG) == m_windowManagerPid && restarts++ < 3)
            m_windowManagerPid = spawnShell("exec openbox", m_name);
        std::this_thread::sleep_for(20ms);
    }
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
