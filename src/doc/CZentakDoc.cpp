/*
 * Keeps one captured picture and its derived forms in step, and saves it through a ReplacingFile
 * that is committed only after a complete write. A grab stores m_pBitmap, then UpdateImage
 * rebuilds the palette and the DIB from it; WritePicture later draws on all three. Work file paths
 * join the document's directory to a program-wide counter, and commands run through a map keyed by
 * their number.
 */
#include "doc/CZentakDoc.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

#include "doc/ReplacingFile.h"
#include "doc/SaveLoadReport.h"
#include "doc/WorkDirectory.h"
#include "doc/WorkFiles.h"
#include "res/Strings.h"

namespace zentak::doc {

std::uint16_t CZentakDoc::s_nWorkFileNo = 0;

CZentakDoc::CZentakDoc(const DocumentServices& services)
    : CZentakDoc(services, PreparePrivateWorkDirectory(WorkDirectoryPlace::FromProcess()))
{
}

CZentakDoc::CZentakDoc(const DocumentServices& services, std::string tempPath)
    : m_strTempPath(std::move(tempPath))
    , m_services(services)
    , m_strTitle(res::DocumentStringField(1))
{
}

CZentakDoc::~CZentakDoc()
{
    DeleteContents();
    DeleteWorkFiles(m_strTempPath);
}

void CZentakDoc::UpdateImage()
{
    // The old palette and DIB go first, so they are not held in memory beside the new ones;
    // m_pBitmap stays, being their source.
    m_pPalette.reset();
    if (m_pDib)
        m_pDib->FreeDib();
    m_pDib.reset();

    // A failed nothrow allocation gives null, and the check below then returns with the previous
    // size and caption still in place.
    m_pPalette.reset(new (std::nothrow) image::ScreenPalette);
    m_pDib.reset(new (std::nothrow) image::CDibImage);
    if (!m_pPalette || !m_pDib || !m_pBitmap)
        return;

    // A picture that could not be made still names its size: the record
    // holds no block then, so nothing is drawn and a save says it failed.
    m_pDib->LoadFromBitmap(*m_pBitmap, *m_pPalette);
    m_sizeImage = CSize { m_pDib->m_nWidth, m_pDib->m_nHeight };

    // snprintf cuts a longer caption to 95 bytes and the terminator.
    char caption[96];
    std::snprintf(caption, sizeof caption, res::text::kImageCaptionFormat, m_sizeImage.cx, m_sizeImage.cy,
        static_cast<int>(m_pDib->m_nBitCount));
    std::string title(res::LoadString(res::IDS_APP_TITLE));
    title += caption;
    m_services.mainWindow.setTitle(title);
}

void CZentakDoc::DeleteContents()
{
    m_pBitmap.reset();
    m_pPalette.reset();
    if (m_pDib)
        m_pDib->FreeDib();
    m_pDib.reset();
}

bool CZentakDoc::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

bool CZentakDoc::WritePicture(image::CFile& file) const
{
    if (!m_pDib)
        return false;
    // SaveBmp is handed objects rather than pointers, so a missing bitmap or palette is passed as
    // an empty one, built once on first use.
    static const image::DeviceBitmap kNoBitmap;
    static const image::ScreenPalette kNoPalette;
    return m_pDib->SaveBmp(file, m_pBitmap ? *m_pBitmap : kNoBitmap, m_pPalette ? *m_pPalette : kNoPalette,
        m_services.bitmapKind);
}

bool CZentakDoc::OnSaveDocument(const std::string& path)
{
    ReplacingFile file;
    image::CFileException openError;
    // The work directory is the program's own: nothing in it is followed.
    const auto links
        = IsWorkFilePath(path) ? ReplacingFile::LinkPolicy::Replace : ReplacingFile::LinkPolicy::Follow;
    if (!file.Open(path, links, &openError)) {
        ReportSaveLoadException(
            m_services.messageBox, std::make_exception_ptr(openError), path, res::IDS_INVALID_FILE_NAME);
        return false;
    }

    bool written = false;
    // The error is kept for after the try block; by then the wait cursor scope has ended, so no
    // message box opens under the busy pointer.
    std::exception_ptr error;
    try {
        platform::WaitCursorScope wait(m_services.waitCursor);
        written = WritePicture(file.File());
        // Only a complete picture replaces the file that was there; nothing
        // written, or a failure on the way, leaves that file untouched.
        if (written)
            file.Commit();
        else
            file.Discard();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Commit can throw as well, when the rename fails; the new file still exists then and is
        // removed here.
        file.Discard();
        ReportSaveLoadException(m_services.messageBox, error, path, res::IDS_FAILED_TO_SAVE_DOC);
        return false;
    }

    m_bModified = false;
    if (!written) {
        m_services.messageBox.showExclamation(res::text::kFailedToSaveImage);
        return false;
    }
    return true;
}

void CZentakDoc::SetPathName(const std::string& path)
{
    // With an error code, absolute reports failure instead of throwing. In /tmp, shots/a.bmp
    // becomes /tmp/shots/a.bmp with the title a.bmp.
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    m_strPathName = failed ? path : full.string();
    m_strTitle = std::filesystem::path(m_strPathName).filename().string();
}

bool CZentakDoc::IsWorkFilePath(const std::string& path) const
{
    // Compares text only: for the directory /w/, the path /w/temp00.bmp matches, while /w/ itself
    // and /w/sub/a.bmp do not.
    const std::size_t length = m_strTempPath.size();
    return length > 0 && path.size() > length && path.compare(0, length, m_strTempPath) == 0
        && path.find('/', length) == std::string::npos;
}

std::optional<std::string> CZentakDoc::NextWorkFilePath()
{
    if (m_strTempPath.empty())
        return std::nullopt;
    // The path takes the value before the increment, so numbering starts at 0.
    return WorkFilePath(m_strTempPath, s_nWorkFileNo++);
}

void CZentakDoc::SetCommandHandler(res::CommandId id, CommandHandler handler)
{
    // An empty handler removes the entry instead of being stored, so OnCmdMsg can call whatever it
    // finds without testing it.
    if (handler)
        m_commands[res::ToNumber(id)] = std::move(handler);
    else
        m_commands.erase(res::ToNumber(id));
}

bool CZentakDoc::HandlesCommand(res::CommandId id) const { return m_commands.count(res::ToNumber(id)) != 0; }

bool CZentakDoc::OnCmdMsg(res::CommandId id)
{
    const auto found = m_commands.find(res::ToNumber(id));
    if (found == m_commands.end())
        return false;
    // A copy, so that a handler may replace itself while it runs.
    const CommandHandler handler = found->second;
    // The handler may erase its own entry, which invalidates found, so nothing after this call
    // uses it.
    handler();
    return true;
}

} // namespace zentak::doc
