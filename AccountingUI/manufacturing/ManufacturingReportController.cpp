/*
 * Runs one report screen: its controls become options, the options go to the server, and the table
 * that comes back is shown. The kind in `report`, fixed at construction, decides the title, which
 * controls are placed and which of them are read. A load fetches the stores if needed, reads the
 * controls, sends the request and records the options only once the reply is in; the report file
 * is later asked for with those recorded options. The coroutines can outlive the screen, so they
 * check a QPointer to it after each wait before touching a member.
 */
#include "AccountingUI/manufacturing/ManufacturingReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The sort choice gets its rows in this order and readOptions() turns the current index back into
// a value through the same array, so row 2 is `item`. An index of -1, nothing chosen, is read as
// row 0, `number`.
constexpr std::array sorts{S::ProductionSort::number, S::ProductionSort::date, S::ProductionSort::item};

QLineEdit *numberField(QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setFixedWidth(70);
    field->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    keepLeftToRight(field);
    return field;
}

// The stock sheets leave the switch for the last return, which also gives the function a result
// for a value outside the enum.
QString titleKey(S::ManufacturingReport report) {
    switch (report) {
    case S::ManufacturingReport::productions:
        return u"map.4.24"_s;
    case S::ManufacturingReport::output:
        return u"map.4.25"_s;
    case S::ManufacturingReport::materialSheets:
        return u"map.4.14"_s;
    case S::ManufacturingReport::stockSheets:
        break;
    }
    return u"map.4.13"_s;
}

} // namespace

ManufacturingReportController::ManufacturingReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                             S::ManufacturingReport kind, QWidget *parent)
    : TableReportController(std::move(openBooks), {}, parent), report(kind), numberFrom(numberField(this)),
      numberTo(numberField(this)), author(new QLineEdit(this)), item(new QLineEdit(this)),
      first(new DateField(std::nullopt, this)), last(new DateField(std::nullopt, this)),
      materialStore(new QComboBox(this)), store(new QComboBox(this)), sort(new QComboBox(this)) {
    author->setFixedWidth(130);
    item->setFixedWidth(150);
    keepLeftToRight(item);
    // The store names arrive after the first show.
    for (QComboBox *choice : {materialStore, store})
        choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (S::ProductionSort each : sorts)
        sort->addItem(t(u"productionSort."_s + api::wire(each)));
    // `stores` is still empty here, so this gives the choices no store rows; load() fills them
    // again once the stores are read.
    fillStores();
    // A choice made with the mouse reloads at once.
    for (QComboBox *choice : {materialStore, store, sort})
        connect(choice, &QComboBox::activated, this, [this] { readFilterBar(); });
    // Shown only where the kind places them.
    for (QWidget *view : std::initializer_list<QWidget *>{numberFrom, numberTo, author, item, first, last,
                                                          materialStore, store, sort})
        view->hide();
}

void ManufacturingReportController::open(ScreenController *from,
                                         const std::shared_ptr<kit::CompanyBooks> &books,
                                         S::ManufacturingReport kind) {
    if (!from->app || !from->app->openBooks())
        return;
    // Only the kind is compared, so a report brought forward keeps the filters it already had. The
    // cast gives null for other screens, hence the test of `shown` before its kind is read.
    if (from->app->bringForward([kind](const ScreenController *screen) {
            const auto *shown = qobject_cast<const ManufacturingReportController *>(screen);
            return shown && shown->report == kind;
        }))
        return;
    from->app->push(new ManufacturingReportController(books, kind));
}

