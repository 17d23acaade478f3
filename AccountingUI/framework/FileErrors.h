// The sheet that lists the rows of a file the server refused, each row's number with its reason; the
// document it was read for stays as it was.
#pragma once

#include "records/Tables.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace ui {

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
