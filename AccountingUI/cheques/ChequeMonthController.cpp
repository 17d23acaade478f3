/*
 * Loads one month's cheque totals from the books and lays them out as a grid of count and amount
 * pairs, one row a day and a total row last. Choosing a month, pressing Return in the year field,
 * the first show and the commands all go through load(), which checks the year, runs read() under
 * runBusy() and then fills the grid. The loaded month is the shared state: the title, the rows and
 * the files are taken from it and not from the controls.
 */
#include "AccountingUI/cheques/ChequeMonthController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/cheques/ChequeFiles.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Category = S::ChequeCount S::ChequeDay::*;

struct Shown {
    Category field;
    const char16_t *key;
};

// The order here is the order of the column pairs. monthColumns() and dayRow() both walk this
// array, so moving an entry moves its heading and its cells together.
const std::array<Shown, 8> categories{{{&S::ChequeDay::inSafe, u"cheque.state.received.open"},
                                       {&S::ChequeDay::underCollection, u"cheque.state.underCollection"},
                                       {&S::ChequeDay::collected, u"cheque.month.collected"},
                                       {&S::ChequeDay::endorsed, u"cheque.state.endorsed"},
                                       {&S::ChequeDay::received, u"cheque.month.net"},
                                       {&S::ChequeDay::outstanding, u"cheque.state.issued.open"},
                                       {&S::ChequeDay::paid, u"cheque.month.paid"},
                                       {&S::ChequeDay::issued, u"cheque.month.netIssued"}}};

// Gives 17 columns: the date, then a count and an amount for each of the eight categories. Counts
// fall on odd indexes and amounts on even ones from 2 to 16, which showRows() relies on when it
// fits the widths.
QList<Grid::Column> monthColumns() {
    QList<Grid::Column> columns{{u"cheque.date"_s, {}, Grid::Kind::code, 125}};
    for (const Shown &category : categories) {
        columns.append({u"cheque.month.count"_s, {}, Grid::Kind::code, 32});
        columns.append({QString::fromUtf16(category.key), {}, Grid::Kind::amount, 92});
    }
    return columns;
}

Grid::Row dayRow(QString first, const S::ChequeDay &day, bool strong) {
    QStringList cells{std::move(first)};
    for (const Shown &category : categories) {
        const S::ChequeCount &count = day.*category.field;
        // A category without cheques shows blanks instead of zeros, but still adds two cells so
        // that the later ones stay under their headings.
        if (count.count == 0) {
            cells += {QString(), QString()};
            continue;
        }
        cells += {QString::number(count.count), kit::Amount::show(kit::Amount::api(count.amount))};
    }
    return Grid::Row{cells, strong};
}

// Stands in for load() when the screen is gone, since the choice in commands() needs a task on
// both sides.
QCoro::Task<bool> refused() {
    co_return false;
}

} // namespace

std::optional<qint64> typedChequeYear(const QString &text) {
    const QString plain = kit::drafts::trimmedSpaces(kit::Digits::latin(text));
    const qsizetype digitsFrom = !plain.isEmpty() && (plain[0] == u'+' || plain[0] == u'-') ? 1 : 0;
    // Twelve characters leave room for leading zeros and cannot overflow toLongLong(). "+2024"
    // gives 2024; "-2024" parses too, but then fails the range test.
    bool whole = plain.size() > digitsFrom && plain.size() <= 12;
    for (qsizetype i = digitsFrom; whole && i < plain.size(); ++i)
        whole = plain[i] >= u'0' && plain[i] <= u'9';
    const qint64 year = whole ? plain.toLongLong(&whole) : 0;
    if (!whole || year < 1900 || year >= 3000)
        return std::nullopt;
    return year;
}

ChequeMonthController::ChequeMonthController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             std::optional<qint64> year, std::optional<qint64> number,
                                             QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), yearField(new QLineEdit), months(new QComboBox),
      grid(monthColumns()) {
    const kit::Day today = books->workingDay();
    const qint64 shownYear = year ? *year : today.year();
    yearField->setText(QString::number(shownYear));
    yearField->setFixedWidth(70);
    keepLeftToRight(yearField);
    yearField->installEventFilter(this);
    for (int i = 1; i <= 12; ++i)
        months->addItem(QString::number(i));
    const qint64 shownMonth = number ? *number : today.month();
    // A month out of range is pulled to the nearest one: 0 shows 1 and 15 shows 12. The year is
    // not clamped; load() refuses a bad one.
    months->setCurrentIndex(int(std::clamp<qint64>(shownMonth, 1, 12)) - 1);
    // Qt sends activated only for the user's own choice, so setting the index above starts no
    // load. The zero timer lets the combo box finish its signal first.
    connect(months, &QComboBox::activated, this, [this] {
        QTimer::singleShot(0, this, [self = QPointer<ChequeMonthController>(this)] {
            if (self)
                self->load();
        });
    });
    auto *top = new QWidget;
    auto *line = new QHBoxLayout(top);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (QWidget *view : QList<QWidget *>{captionLabel(u"cheque.month.year"_s), yearField,
                                          captionLabel(u"cheque.month.month"_s), months})
        line->addWidget(view);
    line->addStretch(1);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({top, grid.scroll(), message}));
}

