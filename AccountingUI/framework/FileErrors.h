// The sheet that lists the rows of a file the server refused, each row's number with its reason; the
// document it was read for stays as it was.
#pragma once

#include "records/Tables.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace ui {

class ScreenController;

// Asks for a file whose rows the server is to read and reads it whole under the import limit: none when
// the user chose none or the screen went away. A file that cannot be read, or is past the limit, is said
// on the screen's message line with a beep, and nothing is sent.
QCoro::Task<std::optional<QByteArray>> readImportedFile(ScreenController *screen);

class FileErrors : public QDialog {
    Q_OBJECT

public:
    FileErrors(QWidget *screen, const QList<Components::Schemas::RowError> &errors);

    QPushButton *closeButton() const { return closing; }
    // Opens the sheet window-modal over the screen; Close dismisses the screen's sheets.
    static FileErrors *present(QWidget *screen, const QList<Components::Schemas::RowError> &errors);

private:
    QPushButton *closing;
};

} // namespace ui
