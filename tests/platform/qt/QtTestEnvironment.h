#pragma once

#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

#include "support/VirtualDisplay.h"

namespace zentak::testing {

// One virtual desktop with openbox and one QApplication on it for the
// whole test program. Each test case runs in a process of its own, so
// every case gets a fresh desktop.
class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VirtualDisplay::Options options;
        options.width = 1280;
        options.height = 1024;
        s_desktop = std::make_unique<VirtualDisplay>(options);
        ASSERT_TRUE(s_desktop->running());
        s_desktop->makeCurrent();
        unsetenv("QT_QPA_PLATFORM");
        static int argc = 1;
        static char name[] = "qt_tests";
        static char* argv[] = { name, nullptr };
        s_application = std::make_unique<QApplication>(argc, argv);
    }

    void TearDown() override
    {
        s_application.reset();
        s_desktop.reset();
    }

    static const VirtualDisplay& desktop() { return *s_desktop; }

private:
    static inline std::unique_ptr<VirtualDisplay> s_desktop;
    static inline std::unique_ptr<QApplication> s_application;
};

} // namespace zentak::testing
