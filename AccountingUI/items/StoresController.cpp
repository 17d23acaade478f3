/*
 * Lists the stores and edits one at a time in a sheet. Loading refreshes the books before fetching
 * the stores, and gridRow then resolves the ids of a store to names. The open method builds a
 * StoreForm and gives it a save function; the form turns its fields into a StoreInput and awaits
 * that function, which closes the sheet and reloads the list on success. The id passed with the
 * input tells an edited store from a new one.
 */
#include "AccountingUI/items/StoresController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order is shared with gridRow, which must give its seven cells in the same sequence; a column
// added here needs a cell there.
QList<Grid::Column> storeColumns() {
    return {{u"store.number"_s, {}, Grid::Kind::code, 60},
            {u"store.nameAr"_s, {}, Grid::Kind::text, 240},
            {u"store.nameEn"_s, {}, Grid::Kind::text, 200},
            {u"journal.branch"_s, {}, Grid::Kind::text, 150},
            {u"journal.costCentre"_s, {}, Grid::Kind::text, 150},
            {u"store.cashAccount"_s, {}, Grid::Kind::text, 200},
            {u"account.state"_s, {}, Grid::Kind::text, 80}};
}

// The books are taken by value, so the coroutine keeps them alive across both waits even if the
// screen closes. The refresh comes first, as gridRow later reads branches, cost centres and
// accounts from the books without waiting.
QCoro::Task<QList<S::StoreInfo>> refreshedStores(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->refresh();
    QList<S::StoreInfo> stores = co_await books->stores();
    co_return stores;
}

// If the save throws, the last step is not reached, so the sheet stays open with what was typed.
// The save itself does not need the screen: if that has closed, only the reload is left out.
QCoro::Task<void> savingStore(std::shared_ptr<kit::CompanyBooks> books, QPointer<StoresController> screen,
                              S::StoreInput input, std::optional<QString> over) {
    co_await books->save(std::move(input), std::move(over));
    if (screen)
        screen->closeSheetAndReload();
}

// Returns a pointer into the list given, or null when no record has the id. The pointer is good
// only while that list lives and is not changed.
template <class Record> const Record *byId(const QList<Record> &records, const QString &id) {
    for (const Record &record : records)
        if (record.id == id)
            return &record;
    return nullptr;
}

} // namespace

StoresController::StoresController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ListController(std::move(openBooks), storeColumns(), parent) {}

QString StoresController::screenTitle() const {
    return t(u"screen.stores");
}

ScreenController *StoresController::freshCopy() {
    return new StoresController(books);
}

bool StoresController::mayEdit() const {
    return books->can(u"items.manage"_s);
}

CommandList StoresController::moreCommands() {
    return {};
}

QCoro::Task<QList<S::StoreInfo>> StoresController::load() {
    return refreshedStores(books);
}

Grid::Row StoresController::gridRow(const S::StoreInfo &store) const {
    // Held in locals because byId returns pointers into these lists, which are used until the row
    // is built. An id that is not found leaves its cell blank.
    const QList<S::BranchInfo> branches = books->branches();
    const QList<S::CostCentreInfo> centres = books->costCentres();
    const QList<S::AccountInfo> accounts = books->accounts();
    const S::BranchInfo *branch = byId(branches, store.branchId);
    const S::CostCentreInfo *centre = store.costCentreId ? byId(centres, *store.costCentreId) : nullptr;
    const S::AccountInfo *cash = store.cashAccountId ? byId(accounts, *store.cashAccountId) : nullptr;
    return {{QString::number(store.number), store.nameAr, store.nameEn.value_or(QString()),
             branch ? t.name(branch->nameAr, branch->nameEn) : QString(),
             centre ? t.name(centre->nameAr, centre->nameEn) : QString(),
             cash ? cash->code + u' ' + t.name(cash->nameAr, cash->nameEn) : QString(),
             store.isActive ? QString() : t(u"account.inactive")},
            false,
            0,
            std::nullopt};
}

