/*
 * Shows the entries of one item list, chosen by the screen's kind, and lets them be added, changed
 * and deleted. ListController calls the overrides here: load() fetches and filters, gridRow()
 * makes the cells and open() puts up an ItemListForm. The form builds its input and hands it to
 * savingEntry(), which writes it and then has the screen close the sheet and load again. Closures
 * that outlive a call hold the books by shared pointer and the screen by QPointer.
 */
#include "AccountingUI/items/ItemListEntriesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Layout.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Two columns, in the order of the two cells gridRow() makes.
QList<Grid::Column> entryColumns() {
    return {{u"itemList.number"_s, {}, Grid::Kind::code, 110},
            {u"itemList.name"_s, {}, Grid::Kind::text, 500}};
}

// The request brings the entries of all lists together, so those of other kinds are dropped here.
// The order of the rest is kept.
QCoro::Task<QList<S::ItemListInfo>> entriesOf(std::shared_ptr<kit::CompanyBooks> books,
                                              S::ItemListKind list) {
    const QList<S::ItemListInfo> all = co_await books->itemLists();
    QList<S::ItemListInfo> shown;
    for (const S::ItemListInfo &entry : all)
        if (entry.kind == list)
            shown.append(entry);
    co_return shown;
}

// An id in over means that entry is changed; without one a new entry is added to the list. If the
// request throws, the last step is not reached and the sheet stays open with what was typed.
QCoro::Task<void> savingEntry(std::shared_ptr<kit::CompanyBooks> books,
                              QPointer<ItemListEntriesController> screen, S::ItemListInput input,
                              S::ItemListKind list, std::optional<QString> over) {
    if (over) {
        co_await books->changeList(*over, std::move(input));
    } else {
        const S::ItemListInfo added = co_await books->addToList(list, std::move(input));
        Q_UNUSED(added);
    }
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

ItemListEntriesController::ItemListEntriesController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                     ScreenKind screenKind, QWidget *parent)
    : ListController(std::move(openBooks), entryColumns(), parent), kind(screenKind),
      list(listKind(screenKind).value_or(S::ItemListKind::unit)) {}

// The text key is built from the kind's raw value, so a kind shown here needs a text under
// "screen." and that value.
QString ItemListEntriesController::screenTitle() const {
    return t(u"screen."_s + rawValue(kind));
}

ScreenController *ItemListEntriesController::freshCopy() {
    return new ItemListEntriesController(books, kind);
}

bool ItemListEntriesController::mayEdit() const {
    return books->can(u"items.manage"_s);
}

CommandList ItemListEntriesController::moreCommands() {
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The closure holds the books and not the screen, so a delete under way does not depend on the
    // screen still being there.
    return {deleteCommand(u"itemList.deleteQuestion"_s,
                          [open](QString id) { return open->deleteFromList(std::move(id)); })};
}

QCoro::Task<QList<S::ItemListInfo>> ItemListEntriesController::load() {
    return entriesOf(books, list);
}

// An entry without a number gets an empty cell.
Grid::Row ItemListEntriesController::gridRow(const S::ItemListInfo &entry) const {
    return {{entry.number.value_or(QString()), entry.name}, false, 0, std::nullopt};
}

void ItemListEntriesController::open(const std::optional<S::ItemListInfo> &entry) {
    if (presentsSheet(this))
        return;
    QPointer<ItemListEntriesController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const S::ItemListKind shownList = list;
    // The id is copied now, since entry is only a reference and may be gone when the user saves.
    // No entry means a new one.
    const std::optional<QString> over = entry ? std::optional<QString>(entry->id) : std::nullopt;
    ItemListForm::Save save = [open, self, shownList, over](S::ItemListInput input) {
        return savingEntry(open, self, std::move(input), shownList, over);
    };
    auto *form = new ItemListForm(this, screenTitle(), entry, std::move(save),
                                  [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// The base class gets a closure over this before name, number and saving exist, so it must not be
// called until the constructor is through.
ItemListForm::ItemListForm(QWidget *parent, QString title, std::optional<S::ItemListInfo> entry, Save save,
                           std::function<void()> cancel)
    : FormSheet(
          parent, std::move(title), u"action.save"_s, 460, [this] { return send(); }, std::move(cancel)),
      name(new QLineEdit), number(new QLineEdit), saving(std::move(save)) {
    kit::Texts &t = kit::Texts::shared();
    // The form is made with new and frees itself when it closes. deleteLater waits for the event
    // loop, because the signal comes from the form itself.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    fields()->addRow(t(u"itemList.name"), name);
    fields()->addRow(t(u"itemList.number"), number);
    keepLeftToRight(number);
    if (entry) {
        name->setText(entry->name);
        number->setText(entry->number.value_or(QString()));
    }
    applyLayoutDirection(this);
}

// An empty number field becomes no number rather than an empty text, the reverse of how the
// constructor and gridRow() show a missing one.
S::ItemListInput ItemListForm::input() const {
    S::ItemListInput made;
    made.name = name->text();
    made.number =
        number->text().isEmpty() ? std::nullopt : std::optional<QString>(kit::Digits::latin(number->text()));
    return made;
}

QCoro::Task<void> ItemListForm::send() {
    return saving(input());
}

void ItemListForm::showEvent(QShowEvent *event) {
    FormSheet::showEvent(event);
    name->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
