#include "AccountingUI/framework/Rebuild.h"

#include <QLayout>
#include <QWidget>

namespace ui {

void deleteSoon(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void clearLater(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        deleteSoon(item->widget());
        if (QLayout *inner = item->layout())
            clearLater(inner);
        delete item;
    }
}

} // namespace ui
