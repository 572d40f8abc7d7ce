#pragma once

#include <QString>

#include "platform/MessageBox.h"

class QWidget;

namespace zentak::platform::qt {

// A modal message box with the warning (exclamation) icon and an OK button,
// captioned with the application's name.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QString caption)
        : m_caption(std::move(caption))
    {
    }

    void showExclamation(std::string_view text) override;
    void showExclamationCaptioned(std::string_view text, std::string_view caption) override;
    // The window the box belongs to; none shows it on its own.
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    QString m_caption;
    QWidget* m_owner = nullptr;
};

} // namespace zentak::platform::qt
