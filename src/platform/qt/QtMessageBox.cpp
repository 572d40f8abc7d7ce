/*
 * Shows a warning box and blocks until it is dismissed; the call without a caption passes the
 * stored one, as UTF-8, to the captioned call.
 */
#include "platform/qt/QtMessageBox.h"

#include <QMessageBox>

namespace zentak::platform::qt {

void QtMessageBox::showExclamation(std::string_view text)
{
    showExclamationCaptioned(text, m_caption.toStdString());
}

void QtMessageBox::showExclamationCaptioned(std::string_view text, std::string_view caption)
{
    QMessageBox box(QMessageBox::Warning,
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, m_owner);
    box.exec();
}

} // namespace zentak::platform::qt