QString ChequeMonthController::screenTitle() const {
    const QString title = t(u"map.7.09");
    return month ? title + u' ' + QString::number(month->month) + u'/' + QString::number(month->year) : title;
}

ScreenController *ChequeMonthController::freshCopy() {
    const QString plain = kit::drafts::trimmedSpaces(kit::Digits::latin(yearField->text()));
    bool read = false;
    const qint64 year = plain.toLongLong(&read);
    // Text that is no number makes the copy fall back to the working day's year. A number out of
    // range is passed on and refused when the copy loads.
    return new ChequeMonthController(books, read ? std::optional<qint64>(year) : std::nullopt,
                                     months->currentIndex() + 1);
}

CommandList ChequeMonthController::commands() {
    QPointer<ChequeMonthController> self(this);
    const auto file = [self](S::ReportFormat format) {
        return [self, format]() -> QCoro::Task<QByteArray> {
            // Needs month to be set, which holds once load() has answered true: read() has filled
            // it by then.
            return self->books->chequeMonthFile(self->month->year, self->month->month, format);
        };
    };
    const FileStep loaded = [self]() -> QCoro::Task<bool> { return self ? self->load() : refused(); };
    const LoadedFileCommands files = loadedFileCommands(this, loaded, file);
    const Command close = closeCommand(this);
    return {files.refresh, std::nullopt, files.excel, files.preview, files.print, std::nullopt, close};
}

void ChequeMonthController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<ChequeMonthController> self(this);
    // Only the first show loads; later ones keep the rows as they are.
    if (!started) {
        started = true;
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->load();
        });
    }
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<bool> ChequeMonthController::load() {
    const std::optional<qint64> year = typedChequeYear(yearField->text());
    if (!year) {
        ScreenController::show(std::make_exception_ptr(kit::ServerError(u"client.yearInvalid"_s)));
        QApplication::beep();
        co_return false;
    }
    QPointer<ChequeMonthController> self(this);
    const qint64 number = months->currentIndex() + 1;
    // read() takes both numbers by value into its own coroutine frame, so they do not depend on
    // this lambda staying alive.
    std::function<QCoro::Task<void>()> job = [this, year = *year, number] { return read(year, number); };
    const bool done = co_await runBusy(std::move(job));
    // The screen may have been deleted during the wait, so no member is touched before this test.
    if (!self)
        co_return false;
    if (done && month)
        showRows();
    if (onChange)
        onChange();
    co_return done;
}

QCoro::Task<void> ChequeMonthController::read(qint64 year, qint64 number) {
    QPointer<ChequeMonthController> self(this);
    S::ChequeMonth read = co_await books->chequeMonth(year, number);
    // Assigned only after the server answered: if the call throws, the earlier month stays.
    if (self)
        month = std::move(read);
}

QCoro::Task<void> ChequeMonthController::loadAndFocus() {
    QPointer<ChequeMonthController> self(this);
    const bool loaded = co_await load();
    // After a refused year or a failed load the focus is left where it is, so the year can be
    // corrected at once.
    if (self && loaded && grid.table()->window())
        grid.table()->setFocus(Qt::OtherFocusReason);
}

void ChequeMonthController::showRows() {
    QList<Grid::Row> rows;
    for (const S::ChequeDay &day : std::as_const(month->days)) {
        const std::optional<kit::Day> date = kit::Day::fromIso(day.date);
        rows.append(dayRow(date ? date->shown() : QString(), day, false));
    }
    rows.append(dayRow(t(u"report.total"), month->total, true));
    grid.rows = std::move(rows);
    grid.reload();
    // The amount columns are narrow for their headings in some languages.
    QList<Grid::Fit> amounts;
    for (int column = 2; column < grid.columns().size(); column += 2)
        amounts.append({column, 160});
    grid.fitToContents(amounts);
}

bool ChequeMonthController::eventFilter(QObject *object, QEvent *event) {
    if (object == yearField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The load starts after the key event is over. Returning true ends the event here, so
            // neither the field nor the base class handles Return.
            QTimer::singleShot(0, this, [self = QPointer<ChequeMonthController>(this)] {
                if (self)
                    self->loadAndFocus();
            });
            return true;
        }
    }
    return ScreenController::eventFilter(object, event);
}

} // namespace ui
