/*
 * Runs two reports from one class, chosen by options.isCollection: payment or receipt vouchers
 * with many filters, and the receipts collected by one salesman. Filter values reach options by
 * two ways: checkFilterField stores the typed numbers, amounts and author, while load reads the
 * choice boxes and the account. loadReport then waits for the books' answer, and showReport keeps
 * it in report and fills the totals. The grid asks voucherText for its cells, and shownIn
 * translates a column position into a meaning for the report in use. The governorate and city
 * lists come from a separate request made just after construction.
 */
#include "AccountingUI/reports/VoucherReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/GridWiring.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order of the amounts is relied on elsewhere: the amount columns, the total pairs, the two
// Shown arrays and the values in showReport all follow it. Vouchers give total, cash, other,
// cheques; a collection gives total, cash, cheques, commission.
QStringList amountKeys(bool collection) {
    QStringList keys{u"voucher.reportTotal"_s, u"voucher.cashShort"_s};
    if (!collection)
        keys.append(u"voucher.reportOther"_s);
    keys.append(u"voucher.chequesShort"_s);
    if (collection)
        keys.append(u"voucher.commission"_s);
    return keys;
}

// Must yield the columns in the order of voucherOrder or collectionOrder: nine for vouchers (two,
// four amounts, three) and seven for a collection (three, four amounts).
QList<Grid::Column> columns(bool collection) {
    using K = Grid::Kind;
    QList<Grid::Column> list;
    if (collection)
        list = {{u"voucher.reportDate"_s, {}, K::code, 95},
                {u"cheque.voucherNumber"_s, {}, K::code, 80},
                {u"cheque.column.customer"_s, {}, K::text, 280}};
    else
        list = {{u"account.code"_s, {}, K::code, 90}, {u"journal.accountName"_s, {}, K::text, 240}};
    for (const QString &key : amountKeys(collection))
        list.append({key, {}, K::amount, 110});
    if (!collection)
        list << Grid::Column{u"voucher.reportDate"_s, {}, K::code, 95}
             << Grid::Column{u"cheque.voucherNumber"_s, {}, K::code, 80}
             << Grid::Column{u"voucher.reference"_s, {}, K::code, 90};
    for (Grid::Column &column : list)
        column.isUniform = column.title == u"voucher.reportDate"; // days show at one length
    return list;
}

// The count comes first and the amounts after it, five pairs in either report; showReport fills
// them by position.
QList<TotalPair> totalPairs(bool collection, QObject *owner) {
    QList<TotalPair> pairs{makeTotalPair(u"voucher.count"_s, owner)};
    for (const QString &key : amountKeys(collection))
        pairs.append(makeTotalPair(key, owner));
    return pairs;
}

// What a column shows, in the order of the columns of each report.
enum class Shown { code, name, total, cash, other, cheques, date, number, reference, commission };
constexpr Shown voucherOrder[] = {Shown::code,    Shown::name, Shown::total,  Shown::cash,     Shown::other,
                                  Shown::cheques, Shown::date, Shown::number, Shown::reference};
constexpr Shown collectionOrder[] = {Shown::date, Shown::number,  Shown::name,      Shown::total,
                                     Shown::cash, Shown::cheques, Shown::commission};

// The same position means different things in the two reports: column 4 is the other amount for
// vouchers and the cash for a collection. Column 8 is the reference for vouchers and nothing for a
// collection.
std::optional<Shown> shownIn(bool collection, int column) {
    if (column < 0)
        return std::nullopt;
    if (collection)
        return column < int(std::size(collectionOrder)) ? std::optional(collectionOrder[column])
                                                        : std::nullopt;
    return column < int(std::size(voucherOrder)) ? std::optional(voucherOrder[column]) : std::nullopt;
}

// Parallel to the names put in the sort box by the constructor: the box's index is looked up here
// by load, so both lists must keep one order.
const QList<S::VoucherSort> sorts = {S::VoucherSort::number, S::VoucherSort::reference, S::VoucherSort::date,
                                     S::VoucherSort::amount, S::VoucherSort::party};

} // namespace

