// One line of a labels sheet, as the screens that open the sheet hand it over (the item card, invoices
// and stock vouchers): the item, its code and names, how many labels and the price printed on them.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <algorithm>

#include <optional>

namespace ui {

struct LabelSheetLine {
    QUuid id = QUuid::createUuid();
    std::optional<QString> itemId{}; // none on the empty line
    QString code{};
    QString name{};
    std::optional<QString> nameEn{};
    qint64 count = 1;
    kit::Decimal sale{};
    bool operator==(const LabelSheetLine &) const = default;
};

// A label per whole unit moved, counted or sold (quantity and bonus), at least one.
inline qint64 labelCount(const kit::Decimal &counted) {
    kit::Decimal whole = counted.rounded(0);
    if (whole > counted)
        whole -= kit::Decimal(1);
    bool read = false;
    const qint64 count = whole.toString().toLongLong(&read);
    return read && count >= 1 ? std::min<qint64>(count, 1000000) : 1;
}

} // namespace ui
