#include "platform/qt/QtWaitCursor.h"

#include <QApplication>

namespace zentak::platform::qt {

QtWaitCursor::~QtWaitCursor()
{
    while (m_depth > 0)
        endWaitCursor();
}

void QtWaitCursor::beginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++m_depth;
}

void QtWaitCursor::endWaitCursor()
{
    // An end without its begin leaves the other override cursors alone.
    if (m_depth == 0)
        return;
    QApplication::restoreOverrideCursor();
    --m_depth;
}

} // namespace zentak::platform::qt