// The base is initialised first, so given.accountId is read before given is moved into options.
// The totals and the table then have to read isCollection from options, which must be initialised
// before them.
VoucherReportController::VoucherReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 kit::VoucherReportOptions given, kit::ReportFilter start,
                                                 QWidget *parent)
    : AccountReportController(std::move(openBooks), given.accountId, std::move(start), parent),
      options(std::move(given)), kind(new QComboBox(this)), salesman(new QComboBox(this)),
      governorate(new QComboBox(this)), city(new QComboBox(this)), sort(new QComboBox(this)),
      numberFrom(new QLineEdit(this)), numberTo(new QLineEdit(this)), amountFrom(new QLineEdit(this)),
      amountTo(new QLineEdit(this)), author(new QLineEdit(this)),
      totals(totalPairs(options.isCollection, this)), table(columns(options.isCollection)) {
    kind->addItem(t(u"documentType.paymentVoucher"));
    kind->addItem(t(u"documentType.receiptVoucher"));
    // Payment is index 0 and receipt index 1; load turns the index back into a kind by the same
    // rule.
    kind->setCurrentIndex(options.kind == S::VoucherKind::receipt ? 1 : 0);
    for (const char *each : {"number", "reference", "date", "amount", "party"})
        sort->addItem(t(u"voucher.sort."_s + QLatin1String(each)));
    // A sort that is not in the list gives -1, which is raised to 0, the voucher number.
    sort->setCurrentIndex(std::max<int>(0, int(sorts.indexOf(options.sort))));
    // The salesmen are taken from the books at once, so the carried salesman can be selected here,
    // without waiting for a request.
    QList<std::pair<QString, QString>> salesmen;
    for (const S::AccountInfo &account : books->salesmen())
        salesmen.append({account.id, t.name(account.nameAr, account.nameEn)});
    refillChoice(salesman, u"report.allSalesmen"_s, salesmen, options.salesmanId);
    // Until loadPlaces has its answer these two boxes have no places to offer, only the entry for
    // all of them.
    refillChoice(governorate, u"report.allGovernorates"_s, {}, std::nullopt);
    refillChoice(city, u"report.allCities"_s, {}, std::nullopt);
    // A bound that is not set shows as an empty field, which checkFilterField reads back as no
    // bound.
    numberFrom->setText(options.numberFrom ? QString::number(*options.numberFrom) : QString());
    numberTo->setText(options.numberTo ? QString::number(*options.numberTo) : QString());
    amountFrom->setText(options.amountFrom ? kit::Amount::show(*options.amountFrom) : QString());
    amountTo->setText(options.amountTo ? kit::Amount::show(*options.amountTo) : QString());
    author->setText(options.author);
    for (QLineEdit *field : {numberFrom, numberTo, amountFrom, amountTo}) {
        holdFigure(field, 80);
        keepLeftToRight(field);
    }
    author->setFixedWidth(120);
    if (options.isCollection) {
        // The widgets exist in both reports, because the constructor makes them regardless; a
        // collection leaves them out of its filter rows, so they are hidden here rather than left
        // showing on the parent.
        for (QWidget *unused : std::initializer_list<QWidget *>{
                 kind, governorate, city, sort, numberFrom, numberTo, amountFrom, amountTo, author, accountField,
                 accountField->nameLabel})
            unused->hide();
    }
    QPointer<VoucherReportController> self(this);
    wireGrid(table, this, [this](int row) { openRow(row); });
    table.cellSource = [this](int row, int column) { return voucherText(row, column); };
    // Ranks a long report's texts for fitting; read on the grids' pool while this thread waits.
    table.lengthSource = [this](int row, int column) -> qsizetype {
        const std::optional<Shown> shown = shownIn(options.isCollection, column);
        // The same limits as in voucherText: a row or column outside the report counts as length
        // 0.
        if (!report || row < 0 || row >= report->rows.size() || !shown)
            return 0;
        const S::VoucherSummary &voucher = std::as_const(report->rows)[row];
        switch (*shown) {
        case Shown::code:
            return voucher.party.code.size();
        case Shown::name:
            return t.name(voucher.party.nameAr, voucher.party.nameEn).size();
        case Shown::total:
            return voucher.total.size();
        case Shown::cash:
            return voucher.cashAmount.size();
        case Shown::other:
            return voucher.otherAmount.size();
        case Shown::cheques:
            return voucher.chequesAmount.size();
        case Shown::number:
            // Counts digits without making a text: number 1250 has length 4.
            return digitCount(voucher.number);
        case Shown::reference:
            return voucher.manualNumber ? voucher.manualNumber->size() : 0;
        case Shown::commission:
            return voucher.commission ? voucher.commission->size() : 0;
        case Shown::date:
            break; // days show at one length
        }
        return 0;
    };
    // Waits for the event loop, so the request starts after construction has finished. Nobody
    // awaits the task, which is why loadPlaces handles its own failures.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadPlaces();
    });
}

