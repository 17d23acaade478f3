// What the report screens share beside the report base: the under-account filter, the period sheet, the
// totals pairs and the reading of a filter choice.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Grid.h"
#include "accounts/Records.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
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
// Its two labels are the owner's until a layout takes them (a report may show only some of its totals).
TotalPair makeTotalPair(const QString &key, QObject *owner);
// Each pair's caption, then its value.
QList<QWidget *> totalViews(const QList<TotalPair> &pairs);

// The id behind the chosen item of a filter choice; none for the first item (all) and for an item
// without an id.
std::optional<QString> chosenString(const QComboBox *choice);
// Empties the choice and fills it with the item for all, then one item per (value, title): equal titles
// stay apart. The value chosen before, or the fallback when the chosen item carries none, stays chosen.
void refillChoice(QComboBox *choice, const QString &allKey, const QList<std::pair<QString, QString>> &entries,
                  const std::optional<QString> &fallback);

// The columns widened where their heading would be cut in the interface's font.
QList<Grid::Column> fittedHeadings(QList<Grid::Column> columns);

// A caption of the filter bar: the key's text in the secondary colour.
QLabel *captionLabel(const QString &key);
// The server's decimal text as shown, zero included; and as report cells show it, empty for zero.
QString shownAmount(const QString &text);
QString amountCell(const QString &text);
// An ISO day as shown; empty for a text that is no day.
QString shownDay(const QString &iso);
// The length of a number's decimal text, without writing it (a served row's length for fitting).
qsizetype digitCount(qint64 number);

// The field takes the keys with its text selected once the screen is on screen, when nothing is loaded
// and nothing in the window has the focus.
void focusWhenIdle(QWidget *screen, QLineEdit *field, std::function<bool()> isLoaded);
// The picker over the active accounts, no groups: the chosen account goes into the field, then `after`
// runs with whether one was chosen. Nothing while a sheet is shown.
void pickAccount(ReportController *report, AccountField *field, std::function<void(bool picked)> after);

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
