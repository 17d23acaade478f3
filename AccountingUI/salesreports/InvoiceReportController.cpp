/*
 * Drives a report screen whose controls, dates and requests follow from the shape of its report
 * kind. The options are the shared state: showOptions writes them into the bar, readOptions reads
 * the bar back, and load reads the bar before asking the books for a table, which showReply puts
 * in the grid. Combo box positions stand for entries of the lists that filled them, so both sides
 * must use the same order. The store, item and user lists may arrive late, and each coroutine
 * checks a QPointer after a wait before it touches the screen, which may be gone by then.
 */
#include "AccountingUI/salesreports/InvoiceReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/MoreNote.h"
#include "AccountingUI/framework/OptionsSheet.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/framework/TypedNumber.h"
#include "AccountingUI/salesreports/InvoiceReportOptionsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Chooses the item whose data is the id; the first item (all) when there is none or no item has it.
void selectData(QComboBox *choice, const std::optional<QString> &id) {
    // findData gives -1 for an id that is not in the list, for example before the stores have
    // arrived, and that falls back to item 0.
    const int at = id ? choice->findData(*id) : -1;
    choice->setCurrentIndex(at > 0 ? at : 0);
}

// A choice list that does not load leaves its choice offering only its first item, with no message.
template <class Value> QCoro::Task<QList<Value>> quietly(QCoro::Task<QList<Value>> asked) {
    // Declared outside the try, so a failed request still returns a list, an empty one. Callers
    // cannot tell a failure from a true empty answer.
    QList<Value> read;
    try {
        read = co_await std::move(asked);
    } catch (...) {
    }
    co_return read;
}

// Turns a value into its combo box position. No value, or one that the list lacks, gives 0, so the
// first entry of each list acts as its default.
template <class Value> int positionOf(const QList<Value> &values, const std::optional<Value> &value) {
    const qsizetype at = value ? values.indexOf(*value) : -1;
    return at < 0 ? 0 : int(at);
}

} // namespace

// Builds the controls, fills the lists that are known at once, then starts loading the rest. The
// entries of kinds, by and sort are added here once and in the order of their source lists,
// because readOptions uses the chosen position as an index into those same lists.
InvoiceReportController::InvoiceReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 S::InvoiceReport kind, kit::InvoiceReportOptions given,
                                                 kit::ReportFilter start, std::optional<StockChoices> handed,
                                                 QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), report(kind),
      options(std::move(given)), itemField(new QLineEdit(this)), yearField(new QLineEdit(this)),
      user(new QComboBox(this)), store(new QComboBox(this)), salesman(new QComboBox(this)),
      month(new QComboBox(this)), by(new QComboBox(this)), sort(new QComboBox(this)),
      kinds(new QComboBox(this)), withTax(new QCheckBox(this)), descending(new QCheckBox(this)),
      more(new QLabel(this)) {
    // Each kind places some of the controls; the others stay hidden.
    for (QWidget *view : std::initializer_list<QWidget *>{itemField, yearField, user, store, salesman, month,
                                                          by, sort, kinds, withTax, descending, more})
        view->hide();
    // A year report opened without a year takes it from the end of the filter. The month is the
    // current one only if that year is the current year; a filter ending last year starts at month
    // 1.
    if (isYearReport(report) && !options.year) {
        const int year = filter.to.year();
        const kit::Day today = kit::Day::today();
        options.year = year;
        options.month = year == today.year() ? today.month() : 1;
    }
    itemField->setFixedWidth(170);
    yearField->setFixedWidth(60);
    yearField->setAlignment(Qt::AlignCenter);
    keepLeftToRight(yearField);
    for (S::ReportedPaper paper : allowedKinds())
        kinds->addItem(t(u"documentType."_s + documentKind(paper)));
    // Plain digits in both languages.
    for (int each = 1; each <= 12; ++each)
        month->addItem(QString::number(each));
    for (S::ItemListKind list : groupingChoices())
        by->addItem(t(u"item."_s + api::wire(list)));
    for (S::InvoiceReportSort choice : sortChoices(report))
        sort->addItem(t(u"invoiceReportSort."_s + api::wire(choice)));
    withTax->setText(t(u"invoiceReport.withTax"));
    descending->setText(t(u"invoiceReport.descending"));
    QPointer<InvoiceReportController> self(this);
    for (QComboBox *choice : {kinds, month, by, user, store, salesman, sort}) {
        // The stores, users and salesmen arrive after the bar shows: each choice grows to its longest item.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only when the user picks an item, not on setCurrentIndex, so showOptions
        // can set the choices without starting a reload.
        connect(choice, &QComboBox::activated, this, [self] {
            if (self)
                self->reloadSoon();
        });
    }
    // clicked, unlike toggled, stays silent when setChecked is called, for the same reason.
    for (QCheckBox *box : {withTax, descending})
        connect(box, &QCheckBox::clicked, this, [self] {
            if (self)
                self->reloadSoon();
        });
    makeMoreNote(more);
    wireGrid(shown, this, [this](int) { openSelected(); });
    // The bar must hold the given options before any list is there. loadChoices can run to its end
    // at once, when nothing has to be asked for, and then calls showOptions again.
    showOptions();
    loadChoices(std::move(handed));
}

