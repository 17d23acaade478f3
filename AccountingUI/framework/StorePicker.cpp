/*
 * Fills a combo box from a store list and turns rows into ids and back by one shift: row 0 is no
 * store, row i + 1 is offered[i].
 */
#include "AccountingUI/framework/StorePicker.h"

#include "AccountingKit/Texts.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

StorePicker::StorePicker(QList<Components::Schemas::StoreInfo> stores, QWidget *parent)
    : QComboBox(parent), offered(std::move(stores)) {
    kit::Texts &t = kit::Texts::shared();
    addItem(t(u"report.all"));
    for (const Components::Schemas::StoreInfo &each : std::as_const(offered))
        addItem(QString::number(each.number) + u" - "_s + t.name(each.nameAr, each.nameEn));
    setCurrentIndex(0);
}

std::optional<QString> StorePicker::store() const {
    const int at = currentIndex() - 1;
    // Row 0 gives -1 and a box with no current row gives -2; both read as none.
    if (at < 0 || at >= offered.size())
        return std::nullopt;
    return offered[at].id;
}

void StorePicker::setStore(const std::optional<QString> &id) {
    int chosen = 0;
    // Zero doubles as "not found", so the first match ends the loop.
    for (qsizetype i = 0; id && i < offered.size() && chosen == 0; ++i)
        if (offered[i].id == *id)
            chosen = int(i) + 1;
    setCurrentIndex(chosen);
}

} // namespace ui
