// The filters of the works reports as their screens hold them: the manufacturing reports, the maintenance
// reports and the asset register.
#pragma once

#include "AccountingKit/Formats.h"
#include "assets/Records.h"
#include "manufacturing/Records.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

// Every criterion unset; the author is unset when empty, the three identifiers only when absent (an empty
// one is sent as it is). The order always has a value and is always sent.
struct ManufacturingOptions {
    std::optional<qint32> numberFrom;
    std::optional<qint32> numberTo;
    std::optional<Day> from;
    std::optional<Day> to;
    QString author;
    std::optional<QString> itemId;
    std::optional<QString> materialStoreId;
    std::optional<QString> storeId;
    Components::Schemas::ProductionSort sort = Components::Schemas::ProductionSort::number;
    bool operator==(const ManufacturingOptions &) const = default;
};

// The text is sent unless empty; open-only is always sent, false too.
struct MaintenanceOptions {
    std::optional<Day> from;
    std::optional<Day> to;
    QString text;
    bool onlyOpen = false;
    bool operator==(const MaintenanceOptions &) const = default;

    // An end of the period as typed into its field: an empty field (or its bare mask) leaves that end open;
    // a text that is no day is refused ("client.dateInvalid") rather than quietly widening the report.
    static std::optional<Day> periodEnd(QStringView typed);
};

// The selection of the asset register, its file and the depreciation entry. The texts are kept as typed;
// a blank one (spaces and tabs only) selects nothing, any other goes as typed, the codes with their digits
// made Latin.
struct AssetSearch {
    QString codeFrom;
    QString codeTo;
    QString name;
    QString supplier;
    QString employee;
    std::optional<bool> isSold; // absent: sold and held alike
    std::optional<Day::Period> bought;
    Components::Schemas::AssetSort sort = Components::Schemas::AssetSort::code;
    bool operator==(const AssetSearch &) const = default;
};

} // namespace kit
