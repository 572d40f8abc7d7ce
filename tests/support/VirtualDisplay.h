#pragma once

#include <string>
#include <sys/types.h>

namespace zentak::testing {

// A private X server (Xvfb) on a free display number, optionally with the
// openbox window manager, for tests that need a real desktop. The server and
// the window manager end with the object.
class VirtualDisplay {
public:
    struct Options {
        int width = 1280;
        int height = 1024;
        int depth = 24;
        bool windowManager = true;
        std::string extraServerArgs;  // e.g. "-cc 3" for a visual class at depth 8
    };

    explicit VirtualDisplay(const Options& options);
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", ready to connect to; empty when the server did not start.
    const std::string& name() const { return m_name; }
    bool running() const { return !m_name.empty(); }
    pid_t serverPid() const { return m_serverPid; }

    // Points DISPLAY at this server for the rest of the process.
    void makeCurrent() const;

private:
    void startServer(const Options& options);
    void startWindowManager();

    pid_t m_serverPid = -1;
    pid_t m_windowManagerPid = -1;
    std::string m_name;
};

// Runs a shell command with DISPLAY set to `display`; returns its standard
// output, and its exit status through `status` when given.
std::string runCommand(const std::string& command, const std::string& display, int* status = nullptr);

}  // namespace zentak::testing
