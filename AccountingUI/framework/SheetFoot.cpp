#include "AccountingUI/framework/SheetFoot.h"

#include "AccountingKit/Texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace ui {

SheetFoot sheetFoot(QDialog *sheet, QPushButton *confirm) {
    SheetFoot foot{new QHBoxLayout, new QPushButton(kit::text(u"action.cancel")), new QProgressBar};
    foot.cancel->setAutoDefault(false);
    QObject::connect(foot.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    foot.row->addWidget(foot.cancel);
    foot.row->addStretch(1);
    foot.spinner->setRange(0, 0);
    foot.spinner->setTextVisible(false);
    foot.spinner->setFixedSize(60, 8);
    foot.row->addWidget(foot.spinner);
    confirm->setDefault(true);
    // A click confirms and leaves the focus where the user was typing: a button focused by it and then
    // disabled for the work would hand the focus on to the sheet's first field, its text selected.
    confirm->setFocusPolicy(Qt::TabFocus);
    foot.row->addWidget(confirm);
    return foot;
}

} // namespace ui
