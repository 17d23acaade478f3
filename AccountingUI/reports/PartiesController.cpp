/*
 * Shows one row per party, with either its balances and optional ages or its movements, and a last
 * row of totals. The kind fixed at construction decides the columns, the request, which of
 * balances and movements is filled, and the exported file. load() turns the boxes into options,
 * the answer goes through showBalances() or showMovements(), and both end in showParties(), which
 * sizes the grid; party cells are then read from the stored answer. Governorate, city, group and
 * status are filled later by loadChoices(), so a copy that has to load with such choices waits for
 * them.
 */
#include "AccountingUI/reports/PartiesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/reports/RowAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Kind = PartiesController::Kind;

// The order must match the array in movementAmount(): the same index picks the heading, the cell
// and the total. Both hold eleven entries.
const QStringList movementKeys = {u"opening"_s,  u"sales"_s,           u"purchases"_s,   u"receipts"_s,
                                  u"chequesInHand"_s, u"payments"_s,   u"returnedCheques"_s, u"journalDebit"_s,
                                  u"journalCredit"_s, u"endorsed"_s,   u"balance"_s};

// Balances have eleven columns: two for the account, then phone, debit, credit and six ages at 5
// to 10, the numbers showBalances() hides by. Movements have thirteen, with the amounts starting
// at column 2.
QList<Grid::Column> columns(Kind kind) {
    using K = Grid::Kind;
    QList<Grid::Column> list{{u"journal.account"_s, {}, K::code, 90}, {u"journal.accountName"_s, {}, K::text, 220}};
    if (kind == Kind::balances) {
        list.append({u"details.phone"_s, {}, K::code, 105});
        list.append({u"journal.debit"_s, {}, K::amount, 92});
        list.append({u"journal.credit"_s, {}, K::amount, 92});
        for (int age = 1; age <= 6; ++age)
            list.append({u"report.age"_s + QString::number(age), {}, K::amount, 92});
    } else {
        for (const QString &key : movementKeys)
            list.append({u"report."_s + key, {}, K::amount, 92});
    }
    return list;
}

// The entries carry no data, so load() tells them apart by index and the order of values must
// match its conditions. A negative selection falls back to the first entry.
void fillKeyed(QComboBox *choice, const QString &prefix, const QStringList &values, int selected) {
    for (const QString &value : values)
        choice->addItem(kit::Texts::shared()(prefix + value));
    choice->setCurrentIndex(std::max(0, selected));
}

// A place has no id of its own: its name is both the stored value and the shown text.
QList<std::pair<QString, QString>> named(const QList<QString> &names) {
    QList<std::pair<QString, QString>> pairs;
    for (const QString &name : names)
        pairs.append({name, name});
    return pairs;
}

// Picks one kind out of the mixed list and keeps the order of the entries; the id is the value and
// the name in the current language is the text.
QList<std::pair<QString, QString>> listChoices(const QList<S::AccountListInfo> &entries, S::AccountListKind kind) {
    QList<std::pair<QString, QString>> pairs;
    for (const S::AccountListInfo &entry : entries)
        if (entry.kind == kind)
            pairs.append({entry.id, kit::Texts::shared().name(entry.name, entry.nameEn)});
    return pairs;
}

// The amount of a movement under the amount column `at` (from 0); none for a missing sale or purchase.
const QString *movementAmount(const S::PartyMovement &m, int at) {
    // The pointers lead into m, so the result is valid no longer than m is. Grid column 4 arrives
    // here as 2, the purchases.
    const QString *const amounts[] = {&m.opening,
                                      m.sales ? &*m.sales : nullptr,
                                      m.purchases ? &*m.purchases : nullptr,
                                      &m.receipts,
                                      &m.chequesInHand,
                                      &m.payments,
                                      &m.returnedCheques,
                                      &m.journalDebit,
                                      &m.journalCredit,
                                      &m.endorsed,
                                      &m.balance};
    // Negative positions do occur: the code and name columns arrive as -2 and -1, and they get no
    // amount.
    return at >= 0 && at < int(std::size(amounts)) ? amounts[at] : nullptr;
}

// The amount of a balance under the amount column `at` (from 0): debit, credit, then the ages.
const QString *balanceAmount(const S::PartyBalance &b, int at) {
    if (at == 0 || at == 1)
        return at == 0 ? &b.debit : &b.credit;
    // The ages start at position 2, so 2 is the first age. An answer with fewer ages gives no
    // amount instead of reading past its end.
    return at >= 2 && at - 2 < b.ages.size() ? &b.ages.at(at - 2) : nullptr;
}

