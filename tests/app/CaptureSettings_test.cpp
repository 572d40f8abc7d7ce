/*
 * Checks how the four capture settings are loaded from and saved to a settings store, using a fake
 * that keeps its values as text in a map. The tests cover the defaults, the order of store
 * accesses, a round trip and the treatment of unusual stored text. Most of them load, save or do
 * both, then compare either the settings or the map.
 */
#include "app/CaptureSettings.h"

#include <gtest/gtest.h>

#include "fakes/FakeSettingsStore.h"

namespace zentak::app {
namespace {

    using fakes::FakeSettingsStore;

    TEST(CaptureSettingsTest, EmptyStoreGivesTheDefaults)
    {
        FakeSettingsStore store;
        const CaptureSettings settings = LoadCaptureSettings(store);
        EXPECT_EQ(settings.time, 3);
        EXPECT_EQ(settings.window, 1);
        EXPECT_EQ(settings.print, 1);
        EXPECT_EQ(settings.foreground, 1);
    }

    TEST(CaptureSettingsTest, ReadsAndWritesInOrderUnderBaseSettings)
    {
        fakes::EventLog log;
        FakeSettingsStore store(&log);
        // The load is the argument of the save, so all four reads come before the first write.
        SaveCaptureSettings(store, LoadCaptureSettings(store));
        const fakes::EventLog expected { "read Base Settings/time", "read Base Settings/window",
            "read Base Settings/print", "read Base Settings/foreground", "write Base Settings/time=3",
            "write Base Settings/window=1", "write Base Settings/print=1",
            "write Base Settings/foreground=1" };
        EXPECT_EQ(log, expected);
    }

    // Each value differs from its default (3, 1, 1, 1), so a setting that was not saved or not
    // read back would show up as its default.
    TEST(CaptureSettingsTest, RoundTripKeepsEveryValue)
    {
        FakeSettingsStore store;
        CaptureSettings changed;
        changed.time = 10;
        changed.window = 0;
        changed.print = 0;
        changed.foreground = 0;
        SaveCaptureSettings(store, changed);
        const CaptureSettings read = LoadCaptureSettings(store);
        EXPECT_EQ(read.time, 10);
        EXPECT_EQ(read.window, 0);
        EXPECT_EQ(read.print, 0);
        EXPECT_EQ(read.foreground, 0);
    }

    struct StoredValue {
        const char* text;
        int expectedTime; // as `time`
        int expectedWindow; // as `window`
    };

    // Each case puts one text under both keys, because the same text can give a different number
    // as a time than as a switch.
    class StoredValueTest : public ::testing::TestWithParam<StoredValue> { };

    TEST_P(StoredValueTest, IsUsedOrReplacedByTheDefault)
    {
        FakeSettingsStore store;
        store.values["Base Settings/time"] = GetParam().text;
        store.values["Base Settings/window"] = GetParam().text;
        const CaptureSettings settings = LoadCaptureSettings(store);
        EXPECT_EQ(settings.time, GetParam().expectedTime);
        EXPECT_EQ(settings.window, GetParam().expectedWindow);
    }

    // The time is cut to 16 bits: 65539 is 65536 + 3 and gives 3, and -1 gives 65535, while the
    // switch keeps the full number. The 3 for 65539 equals the default, so it is the switch value
    // that shows the text was accepted.
    INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest,
        ::testing::Values(StoredValue { "0", 0, 0 }, // a zero countdown is kept
            StoredValue { "65539", 3, 65539 }, // time keeps its low 16 bits
            StoredValue { "7", 7, 7 }, // a switch of 7 counts as "on" and stays 7
            StoredValue { "-1", 65535, -1 }, //
            StoredValue { "abc", 3, 1 }, // unreadable: default
            StoredValue { "", 3, 1 }, //
            StoredValue { "99999999999", 3, 1 })); // not a 32-bit number: default

    TEST(CaptureSettingsTest, SwitchValueOtherThanOneIsWrittenBackUnchanged)
    {
        FakeSettingsStore store;
        // 7 is neither the default nor a plain 1, so a load that replaced or normalised it would
        // be noticed after the save.
        store.values["Base Settings/window"] = "7";
        SaveCaptureSettings(store, LoadCaptureSettings(store));
        EXPECT_EQ(store.values["Base Settings/window"], "7");
    }

} // namespace
} // namespace zentak::app