// Filled on the first call and kept, so the positions in the kinds choice go on matching this list
// for the life of the screen.
const QList<S::ReportedPaper> &InvoiceReportController::allowedKinds() {
    if (!allowed) {
        const std::shared_ptr<kit::CompanyBooks> open = books;
        allowed = ui::allowedKinds(report, [open](const QString &key) { return open->can(key); });
    }
    return *allowed;
}

QComboBox *InvoiceReportController::custodyDates() {
    if (!dates) {
        dates = new QComboBox(this);
        dates->hide();
        dates->addItem(t(u"invoiceReport.untilDate"));
        dates->addItem(t(u"invoiceReport.period"));
        QPointer<InvoiceReportController> self(this);
        connect(dates, &QComboBox::activated, this, [self] {
            if (self)
                self->datesChosen();
        });
    }
    return dates;
}

// Until the dates choice is made, or while it stands on its first item, a custody report counts as
// running until a day. Other kinds give false.
bool InvoiceReportController::isUntilDate() const {
    return report == S::InvoiceReport::custody && (!dates || dates->currentIndex() <= 0);
}

// The start day has no effect on an until-date report, so its field is disabled before the reload.
void InvoiceReportController::datesChosen() {
    fromField->setEnabled(!isUntilDate());
    reloadSoon();
}

void InvoiceReportController::reloadSoon() {
    readFilterBar();
}

// Fills the choices of the bar with the lists that the kind's shape calls for. Lists handed over
// by another screen replace the requests for stores and item lists, while users are still asked
// for when the shape wants them.
QCoro::Task<void> InvoiceReportController::loadChoices(std::optional<StockChoices> handed) {
    QPointer<InvoiceReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const ReportShape &wanted = shape();
    // Kept aside until the choices show them: the bar reads a list only from a choice filled with it.
    QList<S::StoreInfo> readStores;
    QList<S::ItemListInfo> readLists;
    QList<S::ReportUser> readUsers;
    if (handed) {
        readStores = std::move(handed->stores);
        readLists = std::move(handed->lists);
    }
    // The lists wait for one another in nothing: all asked at once.
    Started<QList<S::StoreInfo>> storesAsked;
    Started<QList<S::ItemListInfo>> listsAsked;
    Started<QList<S::ReportUser>> usersAsked;
    if (wanted.loadsStores && !handed)
        storesAsked = open->stores();
    if (wanted.loadsLists && !handed)
        listsAsked = open->itemLists();
    if (wanted.loadsUsers)
        usersAsked = open->reportUsers();
    // Only a request that was started has an answer to wait for. The screen can be destroyed
    // during each wait, so self is checked before any member is used.
    if (storesAsked.isStarted()) {
        readStores = co_await quietly(storesAsked.answer());
        if (!self)
            co_return;
    }
    if (listsAsked.isStarted()) {
        readLists = co_await quietly(listsAsked.answer());
        if (!self)
            co_return;
    }
    if (usersAsked.isStarted()) {
        readUsers = co_await quietly(usersAsked.answer());
        if (!self)
            co_return;
    }
    // A kind that does not load stores leaves the member untouched instead of replacing it with
    // the empty local list.
    if (wanted.loadsStores)
        stores = std::move(readStores);
    lists = std::move(readLists);
    users = std::move(readUsers);
    // Set even when a request failed and left its list empty, which is why makeCopy also looks at
    // the lists themselves.
    choicesRead = true;
    showOptions();
}

