/*
 * Wires the program together and runs it. The Qt application comes first, then the desktop is
 * measured and the settings, version and message services are built for the application object.
 * The router and shell connect to that object, and the event loop runs only if InitInstance
 * succeeds. ExitInstance supplies the exit code.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "ProgramShell.h"
#include "TerminationSignals.h"
#include "app/CZentakApp.h"
#include "app/ScreenMetrics.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/UnameSystemVersion.h"
#include "platform/x11/X11DesktopMetrics.h"
#include "res/Images.h"
#include "res/Strings.h"

namespace {

// The screen and the window manager's frame, once, at start-up. Where the
// program runs without X11 (another Qt platform), Qt's screen stands in.
zentak::platform::DesktopGeometry ReadDesktop()
{
    zentak::platform::x11::X11Connection connection;
    if (connection.isOpen())
        return zentak::platform::x11::X11DesktopMetrics(connection).read();
    zentak::platform::DesktopGeometry desktop;
    // Without a primary screen the size stays 0 x 0; on this path the frame is always none.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        desktop.screenWidth = screen->geometry().width();
        desktop.screenHeight = screen->geometry().height();
    }
    return desktop;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qtApplication(argc, argv);
    const QString appName = QString::fromUtf8(zentak::res::LoadString(zentak::res::IDS_APP_TITLE).data());
    QApplication::setApplicationName(appName);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setWindowIcon(QIcon(QPixmap(zentak::res::MainIcon())));
    zentak::TerminationSignals terminationSignals;

    std::vector<std::string> arguments;
    const QStringList qtArguments = QApplication::arguments();
    // Qt has already removed the options it recognises, such as -style; index 0 is the program
    // name, so it is skipped.
    for (qsizetype i = 1; i < qtArguments.size(); ++i)
        arguments.push_back(qtArguments[i].toStdString());

    const zentak::platform::DesktopGeometry desktop = ReadDesktop();
    const zentak::app::ScreenMetrics metrics = zentak::app::MakeScreenMetrics(desktop);

    // The application is handed these three objects, so they are declared before it and destroyed
    // after it.
    zentak::platform::qt::QtSettingsStore store(QStringLiteral("Orvane"), appName);
    zentak::platform::qt::UnameSystemVersion version;
    zentak::platform::qt::QtMessageBox messages(appName);
    zentak::app::CZentakApp application({ store, version, messages });

    zentak::app::CommandRouter router;
    router.attach(zentak::app::RouteSlot::Application, &application.commands());
    zentak::ProgramShell shell(application, router, metrics, desktop.frame, messages);

    // When InitInstance returns false the loop is skipped, but the frame teardown and ExitInstance
    // below still run.
    if (application.InitInstance(arguments, shell))
        qtApplication.exec();
    // The windows go first; then the settings are written.
    shell.destroyFrame();
    return application.ExitInstance();
}