// Does nothing while a sheet is already up, so a second one is not stacked over it.
void StoresController::open(const std::optional<S::StoreInfo> &store) {
    if (presentsSheet(this))
        return;
    QPointer<StoresController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const std::optional<QString> over = store ? std::optional<QString>(store->id) : std::nullopt;
    // The function holds the books and a guarded pointer rather than the bare screen, so a save
    // under way can finish after the screen is gone. An empty id means a new store.
    StoreForm::Save save = [open, self, over](S::StoreInput input) {
        return savingStore(open, self, std::move(input), over);
    };
    auto *form = new StoreForm(this, books, store, std::move(save),
                               [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// The active box is made only for an edited store. A new store has none, and input then reports it
// as active.
StoreForm::StoreForm(QWidget *parent, std::shared_ptr<kit::CompanyBooks> openBooks,
                     std::optional<S::StoreInfo> edited, Save save, std::function<void()> cancel)
    : FormSheet(
          parent, kit::Texts::shared()(u"screen.stores"), u"action.save"_s, 460, [this] { return send(); },
          std::move(cancel)),
      nameAr(new QLineEdit), nameEn(new QLineEdit), branch(new QComboBox), centre(new QComboBox),
      cash(new QLineEdit), cashName(new QLabel), active(edited ? new QCheckBox : nullptr),
      books(std::move(openBooks)), store(std::move(edited)), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // The form deletes itself however it is closed, so open keeps no pointer to it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    // The branch: the first active one for a new store, the store's own otherwise, even when inactive now.
    const QList<S::BranchInfo> branches = books->branches();
    QString chosenBranch;
    for (const S::BranchInfo &one : branches)
        if (one.isActive) {
            chosenBranch = one.id;
            break;
        }
    if (store)
        chosenBranch = store->branchId;
    // Inactive branches are left out, except the store's own; without that exception, opening and
    // saving an old store would lose its branch. If no branch matches, findData gives -1 and none
    // is selected.
    for (const S::BranchInfo &one : branches)
        if (one.isActive || one.id == chosenBranch)
            branch->addItem(t.name(one.nameAr, one.nameEn), one.id);
    branch->setCurrentIndex(branch->findData(chosenBranch));

    const std::optional<QString> chosenCentre = store ? store->costCentreId : std::nullopt;
    // The dash carries no data, which input reads as no cost centre. It stands at index 0, so the
    // max below turns a findData result of -1 into the dash.
    centre->addItem(u"-"_s);
    for (const S::CostCentreInfo &one : books->costCentres())
        if (one.isActive || one.id == chosenCentre)
            centre->addItem(t.name(one.nameAr, one.nameEn), one.id);
    centre->setCurrentIndex(chosenCentre ? std::max(0, centre->findData(*chosenCentre)) : 0);

    fields()->addRow(t(u"store.nameAr"), nameAr);
    fields()->addRow(t(u"store.nameEn"), nameEn);
    fields()->addRow(t(u"journal.branch"), branch);
    fields()->addRow(t(u"journal.costCentre"), centre);
    fields()->addRow(t(u"store.cashAccount"), cash);
    cashName->setTextFormat(Qt::PlainText);
    setTone(cashName, Tone::faint);
    fields()->addRow(QString(), cashName);
    keepLeftToRight(cash);
    if (store) {
        nameAr->setText(store->nameAr);
        nameEn->setText(store->nameEn.value_or(QString()));
        if (store->cashAccountId)
            if (const S::AccountInfo *account = byId(books->accounts(), *store->cashAccountId))
                cash->setText(account->code);
        active->setText(t(u"account.active"));
        active->setChecked(store->isActive);
        fields()->addRow(QString(), active);
    }
    const auto showName = [this] {
        // The name follows the code as typed, its digits made Latin; spaces around it find nothing here.
        const QString code = kit::Digits::latin(cash->text());
        QString shown;
        for (const S::AccountInfo &account : books->accounts())
            if (account.code == code) {
                shown = kit::Texts::shared().name(account.nameAr, account.nameEn);
                break;
            }
        cashName->setText(shown);
    };
    // Called once by hand, because the code was filled in before the signal was connected.
    showName();
    connect(cash, &QLineEdit::textChanged, this, showName);
    // Unlike textChanged, textEdited is sent only for the user's own typing, so filling in the
    // stored code above does not count as an edit.
    connect(cash, &QLineEdit::textEdited, this, [this] { cashEdited = true; });
    applyLayoutDirection(this);
}

// Outer spaces are cut here, so " 1101 " finds account 1101 on saving although the name label
// stays blank for it.
std::optional<S::AccountInfo> StoreForm::typedAccount() const {
    const QString code = kit::drafts::trimmedSpaces(kit::Digits::latin(cash->text()));
    for (const S::AccountInfo &account : books->accounts())
        if (account.code == code)
            return account;
    return std::nullopt;
}

S::StoreInput StoreForm::input() const {
    const QString code = kit::drafts::trimmedSpaces(kit::Digits::latin(cash->text()));
    // The cash account has three outcomes. A known code gives its account's id. An empty field
    // never edited keeps the stored id, so saving another change does not drop an account that
    // could not be shown. A field the user has emptied clears the account. A code that matches
    // nothing is refused rather than treated as empty.
    const std::optional<S::AccountInfo> account = code.isEmpty() ? std::nullopt : typedAccount();
    // A stored cash account the cached chart lacks shows no code; it stays until the field is edited.
    const bool keepsStored = store && store->cashAccountId && !cashEdited && code.isEmpty();
    if (!code.isEmpty() && !account)
        throw kit::ServerError(u"account.unknown"_s);
    S::StoreInput made;
    made.nameAr = nameAr->text();
    made.branchId = branch->currentData().toString();
    made.nameEn = nameEn->text().isEmpty() ? std::nullopt : std::optional<QString>(nameEn->text());
    // The data is invalid for the dash, and that is what tells no centre from a chosen one.
    const QVariant chosenCentre = centre->currentData();
    made.costCentreId =
        chosenCentre.isValid() ? std::optional<QString>(chosenCentre.toString()) : std::nullopt;
    made.cashAccountId = account       ? std::optional<QString>(account->id)
                         : keepsStored ? store->cashAccountId
                                       : std::nullopt;
    made.isActive = active ? active->isChecked() : true;
    return made;
}

// As this is a coroutine, a refusal from input is passed on through the task to whoever awaits it,
// in the same way as an error from the save.
QCoro::Task<void> StoreForm::send() {
    S::StoreInput made = input(); // an unknown cash code is refused before anything is sent
    co_await saving(std::move(made));
}

void StoreForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    nameAr->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
