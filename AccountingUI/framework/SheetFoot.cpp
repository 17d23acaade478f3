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
    foot.row->addWidget(confirm);
    return foot;
}

} // namespace ui
