#pragma once

#include <string>

#include "image/CFile.h"
#include "image/CFileException.h"

namespace zentak::doc {

// Writes a file so that the file already there is never lost: the bytes go
// to a new file beside it (same directory, a unique hidden name, created
// exclusively and without following links), which replaces the old file in
// one rename only when everything was written and made durable. A write
// that fails, or one that is given up, removes the new file and leaves the
// old one exactly as it was.
//
// With LinkPolicy::Follow (a file the user named) a target that is a link
// is written where the link points, as opening it would, and a target that
// is a device or a pipe is written directly, since a file cannot stand in
// for it. With LinkPolicy::Replace (the program's own files) nothing is
// followed: whatever is at the target's name, a directory apart, is replaced.
class ReplacingFile {
public:
    enum class LinkPolicy { Follow, Replace };

    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file for `targetPath`, with the target's permission bits
    // when it exists (the umask's default for a new file otherwise). On
    // failure returns false and describes it in `error`, named by
    // `targetPath`: a missing directory is a bad path, a directory as the
    // target or one that may not be written to is access denied.
    bool Open(const std::string& targetPath, LinkPolicy links, image::CFileException* error);

    // The file to write into while it is open.
    image::CFile& File() { return m_file; }

    // Makes what was written durable and puts the new file in the target's
    // place. Raises a CFileException on failure; the new file is then
    // removed when this object is discarded or destroyed.
    void Commit();

    // Closes and removes the new file; the target stays as it was.
    void Discard() noexcept;

    // The new file while one is open and not yet committed; empty otherwise
    // (and when the target is written directly).
    const std::string& NewFilePath() const { return m_newPath; }

private:
    bool OpenDirect(const std::string& userPath, image::CFileException* error);

    std::string m_targetPath;
    std::string m_newPath;
    image::CFile m_file;
};

} // namespace zentak::doc
