// One line of a labels sheet, as the screens that open the sheet hand it over (the item card, invoices
// and stock vouchers): the item, its code and names, how many labels and the price printed on them.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QList>
#include <QString>
#include <QUuid>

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

} // namespace ui