// No amount leaves the cell empty, which sets a missing figure apart from a zero one.
QString amountText(const QString *amount) {
    return amount ? amountCell(*amount) : QString();
}

} // namespace

PartiesController::PartiesController(std::shared_ptr<kit::CompanyBooks> openBooks, Kind chosen,
                                     kit::ReportFilter start, kit::PartyOptions given, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), kind(chosen),
      options(std::move(given)), moreThanField(new QLineEdit(this)), side(new QComboBox(this)),
      type(new QComboBox(this)), order(new QComboBox(this)), ages(new QCheckBox(t(u"report.withAges"), this)),
      salesman(new QComboBox(this)), governorate(new QComboBox(this)), city(new QComboBox(this)),
      group(new QComboBox(this)), status(new QComboBox(this)),
      count(makeTotalPair(u"report.partyCount"_s, this)), table(fittedHeadings(columns(chosen))) {
    // The numbers given to these three calls are entry indexes, and load() maps them back: for
    // side, 1 is receivable, 2 is payable and 0 is both.
    fillKeyed(side, u"report.side."_s, {u"both"_s, u"receivable"_s, u"payable"_s},
              options.side == S::PartySide::receivable ? 1 : options.side == S::PartySide::payable ? 2 : 0);
    fillKeyed(type, u"report.party."_s, {u"both"_s, u"customer"_s, u"supplier"_s},
              options.type == S::AccountType::customer ? 1 : options.type == S::AccountType::supplier ? 2 : 0);
    fillKeyed(order, u"report.order."_s, {u"code"_s, u"name"_s}, options.order == S::PartyOrder::name ? 1 : 0);
    ages->setChecked(options.ages);
    moreThanField->setAlignment(Qt::AlignRight);
    holdFigure(moreThanField, 100);
    keepLeftToRight(moreThanField);
    moreThanField->setText(kit::Amount::show(options.moreThan));
    // filterViews() does not place these two for movements, and a child widget in no layout would
    // show in the corner of its parent.
    if (kind == Kind::movements) {
        moreThanField->hide();
        ages->hide();
    }
    QPointer<PartiesController> self(this);
    wireGrid(table, this, [this](int) { chooseSubAccount(); });
    table.cellSource = [this](int row, int column) { return partyText(row, column); };
    // The raw texts' lengths rank a column's texts as the shown ones would.
    table.lengthSource = [this](int row, int column) -> qsizetype {
        const auto length = [&](const auto &party, const QString *amount) -> qsizetype {
            if (column == 0)
                return party.code.size();
            if (column == 1)
                return namesInEnglish && party.nameEn ? party.nameEn->size() : party.nameAr.size();
            return amount ? amount->size() : 0;
        };
        if (kind == Kind::movements) {
            const S::PartyMovement &party = std::as_const(movements->rows)[row];
            return length(party, movementAmount(party, column - 2));
        }
        const S::PartyBalance &party = std::as_const(balances->rows)[row];
        if (column == 2)
            return party.phone ? party.phone->size() : 0;
        return length(party, balanceAmount(party, column - 3));
    };
    // The salesmen are at hand in the books, so this box gets its entries and its selection at
    // once; the four after it have to wait for the server.
    QList<std::pair<QString, QString>> salesmen;
    for (const S::AccountInfo &account : books->salesmen())
        salesmen.append({account.id, t.name(account.nameAr, account.nameEn)});
    refillChoice(salesman, u"report.allSalesmen"_s, salesmen, options.salesmanId);
    refillChoice(governorate, u"report.allGovernorates"_s, {}, std::nullopt);
    refillChoice(city, u"report.allCities"_s, {}, std::nullopt);
    refillChoice(group, u"report.allGroups"_s, {}, std::nullopt);
    refillChoice(status, u"report.allStatuses"_s, {}, std::nullopt);
    // The zero timer starts the requests after the constructor has returned, which gives
    // freshCopy() time to set reloadWhenFilled before loadChoices() looks at it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadChoices();
    });
}

