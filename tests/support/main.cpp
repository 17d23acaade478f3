// The main of every test binary: a Qt application object for the event loop, settings of its own.
#include "support/Async.h"
#include "support/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing_support::isolateSettings();
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingClientTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tests"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // A test may end with a request still on its way to a server it has stopped; the failure comes back
    // within moments. The coroutines waiting for it hear it and end before the leak check looks.
    testing_support::spinUntil([] { return false; }, 200);
    return failed;
}