// Accepts whole numbers from 1 to 2147483647, with spaces around them allowed: " 25 " gives 25,
// while "0", "12a" and 2147483648 give none. An empty text gives none too, so a caller that allows
// an empty field must test for it first.
std::optional<qint64> VoucherReportController::readNumber(const QString &text) {
    bool ok = false;
    const qint64 number = kit::Digits::latin(text).trimmed().toLongLong(&ok);
    if (!ok || number < 1 || number > 2147483647)
        return std::nullopt;
    return number;
}

QCoro::Task<void> VoucherReportController::loadPlaces() {
    QPointer<VoucherReportController> self(this);
    // A copy of the pointer keeps the books in existence during the wait, even if the screen goes.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    try {
        const S::Places places = co_await open->places();
        // The boxes belong to the screen, so they must not be touched once it has been destroyed.
        if (!self)
            co_return;
        QList<std::pair<QString, QString>> governorates, cities;
        // A place has no separate id: its name is both the value sent and the text shown.
        for (const QString &name : places.governorates)
            governorates.append({name, name});
        for (const QString &name : places.cities)
            cities.append({name, name});
        // Refilling replaces the list made by the constructor, so the place held in options is
        // passed again to be selected.
        refillChoice(governorate, u"report.allGovernorates"_s, governorates, options.governorate);
        refillChoice(city, u"report.allCities"_s, cities, options.city);
    } catch (...) {
        // Without the places, governorate and city stay at all.
    }
}

QString VoucherReportController::screenTitle() const {
    return t(options.isCollection ? u"map.6.06" : u"map.6.04");
}

ReportController *VoucherReportController::makeCopy() {
    kit::VoucherReportOptions carried = options;
    // The account and the salesman are read from their widgets now, so a choice made since the
    // last load goes along. The typed numbers, amounts and author are in options already, put
    // there by checkFilterField.
    carried.accountId = accountField->account() ? std::optional<QString>(accountField->account()->id) : std::nullopt;
    carried.salesmanId = chosenString(salesman);
    auto *copy = new VoucherReportController(books, carried, filter);
    return copy;
}

QList<QWidget *> VoucherReportController::filterViews() {
    if (options.isCollection)
        return {captionLabel(u"details.salesman"_s), salesman};
    return {kind,     captionLabel(u"cheque.voucherNumber"_s), numberFrom, numberTo,
            captionLabel(u"voucher.reportTotal"_s),     amountFrom, amountTo,
            captionLabel(u"voucher.reportAuthor"_s),    author};
}

// A collection has no second row; its salesman box stands in the first one, whereas for vouchers
// it stands here.
QList<QWidget *> VoucherReportController::secondRowViews() {
    if (options.isCollection)
        return {};
    return {captionLabel(u"cheque.column.customer"_s), accountField, accountField->nameLabel, governorate, city,
            salesman, captionLabel(u"cheque.sort"_s), sort};
}

QList<QLineEdit *> VoucherReportController::inputFields() {
    QList<QLineEdit *> fields;
    if (!options.isCollection)
        fields = {numberFrom, numberTo, amountFrom, amountTo, author, accountField};
    // Goes straight to ReportController's fields, past AccountReportController's, because
    // accountField is placed by hand above and must stay out of a collection, where it is hidden.
    fields.append(ReportController::inputFields());
    return fields;
}