// Two separate requests, each with its own try block, so that a failure of the lists does not keep
// the places from being filled. The entries carried in options are selected as the boxes fill.
QCoro::Task<void> PartiesController::loadChoices() {
    QPointer<PartiesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    try {
        const QList<S::AccountListInfo> lists = co_await open->accountLists();
        if (!self)
            co_return;
        refillChoice(group, u"report.allGroups"_s, listChoices(lists, S::AccountListKind::accountGroup),
                     options.groupId);
        refillChoice(status, u"report.allStatuses"_s, listChoices(lists, S::AccountListKind::balanceStatus),
                     options.statusId);
    } catch (...) {
        // Without the lists, group and status stay at all.
    }
    // A failed request also gets here, and the controller may have gone during that wait, so the
    // check inside the try block is not enough.
    if (!self)
        co_return;
    try {
        const S::Places places = co_await open->places();
        if (!self)
            co_return;
        refillChoice(governorate, u"report.allGovernorates"_s, named(places.governorates), options.governorate);
        refillChoice(city, u"report.allCities"_s, named(places.cities), options.city);
    } catch (...) {
        // Without the places, governorate and city stay at all.
    }
    if (!self)
        co_return;
    // Set after failures too, so a copy waiting for its choices still loads.
    choicesFilled = true;
    Q_EMIT choicesReady();
    if (reloadWhenFilled) {
        // Cleared before the wait, so the postponed load happens once.
        reloadWhenFilled = false;
        co_await readFilterBar();
    }
}

QString PartiesController::screenTitle() const {
    return t(kind == Kind::balances ? u"report.partyBalances" : u"report.partyMovements");
}

// The boxes are not copied: the copy selects its entries from options, which hold the choices of
// the latest load.
ReportController *PartiesController::makeCopy() {
    return new PartiesController(books, kind, filter, options);
}

// If the copy loaded before its boxes were filled, load() would read them without the carried
// choices and overwrite the ids in options.
ScreenController *PartiesController::freshCopy() {
    auto *copy = new PartiesController(books, kind, filter, options);
    // The carried choices exist only once the copy's lists are filled: it loads then.
    copy->reloadWhenFilled = hasReadBar();
    return copy;
}

QList<QWidget *> PartiesController::filterViews() {
    QList<QWidget *> views{side, type};
    if (kind == Kind::balances)
        views << captionLabel(u"report.moreThan"_s) << moreThanField << ages;
    return views;
}

QList<QWidget *> PartiesController::secondRowViews() {
    return {salesman, governorate, city, group, status, captionLabel(u"report.order"_s), order};
}

QList<QLineEdit *> PartiesController::inputFields() {
    QList<QLineEdit *> fields;
    if (kind == Kind::balances)
        fields.append(moreThanField);
    fields.append(ReportController::inputFields());
    return fields;
}

QList<std::optional<QString>> PartiesController::rowKeys() const {
    return kind == Kind::balances ? rowAccounts(balances) : rowAccounts(movements);
}

// Just one of the two answers is filled in a controller's life, the one matching kind; before the
// first load neither is.
std::optional<QString> PartiesController::rowKey(int row) const {
    if (kind == Kind::balances)
        return balances ? rowAccount(balances->rows, row) : std::nullopt;
    return movements ? rowAccount(movements->rows, row) : std::nullopt;
}

QStringView PartiesController::rowRecord(int row) const {
    if (kind == Kind::balances)
        return balances ? accountRecord(balances->rows, row) : QStringView();
    return movements ? accountRecord(movements->rows, row) : QStringView();
}

// Leaves out the totals row, so the result is also the index of that row in the grid.
qsizetype PartiesController::partyCount() const {
    if (kind == Kind::balances)
        return balances ? balances->rows.size() : 0;
    return movements ? movements->rows.size() : 0;
}

CommandList PartiesController::moreCommands() {
    CommandList list = ReportController::moreCommands();
    if (kind != Kind::balances)
        return list;
    QPointer<PartiesController> self(this);
    // The options are fetched through a closure, so the command gets them as they stand when it
    // asks. It is enabled only with parties on screen and no work running.
    list.append(allStatements(
        this, [self] { return self ? self->options : kit::PartyOptions(); },
        [self] { return self && !self->isBusy && self->partyCount() > 0; }));
    return list;
}

// The minimum amount enters options here and not in load(). A text that is no amount shows an
// error, returns false and leaves the previous amount in force; a valid one is written back in its
// standard form.
bool PartiesController::checkFilterField(QLineEdit *field) {
    if (field != moreThanField)
        return ReportController::checkFilterField(field);
    const std::optional<kit::Decimal> amount = kit::Amount::parse(field->text());
    if (!amount) {
        show(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s)));
        return false;
    }
    options.moreThan = *amount;
    field->setText(kit::Amount::show(*amount));
    clearMessage();
    return true;
}

