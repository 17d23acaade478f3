#include "AccountingUI/treasury/VoucherListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QString trimmedBlanks(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

// An optional day typed through the mask: no digit at all is no day.
std::optional<kit::Day> typedDay(const DateField *field) {
    if (kit::Day::digits(field->text()).isEmpty())
        return std::nullopt;
    if (std::optional<kit::Day> day = field->day())
        return day;
    throw kit::ServerError(u"client.dateInvalid"_s);
}

QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

} // namespace

// ---- The search form

VoucherSearchForm::VoucherSearchForm(QWidget *parent, kit::VoucherSearch given, QList<S::AccountInfo> known,
                                     std::function<void(std::optional<kit::VoucherSearch>)> finished)
    : FormSheet(
          parent, kit::Texts::shared()(u"action.search"), u"action.search"_s, 440,
          [this] { return submit(); }, [this] { done(std::nullopt); }),
      search(std::move(given)), numberField(new QLineEdit), fromField(new DateField(search.from)),
      toField(new DateField(search.to)), accountField(new QLineEdit), accountName(new QLabel),
      textField(new QLineEdit(search.text)), suggestions(new QWidget), accounts(std::move(known)),
      done(std::move(finished)), links(new QVBoxLayout(suggestions)) {
    kit::Texts &t = kit::Texts::shared();
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(2);
    accountName->setForegroundRole(QPalette::PlaceholderText);
    if (search.number)
        numberField->setText(QString::number(*search.number));
    keepLeftToRight(numberField);
    if (search.account)
        accountField->setText(search.account->code);
    fields()->addRow(t(u"voucher.number"), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    fields()->addRow(t(u"voucher.account"), accountField);
    fields()->addRow(QString(), suggestions);
    fields()->addRow(QString(), accountName);
    fields()->addRow(t(u"voucher.searchText"), textField);
    connect(accountField, &QLineEdit::textEdited, this, [this] { showSuggestions(); });
    showSuggestions();
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

QList<S::AccountInfo> VoucherSearchForm::suggested() const {
    if (search.account && accountField->text() == search.account->code)
        return {};
    return kit::AccountSearch(accounts, false).find(accountField->text(), 6);
}

void VoucherSearchForm::showSuggestions() {
    while (QLayoutItem *item = links->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    kit::Texts &t = kit::Texts::shared();
    const QList<S::AccountInfo> found = suggested();
    for (const S::AccountInfo &account : found) {
        auto *link = new QPushButton(account.code + u"  "_s + t.name(account.nameAr, account.nameEn));
        link->setObjectName(account.id);
        link->setFlat(true);
        link->setAutoDefault(false);
        followAppearance(link, [link] { link->setStyleSheet(u"text-align: left; color: palette(link);"_s); });
        connect(link, &QPushButton::clicked, this, [this, account] { pick(account); });
        links->addWidget(link);
        link->show();
    }
    suggestions->setVisible(!found.isEmpty());
    const bool named = search.account && accountField->text() == search.account->code;
    accountName->setText(named ? t.name(search.account->nameAr, search.account->nameEn) : QString());
    accountName->setVisible(named);
}

void VoucherSearchForm::pick(const S::AccountInfo &account) {
    search.account = account;
    accountField->setText(account.code);
    showSuggestions();
}

kit::VoucherSearch VoucherSearchForm::accepted() const {
    kit::VoucherSearch result = search;
    const QString number = trimmedBlanks(kit::Digits::latin(numberField->text()));
    std::optional<qint64> chosenNumber;
    if (!number.isEmpty()) {
        bool read = false;
        const qint64 value =
            number.size() <= 7 && number != u"+" && number != u"-" ? number.toLongLong(&read) : 0;
        const bool plain = std::all_of(number.cbegin() + ((number[0] == u'+' || number[0] == u'-') ? 1 : 0),
                                       number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!read || !plain)
            throw kit::ServerError(u"treasury.numberInvalid"_s);
        chosenNumber = value;
    }
    const QString account = trimmedBlanks(accountField->text());
    std::optional<S::AccountInfo> chosenAccount;
    if (!account.isEmpty()) {
        const kit::AccountSearch lookup(accounts, false);
        if (search.account && account == search.account->code)
            chosenAccount = search.account;
        else if (std::optional<S::AccountInfo> exact = lookup.exact(account))
            chosenAccount = exact;
        else if (const QList<S::AccountInfo> found = lookup.find(accountField->text(), 6); !found.isEmpty())
            chosenAccount = found.front();
        else
            throw kit::ServerError(u"account.unknown"_s);
    }
    result.number = chosenNumber;
    result.account = chosenAccount;
    result.from = typedDay(fromField);
    result.to = typedDay(toField);
    result.text = trimmedBlanks(textField->text());
    return result;
}

QCoro::Task<void> VoucherSearchForm::submit() {
    const kit::VoucherSearch chosen = accepted();
    done(chosen);
    co_return;
}

// ---- The list

namespace {

QList<Grid::Column> columnsOf(S::VoucherKind kind) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"cheque.date"_s, {}, Kind::code, 95},
                                {u"cheque.number"_s, {}, Kind::code, 70},
                                {u"voucher.reference"_s, {}, Kind::code, 90},
                                {u"cheque.amount"_s, {}, Kind::amount, 110},
                                {u"voucher.cashShort"_s, {}, Kind::amount, 110}};
    if (kind == S::VoucherKind::receipt)
        columns.append({u"voucher.card"_s, {}, Kind::amount, 110});
    columns += {{u"voucher.chequesShort"_s, {}, Kind::amount, 110},
                {u"voucher.account"_s, {}, Kind::text, 260},
                {u"journal.status"_s, {}, Kind::text, 90}};
    return columns;
}

} // namespace

