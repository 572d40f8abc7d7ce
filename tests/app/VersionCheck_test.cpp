/*
 * Checks VersionRefusal, which returns the text to refuse with, or nullopt when the program may
 * run. The tests cover a missing version, the one version that is refused and several others that
 * pass.
 */
#include "app/VersionCheck.h"

#include <gtest/gtest.h>

namespace zentak::app {
namespace {

    using platform::SystemPlatform;
    using platform::SystemVersion;

    TEST(VersionCheckTest, NoAnswerFromTheSystemIsRefused)
    {
        EXPECT_EQ(VersionRefusal(std::nullopt), std::optional<std::string_view>("Failed to get OS Version!"));
    }

    TEST(VersionCheckTest, ExactlyNt351IsRefused)
    {
        EXPECT_EQ(VersionRefusal(SystemVersion { 3, 51, SystemPlatform::Win32Nt }),
            std::optional<std::string_view>("I can't run on Wiodows version 4.0 before."));
    }

    TEST(VersionCheckTest, EveryOtherVersionRuns)
    {
        // The first three rows each change one part of the refused 3.51 on Win32Nt. Since the
        // older 3.50 passes, the rule is an exact match and not a lower limit.
        const SystemVersion passing[] = {
            { 3, 50, SystemPlatform::Win32Nt },
            { 3, 51, SystemPlatform::Win32Windows },
            { 3, 51, SystemPlatform::Posix },
            { 4, 0, SystemPlatform::Win32Nt },
            { 6, 1, SystemPlatform::Posix },
            { 0, 0, SystemPlatform::Posix },
        };
        for (const SystemVersion& version : passing)
            EXPECT_EQ(VersionRefusal(version), std::nullopt) << version.major << "." << version.minor;
    }

} // namespace
} // namespace zentak::app
