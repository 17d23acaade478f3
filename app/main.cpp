// The desktop program: the appearance before the first window, then the application shell.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/FontsAhead.h"
#include "AccountingUI/shell/AppController.h"
#include "core/CodingMemory.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts when it cannot reach a display; say so plainly instead.
bool hasDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QtMessageHandler previousHandler = nullptr;
bool starting = true;

// A display that is named but cannot be opened makes Qt abort while the application object is made;
// end with a plain message instead.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg && starting) {
        std::fputs("accounting: the display could not be opened. Start the program in a desktop session, or "
                   "under xvfb-run.\n",
                   stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory();
    if (!hasDisplay()) {
        std::fputs("accounting: no display found (DISPLAY and WAYLAND_DISPLAY are unset). Start the program "
                   "in a desktop session, or under xvfb-run.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingClient"));
    QCoreApplication::setApplicationName(QStringLiteral("accounting"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ACCOUNTING_VERSION));
    // The texts and the fonts' configuration are read while the application object connects to the display.
    kit::Texts::readAhead();
    ui::FontsAhead fonts;
    previousHandler = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    starting = false;
    fonts.applicationMade();
    ui::applyAppearance(ui::storedDarkMode());
    ui::useLanguage(kit::Texts::shared().language());
    QApplication::setQuitOnLastWindowClosed(true);

    ui::AppController controller;
    controller.start();
    return QApplication::exec();
}