// The key of a row is its party, not its voucher, so two vouchers of one customer give the same
// key twice. The voucher's own id comes from rowRecord.
QList<std::optional<QString>> VoucherReportController::rowKeys() const {
    QList<std::optional<QString>> keys;
    if (report)
        for (const S::VoucherSummary &voucher : report->rows)
            keys.append(voucher.party.id);
    return keys;
}

std::optional<QString> VoucherReportController::rowKey(int row) const {
    if (!report || row < 0 || row >= report->rows.size())
        return std::nullopt;
    return report->rows[row].party.id;
}

QStringView VoucherReportController::rowRecord(int row) const {
    if (!report || row < 0 || row >= report->rows.size())
        return {};
    // The view points into report, so it holds only until showReport replaces the answer. as_const
    // keeps the list from detaching, which would copy the rows.
    return std::as_const(report->rows)[row].id;
}

// Stores a field's value in options when it can be read and returns true. On a bad number or
// amount it shows the message, returns false and leaves the option at its previous value.
bool VoucherReportController::checkFilterField(QLineEdit *field) {
    const QString text = kit::Digits::latin(field->text()).trimmed();
    QString failure;
    if (field == numberFrom || field == numberTo) {
        std::optional<qint64> &option = field == numberFrom ? options.numberFrom : options.numberTo;
        // An empty bound is no bound, and it is tested first because readNumber would refuse it.
        if (text.isEmpty()) {
            option.reset();
        } else if (const std::optional<qint64> number = readNumber(text)) {
            option = number;
        } else {
            failure = u"client.numberInvalid"_s;
        }
    } else if (field == amountFrom || field == amountTo) {
        std::optional<kit::Decimal> &option = field == amountFrom ? options.amountFrom : options.amountTo;
        const std::optional<kit::Decimal> amount = kit::Amount::parse(text);
        if (!amount) {
            failure = u"client.amountInvalid"_s;
        } else if (text.isEmpty()) {
            // Empty means no bound rather than an amount of zero; clearing the field also removes
            // stray spaces.
            option.reset();
            field->clear();
        } else {
            option = amount;
            // Writes the amount back in the program's own form, so the user sees what was
            // understood.
            field->setText(kit::Amount::show(*amount));
        }
    } else if (field == author) {
        // Any text will do for the author, so this branch cannot fail; an empty one is stored as
        // it is.
        options.author = field->text().trimmed();
    } else {
        return AccountReportController::checkFilterField(field);
    }
    if (!failure.isEmpty()) {
        // Wrapped as a ServerError so that a mistyped field is reported through the same path as a
        // failed request.
        show(std::make_exception_ptr(kit::ServerError(failure)));
        return false;
    }
    // Removes the message of an earlier failed check once a field passes.
    clearMessage();
    return true;
}

// A collection hides the account field, so the focus goes to the salesman box, the one choice it
// cannot load without.
void VoucherReportController::search() {
    if (!options.isCollection) {
        AccountReportController::search();
        return;
    }
    salesman->setFocus(Qt::OtherFocusReason);
}

// Not a coroutine: it reads the boxes during the call, and the missing-salesman error is thrown
// straight to the caller before any request starts.
QCoro::Task<void> VoucherReportController::load(kit::ReportFilter given) {
    options.salesmanId = chosenString(salesman);
    if (options.isCollection) {
        // A collection always asks for receipts, whatever kind the options came with; its kind box
        // is hidden and not read.
        options.kind = S::VoucherKind::receipt;
        if (!options.salesmanId)
            throw kit::ServerError(u"client.chooseSalesman"_s);
    } else {
        options.kind = kind->currentIndex() == 1 ? S::VoucherKind::receipt : S::VoucherKind::payment;
        // With nothing selected the index is -1, and value() then falls back to sorting by number.
        options.sort = sorts.value(sort->currentIndex(), S::VoucherSort::number);
        options.accountId =
            accountField->account() ? std::optional<QString>(accountField->account()->id) : std::nullopt;
        options.governorate = chosenString(governorate);
        options.city = chosenString(city);
    }
    return loadReport(std::move(given), options);
}

