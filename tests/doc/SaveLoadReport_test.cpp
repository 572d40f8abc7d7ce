// The texts of the save/load error report.
#include <gtest/gtest.h>

#include <new>

#include "doc/SaveLoadReport.h"
#include "fakes/FakeMessageBox.h"

namespace zentak::doc {
namespace {

    using image::CFileException;

    // Checks the wording of save and load errors at three levels: FileErrorText turns a cause and
    // a path into a sentence, SaveLoadErrorText picks that sentence or a default text from a
    // captured exception, and ReportSaveLoadException hands the result to a message box. The
    // expected texts are compared byte for byte, including their half-width characters and
    // trailing spaces.
    TEST(SaveLoadReport, EachCauseNamesThePath)
    {
        // The path contains non-ASCII characters, which must come through unchanged.
        const std::string path = "/home/user/画像/shot.bmp";
        // The path's position varies between the texts, and the one for none leaves it out, so
        // each row holds a complete sentence.
        const std::pair<CFileException::Cause, std::string> cases[] = {
            { CFileException::none, "ｴﾗｰはありません。" },
            { CFileException::genericException, path + " へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。" },
            { CFileException::fileNotFound, path + " が見つかりません。" },
            { CFileException::badPath, path + " は無効なﾊﾟｽです。" },
            { CFileException::tooManyOpenFiles,
                "開いているﾌｧｲﾙが多すぎるため " + path + " を開けませんでした。" },
            { CFileException::accessDenied, path + " へのｱｸｾｽは拒否されました。" },
            { CFileException::invalidFile, path + " へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられています。" },
            { CFileException::removeCurrentDir, "ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ " + path + " は削除できません。" },
            { CFileException::directoryFull, path + " を作成できません。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。 " },
            { CFileException::badSeek, path + " のｼｰｸに失敗しました" },
            { CFileException::hardIO, path + " へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。" },
            { CFileException::sharingViolation, path + " へのｱｸｾｽ中に共有違反が発生しました。" },
            { CFileException::lockViolation, path + " へのｱｸｾｽ中にﾛｯｷﾝｸﾞ違反が発生しました。" },
            { CFileException::diskFull, path + " へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。" },
            { CFileException::endOfFile, path + " のﾌｧｲﾙの終わりです。" },
        };
        // The cause is streamed into the failure output, because the loop would otherwise not show
        // which row differed.
        for (const auto& [cause, text] : cases)
            EXPECT_EQ(FileErrorText(cause, path), text) << cause;
    }

    TEST(SaveLoadReport, AnUnknownCauseReadsAsUnexpected)
    {
        // 99 stands for no cause in the table; the cast forces it in. It must give the same
        // sentence as genericException.
        EXPECT_EQ(FileErrorText(static_cast<CFileException::Cause>(99), "a.bmp"),
            "a.bmp へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。");
    }

    TEST(SaveLoadReport, TheUsersPathStandsForTheFileWritten)
    {
        // The file that failed may be a new one written beside the user's.
        const auto error
            = std::make_exception_ptr(CFileException(CFileException::diskFull, 28, "/d/.a.bmp.Xy12Ab"));
        // The exception carries the path /d/.a.bmp.Xy12Ab, but the text must name the second
        // argument, /d/a.bmp. The default message id is not used for a file exception.
        EXPECT_EQ(SaveLoadErrorText(error, "/d/a.bmp", res::IDS_FAILED_TO_SAVE_DOC),
            "/d/a.bmp へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
    }

    TEST(SaveLoadReport, OtherFailuresShowTheDefaultMessage)
    {
        const auto noMemory = std::make_exception_ptr(std::bad_alloc());
        // A bad_alloc has no file cause, so the id passed by the caller decides the text; the next
        // check changes just the id and gets another message.
        EXPECT_EQ(SaveLoadErrorText(noMemory, "/d/a.bmp", res::IDS_FAILED_TO_SAVE_DOC),
            "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。");
        EXPECT_EQ(SaveLoadErrorText(noMemory, "/d/a.bmp", res::IDS_INVALID_FILE_NAME), "無効なﾌｧｲﾙ名です。");
        // A null exception_ptr may not be rethrown, so it has to be recognised beforehand and
        // answered with the default.
        EXPECT_EQ(SaveLoadErrorText(nullptr, "/d/a.bmp", res::IDS_INVALID_FILE_NAME), "無効なﾌｧｲﾙ名です。");
    }

    TEST(SaveLoadReport, GoesToTheMessageBox)
    {
        fakes::FakeMessageBox box;
        ReportSaveLoadException(box,
            std::make_exception_ptr(CFileException(CFileException::accessDenied, 13, "x")), "/r/o.bmp",
            res::IDS_INVALID_FILE_NAME);
        // One message is shown, with the caller's path and not the x held in the exception.
        EXPECT_EQ(box.shown, (std::vector<std::string> { "/r/o.bmp へのｱｸｾｽは拒否されました。" }));
    }

} // namespace
} // namespace zentak::doc
