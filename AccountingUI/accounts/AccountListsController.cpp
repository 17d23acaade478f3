/*
 * Shows and edits one of the account lists: governorates, areas, banks, account groups or balance
 * statuses, depending on the screen kind. load fetches the entries of all lists together, keeps
 * them in all and returns the ones of its own kind; gridRow and open use the rest to link areas
 * with governorates. open puts up an AccountListForm, whose save runs savingEntry, and that closes
 * the sheet and reloads once the books have stored the entry.
 */
#include "AccountingUI/accounts/AccountListsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The columns must stay in the order in which gridRow appends its cells. Governorates and areas
// have a third column, the other lists have two.
QList<Grid::Column> listColumns(S::AccountListKind list) {
    QList<Grid::Column> columns = {{u"account.nameAr"_s, {}, Grid::Kind::text, 280},
                                   {u"account.nameEn"_s, {}, Grid::Kind::text, 240}};
    if (list == S::AccountListKind::governorate)
        columns.append({u"list.areas"_s, {}, Grid::Kind::text, 420});
    if (list == S::AccountListKind::area)
        columns.append({u"details.governorate"_s, {}, Grid::Kind::text, 240});
    return columns;
}

// A free coroutine with parameters taken by value, so its frame keeps the books and the input
// alive even if the screen closes during the call. over is the id of the entry being changed, or
// none for a new one.
QCoro::Task<void> savingEntry(std::shared_ptr<kit::CompanyBooks> books,
                              QPointer<AccountListsController> screen, S::AccountListInput input,
                              S::AccountListKind list, std::optional<QString> over) {
    if (!screen)
        co_return;
    co_await books->saveListEntry(std::move(input), list, std::move(over));
    // An exception from the call skips this, so the sheet stays open with what was typed.
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

S::AccountListKind AccountListsController::listOf(ScreenKind kind) {
    switch (kind) {
    case ScreenKind::governorates:
        return S::AccountListKind::governorate;
    case ScreenKind::areas:
        return S::AccountListKind::area;
    case ScreenKind::banks:
        return S::AccountListKind::bank;
    case ScreenKind::accountGroups:
        return S::AccountListKind::accountGroup;
    // Any screen kind not named above is treated as the balance status list.
    default:
        return S::AccountListKind::balanceStatus;
    }
}

// The base class is built before the members, so its columns come from the screenKind parameter
// and not from list, which has no value yet.
AccountListsController::AccountListsController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               ScreenKind screenKind, QWidget *parent)
    : ListController(std::move(openBooks), listColumns(listOf(screenKind)), parent), kind(screenKind),
      list(listOf(screenKind)) {}

QString AccountListsController::screenTitle() const {
    return t(u"map."_s + mapCode(kind));
}

// The copy gets just the books and the kind; it has to load its rows itself.
ScreenController *AccountListsController::freshCopy() {
    return new AccountListsController(books, kind);
}

bool AccountListsController::mayEdit() const {
    return books->can(u"accounts.manage"_s);
}

CommandList AccountListsController::moreCommands() {
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The deletion holds the books and not the screen, so it does not depend on the screen staying
    // open.
    return {deleteCommand(u"itemList.deleteQuestion"_s,
                          [open](QString id) { return open->deleteListEntry(std::move(id)); })};
}

QCoro::Task<QList<S::AccountListInfo>> AccountListsController::load() {
    QPointer<AccountListsController> self(this);
    // Read before the wait: the screen may be closed before the lists arrive.
    const S::AccountListKind kind = list;
    QList<S::AccountListInfo> loaded = co_await books->accountLists();
    QList<S::AccountListInfo> shown;
    for (const S::AccountListInfo &entry : std::as_const(loaded))
        if (entry.kind == kind)
            shown.append(entry);
    // The unfiltered lists are stored before the rows are returned, so gridRow can look up entries
    // of the other kinds.
    if (self)
        all = std::move(loaded);
    co_return shown;
}

