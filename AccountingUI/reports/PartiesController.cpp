#include "AccountingUI/reports/PartiesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/GridWiring.h"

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

const QStringList movementKeys = {u"opening"_s,  u"sales"_s,           u"purchases"_s,   u"receipts"_s,
                                  u"chequesInHand"_s, u"payments"_s,   u"returnedCheques"_s, u"journalDebit"_s,
                                  u"journalCredit"_s, u"endorsed"_s,   u"balance"_s};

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

void fillKeyed(QComboBox *choice, const QString &prefix, const QStringList &values, int selected) {
    for (const QString &value : values)
        choice->addItem(kit::Texts::shared()(prefix + value));
    choice->setCurrentIndex(std::max(0, selected));
}

QList<std::pair<QString, QString>> named(const QList<QString> &names) {
    QList<std::pair<QString, QString>> pairs;
    for (const QString &name : names)
        pairs.append({name, name});
    return pairs;
}

QList<std::pair<QString, QString>> listChoices(const QList<S::AccountListInfo> &entries, S::AccountListKind kind) {
    QList<std::pair<QString, QString>> pairs;
    for (const S::AccountListInfo &entry : entries)
        if (entry.kind == kind)
            pairs.append({entry.id, kit::Texts::shared().name(entry.name, entry.nameEn)});
    return pairs;
}

QStringList amountCells(const QList<QString> &amounts) {
    QStringList cells;
    for (const QString &amount : amounts)
        cells.append(amountCell(amount));
    return cells;
}

QStringList movementCells(const S::PartyMovement &m) {
    return amountCells({m.opening, m.sales.value_or(u"0"_s), m.purchases.value_or(u"0"_s), m.receipts,
                        m.chequesInHand, m.payments, m.returnedCheques, m.journalDebit, m.journalCredit, m.endorsed,
                        m.balance});
}

} // namespace

PartiesController::PartiesController(std::shared_ptr<kit::CompanyBooks> openBooks, Kind chosen,
                                     kit::ReportFilter start, kit::PartyOptions given, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), kind(chosen), options(std::move(given)),
      moreThanField(new QLineEdit(this)), side(new QComboBox(this)), type(new QComboBox(this)),
      order(new QComboBox(this)), ages(new QCheckBox(t(u"report.withAges"), this)), salesman(new QComboBox(this)),
      governorate(new QComboBox(this)), city(new QComboBox(this)), group(new QComboBox(this)),
      status(new QComboBox(this)), count(makeTotalPair(u"report.partyCount"_s)), table(fittedHeadings(columns(chosen))) {
    fillKeyed(side, u"report.side."_s, {u"both"_s, u"receivable"_s, u"payable"_s},
              options.side == S::PartySide::receivable ? 1 : options.side == S::PartySide::payable ? 2 : 0);
    fillKeyed(type, u"report.party."_s, {u"both"_s, u"customer"_s, u"supplier"_s},
              options.type == S::AccountType::customer ? 1 : options.type == S::AccountType::supplier ? 2 : 0);
    fillKeyed(order, u"report.order."_s, {u"code"_s, u"name"_s}, options.order == S::PartyOrder::name ? 1 : 0);
    ages->setChecked(options.ages);
    moreThanField->setAlignment(Qt::AlignRight);
    moreThanField->setFixedWidth(100);
    keepLeftToRight(moreThanField);
    moreThanField->setText(kit::Amount::show(options.moreThan));
    if (kind == Kind::movements) {
        moreThanField->hide();
        ages->hide();
    }
    QPointer<PartiesController> self(this);
    wireGrid(table, this, [this](int) { chooseSubAccount(); });
    QList<std::pair<QString, QString>> salesmen;
    for (const S::AccountInfo &account : books->salesmen())
        salesmen.append({account.id, t.name(account.nameAr, account.nameEn)});
    refillChoice(salesman, u"report.allSalesmen"_s, salesmen, options.salesmanId);
    refillChoice(governorate, u"report.allGovernorates"_s, {}, std::nullopt);
    refillChoice(city, u"report.allCities"_s, {}, std::nullopt);
    refillChoice(group, u"report.allGroups"_s, {}, std::nullopt);
    refillChoice(status, u"report.allStatuses"_s, {}, std::nullopt);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadChoices();
    });
}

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
    choicesFilled = true;
    Q_EMIT choicesReady();
    if (reloadWhenFilled) {
        reloadWhenFilled = false;
        co_await readFilterBar();
    }
}

QString PartiesController::screenTitle() const {
    return t(kind == Kind::balances ? u"report.partyBalances" : u"report.partyMovements");
}

ReportController *PartiesController::makeCopy() {
    return new PartiesController(books, kind, filter, options);
}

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
    QList<std::optional<QString>> keys;
    for (const QString &id : accounts)
        keys.append(id);
    return keys;
}

CommandList PartiesController::moreCommands() {
    CommandList list = ReportController::moreCommands();
    if (kind != Kind::balances)
        return list;
    QPointer<PartiesController> self(this);
    list.append(allStatements(
        this, [self] { return self ? self->options : kit::PartyOptions(); },
        [self] { return self && !self->isBusy && !self->accounts.isEmpty(); }));
    return list;
}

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
    return loadParties(std::move(given), options);
}

QCoro::Task<void> PartiesController::loadParties(kit::ReportFilter given, kit::PartyOptions asked) {
    QPointer<PartiesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<Grid::Row> rows;
    QList<QString> ids;
    if (kind == Kind::balances) {
        const S::PartyBalances answer = co_await open->partyBalances(given, asked);
        if (!self)
            co_return;
        for (const S::PartyBalance &party : answer.rows) {
            ids.append(party.accountId);
            QStringList cells{party.code, t.name(party.nameAr, party.nameEn), party.phone.value_or(QString()),
                              amountCell(party.debit), amountCell(party.credit)};
            cells.append(amountCells(party.ages));
            rows.append({cells});
        }
        QStringList total{QString(), t(u"report.total"), QString(), amountCell(answer.debit),
                          amountCell(answer.credit)};
        total.append(amountCells(answer.ages));
        rows.append({total, true});
        for (int column = 5; column < 11; ++column)
            table.table()->setColumnHidden(column, !asked.ages);
    } else {
        const S::PartyMovements answer = co_await open->partyMovements(given, asked);
        if (!self)
            co_return;
        for (const S::PartyMovement &party : answer.rows) {
            ids.append(party.accountId);
            QStringList cells{party.code, t.name(party.nameAr, party.nameEn)};
            cells.append(movementCells(party));
            rows.append({cells});
        }
        QStringList total{QString(), t(u"report.total")};
        total.append(movementCells(answer.total));
        rows.append({total, true});
    }
    accounts = std::move(ids);
    table.rows = std::move(rows);
    table.reload();
    isLoaded = true;
    count.value->setText(QString::number(accounts.size()));
}

QCoro::Task<QByteArray> PartiesController::file(S::ReportFormat format) {
    return kind == Kind::balances ? books->partyBalancesFile(filter, options, format)
                                  : books->partyMovementsFile(filter, options, format);
}

void PartiesController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<PartiesController> self(this);
    focusWhenIdle(this, toField, [self] { return !self || self->isLoaded; });
}

} // namespace ui
