/*
 * Checks that major and minor numbers are parsed from kernel release strings and that the running
 * system reports a usable version.
 */
#include <gtest/gtest.h>

#include "platform/qt/UnameSystemVersion.h"

namespace zentak::platform::qt {
namespace {

    TEST(UnameSystemVersionTest, ReleaseStringsGiveMajorAndMinor)
    {
        struct Case {
            const char* release;
            std::uint32_t major, minor;
        };
        // Whatever follows the second number is ignored, so "6.1.0-18-amd64" gives 6 and 1. A
        // missing minor becomes 0, and text without a leading number gives 0 for both.
        for (const Case& c :
            { Case { "6.1.0-18-amd64", 6, 1 }, Case { "3.51", 3, 51 }, Case { "5.15.167.4-microsoft", 5, 15 },
                Case { "7", 7, 0 }, Case { "", 0, 0 }, Case { "rolling", 0, 0 } }) {
            const SystemVersion version = ParseKernelRelease(c.release);
            EXPECT_EQ(version.major, c.major) << c.release;
            EXPECT_EQ(version.minor, c.minor) << c.release;
            EXPECT_EQ(version.platform, SystemPlatform::Posix);
        }
    }

    TEST(UnameSystemVersionTest, TheRunningSystemAnswers)
    {
        const std::optional<SystemVersion> version = UnameSystemVersion().query();
        ASSERT_TRUE(version.has_value());
        EXPECT_GT(version->major, 0u);
    }

} // namespace
} // namespace zentak::platform::qt
