/*
 * Lists the saved vouchers of one kind, receipts or payments, and lets the user search, open and
 * import them. The paged base class drives the list: fetch brings one page, gridRow turns a
 * voucher into cells, and showSearch describes the search in words. The search form begins with
 * the list's current search and gives back an edited copy. columnsOf and gridRow depend on the
 * same column order and have to change together. Import and the empty sheet are coroutines, so
 * what they need after a wait is held by a QPointer or a copied shared pointer.
 */
#include "AccountingUI/treasury/VoucherListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QString trimmedBlanks(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

} // namespace

// ---- The search form

VoucherSearchForm::VoucherSearchForm(QWidget *parent, kit::VoucherSearch given,
                                     QList<S::AccountInfo> accounts,
                                     std::function<void(std::optional<kit::VoucherSearch>)> finished)
    : SearchSheet(parent, 440, std::move(finished)), search(std::move(given)), numberField(new QLineEdit),
      fromField(new DateField(search.from)), toField(new DateField(search.to)),
      accountField(new AccountText(std::move(accounts))), suggestions(accountField->suggestions),
      textField(new QLineEdit(search.text)) {
    // Members are initialised in the order the header declares them: `search` first, since the
    // date and text fields read it after `given` has been moved from, and `accountField` before
    // `suggestions`, which takes its pointer from it.
    kit::Texts &t = kit::Texts::shared();
    if (search.number)
        numberField->setText(QString::number(*search.number));
    // The number keeps its left-to-right order even where the form itself runs right to left.
    keepLeftToRight(numberField);
    if (search.account)
        accountField->setText(search.account->code);
    fields()->addRow(t(u"voucher.number"), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    accountField->addTo(fields(), t(u"voucher.account"));
    fields()->addRow(t(u"voucher.searchText"), textField);
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

kit::VoucherSearch VoucherSearchForm::accepted() const {
    // Starting from a copy of the old search keeps any part of it that has no field on this form.
    // The number is read first, then the account, then the two days, so of several bad entries the
    // earliest in that order is reported.
    kit::VoucherSearch result = search;
    // A field that does not read is the one the sheet focuses with its error.
    result.number = readField(
        numberField, [](QLineEdit *in) { return typedSearchNumber(in->text(), u"treasury.numberInvalid"); });
    result.account = readField(accountField, [](AccountText *in) { return in->resolve(); });
    result.from = readField(fromField, &DateField::searchedDay);
    result.to = readField(toField, &DateField::searchedDay);
    result.text = trimmedBlanks(textField->text());
    return result;
}

// ---- The list

namespace {

// A receipt gets nine columns and a payment eight: the card column goes in at index 5, after the
// five common ones, so the indexes before it are the same for both kinds. gridRow must add its
// cells in this order.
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

// The base class is built before the member `kind`, so the columns are chosen from the parameter
// `listKind`.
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

// The copy shares the open books and begins with the search now in force, but loads its own rows.
// It is built without a parent, so the caller has to take charge of it.
ScreenController *VoucherListController::freshCopy() {
    return new VoucherListController(books, kind, search);
}

CommandList VoucherListController::moreCommands() {
    // The commands may be kept longer than this screen, so their lambdas hold a QPointer. Once the
    // screen is gone, they report themselves disabled and running them does nothing.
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

// Asks with the `wanted` it was given and not with the member `search`, so the page belongs to the
// search it was requested for. Both arguments are taken by value because the coroutine still needs
// them after it suspends.
QCoro::Task<VoucherListController::Page> VoucherListController::fetch(kit::VoucherSearch wanted,
                                                                      qint64 number) {
    S::VoucherPage found = co_await books->vouchers(kind, wanted, number);
    co_return Page{std::move(found.items), found.totalCount, shownAmount(found.totalAmount)};
}

void VoucherListController::rowsShown() {
    // References of ordinary length whole: the cap stays the column's, within which the grid fits every
    // page that comes, so it is set with the first rows only (a page put under them is measured alone).
    if (referencesFitted || grid.rows.isEmpty())
        return;
    // Set after the check for empty rows, so a search that finds nothing does not use up the
    // single fitting; the first page with rows does.
    referencesFitted = true;
    // Column 2 is the voucher reference for both kinds. It starts 90 wide in columnsOf and may
    // grow up to 240 here.
    grid.fitToContents(2, 240);
}

void VoucherListController::showSearch() {
    SearchLine line(t);
    line.addNumberAndPeriod(t(u"voucher.number"), search.number, search.from, search.to);
    // The account is described by its name in the user's language, although the form shows its
    // code.
    if (search.account)
        line.add(t(u"voucher.account"), t.name(search.account->nameAr, search.account->nameEn));
    if (!search.text.isEmpty())
        line.add(t(u"voucher.searchText"), search.text);
    searchText->setText(line.shown(!search.isEmpty(), t(u"voucher.all")));
}

Grid::Row VoucherListController::gridRow(const S::VoucherSummary &voucher) const {
    // A date that does not read as an ISO day leaves its cell blank, and the rest of the row is
    // still shown.
    const std::optional<kit::Day> day = kit::Day::fromIso(voucher.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(voucher.number),
                      voucher.manualNumber.value_or(QString()), shownAmount(voucher.total),
                      shownAmount(voucher.cashAmount)};
    if (kind == S::VoucherKind::receipt)
        cells.append(shownAmount(voucher.otherAmount));
    // The status text is looked up by a key made from the wire value, so a new status needs a
    // matching "voucher.state." text.
    cells += {shownAmount(voucher.chequesAmount), t.name(voucher.party.nameAr, voucher.party.nameEn),
              t(u"voucher.state."_s + api::wire(voucher.status))};
    return Grid::Row{cells};
}

void VoucherListController::openSelected() {
    const int row = grid.selectedRow();
    // The selected row is used as an index into `items`, so the grid's rows and `items` must stay
    // in step. With no selection, no shell or no open books, nothing happens.
    if (row < 0 || row >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the voucher.
    app->showDocument(kind == S::VoucherKind::receipt ? u"receiptVoucher"_s : u"paymentVoucher"_s,
                      items[row].id);
}

void VoucherListController::editSearch() {
    // A second call while a sheet is already up is ignored, so search forms do not pile up.
    if (presentsSheet(this))
        return;
    auto *form = new VoucherSearchForm(this, search, books->accounts(), searchDone());
    presentSearch(form, form->numberField);
}

// The list is taken by value: the coroutine indexes it after the alert is answered, when the
// caller's list may have changed.
QCoro::Task<std::optional<QString>> VoucherListController::chooseBranch(QList<S::BranchInfo> active) {
    auto *alert = new Alert(this, t(u"voucher.importBranch"));
    auto *choice = new QComboBox;
    for (const S::BranchInfo &branch : std::as_const(active))
        choice->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
    alert->setAccessory(choice);
    alert->initialFocus = choice;
    alert->addButton(t(u"action.importExcel"));
    alert->addButton(t(u"action.cancel"));
    // The alert is a child of this screen and can be destroyed while the answer is awaited.
    // `choice` goes with it, so `held` is tested before `choice` is touched.
    QPointer<Alert> held(alert);
    const int answer = co_await alert->ask();
    std::optional<QString> chosen;
    // Answer 0 is the first button added, the import one. The combo box was filled in the order of
    // `active`, so its index picks the branch directly: the third entry, index 2, is active[2].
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
    // With no active branch there is nowhere to import to, and the command ends without a message.
    // With exactly one, that branch is used without asking.
    if (active.isEmpty())
        co_return;
    QPointer<VoucherListController> self(this);
    QString branchId = active.front().id;
    if (active.size() > 1) {
        // The vouchers go to the branch the user names, not silently to the first one.
        const std::optional<QString> chosen = co_await askBranch(active);
        // The screen may have closed during the question, so `self` is checked before `books` and
        // `kind` are read below.
        if (!self || !chosen)
            co_return;
        branchId = *chosen;
    }
    // The sending lambda captures copies and not `this`, so it keeps the books alive and works
    // even if the screen closes during the upload.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::VoucherKind sent = kind;
    Send send = [held, sent, branchId](QByteArray bytes, bool checkOnly) {
        return held->importVouchers(sent, branchId, std::move(bytes), checkOnly);
    };
    // Built apart: g++ 12 mishandles a capturing lambda inside a co_await expression.
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
        // Reloads with an empty search, so that a filter set earlier does not hide the vouchers
        // just imported.
        return self ? self->load(kit::VoucherSearch()) : noWork();
    };
    co_await importFile(std::move(send), std::move(completed));
}

QCoro::Task<void> VoucherListController::saveEmptySheet() {
    // As in the import, the producing lambda owns its share of the books and its own copy of the
    // kind, and does not depend on the screen.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::VoucherKind sheetKind = kind;
    Produce produce = [held, sheetKind] { return held->voucherSheet(sheetKind); };
    co_await exportFile(FileType::spreadsheet, true, std::nullopt, std::move(produce));
}

} // namespace ui
