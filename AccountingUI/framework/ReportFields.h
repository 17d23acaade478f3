// What the report screens share beside the report base: the under-account filter, the period sheet, the
// totals pairs and the reading of a filter choice.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "accounts/Records.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QWidget;

namespace ui {

class AccountField;
class DateField;
class ReportController;

// A caption and the amount beside it.
struct TotalPair {
    QLabel *label = nullptr;
    QLabel *value = nullptr;
};
TotalPair makeTotalPair(const QString &key);
// Each pair's caption, then its value.
QList<QWidget *> totalViews(const QList<TotalPair> &pairs);

// The id behind the chosen item of a filter choice; none for the first item (all) and for an item
// without an id.
std::optional<QString> chosenString(const QComboBox *choice);

// The under-account filter of the trial balance and the financial statements: empty means all accounts,
// group accounts may be chosen.
class UnderAccountField {
public:
    UnderAccountField(ReportController *report, const std::optional<QString> &selected);
    ~UnderAccountField();
    UnderAccountField(const UnderAccountField &) = delete;
    UnderAccountField &operator=(const UnderAccountField &) = delete;

    AccountField *const field;
    // Caption, field and the account's name, for a filter row; the same views every time.
    const QList<QWidget *> &views();

private:
    QList<QPointer<QWidget>> owned;
    QList<QWidget *> built;
};

// The sheet that asks for a period: both days when confirmed, none and none when cancelled.
class PeriodForm : public FormSheet {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<kit::Day> from, std::optional<kit::Day> to)>;

    PeriodForm(QWidget *parent, QString title, std::optional<kit::Day> from, std::optional<kit::Day> to,
               Done done);

    DateField *const fromField;
    DateField *const toField;

private:
    QCoro::Task<void> confirm();
    Done answer;
};

} // namespace ui
