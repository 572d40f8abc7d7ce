// Work-file names, their numbering and the cleanup when the document goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "doc/DocTestSupport.h"
#include "doc/WorkFiles.h"

namespace zentak::doc::testing {
namespace {

    // Two digits are the least width, not a limit: 7 becomes 07, while 100 and 65535 keep all
    // their digits. The cases include both ends of the 16-bit range.
    TEST(WorkFilePath, NumbersHaveAtLeastTwoDigits)
    {
        const std::pair<std::uint16_t, const char*> cases[] = {
            { 0, "/run/u/zentak/temp00.bmp" },
            { 7, "/run/u/zentak/temp07.bmp" },
            { 99, "/run/u/zentak/temp99.bmp" },
            { 100, "/run/u/zentak/temp100.bmp" },
            { 65535, "/run/u/zentak/temp65535.bmp" },
        };
        for (const auto& [number, path] : cases)
            EXPECT_EQ(WorkFilePath("/run/u/zentak/", number), path) << number;
    }

    class WorkFileNumbers : public ::testing::Test {
    protected:
        // The counter is static and outlives each document, so it is set to 0 before and after
        // each test. Otherwise the expected names would depend on which tests ran earlier.
        void SetUp() override { CZentakDoc::s_nWorkFileNo = 0; }
        void TearDown() override { CZentakDoc::s_nWorkFileNo = 0; }
    };

    TEST_F(WorkFileNumbers, EachPathTakesTheNextNumber)
    {
        DocFixture fixture("/w/");
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), "/w/temp00.bmp");
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), "/w/temp01.bmp");
        CZentakDoc::s_nWorkFileNo = 100; // the 101st of a run
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), "/w/temp100.bmp");
        // 65535 is the largest 16-bit number. It is still handed out, and the counter then stands
        // at 0 again.
        CZentakDoc::s_nWorkFileNo = 65535;
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), "/w/temp65535.bmp");
        EXPECT_EQ(CZentakDoc::s_nWorkFileNo, 0);
        // The counter belongs to the program: a second document goes on from it.
        DocFixture other("/v/");
        // The wrap left the counter at 0, so the second document takes 00 and the first one
        // continues with 01, each in its own directory.
        EXPECT_EQ(other.doc->NextWorkFilePath(), "/v/temp00.bmp");
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), "/w/temp01.bmp");
    }

    TEST_F(WorkFileNumbers, NoDirectoryGivesNoPathAndKeepsTheCounter)
    {
        CZentakDoc::s_nWorkFileNo = 5;
        // The empty string stands for a document without a work directory. Asking it for a path
        // must not use up a number, so the counter stays at 5.
        DocFixture fixture("");
        EXPECT_EQ(fixture.doc->NextWorkFilePath(), std::nullopt);
        EXPECT_EQ(CZentakDoc::s_nWorkFileNo, 5);
    }

    class WorkFileCleanup : public ::testing::Test {
    protected:
        // The trailing slash is needed because WorkFilePath() puts the file name straight after
        // the directory text.
        std::string Dir() const { return scratch.path() + "/"; }
        void Make(const std::string& name) { WriteFileBytes(scratch / name, "BM"); }

        ScratchDirectory scratch;
    };

    TEST_F(WorkFileCleanup, StopsAtTheFirstGapInTheRow)
    {
        // Number 03 is missing, so the cleanup removes 00 to 02 and never reaches temp04.bmp.
        for (const char* name : { "temp00.bmp", "temp01.bmp", "temp02.bmp", "temp04.bmp", "other.bmp" })
            Make(name);
        {
            // The fixture lives only for this block; its end destroys the document, and that
            // triggers the cleanup.
            DocFixture fixture(Dir());
        }
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "other.bmp", "temp04.bmp" }));
    }

    TEST_F(WorkFileCleanup, GoesPastTwoDigits)
    {
        // Numbers 0 to 100 make 101 files. Number 101 is left out, so temp102.bmp lies behind a
        // gap and must survive.
        for (int n = 0; n <= 100; ++n)
            Make(WorkFilePath("", static_cast<std::uint16_t>(n)));
        Make("temp102.bmp");
        EXPECT_EQ(DeleteWorkFiles(Dir()), 101u);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "temp102.bmp" }));
    }

    TEST_F(WorkFileCleanup, AFileThatCannotBeDeletedStopsIt)
    {
        Make("temp00.bmp");
        // A directory holds the name of the second work file and cannot be deleted as a file. Only
        // temp00.bmp goes, and temp02.bmp stays although it could be deleted.
        ASSERT_EQ(::mkdir((scratch / "temp01.bmp").c_str(), 0700), 0);
        Make("temp02.bmp");
        EXPECT_EQ(DeleteWorkFiles(Dir()), 1u);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "temp01.bmp", "temp02.bmp" }));
    }

    TEST_F(WorkFileCleanup, RemovesALinkNotWhatItPointsTo)
    {
        Make("precious.bmp");
        ASSERT_EQ(::symlink((scratch / "precious.bmp").c_str(), (scratch / "temp00.bmp").c_str()), 0);
        EXPECT_EQ(DeleteWorkFiles(Dir()), 1u);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "precious.bmp" }));
    }

    TEST_F(WorkFileCleanup, WithoutADirectoryNothingIsDeleted)
    {
        // An empty directory path must not turn into the current directory.
        Make("temp00.bmp");
        // The current directory belongs to the whole process, so it is remembered here and
        // restored before the final check.
        char previous[4096];
        ASSERT_TRUE(::getcwd(previous, sizeof previous));
        ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
        {
            // The current directory now holds a temp00.bmp, which a bare relative name would hit
            // when this document is destroyed.
            DocFixture fixture("");
        }
        EXPECT_EQ(DeleteWorkFiles(""), 0u);
        ASSERT_EQ(::chdir(previous), 0);
        EXPECT_EQ(scratch.names(), (std::vector<std::string> { "temp00.bmp" }));
    }

} // namespace
} // namespace zentak::doc::testing
