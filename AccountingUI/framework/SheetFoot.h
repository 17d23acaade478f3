// The row at the foot of a sheet: cancel, which rejects the sheet, at the leading end; the busy spinner and
// the default button at the trailing end.
#pragma once

class QDialog;
class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace ui {

struct SheetFoot {
    QHBoxLayout *row;
    QPushButton *cancel;
    QProgressBar *spinner;
};

// `confirm` becomes the sheet's default button; the caller connects what it does.
SheetFoot sheetFoot(QDialog *sheet, QPushButton *confirm);

} // namespace ui
