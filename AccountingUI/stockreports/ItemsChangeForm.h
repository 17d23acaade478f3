// The sheet that changes one field of many items at once: the reorder level or the discount percent as a
// typed value, or the entry of an item list. It asks before the change, naming the field, the new value and
// the number of items, since one save reaches every item of the report.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingUI/framework/FormSheet.h"
#include "items/Records.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class ItemsChangeForm : public FormSheet {
    Q_OBJECT

public:
    using Save =
        std::function<QCoro::Task<void>(std::optional<QString> entry, std::optional<kit::Decimal> value)>;

    ItemsChangeForm(QWidget *parent, Components::Schemas::ItemsChangeOf what, qsizetype count,
                    QList<Components::Schemas::ItemListInfo> entries, std::function<void()> cancel,
                    Save save);

    const Components::Schemas::ItemsChangeOf what;
    const qsizetype count;
    QLabel *const heading;
    QLineEdit *const valueField; // the reorder level and the discount
    QComboBox *const picker;     // the list fields: "-" (no entry), then the entries

    // Whether the field takes a typed value rather than an entry.
    static bool takesValue(Components::Schemas::ItemsChangeOf what);
    // The text key of the field's label.
    static QString labelKey(Components::Schemas::ItemsChangeOf what);
    // The typed value as sent: a decimal not below zero (a discount at most 100), else the field's error.
    static kit::Decimal readValue(Components::Schemas::ItemsChangeOf what, const QString &typed);

private:
    QCoro::Task<void> apply();
    Save save;
};

} // namespace ui
