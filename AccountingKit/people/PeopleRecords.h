// What the people books hand the screens beside the API records: a rendered file with its type, and the
// criteria of the HR and payroll reports and of the subscription report, as their screens hold them.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "employees/Records.h"
#include "scheduling/Records.h"
#include "subscriptions/Records.h"

#include <optional>

namespace kit {

// A file the server rendered, with its content type: a PDF or CSV answer to a spreadsheet request must
// not be saved under the spreadsheet's extension.
struct TypedFile {
    QByteArray bytes;
    QString contentType; // "application/pdf", the spreadsheet type or "text/csv"
    bool operator==(const TypedFile &) const = default;
};

// Every criterion unset; "not set" is the empty text for the ten texts. The sort always has a value.
struct EmployeeReportOptions {
    std::optional<qint64> year;
    std::optional<qint64> month;
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<qint64> numberFrom;
    std::optional<qint64> numberTo;
    std::optional<Decimal> amountFrom;
    std::optional<Decimal> amountTo;
    std::optional<QString> accountId;
    std::optional<QString> sectionId;
    QString text;
    QString author;
    QString typeName;
    QString nationality;
    QString religion;
    QString birthPlace;
    QString maritalStatus;
    QString phone;
    QString nationalNumber;
    QString address;
    std::optional<Components::Schemas::Gender> gender;
    Components::Schemas::EmployeeReportSort sort = Components::Schemas::EmployeeReportSort::number;

    // Decimals compare by value, texts exactly.
    bool operator==(const EmployeeReportOptions &) const = default;
    // Whether any criterion beyond the year, month, employee, section and sort is set.
    bool hasMore() const;
};

struct SubscriptionOptions {
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<QString> accountId;
    std::optional<Components::Schemas::RiderLevel> level;
    bool showFinished = false;
    bool operator==(const SubscriptionOptions &) const = default;
};

} // namespace kit
