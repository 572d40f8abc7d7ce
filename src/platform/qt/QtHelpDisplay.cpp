/*
 * Creates a non-modal message box on demand, then shows, raises and activates it on each request.
 */
#include "platform/qt/QtHelpDisplay.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace zentak::platform::qt {

void QtHelpDisplay::showHelp()
{
    if (!m_window) {
        m_window = new QMessageBox(QMessageBox::Information, m_caption, m_text, QMessageBox::Close, m_owner);
        // Closing deletes the box and the QPointer turns null, so the next call builds a new one.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setModal(false);
        m_window->setTextFormat(Qt::PlainText);
        if (QAbstractButton* close = m_window->button(QMessageBox::Close))
            close->setText(m_closeLabel);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace zentak::platform::qt