QCoro::Task<void> InvoiceReportController::loadStores() {
    return storesJob(QPointer<InvoiceReportController>(this));
}

// The pointer is passed as a parameter so that it lives in the coroutine frame and can still be
// tested after the screen is gone.
QCoro::Task<void> InvoiceReportController::storesJob(QPointer<InvoiceReportController> self) {
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QCoro::Task<QList<S::StoreInfo>> asked = open->stores();
    QList<S::StoreInfo> read = co_await quietly(std::move(asked));
    if (!self)
        co_return;
    stores = std::move(read);
    // With no stores the id is cleared, and the choice then stands on its first item, all.
    options.storeId = stores.isEmpty() ? std::nullopt : std::optional<QString>(stores.first().id);
    showOptions();
}

// Rebuilds the store, user and salesman choices and sets the other controls from the options. Item
// 0 of the three rebuilt choices carries no id. Whatever was in the bar is overwritten, so unread
// input must be read first or put back afterwards.
void InvoiceReportController::showOptions() {
    store->clear();
    store->addItem(t(u"report.all"));
    for (const S::StoreInfo &each : std::as_const(stores))
        store->addItem(QString::number(each.number) + u" - "_s + t.name(each.nameAr, each.nameEn), each.id);
    selectData(store, options.storeId);
    user->clear();
    user->addItem(t(u"log.allUsers"));
    for (const S::ReportUser &each : std::as_const(users))
        user->addItem(each.name, each.id);
    selectData(user, options.userId);
    salesman->clear();
    salesman->addItem(t(report == S::InvoiceReport::custody ? u"invoiceReport.choose" : u"report.all"));
    for (const S::AccountInfo &each : books->salesmen())
        salesman->addItem(t.name(each.nameAr, each.nameEn), each.id);
    selectData(salesman, options.salesmanId);
    if (kinds->count() > 0)
        kinds->setCurrentIndex(positionOf(allowedKinds(), std::optional<S::ReportedPaper>(options.kind)));
    by->setCurrentIndex(positionOf(groupingChoices(), std::optional<S::ItemListKind>(options.by)));
    if (sort->count() > 0)
        sort->setCurrentIndex(positionOf(sortChoices(report), options.sort));
    // Months run from 1 to 12 and positions from 0 to 11. Month 3 selects position 2, no month
    // selects 0, and an out-of-range 15 is clamped to 12 and selects 11.
    month->setCurrentIndex(std::clamp(int(options.month.value_or(1)), 1, 12) - 1);
    yearField->setText(options.year ? QString::number(*options.year) : QString());
    itemField->setText(options.itemText);
    withTax->setChecked(options.withTax);
    descending->setChecked(options.descending);
    showMoreNote(more, options.hasMore());
}

// Copies the bar into the options, hidden controls included; those still hold what showOptions put
// there. The year comes last because it is the only part checked here that can be refused.
void InvoiceReportController::readOptions() {
    options.itemText = itemField->text().trimmed();
    // While the stores are missing the choice offers only its first item. Reading it then would
    // wipe a store id that the screen was opened with, so the id is kept; the same goes for the
    // user below.
    if (!stores.isEmpty())
        options.storeId = chosenString(store);
    if (!users.isEmpty())
        options.userId = chosenString(user);
    if (readsKind(report)) {
        // The position is -1 when the user may see none of the kinds, and options.kind then keeps
        // its value.
        const int at = kinds->currentIndex();
        if (at >= 0 && at < allowedKinds().size())
            options.kind = allowedKinds()[at];
    }
    if (readsSalesman(report))
        options.salesmanId = chosenString(salesman);
    // The converted filter applies only to kinds that can be converted, so one set for quotations
    // is dropped when the choice moves to sales.
    if (!isConvertible(options.kind))
        options.isConverted = std::nullopt;
    const int grouping = by->currentIndex();
    if (grouping >= 0 && grouping < groupingChoices().size())
        options.by = groupingChoices()[grouping];
    const QList<S::InvoiceReportSort> sorts = sortChoices(report);
    const int sortAt = sort->currentIndex();
    if (sortAt >= 0 && sortAt < sorts.size())
        options.sort = sorts[sortAt];
    options.withTax = withTax->isChecked();
    options.descending = descending->isChecked();
    if (!isYearReport(report))
        return;
    // Text that is not a whole number and years outside the range end in the same error: 1900 and
    // 2200 pass, 1899 and 2201 do not.
    const std::optional<qint32> year = typedWholeNumber(kit::Digits::latin(yearField->text()).trimmed());
    if (!year || *year < 1900 || *year > 2200)
        throw kit::ServerError(u"invoice.yearRequired"_s);
    options.year = *year;
    // Position 0 is month 1. The max turns a missing selection, -1, into month 1 as well.
    options.month = std::max(0, month->currentIndex()) + 1;
}

