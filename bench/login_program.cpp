// The program's start to its login window, as app/main.cpp starts it and linked as it is (the screen
// library alone), with settings of its own: bench_start starts it beside bench_label and times each to
// the first frame the display has.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/FontsAhead.h"
#include "AccountingUI/shell/AppController.h"
#include "FirstPaint.h"
#include "core/CodingMemory.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

int main(int argc, char **argv) {
    api::keepReplyMemory();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    kit::Texts::readAhead();
    ui::FontsAhead fonts;
    QApplication app(argc, argv);
    fonts.applicationMade();
    ui::applyAppearance(ui::storedDarkMode());
    ui::useLanguage(kit::Texts::shared().language());
    QSettings settings;
    ui::AppController controller(&settings);
    FirstPaint watch;
    controller.start();
    return QApplication::exec();
}