std::optional<qint32> ManufacturingReportController::number(const QString &typed) {
    // Digits are turned to Latin first, because the check below accepts only 0 to 9.
    const QString text = kit::Digits::latin(typed).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A sign, then digits only: toInt alone would take blanks inside and other scripts' digits.
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // A lone sign fails on the size test, and "1 2" fails on the blank.
    const bool digits = text.size() > start && std::all_of(text.cbegin() + start, text.cend(),
                                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool read = false;
    // Read as 64 bits so that the range test can see values too large for the result: "3000000000"
    // reads well and is then refused as above 2147483647. "-5" also reads and is refused as below
    // 1, "+12" gives 12, and a number too long even for 64 bits leaves `read` false.
    const qint64 value = digits ? text.toLongLong(&read) : 0;
    if (!read || value < 1 || value > std::numeric_limits<qint32>::max())
        throw kit::ServerError(u"production.numberInvalid"_s);
    return static_cast<qint32>(value);
}

bool ManufacturingReportController::filtersByStore() const {
    return report == S::ManufacturingReport::productions || report == S::ManufacturingReport::output;
}

void ManufacturingReportController::fillStores() {
    QList<std::pair<QString, QString>> entries;
    entries.reserve(stores.size());
    for (const S::StoreInfo &each : std::as_const(stores))
        entries.append({each.id, t.name(each.nameAr, each.nameEn)});
    for (QComboBox *choice : {materialStore, store})
        refillChoice(choice, u"report.all"_s, entries, std::nullopt);
}

QString ManufacturingReportController::screenTitle() const {
    return t(titleKey(report));
}

ManufacturingReportController *ManufacturingReportController::copyControls() {
    auto *copy = new ManufacturingReportController(books, report);
    copy->numberFrom->setText(numberFrom->text());
    copy->numberTo->setText(numberTo->text());
    copy->author->setText(author->text());
    copy->item->setText(item->text());
    copy->first->setDay(first->day());
    copy->last->setDay(last->day());
    // The stores go over and fill the choices before the indexes are set, since an index can only
    // select a row that exists. The same list in the same order makes an index mean the same store
    // in both screens. A copy with stores also skips fetching them in its own load.
    copy->stores = stores;
    copy->fillStores();
    // Setting an index from code does not emit `activated`, so these lines start no reload.
    copy->materialStore->setCurrentIndex(materialStore->currentIndex());
    copy->store->setCurrentIndex(store->currentIndex());
    copy->sort->setCurrentIndex(sort->currentIndex());
    return copy;
}

ReportController *ManufacturingReportController::makeCopy() {
    return copyControls();
}

// Differs from makeCopy() in passing the copy to reloadIfLoaded().
ScreenController *ManufacturingReportController::freshCopy() {
    ManufacturingReportController *copy = copyControls();
    reloadIfLoaded(copy);
    return copy;
}

QList<QWidget *> ManufacturingReportController::filterViews() {
    QList<QWidget *> views{
        captionLabel(u"report.numberFrom"_s), numberFrom, captionLabel(u"report.numberTo"_s), numberTo,
        captionLabel(u"report.from"_s),       first,      captionLabel(u"report.to"_s),       last};
    // The same condition decides in readOptions() whether the sort is sent, so the two must change
    // together.
    if (report == S::ManufacturingReport::productions)
        views << captionLabel(u"production.sort"_s) << sort;
    for (QWidget *view : std::as_const(views))
        view->show();
    return views;
}

QList<QWidget *> ManufacturingReportController::secondRowViews() {
    if (!filtersByStore())
        return {};
    const QList<QWidget *> views{captionLabel(u"production.author"_s),        author,
                                 captionLabel(u"production.item"_s),          item,
                                 captionLabel(u"production.materialStore"_s), materialStore,
                                 captionLabel(u"production.store"_s),         store};
    for (QWidget *view : views)
        view->show();
    return views;
}

// Author and item are left out for the sheet kinds, where they are never placed and stay hidden.
QList<QLineEdit *> ManufacturingReportController::inputFields() {
    if (!filtersByStore())
        return {numberFrom, numberTo, first, last};
    return {numberFrom, numberTo, first, last, author, item};
}

QCoro::Task<kit::ManufacturingOptions> ManufacturingReportController::readOptions() {
    QPointer<ManufacturingReportController> self(this);
    kit::ManufacturingOptions asked;
    // An invalid bound throws here, before any item lookup; the exception passes through the
    // co_await in load(), which ends with the earlier options untouched.
    asked.numberFrom = number(numberFrom->text());
    asked.numberTo = number(numberTo->text());
    asked.from = first->day();
    asked.to = last->day();
    // The kinds of sheets have no second row: whatever its hidden controls hold stays out.
    if (!filtersByStore())
        co_return asked;
    asked.author = author->text().trimmed();
    const QString code = item->text().trimmed();
    if (!code.isEmpty()) {
        // A reference of its own keeps the books alive during the lookup even if the screen is
        // destroyed meanwhile.
        const std::shared_ptr<kit::CompanyBooks> held = books;
        const S::ItemView found = co_await lookUpItem(code, held);
        // The half-filled result is harmless: load() makes the same check on return and drops it.
        if (!self)
            co_return asked;
        // The field shows the code the report is for, the item's own.
        item->setText(found.card.code);
        asked.itemId = found.id;
    }
    asked.materialStoreId = chosenString(materialStore);
    asked.storeId = chosenString(store);
    // Only the productions show the order; the output is always by number.
    if (report == S::ManufacturingReport::productions)
        asked.sort = sorts[std::max(0, sort->currentIndex())];
    co_return asked;
}

QCoro::Task<void> ManufacturingReportController::load(kit::ReportFilter) {
    QPointer<ManufacturingReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // Once read, the stores are kept for later loads; an empty list is asked for again each time.
    if (filtersByStore() && stores.isEmpty()) {
        QList<S::StoreInfo> read = co_await held->stores();
        if (!self)
            co_return;
        stores = std::move(read);
        fillStores();
    }
    kit::ManufacturingOptions asked = co_await readOptions();
    if (!self)
        co_return;
    // The request consumes this copy, while `asked` stays whole to be recorded after the reply.
    kit::ManufacturingOptions sent = asked;
    S::TableView reply = co_await held->manufacturingReport(report, std::move(sent));
    if (!self)
        co_return;
    // Recorded together with showing the table, so the two always describe the same request.
    options = std::move(asked);
    showTable(std::move(reply));
}

QCoro::Task<kit::TypedFile> ManufacturingReportController::typedFile(S::ReportFormat format) {
    // Uses the recorded options, not the controls, so edits made since the last load do not change
    // the file. Before a first successful load they are the defaults.
    return books->manufacturingReportFile(report, options, format);
}

void ManufacturingReportController::search() {
    numberFrom->setFocus(Qt::OtherFocusReason);
    numberFrom->selectAll();
}

} // namespace ui