// Builds the cells in the order of listColumns, resolving the link between areas and governorates
// from all.
Grid::Row AccountListsController::gridRow(const S::AccountListInfo &entry) const {
    QStringList cells = {entry.name, entry.nameEn.value_or(QString())};
    if (list == S::AccountListKind::area) {
        QString governorate;
        // An area without a governorate, or with an id that is not in all, gets an empty cell,
        // which keeps the number of cells equal to the number of columns.
        if (entry.governorateId)
            for (const S::AccountListInfo &other : all)
                if (other.id == *entry.governorateId) {
                    governorate = t.name(other.name, other.nameEn);
                    break;
                }
        cells.append(governorate);
    }
    if (list == S::AccountListKind::governorate) {
        QStringList areas;
        for (const S::AccountListInfo &other : all)
            if (other.governorateId == entry.id)
                areas.append(t.name(other.name, other.nameEn));
        cells.append(areas.join(u", "_s));
    }
    return {cells, false, 0, std::nullopt};
}

void AccountListsController::open(const std::optional<S::AccountListInfo> &entry) {
    // Stays none except for areas, and that is how the form knows whether to show the governorate
    // box. An empty list still means a box, holding only the "-" item.
    std::optional<QList<S::AccountListInfo>> governorates;
    if (list == S::AccountListKind::area) {
        governorates.emplace();
        for (const S::AccountListInfo &other : std::as_const(all))
            if (other.kind == S::AccountListKind::governorate)
                governorates->append(other);
    }
    if (presentsSheet(this))
        return;
    QPointer<AccountListsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const S::AccountListKind shownList = list;
    const std::optional<QString> over = entry ? std::optional<QString>(entry->id) : std::nullopt;
    // Captures copies of what the save needs and the screen only as a QPointer, so the function
    // reads no member of the screen when it runs.
    AccountListForm::Save save = [open, self, shownList, over](S::AccountListInput input) {
        return savingEntry(open, self, std::move(input), shownList, over);
    };
    auto *form = new AccountListForm(this, screenTitle(), entry, governorates, std::move(save),
                                     [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// With no entry the form starts blank for a new one. The governorate box exists only if a list of
// governorates was passed, so the other methods test the pointer before using it.
AccountListForm::AccountListForm(QWidget *parent, QString title, std::optional<S::AccountListInfo> changed,
                                 std::optional<QList<S::AccountListInfo>> governorates, Save save,
                                 std::function<void()> cancel)
    : FormSheet(
          parent, std::move(title), u"action.save"_s, 460, [this] { return send(); }, std::move(cancel)),
      name(new QLineEdit), nameEn(new QLineEdit), governorate(governorates ? new QComboBox : nullptr),
      entry(std::move(changed)), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // The sheet frees itself when it is finished, whether by saving or cancelling.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"account.nameAr"), name);
    fields()->addRow(t(u"account.nameEn"), nameEn);
    if (entry) {
        name->setText(entry->name);
        nameEn->setText(entry->nameEn.value_or(QString()));
    }
    if (governorate) {
        // This item has no data, which input reads as no governorate.
        governorate->addItem(u"-"_s);
        for (const S::AccountListInfo &one : *governorates)
            governorate->addItem(t.name(one.name, one.nameEn), one.id);
        std::optional<QString> chosen = entry ? entry->governorateId : std::nullopt;
        // A single governorate is chosen in advance when the entry has none, as there is nothing
        // else to pick but "-".
        if (!chosen && governorates->size() == 1)
            chosen = governorates->first().id;
        // findData gives -1 for an id that is not in the box, and the maximum turns that into 0,
        // the "-" item. With two governorates, the id of the second selects index 2.
        governorate->setCurrentIndex(chosen ? std::max(0, governorate->findData(*chosen)) : 0);
        fields()->addRow(t(u"details.governorate"), governorate);
    }
    applyLayoutDirection(this);
}

S::AccountListInput AccountListForm::input() const {
    S::AccountListInput made;
    made.name = name->text();
    // An empty English name is sent as none and not as an empty string.
    made.nameEn = nameEn->text().isEmpty() ? std::nullopt : std::optional<QString>(nameEn->text());
    if (governorate) {
        const QVariant data = governorate->currentData();
        made.governorateId = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    } else if (entry) {
        // Without the box the user cannot see the governorate, so the entry's own value is sent
        // back unchanged and saving does not drop it.
        made.governorateId = entry->governorateId;
    }
    return made;
}

// The fields are read at the moment of sending, so a second try after a failure sends what they
// hold by then.
QCoro::Task<void> AccountListForm::send() {
    return saving(input());
}

void AccountListForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    // Set after the base has handled the event, so the name field is the last to be given the
    // focus.
    name->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