// A missing day means that side is left open. Year reports send neither day, since the year and
// month in the options set their span, and an until-date custody report sends only the end.
std::pair<std::optional<kit::Day>, std::optional<kit::Day>> InvoiceReportController::reportDays() const {
    if (isYearReport(report))
        return {std::nullopt, std::nullopt};
    if (isUntilDate())
        return {std::nullopt, filter.to};
    return {filter.from, filter.to};
}

QString InvoiceReportController::screenTitle() const {
    if (report == S::InvoiceReport::netSales)
        return t(u"invoiceReport.netSalesDetailed");
    return t(u"invoiceReport."_s + api::wire(report));
}

// Makes a second screen for the same report. It gets no parent here, so the caller has to take
// ownership.
ReportController *InvoiceReportController::makeCopy() {
    std::optional<StockChoices> handed;
    // An empty choice may be a read that failed: the copy reads it again.
    if (choicesRead && (!shape().loadsStores || !stores.isEmpty()) &&
        (!shape().loadsLists || !lists.isEmpty()))
        handed = StockChoices{stores, lists};
    auto *copy = new InvoiceReportController(books, report, options, filter, std::move(handed));
    // What is typed and chosen but not yet read goes along.
    copy->itemField->setText(itemField->text());
    copy->yearField->setText(yearField->text());
    if (dates)
        copy->custodyDates()->setCurrentIndex(dates->currentIndex());
    // Setting the dates choice from code does not emit activated, so datesChosen does not run and
    // the start field has to be matched by hand.
    copy->fromField->setEnabled(!copy->isUntilDate());
    return copy;
}

// Turns the controls named by a shape into widgets in the same order, with captions where needed.
// Only the widgets returned here are shown again after the constructor hid them.
QList<QWidget *> InvoiceReportController::barViews(const QList<BarControl> &controls, bool endsWithMore) {
    QList<QWidget *> views;
    const auto captioned = [&views](const QString &key, QWidget *view) {
        views << captionLabel(key) << view;
    };
    const qsizetype sorts = sortChoices(report).size();
    for (BarControl control : controls) {
        switch (control) {
        case BarControl::kinds:
            captioned(u"invoiceReport.kind"_s, kinds);
            break;
        case BarControl::item:
            captioned(u"item.name"_s, itemField);
            break;
        case BarControl::by:
            captioned(u"invoiceReport.by"_s, by);
            break;
        case BarControl::salesman:
            // This variant is left out when the books have no salesmen; salesmanAlways is placed
            // regardless.
            if (!books->salesmen().isEmpty())
                captioned(u"invoice.salesman"_s, salesman);
            break;
        case BarControl::salesmanAlways:
            captioned(u"invoice.salesman"_s, salesman);
            break;
        case BarControl::custodyDates:
            views << custodyDates();
            fromField->setEnabled(!isUntilDate());
            break;
        case BarControl::year:
            captioned(u"report.year"_s, yearField);
            break;
        case BarControl::month:
            captioned(u"invoiceReport.month"_s, month);
            break;
        case BarControl::user:
            captioned(u"invoiceReport.user"_s, user);
            break;
        case BarControl::store:
            captioned(u"invoice.store"_s, store);
            break;
        case BarControl::sort:
            // A single order leaves nothing to choose, so only the direction box appears. The
            // invoices kind has four orders and gets both, itemYear has one and gets only the box.
            if (sorts > 1)
                captioned(u"report.order"_s, sort);
            if (sorts > 0)
                views << descending;
            break;
        case BarControl::withTax:
            views << withTax;
            break;
        }
    }
    if (endsWithMore)
        views << more;
    for (QWidget *view : std::as_const(views))
        view->show();
    return views;
}

QList<QWidget *> InvoiceReportController::filterViews() {
    return barViews(shape().first, false);
}

