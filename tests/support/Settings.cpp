/*
 * Redirects the user and system scopes of QSettings into one temporary folder, and aborts the
 * process when that folder cannot be made.
 */
#include "support/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

void isolateSettings() {
    QStandardPaths::setTestModeEnabled(true);
    // Static, so that the folder outlives this call and is removed at normal exit.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder for the test settings\n");
        std::abort();
    }
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder.path());
        QSettings::setPath(format, QSettings::SystemScope, folder.path() + QStringLiteral("/system"));
    }
}

} // namespace testing_support
