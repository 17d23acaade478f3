// The production card's single page: the header fields, the product row, the materials and the expenses.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/manufacturing/ProductionController.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

FieldRef field(const QString &label, K kind, CardField::Getter get, CardField::Setter set) {
    return std::make_shared<CardField>(label, std::move(kind), std::move(get), std::move(set));
}

// value is called at each load and not once, so the figure follows the draft. The setter does
// nothing, which keeps a shown figure from writing back.
FieldRef figure(const QString &label, std::function<kit::Decimal()> value) {
    FieldRef made = field(
        label, K::fixed, [value] { return std::optional(kit::Amount::show(value())); },
        [](std::optional<QString>) {});
    // Shown, not typed, yet a figure all the same: it stands as the amounts of every card do.
    made->alignAsFigure();
    return made;
}

// Wraps a result already at hand for callbacks that must return a task. The parameter is taken by
// value so that the task owns it after the caller's local is gone.
QCoro::Task<QList<Choice>> ready(QList<Choice> choices) {
    co_return choices;
}

QCoro::Task<QStringList> ready(QStringList row) {
    co_return row;
}

QCoro::Task<QStringList> refusedRow() {
    // The screen went away while the row was completed: nothing is stored.
    throw kit::ServerError(u"client.unanswered"_s);
    // Never reached, but its presence makes this function a coroutine: the error is kept in the
    // task and meets whoever awaits it, instead of leaving the call itself.
    co_return {};
}

} // namespace

// With store 1 active and 2 and 3 inactive, a current store of 3 gives the entries 1 and 3. An
// older order can thus show its inactive store, while other inactive stores cannot be chosen.
QList<CardField::Entry> ProductionController::storeChoices(const QList<S::StoreInfo> &stores,
                                                           const QString &current) {
    const kit::Texts &texts = kit::Texts::shared();
    QList<CardField::Entry> entries;
    for (const S::StoreInfo &store : stores)
        if (store.isActive || store.id == current)
            entries.append({store.id, QString::number(store.number) + u" - "_s +
                                          texts.name(store.nameAr, store.nameEn)});
    return entries;
}