VoucherListController::VoucherListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             S::VoucherKind listKind, kit::VoucherSearch wanted,
                                             QWidget *parent)
    : PagedListController(std::move(openBooks), columnsOf(listKind), std::move(wanted), parent),
      kind(listKind), searchText(new ElidedLabel) {
    askBranch = [this](QList<S::BranchInfo> active) { return chooseBranch(std::move(active)); };
    placeViews(searchText);
}

QString VoucherListController::screenTitle() const {
    return t(kind == S::VoucherKind::receipt ? u"voucher.allReceipts" : u"voucher.allPayments");
}

ScreenController *VoucherListController::freshCopy() {
    return new VoucherListController(books, kind, search);
}

CommandList VoucherListController::moreCommands() {
    QPointer<VoucherListController> self(this);
    const auto mayImport = [self] {
        return self && !self->isBusy && self->books->can(u"treasury.vouchers"_s);
    };
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = mayImport;
    import.run = [self]()->QCoro::Task<void> { return self ? self->importVouchers() : noWork();
};
Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s};
sheet.isEnabled = mayImport;
sheet.run = [self]() -> QCoro::Task<void> { return self ? self->saveEmptySheet() : noWork(); };
return {std::nullopt, import, sheet};
} // namespace ui

QCoro::Task<VoucherListController::Page> VoucherListController::fetch(kit::VoucherSearch wanted,
                                                                      qint64 number) {
    S::VoucherPage found = co_await books->vouchers(kind, wanted, number);
    co_return Page{std::move(found.items), found.totalCount, amountText(found.totalAmount)};
}

void VoucherListController::rowsShown() {
    grid.fitToContents(2, 240); // references of ordinary length whole
}

void VoucherListController::showSearch() {
    if (search.isEmpty()) {
        searchText->setText(t(u"voucher.all"));
    } else {
        QStringList parts;
        if (search.number)
            parts.append(t(u"voucher.number") + u": "_s + QString::number(*search.number));
        if (search.from)
            parts.append(t(u"report.from") + u": "_s + search.from->shown());
        if (search.to)
            parts.append(t(u"report.to") + u": "_s + search.to->shown());
        if (search.account)
            parts.append(t(u"voucher.account") + u": "_s +
                         t.name(search.account->nameAr, search.account->nameEn));
        if (!search.text.isEmpty())
            parts.append(t(u"voucher.searchText") + u": "_s + search.text);
        searchText->setText(t(u"journal.found") + u"  "_s + parts.join(u"  \u00B7  "_s));
    }
}

Grid::Row VoucherListController::gridRow(const S::VoucherSummary &voucher) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(voucher.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(voucher.number),
                      voucher.manualNumber.value_or(QString()), amountText(voucher.total),
                      amountText(voucher.cashAmount)};
    if (kind == S::VoucherKind::receipt)
        cells.append(amountText(voucher.otherAmount));
    cells += {amountText(voucher.chequesAmount), t.name(voucher.party.nameAr, voucher.party.nameEn),
              t(u"voucher.state."_s + api::wire(voucher.status))};
    return Grid::Row{cells};
}

void VoucherListController::openSelected() {
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the voucher.
    app->showDocument(kind == S::VoucherKind::receipt ? u"receiptVoucher"_s : u"paymentVoucher"_s,
                      items[row].id);
}

void VoucherListController::editSearch() {
    if (presentsSheet(this))
        return;
    auto *form = new VoucherSearchForm(this, search, books->accounts(), searchDone());
    presentSearch(form, form->numberField);
}

QCoro::Task<std::optional<QString>> VoucherListController::chooseBranch(QList<S::BranchInfo> active) {
    auto *alert = new Alert(this, t(u"voucher.importBranch"));
    auto *choice = new QComboBox;
    for (const S::BranchInfo &branch : std::as_const(active))
        choice->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
    alert->setAccessory(choice);
    alert->initialFocus = choice;
    alert->addButton(t(u"action.importExcel"));
    alert->addButton(t(u"action.cancel"));
    QPointer<Alert> held(alert);
    const int answer = co_await alert->ask();
    std::optional<QString> chosen;
    if (answer == 0 && held && choice->currentIndex() >= 0 && choice->currentIndex() < active.size())
        chosen = active[choice->currentIndex()].id;
    if (held)
        held->deleteLater();
    co_return chosen;
}

QCoro::Task<void> VoucherListController::importVouchers() {
    QList<S::BranchInfo> active;
    for (const S::BranchInfo &branch : books->branches())
        if (branch.isActive)
            active.append(branch);
    if (active.isEmpty())
        co_return;
    QPointer<VoucherListController> self(this);
    QString branchId = active.front().id;
    if (active.size() > 1) {
        // The vouchers go to the branch the user names, not silently to the first one.
        const std::optional<QString> chosen = co_await askBranch(active);
        if (!self || !chosen)
            co_return;
        branchId = *chosen;
    }
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::VoucherKind sent = kind;
    Send send = [held, sent, branchId](QByteArray bytes, bool checkOnly) {
        return held->importVouchers(sent, branchId, std::move(bytes), checkOnly);
    };
    // Built apart: g++ 12 mishandles a capturing lambda inside a co_await expression.
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
        return self ? self->load(kit::VoucherSearch()) : noWork();
    };
    co_await importFile(std::move(send), std::move(completed));
}

QCoro::Task<void> VoucherListController::saveEmptySheet() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::VoucherKind sheetKind = kind;
    Produce produce = [held, sheetKind] { return held->voucherSheet(sheetKind); };
    co_await exportFile(FileType::spreadsheet, true, std::nullopt, std::move(produce));
}

} // namespace ui
