#pragma once

#include <QPointer>
#include <QString>

#include "platform/HelpDisplay.h"

class QMessageBox;
class QWidget;

namespace zentak::platform::qt {

// Shows the help text in a window of its own that stays open beside the
// program; asking again brings the same window forward.
class QtHelpDisplay : public HelpDisplay {
public:
    QtHelpDisplay(QString caption, QString text, QString closeLabel)
        : m_caption(std::move(caption))
        , m_text(std::move(text))
        , m_closeLabel(std::move(closeLabel))
    {
    }

    void showHelp() override;
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    QString m_caption;
    QString m_text;
    QString m_closeLabel;
    QWidget* m_owner = nullptr;
    QPointer<QMessageBox> m_window;
};

} // namespace zentak::platform::qt
