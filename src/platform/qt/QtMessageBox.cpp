#include "platform/qt/QtMessageBox.h"

#include <QMessageBox>

namespace zentak::platform::qt {

void QtMessageBox::showExclamation(std::string_view text)
{
    QMessageBox box(QMessageBox::Warning, m_caption,
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, m_owner);
    box.exec();
}

} // namespace zentak::platform::qt