QList<QWidget *> InvoiceReportController::secondRowViews() {
    return barViews(shape().second, shape().hasOptions);
}

// The order matters: showEvent gives the focus to the first field. An until-date custody report
// leaves out the start field, which is disabled then.
QList<QLineEdit *> InvoiceReportController::inputFields() {
    QList<QLineEdit *> fields;
    if (isYearReport(report))
        fields << yearField;
    if (shape().first.contains(BarControl::item))
        fields << itemField;
    switch (shape().dates) {
    case ReportDates::both:
        fields << fromField << toField;
        break;
    case ReportDates::custody:
        if (!isUntilDate())
            fields << fromField;
        fields << toField;
        break;
    case ReportDates::none:
    case ReportDates::hidden:
        break;
    }
    return fields;
}

// Hidden dates count as used: such a report shows no date fields, yet reportDays still sends both
// days of the filter.
bool InvoiceReportController::usesFromDate() const {
    return shape().dates != ReportDates::none;
}

bool InvoiceReportController::showsDateFields() const {
    return shape().dates == ReportDates::both || shape().dates == ReportDates::custody;
}

// An unusable year makes readOptions throw before any request is sent, and the error reaches
// whoever awaits this task.
QCoro::Task<void> InvoiceReportController::load(kit::ReportFilter read) {
    readOptions();
    QPointer<InvoiceReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::pair<std::optional<kit::Day>, std::optional<kit::Day>> days = reportDays();
    // Copies taken before the wait keep the request unaffected by changes to the bar or the end of
    // the screen.
    const kit::InvoiceReportOptions asked = options;
    const std::optional<QString> centre = read.costCentreId;
    S::TableView reply = co_await open->invoiceReport(report, asked, days.first, days.second, centre);
    if (self)
        showReply(std::move(reply));
}

void InvoiceReportController::showReply(S::TableView reply) {
    table = std::move(reply);
    // The grid formats only the rows it shows, from its own share of the table.
    shown.showServed(std::make_shared<const S::TableView>(*table), shape().showsZeros);
    // A heading longer than its column's width (a group over an amount) widens that column.
    const QList<Grid::Column> fitted = fittedHeadings(shown.columns());
    // Columns are only ever widened, so a short heading does not shrink a column sized for its
    // figures.
    for (int at = 0; at < fitted.size(); ++at)
        if (fitted[at].width > shown.columns()[at].width)
            shown.table()->horizontalHeader()->resizeSection(at, int(fitted[at].width));
}

// Sends the options as they were last read. The bar is not read again here, so input not yet read
// does not reach the file.
QCoro::Task<QByteArray> InvoiceReportController::file(S::ReportFormat format) {
    const auto [from, to] = reportDays();
    return books->invoiceReportFile(report, options, from, to, filter.costCentreId, format);
}

void InvoiceReportController::search() {
    if (!shape().hasOptions) {
        QApplication::beep();
        return;
    }
    // The sheet starts from the options, so the bar is read first. A failure, such as a missing
    // year, is shown and the sheet stays closed.
    try {
        readOptions();
    } catch (...) {
        show(std::current_exception());
        QApplication::beep();
        return;
    }
    if (presentsSheet(this))
        return;
    // The answer must be shown in the bar before the refresh, because load begins by reading the
    // bar back into the options and would otherwise restore the old values.
    auto *sheet = new InvoiceReportOptionsView(this, report, options, stores, lists, books,
                                               optionsAnswer(this, &InvoiceReportController::options, [this] {
                                                   showOptions();
                                                   refreshAndFocus();
                                               }));
    sheet->open();
}

// Runs each time the screen becomes visible. Once a table is there nothing is reloaded and the
// focus is left alone.
void InvoiceReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (table)
        return;
    // The list of bonuses asks for nothing: it loads as soon as it shows.
    if (report == S::InvoiceReport::bonusList) {
        if (!isBusy)
            refreshAndFocus();
        return;
    }
    const QList<QLineEdit *> fields = inputFields();
    if (!fields.isEmpty()) {
        QPointer<InvoiceReportController> self(this);
        // The condition turns true once the screen is gone or a table has arrived, when moving the
        // focus is no longer wanted.
        focusWhenIdle(this, fields.first(), [self] { return !self || self->table.has_value(); });
    }
}

} // namespace ui
