// The two small sheets of the cheque screens: the search of an operation list (a number and a range of
// days) and the last due day of the cheques an operation gathers. Neither closes itself: the `done`
// callback gets the values, or none when the user cancelled, and its owner closes the sheet.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"

#include <functional>
#include <optional>

class QLineEdit;

namespace ui {

class DateField;

// The typed operation number: none when blank; "treasury.numberInvalid" past seven characters or for
// anything but a whole number with an optional sign. Arabic-Indic digits read as Latin ones.
std::optional<qint64> typedOperationNumber(const QString &text);

struct OperationSearch {
    std::optional<qint64> number;
    std::optional<kit::Day> from;
    std::optional<kit::Day> to;
    bool operator==(const OperationSearch &) const = default;
};

class OperationSearchForm : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<OperationSearch>)>;
    OperationSearchForm(QWidget *parent, QString title, const OperationSearch &search, Done done);

    QLineEdit *const numberField;
    DateField *const fromField;
    DateField *const toField;

private:
    QCoro::Task<void> confirm();
    Done answer;
};

class DueForm : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<kit::Day>)>;
    DueForm(QWidget *parent, QString title, std::optional<kit::Day> until, Done done);

    DateField *const untilField;

private:
    QCoro::Task<void> confirm();
    Done answer;
};

} // namespace ui
