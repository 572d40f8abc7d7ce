/*
 * Checks that a repeating timer calls its listener, can be stopped from inside a tick and can be
 * handed to another listener. Ticks arrive only while Qt's event loop runs, so each test starts
 * the timer and then pumps the loop through runUntil.
 */
#include "platform/qt/QtPeriodicTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace zentak::platform::qt {
namespace {

    class CountingListener : public TimerListener {
    public:
        void onTimer() override
        {
            // Counted before the callback runs, so onTick already sees the current tick included.
            ++ticks;
            if (onTick)
                onTick();
        }
        int ticks = 0;
        std::function<void()> onTick;
    };

    // Runs Qt's event loop until `done` or `limit` milliseconds have passed.
    void runUntil(const std::function<bool()>& done, qint64 limit = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        // Reaching the limit is not reported, so callers check the outcome themselves afterwards.
        while (!done() && clock.elapsed() < limit)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    // The suite's environment makes the one application object of the
    // process; run on its own, the test makes one for itself.
    class QtPeriodicTimerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            if (!QCoreApplication::instance())
                m_application = std::make_unique<QCoreApplication>(m_argc, m_argv);
        }

        QtPeriodicTimer timer;

    private:
        // QCoreApplication keeps references to these arguments, so they are members declared ahead
        // of it and outlive it.
        int m_argc = 1;
        char m_name[8] = "tests";
        char* m_argv[2] = { m_name, nullptr };
        std::unique_ptr<QCoreApplication> m_application;
    };

    TEST_F(QtPeriodicTimerTest, TicksEachIntervalUntilTheListenerStopsIt)
    {
        CountingListener listener;
        listener.onTick = [&] {
            if (listener.ticks == 3)
                timer.stop();
        };
        timer.start(std::chrono::milliseconds(30), listener);
        EXPECT_TRUE(timer.isRunning());
        runUntil([&] { return !timer.isRunning(); });
        EXPECT_EQ(listener.ticks, 3);
        // 150 ms is room for five more intervals of 30 ms, so a timer that was still running would
        // raise the count.
        runUntil([] { return false; }, 150);
        EXPECT_EQ(listener.ticks, 3);
    }

    TEST_F(QtPeriodicTimerTest, StartingAgainReplacesTheListener)
    {
        CountingListener first, second;
        timer.start(std::chrono::milliseconds(20), first);
        // No events are processed between the two starts, so the first listener has had no chance
        // to tick.
        timer.start(std::chrono::milliseconds(20), second);
        runUntil([&] { return second.ticks >= 2; });
        timer.stop();
        EXPECT_EQ(first.ticks, 0);
        EXPECT_GE(second.ticks, 2);
        EXPECT_FALSE(timer.isRunning());
    }

} // namespace
} // namespace zentak::platform::qt
