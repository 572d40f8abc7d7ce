/*
 * Checks a per-user store of integers against the INI file it keeps on disk. Setup points the
 * configuration folder at a fresh temporary directory before any store is made, so the user's real
 * settings are not touched. Some tests write through the store and look at the file, while others
 * plant text first and see what the store makes of it. A value that is absent or unusable comes
 * back as nullopt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/qt/QtSettingsStore.h"

namespace zentak::platform::qt {
namespace {

    namespace fs = std::filesystem;

    // A private XDG config folder. Qt resolves the folder once per process, and
    // each test case runs in a process of its own.
    class QtSettingsStoreTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // mkdtemp replaces the X characters in place, so this has to be a writable array and
            // not a pointer to a literal.
            char pattern[] = "/tmp/zentak-settings-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            home = pattern;
            setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        }
        void TearDown() override { fs::remove_all(home); }

        fs::path file() const { return home / "Orvane" / "Zentak.ini"; }
        void write(const std::string& text)
        {
            // An ofstream does not create missing folders. The temporary stream on the next line
            // is closed at the end of its statement, so the text is on disk when write() returns.
            fs::create_directories(file().parent_path());
            std::ofstream(file(), std::ios::binary) << text;
        }
        std::string contents() const
        {
            // A file that cannot be opened gives an empty string.
            std::ifstream in(file(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }

        fs::path home;
    };

    TEST_F(QtSettingsStoreTest, WrittenValuesComeBackFromThePerUserFile)
    {
        {
            QtSettingsStore store("Orvane", "Zentak");
            EXPECT_EQ(store.fileName().toStdString(), file().string());
            EXPECT_EQ(store.readInt("Base Settings", "time"), std::nullopt);
            store.writeInt("Base Settings", "time", 10);
            store.writeInt("Base Settings", "window", 0);
            store.writeInt("Base Settings", "foreground", -1);
        }
        // The first store is destroyed at the end of the block above, so these values have to
        // outlast the object that wrote them.
        QtSettingsStore store("Orvane", "Zentak");
        EXPECT_EQ(store.readInt("Base Settings", "time"), 10);
        EXPECT_EQ(store.readInt("Base Settings", "window"), 0);
        EXPECT_EQ(store.readInt("Base Settings", "foreground"), -1);
        // The same key under another group is not found, so the group is part of the lookup.
        EXPECT_EQ(store.readInt("Settings", "time"), std::nullopt);
        EXPECT_NE(contents().find("time=10"), std::string::npos);
    }

    TEST_F(QtSettingsStoreTest, UnreadableValuesAreMissing)
    {
        // %20 is the INI form of the space in the group name. 4294967295 is 2^32 - 1 and wraps to
        // -1, while 99999999999 does not fit 32 bits in either form and counts as missing. The
        // blanks around 7 are dropped.
        write("[Base%20Settings]\ntime=abc\nwindow=4294967295\nprint=99999999999\nforeground= 7 \n");
        QtSettingsStore store("Orvane", "Zentak");
        EXPECT_EQ(store.readInt("Base Settings", "time"), std::nullopt);
        EXPECT_EQ(store.readInt("Base Settings", "window"), -1); // the unsigned form of a 32-bit value
        EXPECT_EQ(store.readInt("Base Settings", "print"), std::nullopt);
        EXPECT_EQ(store.readInt("Base Settings", "foreground"), 7);
    }

    TEST_F(QtSettingsStoreTest, GarbageFileReadsAsEmptyAndIsReplacedByTheFirstWrite)
    {
        write("junk that is no INI line\n[Base%20Settings]\ntime=5\nstray=1\n");
        QtSettingsStore store("Orvane", "Zentak");
        // The one bad line spoils the whole file, so even the well-formed time=5 below it is not
        // read.
        EXPECT_EQ(store.readInt("Base Settings", "time"), std::nullopt);
        store.writeInt("Base Settings", "time", 3);
        EXPECT_EQ(store.readInt("Base Settings", "time"), 3);
        const std::string text = contents();
        EXPECT_EQ(text.find("junk"), std::string::npos);
        // The stray key was well formed, so its absence shows that the write started from nothing
        // instead of merging with the old text.
        EXPECT_EQ(text.find("stray"), std::string::npos);
    }

    TEST_F(QtSettingsStoreTest, RemoveAllTakesTheFileAndTheEmptyFolder)
    {
        QtSettingsStore store("Orvane", "Zentak");
        store.writeInt("Base Settings", "time", 3);
        ASSERT_TRUE(fs::exists(file()));
        EXPECT_TRUE(store.removeAll());
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_FALSE(fs::exists(file().parent_path()));
    }

    TEST_F(QtSettingsStoreTest, RemoveAllLeavesOtherProgramsFiles)
    {
        write("[Base%20Settings]\ntime=3\n");
        // This relies on write() having created the folder just before. The extra file keeps the
        // folder from being empty, so it has to survive removeAll().
        std::ofstream(file().parent_path() / "Other.ini") << "[x]\ny=1\n";
        QtSettingsStore store("Orvane", "Zentak");
        EXPECT_TRUE(store.removeAll());
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(fs::exists(file().parent_path() / "Other.ini"));
    }

} // namespace
} // namespace zentak::platform::qt
