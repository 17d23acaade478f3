// The main of every test binary: a Qt application object for the event loop, settings of its own.
#include "support/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing_support::isolateSettings();
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingClientTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tests"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