// Makes a cell's text from the last answer when the grid asks for it; before the first load, or
// outside the rows and columns, the text is empty.
QString VoucherReportController::voucherText(qsizetype at, int column) const {
    const std::optional<Shown> shown = shownIn(options.isCollection, column);
    if (!report || at < 0 || at >= report->rows.size() || !shown)
        return {};
    const S::VoucherSummary &voucher = std::as_const(report->rows)[at];
    switch (*shown) {
    case Shown::code:
        return voucher.party.code;
    case Shown::name:
        return t.name(voucher.party.nameAr, voucher.party.nameEn);
    case Shown::total:
        return amountCell(voucher.total);
    case Shown::cash:
        return amountCell(voucher.cashAmount);
    case Shown::other:
        return amountCell(voucher.otherAmount);
    case Shown::cheques:
        return amountCell(voucher.chequesAmount);
    case Shown::date:
        return shownDay(voucher.date);
    case Shown::number:
        return QString::number(voucher.number);
    case Shown::reference:
        return voucher.manualNumber.value_or(QString());
    case Shown::commission:
        return amountCell(voucher.commission.value_or(u"0"_s));
    }
    return {};
}

// Takes the filter and options by value: they live in the coroutine through the wait, whatever the
// screen's own options become.
QCoro::Task<void> VoucherReportController::loadReport(kit::ReportFilter given, kit::VoucherReportOptions asked) {
    QPointer<VoucherReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::VoucherReport answer = co_await open->voucherReport(given, asked);
    // An answer that arrives after the screen was destroyed is dropped.
    if (self)
        showReport(std::move(answer));
}

void VoucherReportController::showReport(S::VoucherReport answer) {
    report = std::move(answer);
    const S::VoucherReport &shown = *report;
    // One row per voucher and no totals row: the sums go to the total pairs instead.
    table.emptyRows(shown.rows.size());
    table.reload();
    // Built in the order of totalPairs: the count, total and cash, then other and cheques for
    // vouchers, or cheques and commission for a collection.
    QStringList values{QString::number(shown.rows.size()), shownAmount(shown.total),
                       shownAmount(shown.cashAmount)};
    if (!options.isCollection)
        values.append(shownAmount(shown.otherAmount));
    values.append(shownAmount(shown.chequesAmount));
    if (options.isCollection)
        values.append(shownAmount(shown.commission.value_or(u"0"_s)));
    // Stops at the shorter list, so a mismatch would leave a total unfilled rather than read past
    // the end.
    for (qsizetype i = 0; i < totals.size() && i < values.size(); ++i)
        totals[i].value->setText(values[i]);
}

// Uses the stored options, so a choice box changed without a load does not affect the file.
QCoro::Task<QByteArray> VoucherReportController::file(S::ReportFormat format) {
    return books->voucherReportFile(filter, options, format);
}

void VoucherReportController::openRow(int row) {
    // Does nothing for a row outside the report, or while the screen has no app to open documents
    // in.
    if (!report || row < 0 || row >= report->rows.size() || !app)
        return;
    const S::VoucherSummary &voucher = report->rows[row];
    // The shell brings forward a tab that shows it already, or opens it in this one.
    app->showDocument(voucher.kind == S::VoucherKind::receipt ? u"receiptVoucher"_s : u"paymentVoucher"_s,
                      voucher.id);
}

void VoucherReportController::showEvent(QShowEvent *event) {
    AccountReportController::showEvent(event);
    QPointer<VoucherReportController> self(this);
    // The number field is hidden in a collection, so its focus goes to the from-date field; the
    // cast gives both branches one pointer type.
    focusWhenIdle(this, options.isCollection ? static_cast<QLineEdit *>(fromField) : numberFrom,
                  [self] { return !self || self->report.has_value(); });
}

} // namespace ui