// The indexes follow the entry order set in the constructor. For side, "both" is a value of its
// own, while for type it is expressed by no value.
QCoro::Task<void> PartiesController::load(kit::ReportFilter given) {
    options.side = side->currentIndex() == 1   ? S::PartySide::receivable
                   : side->currentIndex() == 2 ? S::PartySide::payable
                                               : S::PartySide::both;
    options.type = type->currentIndex() == 1   ? std::optional(S::AccountType::customer)
                   : type->currentIndex() == 2 ? std::optional(S::AccountType::supplier)
                                               : std::nullopt;
    options.order = order->currentIndex() == 1 ? S::PartyOrder::name : S::PartyOrder::code;
    options.ages = ages->isChecked();
    options.salesmanId = chosenString(salesman);
    options.governorate = chosenString(governorate);
    options.city = chosenString(city);
    options.groupId = chosenString(group);
    options.statusId = chosenString(status);
    // The options go by value into the frame of loadParties(), so a change made during the wait
    // touches neither the request nor asked.ages, which decides the columns afterwards.
    return loadParties(std::move(given), options);
}

QCoro::Task<void> PartiesController::loadParties(kit::ReportFilter given, kit::PartyOptions asked) {
    QPointer<PartiesController> self(this);
    // Holding the books here keeps them alive until the answer arrives, even if the controller is
    // deleted first.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    if (kind == Kind::balances) {
        S::PartyBalances answer = co_await open->partyBalances(given, asked);
        if (self)
            showBalances(std::move(answer), asked.ages);
    } else {
        S::PartyMovements answer = co_await open->partyMovements(given, asked);
        if (self)
            showMovements(std::move(answer));
    }
}

void PartiesController::showBalances(S::PartyBalances answer, bool withAges) {
    balances = std::move(answer);
    // Columns 5 to 10 are the six ages. They are hidden rather than removed, so the column numbers
    // used by partyText() stay the same either way.
    for (int column = 5; column < 11; ++column)
        table.table()->setColumnHidden(column, !withAges);
    // The texts follow the columns of balances: nothing under the code, the word for the total
    // under the name, nothing under the phone, then debit, credit and the ages.
    QStringList totals{QString(), t(u"report.total"), QString(), amountCell(balances->debit),
                       amountCell(balances->credit)};
    for (const QString &age : std::as_const(balances->ages))
        totals.append(amountCell(age));
    showParties(std::move(totals));
}

void PartiesController::showMovements(S::PartyMovements answer) {
    movements = std::move(answer);
    QStringList totals{QString(), t(u"report.total")};
    for (int at = 0; at < movementKeys.size(); ++at) {
        const QString *amount = movementAmount(movements->total, at);
        // A missing total of sales or purchases is formatted as zero, whereas a party's own
        // missing figure leaves its cell empty.
        totals.append(amountCell(amount ? *amount : u"0"_s));
    }
    showParties(std::move(totals));
}

// The answer must be stored before this call, because partyCount() reads it.
void PartiesController::showParties(QStringList totals) {
    namesInEnglish = t.language() == kit::Language::en;
    // One row more than there are parties: 25 parties give 26 rows, with the totals at index 25.
    table.emptyRows(partyCount() + 1);
    // The totals row gets ready texts, since it belongs to no party and partyText() returns an
    // empty text for its index.
    table.rows.last() = {std::move(totals), true};
    table.reload();
    isLoaded = true;
    count.value->setText(QString::number(partyCount()));
}

QString PartiesController::partyText(qsizetype at, int column) const {
    // The two row types are unrelated, but both have code, nameAr and nameEn, so a generic closure
    // serves them both.
    const auto shown = [&](const auto &party, const QString *amount) -> QString {
        if (column == 0)
            return party.code;
        if (column == 1)
            return t.name(party.nameAr, party.nameEn);
        return amountText(amount);
    };
    if (kind == Kind::balances) {
        if (!balances || at < 0 || at >= balances->rows.size())
            return {};
        const S::PartyBalance &party = std::as_const(balances->rows)[at];
        if (column == 2)
            return party.phone.value_or(QString());
        // Three columns come before the amounts here because of the phone, but two for movements.
        // Column 5 of balances becomes position 2, the first age.
        return shown(party, balanceAmount(party, column - 3));
    }
    if (!movements || at < 0 || at >= movements->rows.size())
        return {};
    const S::PartyMovement &party = std::as_const(movements->rows)[at];
    return shown(party, movementAmount(party, column - 2));
}

// Exports by the stored filter and options, so a box changed since the latest load has no effect
// on the file.
QCoro::Task<QByteArray> PartiesController::file(S::ReportFormat format) {
    return kind == Kind::balances ? books->partyBalancesFile(filter, options, format)
                                  : books->partyMovementsFile(filter, options, format);
}

// Showing the screen starts no load here; the focus is aimed at toField, with a condition that
// turns true once a report is loaded or the controller is gone.
void PartiesController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<PartiesController> self(this);
    focusWhenIdle(this, toField, [self] { return !self || self->isLoaded; });
}

} // namespace ui
