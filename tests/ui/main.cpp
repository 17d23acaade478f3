// The main of the widget tests: a widget application in the Fusion style with the brand's palette and the
// breeze icons, in Arabic until a test says otherwise, with settings of its own.
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "support/Async.h"
#include "support/Settings.h"

#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing_support::isolateSettings();
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingClientTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tests"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program's own look: the brand's light palette and the breeze icons.
    ui::applyAppearance(false);
    ui::useLanguage(kit::Language::ar);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // A test may end with a request still on its way to a server it has stopped; the failure comes back
    // within moments. The coroutines waiting for it hear it and end before the leak check looks.
    testing_support::spinUntil([] { return false; }, 200);
    return failed;
}
