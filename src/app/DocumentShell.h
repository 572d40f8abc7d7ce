#pragma once

#include <string>

#include "res/CommandIds.h"

namespace zentak::app {

// The part of start-up that makes the document, the main window and the view
// together. The program's shell builds them on the desktop; tests use a fake.
class DocumentShell {
public:
    virtual ~DocumentShell() = default;

    // Makes the empty document with its main window and view and shows the
    // window; reports its own failure to the user.
    virtual void OnFileNew() = 0;
    // Opens `path` as the document, making the main window shown or hidden;
    // false (after the document's own report) when the file cannot be opened.
    virtual bool OpenDocumentFile(const std::string& path, bool visible) = 0;
    virtual bool HasMainWindow() const = 0;
    // Hands a command to the main window as if it had been chosen there.
    virtual void SendCommandToMainWindow(res::CommandId id) = 0;
};

} // namespace zentak::app
