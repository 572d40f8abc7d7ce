#pragma once

#include <QObject>

class QSocketNotifier;

namespace zentak {

// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that a logout or a
// kill still runs the exit step and the settings are written. The signal
// handler only writes to a pipe; the event loop reads it.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

private:
    static void onSignal(int signal);

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zentak
