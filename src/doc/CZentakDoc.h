#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "doc/CSize.h"
#include "doc/DocumentServices.h"
#include "image/CDibImage.h"
#include "image/DeviceBitmap.h"
#include "res/CommandIds.h"

namespace zentak::doc {

// The one document: the picture of the last capture in its three forms (the
// device bitmap as grabbed, the palette snapshot and the packed DIB), the
// main window's caption that names it, saving it to a file, and the work
// files handed to the paint program. It holds a picture exactly when m_pDib
// is present. The grab, the view and the hand-off reach the fields directly.
class CZentakDoc {
public:
    // Finds (or makes) the user's private work directory.
    explicit CZentakDoc(const DocumentServices& services);
    // Uses `tempPath` (ending in '/') as the work directory; empty means
    // none could be had.
    CZentakDoc(const DocumentServices& services, std::string tempPath);
    // Releases the picture and deletes the work files temp00.bmp upward.
    ~CZentakDoc();
    CZentakDoc(const CZentakDoc&) = delete;
    CZentakDoc& operator=(const CZentakDoc&) = delete;

    // After a grab has stored the new device bitmap in m_pBitmap: makes the
    // palette snapshot and the packed DIB at the screen's own depth, and
    // names the picture's size and depth in the main window's caption.
    void UpdateImage();
    // Releases the picture in all three forms; the size, the caption and the
    // work files stay.
    void DeleteContents();
    // The framework's new-document step at start-up: no picture, no path,
    // not modified.
    bool OnNewDocument();
    // Writes the picture to `path` as a BMP file of the application's
    // current bitmap kind; true when it was written. The file that was at
    // `path` is replaced only by a complete new one: after any failure it is
    // as it was, and no new file is left. Failures are shown to the user.
    bool OnSaveDocument(const std::string& path);

    // The framework's state of the document.
    const std::string& GetPathName() const { return m_strPathName; }
    // The path becomes absolute and the title the file's name.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // The path of the next work file, its number taken from s_nWorkFileNo,
    // which steps on; none (and no step) without a work directory.
    std::optional<std::string> NextWorkFilePath();

    // The document's own command table, consulted after the view's. It
    // answers ID_SEND_TO_PAINT once the hand-off to the paint program has
    // installed its handler.
    using CommandHandler = std::function<void()>;
    void SetCommandHandler(res::CommandId id, CommandHandler handler);
    bool HandlesCommand(res::CommandId id) const;
    // Runs the handler of `id`; false when the document has none.
    bool OnCmdMsg(res::CommandId id);

    const DocumentServices& Services() const { return m_services; }

    CSize m_sizeImage { 1, 1 };
    std::unique_ptr<image::ScreenPalette> m_pPalette;
    std::unique_ptr<image::DeviceBitmap> m_pBitmap;
    std::unique_ptr<image::CDibImage> m_pDib;
    std::string m_strTempPath;

    // The number of the next work file, one counter for the whole program;
    // it wraps from 65535 to 0 and is never reset.
    static std::uint16_t s_nWorkFileNo;

private:
    bool WritePicture(image::CFile& file) const;
    bool IsWorkFilePath(const std::string& path) const;

    DocumentServices m_services;
    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
    std::map<std::uint16_t, CommandHandler> m_commands;
};

} // namespace zentak::doc
