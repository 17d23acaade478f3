// The sheet that lists the rows of a file the server refused, each row's number with its reason; the
// document it was read for stays as it was.
#pragma once

#include "records/Tables.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace ui {

class ScreenController;

// The file of lines the user picks for the screen, read under the import limit; none when no file was
// picked, the screen went away or the file could not be read or is too large (both said on the screen's
// message line with a beep), so that nothing goes to the server.
QCoro::Task<std::optional<QByteArray>> askLinesFile(ScreenController *screen);

class FileErrors : public QDialog {
    Q_OBJECT

public:
    FileErrors(QWidget *screen, const QList<Components::Schemas::RowError> &errors);

    QPushButton *closeButton() const { return closing; }
    // Opens the sheet window-modal over the screen; Close dismisses the screen's sheets.
    static FileErrors *present(QWidget *screen, const QList<Components::Schemas::RowError> &errors);
    // For a file that is taken whole or not at all: true when the server refused rows of it, which the
    // sheet then lists (unless the screen shows a sheet already).
    static bool refused(QWidget *screen, const QList<Components::Schemas::RowError> &errors);

private:
    QPushButton *closing;
};

} // namespace ui