QList<CardPage> ProductionController::makePages() {
    // Emptied first, or a second call would list each account twice.
    expenseAccounts.clear();
    for (const S::AccountInfo &account : books->accounts())
        if (!account.isGroup)
            expenseAccounts.append(account);

    // Reads shownNumber and not draft.number, so a suggestion or the saved number can be seen
    // without becoming part of the draft.
    auto number = field(
        u"production.number"_s, K::count, [this] { return shownNumber(); },
        [this](std::optional<QString> value) {
            // Passing through the field keeps what the order had: only a typed number is the order's own,
            // the suggested one included.
            if (!numberTyped)
                return;
            // Each typing is used once; leaving the field again without a keystroke then changes
            // nothing.
            numberTyped = false;
            bool read = false;
            // read tells success, since toInt also gives 0 for text it cannot read. "12" stores
            // 12, while an empty field, letters or a number too large for the type leave the draft
            // without a number.
            const qint32 typed = value ? value->toInt(&read) : 0;
            draft.number = read ? std::optional(typed) : std::nullopt;
        });
    // Qt emits textEdited for the user's input and not when code sets the text. With textChanged a
    // loaded suggestion would count as typed and become the order's own number.
    connect(number->lineEdit(), &QLineEdit::textEdited, this, [this] { numberTyped = true; });
    auto date = field(
        u"production.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // A field without a value keeps the earlier day, on which the number suggestion
            // depends.
            if (value)
                draft.date = *value;
        });
    const QList<CardField::Entry> yesNo = {{u"no"_s, t(u"maintenance.no")},
                                           {u"yes"_s, t(u"maintenance.yes")}};
    // Only the entry "yes" turns this on; a missing value counts as no.
    auto byTotal = field(
        u"production.byTotal"_s, K::choiceOf(yesNo),
        [this] { return std::optional(draft.byTotal() ? u"yes"_s : u"no"_s); },
        [this](std::optional<QString> value) { draft.setByTotal(value == u"yes"_s); });
    // The entries are settled when the page is made, with the draft's store of that moment among
    // them even if it is inactive.
    auto materialStore = field(
        u"production.materialStore"_s, K::choiceOf(storeChoices(stores, draft.materialStoreId)),
        [this] { return std::optional(draft.materialStoreId); },
        [this](std::optional<QString> value) { draft.materialStoreId = value.value_or(QString()); });
    auto store = field(
        u"production.store"_s, K::choiceOf(storeChoices(stores, draft.storeId)),
        [this] { return std::optional(draft.storeId); },
        [this](std::optional<QString> value) { draft.storeId = value.value_or(QString()); });
    auto notes = field(
        u"production.notes"_s, K::text, [this] { return draft.notes; },
        [this](std::optional<QString> value) { draft.notes = std::move(value); });

    QPointer<ProductionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // Holds the books and not the card: the lookup needs nothing else, and the shared pointer
    // keeps them alive until it ends.
    const auto items = [held](QString typed) { return itemsFirstPage(std::move(typed), held); };

    // Rows travel as plain lists of text in the order of these columns, so productRows, setProduct
    // and completeProduct must change together with them.
    auto product = std::make_shared<RowsEditor>(
        u"production.item"_s,
        QList<RowsEditor::Column>{{u"item.code"_s, K::code, 110, false, items},
                                  {u"item.name"_s, K::text, 330, true},
                                  {u"item.unit"_s, K::text, 80, true},
                                  {u"production.quantity"_s, K::amount, 92},
                                  {u"production.cost"_s, K::fixed, 92},
                                  {u"production.lineTotal"_s, K::fixed, 110}},
        [this] { return productRows(); }, [this](QList<QStringList> rows) { setProduct(rows); });
    // Completing a row can wait on the server, so the card is reached through self. If it is gone
    // the task ends in an error, and the half-filled row is not taken as finished.
    product->complete = [self](QStringList row) {
        return self ? self->completeProduct(std::move(row)) : refusedRow();
    };

    // The columns fit the smallest window beside the table's scroll bar: no figure goes under it.
    auto materials = std::make_shared<RowsEditor>(
        u"production.materials"_s,
        QList<RowsEditor::Column>{{u"item.code"_s, K::code, 110, false, items},
                                  {u"item.name"_s, K::text, 160, true},
                                  {u"item.unit"_s, K::text, 70, true},
                                  {u"production.perUnit"_s, K::amount, 92},
                                  {u"production.totalQuantity"_s, K::amount, 92},
                                  {u"production.damagePercent"_s, K::amount, 82},
                                  {u"production.cost"_s, K::fixed, 85},
                                  {u"production.lineTotal"_s, K::fixed, 100}},
        [this] { return materialRows(); }, [this](QList<QStringList> rows) { setMaterials(rows); },
        [this](const QList<QStringList> &) { return materialTotals(); });
    materials->isTall = true;
    // Same rule as for the product row: without the card the completion fails and does not hand
    // the typed cells back.
    materials->complete = [self](QStringList row) {
        return self ? self->completeMaterial(std::move(row)) : refusedRow();
    };

    // The accounts are already in memory, so the choices are found at once and only wrapped as a
    // task. A closed card offers an empty list here, not an error.
    const auto accounts = [self](QString typed) -> QCoro::Task<QList<Choice>> {
        QList<Choice> found = self ? accountChoices(self->expenseAccounts, typed) : QList<Choice>();
        return ready(std::move(found));
    };
    // The last column holds the row's account id, not shown: a row whose account the list no longer has
    // goes back with it unchanged.
    auto expenses = std::make_shared<RowsEditor>(
        u"production.expenses"_s,
        QList<RowsEditor::Column>{{u"journal.account"_s, K::code, 110, false, accounts},
                                  {u"journal.accountName"_s, K::text, 260, true},
                                  {u"journal.debit"_s, K::amount, 100},
                                  {u"journal.credit"_s, K::amount, 100},
                                  {u"production.notes"_s, K::text, 200},
                                  {QString(), K::fixed, 0}},
        [this] { return expenseRows(); }, [this](QList<QStringList> rows) { setExpenses(rows); },
        [this](const QList<QStringList> &) { return expenseTotals(); });
    expenses->isTall = true;
    // completeExpense answers directly, unlike the completions of the two tables above, so its row
    // is wrapped by ready; a card that is gone still ends in the error.
    expenses->complete = [self](QStringList row) {
        if (!self)
            return refusedRow();
        QStringList completed = self->completeExpense(std::move(row));
        return ready(std::move(completed));
    };

    // Each inner list is one line of fields. The four figures are of the fixed kind, which is how
    // refreshDerivedFields finds them and loads them again after a change in the draft.
    CardPage page{
        QString(),
        {{number, date, byTotal},
         {materialStore, store, figure(u"production.unitCost"_s, [this] { return draft.unitCost(); })},
         {figure(u"production.materialsTotal"_s, [this] { return draft.materialsTotal(); }),
          figure(u"production.expensesTotal"_s, [this] { return draft.expensesTotal(); }),
          figure(u"production.total"_s, [this] { return draft.total(); })},
         {notes}},
        {product, materials, expenses}};
    return {page};
}

} // namespace ui
