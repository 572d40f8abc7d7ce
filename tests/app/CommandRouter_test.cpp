/*
 * Checks in which order CommandRouter asks its targets about a command, and when it stops asking.
 * The fixture attaches four targets to the route's slots, and the handlers that a test registers
 * append their names to one log. A test then compares the log with the returned bool, so both the
 * choice of handler and the number of runs are pinned down.
 */
#include "app/CommandRouter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zentak::app {
namespace {

    using res::CommandId;

    // One id serves all the tests, so the targets compete for the same command and only their
    // place on the route decides.
    constexpr CommandId kCommand = res::ID_BACK_COLOR;

    // Four receivers along the frame's route and one popup owner, each of which
    // writes into one shared log what ran.
    class CommandRouterTest : public ::testing::Test {
    protected:
        // popupOwner gets no slot here; it takes part only when a test passes it to dispatchFrom.
        void SetUp() override
        {
            router.attach(RouteSlot::Frame, &frame);
            router.attach(RouteSlot::View, &view);
            router.attach(RouteSlot::Document, &document);
            router.attach(RouteSlot::Application, &application);
        }

        // The name is captured by value, because the handler runs long after the argument is gone.
        void handle(CommandTarget& target, const std::string& name)
        {
            target.addCommand(kCommand, [this, name] { ran.push_back(name); });
        }
        // The value written to state.enabled is how a target lets the command through or blocks
        // it.
        void update(CommandTarget& target, const std::string& name, bool enable = true)
        {
            target.addUpdate(kCommand, [this, name, enable](CommandState& state) {
                ran.push_back(name + " update");
                state.enabled = enable;
            });
        }

        CommandRouter router;
        CommandTarget popupOwner, frame, view, document, application;
        std::vector<std::string> ran;
    };

    TEST_F(CommandRouterTest, FirstHandlerAlongTheFramesRouteRuns)
    {
        handle(document, "document");
        handle(application, "application");
        EXPECT_TRUE(router.dispatch(kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "document" });
    }

    TEST_F(CommandRouterTest, UnhandledCommandRunsNothing)
    {
        EXPECT_FALSE(router.dispatch(kCommand));
        EXPECT_TRUE(ran.empty());
    }

    TEST_F(CommandRouterTest, UpdateHandlerRunsOnceBeforeTheCommand)
    {
        // Of the two update handlers only the view's runs, as it comes first on the route. The
        // frame's command handler still waits for that answer, although the frame stands before
        // the view.
        update(view, "view");
        update(application, "application");
        handle(frame, "frame");
        EXPECT_TRUE(router.dispatch(kCommand));
        EXPECT_EQ(ran, (std::vector<std::string> { "view update", "frame" }));
    }

    TEST_F(CommandRouterTest, DisabledCommandStops)
    {
        update(frame, "frame", false);
        handle(view, "view");
        // The view could handle the command, but the frame's answer has already disabled it, so
        // the result is false and only the update is logged.
        EXPECT_FALSE(router.dispatch(kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "frame update" });
    }

    TEST_F(CommandRouterTest, PopupCommandReachesTheOwnerFirstThenTheFrame)
    {
        handle(view, "view");
        EXPECT_TRUE(router.dispatchFrom({ &popupOwner }, kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "view" });

        // Without this the first dispatch would still be in the log. The view keeps its handler,
        // so a lone "owner" shows that the owner ends the search.
        ran.clear();
        handle(popupOwner, "owner");
        EXPECT_TRUE(router.dispatchFrom({ &popupOwner }, kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "owner" });
    }

    TEST_F(CommandRouterTest, OwnersUpdateHandlerRunsOnceEvenWithoutACommandHandler)
    {
        // The always-on-top item: an update handler only, at the popup's owner.
        update(popupOwner, "owner");
        // An update handler alone does not count as handling the command, so the result is false
        // although the handler ran.
        EXPECT_FALSE(router.dispatchFrom({ &popupOwner }, kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "owner update" });
    }

    TEST_F(CommandRouterTest, EmptyAndDetachedSlotsAreSkipped)
    {
        handle(view, "view");
        handle(application, "application");
        // The view still has its handler but is no longer on the route. Frame and document have
        // none, so the application answers.
        router.detach(RouteSlot::View);
        EXPECT_TRUE(router.dispatch(kCommand));
        EXPECT_EQ(ran, std::vector<std::string> { "application" });
    }

} // namespace
} // namespace zentak::app
