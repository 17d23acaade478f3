// The production card's three tables: the product made, the materials it takes (from the product's recipe
// or typed) and the expenses charged to it, turned into rows of cells and back into the draft.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/manufacturing/ProductionController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using kit::Amount::api;

// Amounts that are 0 show as empty cells.
QString unlessZero(const kit::Decimal &value) {
    // Blank stands in for zero in the cells that use it, such as a material's damage or an
    // expense's debit and credit; quantities and costs go through api directly and keep their 0.
    return value.isZero() ? QString() : api(value);
}

QString unitOf(const S::ProductionItem &item) {
    return item.unit.value_or(QString());
}

QString nameOf(const S::ProductionItem &item) {
    return kit::Texts::shared().name(item.name, item.nameEn);
}

bool positive(const kit::Decimal &value) {
    return value > kit::Decimal(0);
}

} // namespace

// Turns a typed code into an item and then into a material line with its cost. The line is
// returned even if the screen closed during a call, so callers test their own pointer before they
// touch the controller again.
QCoro::Task<S::RecipeLineView> ProductionController::materialLine(QString code) {
    QPointer<ProductionController> self(this);
    // The coroutine keeps its own share of the books, since the member goes with the screen while
    // the second call still needs them.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::ItemView item = co_await lookUpItem(std::move(code), held);
    S::RecipeLineView material = co_await held->recipeMaterial(item.id);
    // The line is stored under the item's code as the server gives it, not as typed: setProduct
    // and materialRow later find items by that code alone.
    if (self)
        self->known.insert(material.item.code, material);
    co_return material;
}

// ---- The product

QList<QStringList> ProductionController::productRows() const {
    // No product means no row at all, so the table is either empty or one row long.
    if (!draft.item)
        return {};
    const S::ProductionItem &item = *draft.item;
    // Unit cost and total are worked out by the draft on each call; completeProduct leaves those
    // two cells empty for that reason.
    return {{item.code, nameOf(item), unitOf(item), api(draft.quantity), api(draft.unitCost()),
             api(draft.total())}};
}

// Completes a typed product row. It changes only the two caches, known and recipes; the draft
// itself changes in setProduct, which counts on both being filled here first.
QCoro::Task<QStringList> ProductionController::completeProduct(QStringList row) {
    QPointer<ProductionController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::RecipeLineView material = co_await materialLine(row.value(0));
    if (!self)
        throw kit::ServerError(u"client.unanswered"_s);
    // A product's recipe is read once per screen, an empty one included.
    if (!recipes.contains(material.item.id)) {
        // The test is on the key, not on the list's length, so a product without a recipe is not
        // asked for again. The line is stored under the item's id, the key setProduct uses.
        QList<S::RecipeLineView> lines = co_await held->recipe(material.item.id);
        if (!self)
            throw kit::ServerError(u"client.unanswered"_s);
        recipes.insert(material.item.id, std::move(lines));
    }
    // An empty quantity means 1, while a typed 0 or a negative one is refused below.
    const kit::Decimal quantity = row.value(3).isEmpty() ? kit::Decimal(1) : api(row.value(3));
    if (!positive(quantity))
        throw kit::ServerError(u"production.quantityInvalid"_s);
    co_return QStringList{
        material.item.code, nameOf(material.item), unitOf(material.item), api(quantity), QString(),
        QString()};
}

// Puts the table's product into the draft and has the draft made again from the recipe read for
// it. With no rows, or a code that neither the draft nor known has, the draft is made with no item
// and no lines.
void ProductionController::setProduct(const QList<QStringList> &rows) {
    std::optional<S::ProductionItem> item;
    kit::Decimal quantity(1);
    // The table shows one product: a row added below it takes its place.
    if (!rows.isEmpty()) {
        const QStringList &row = rows.last();
        const QString code = row.value(0);
        // The draft's own item comes first, so a product already in the draft stays even when
        // known has no entry for its code.
        if (draft.item && draft.item->code == code)
            item = draft.item;
        else if (const auto entry = known.constFind(code); entry != known.cend())
            item = entry->item;
        quantity = api(row.value(3));
    }
    // The lines are fetched before the next statement moves the item away. A product whose recipe
    // was not read here gives an empty list.
    const QList<S::RecipeLineView> lines = item ? recipes.value(item->id) : QList<S::RecipeLineView>();
    draft.make(std::move(item), quantity, lines);
    for (const kit::MaterialRow &material : std::as_const(draft.materials))
        if (!known.contains(material.item.code))
            known.insert(material.item.code, {material.item, u"1"_s, api(material.cost)});
}

// ---- The materials

QStringList ProductionController::cells(const kit::MaterialRow &row) const {
    // Eight cells, in the order materialRow reads back: code, name, unit, need per unit, quantity,
    // damage, cost, total. Changing the order here means changing the indexes there, in
    // completeMaterial and in materialTotals.
    return {row.item.code,     nameOf(row.item),       unitOf(row.item), api(row.perUnit),
            api(row.quantity), unlessZero(row.damage), api(row.cost),    api(row.total())};
}

// Reads a row back into a material, or gives nothing when its code was never looked up or seeded
// into known.
std::optional<kit::MaterialRow> ProductionController::materialRow(const QStringList &row) const {
    const auto entry = known.constFind(row.value(0));
    if (entry == known.cend())
        return std::nullopt;
    // A material's cost always comes from what the server said of it, never from the cell.
    kit::MaterialRow material(entry->item, api(row.value(3)), api(row.value(4)), api(row.value(5)),
                              api(entry->cost));
    // Brings the need per unit and the total into line with the product's quantity. byTotal says
    // which of the two leads: when it is true, the need per unit is worked out from the total.
    material.follow(draft.quantity, draft.byTotal());
    return material;
}

// Not const, because showing a material also makes sure known has it.
QList<QStringList> ProductionController::materialRows() {
    QList<QStringList> rows;
    rows.reserve(draft.materials.size());
    for (const kit::MaterialRow &material : std::as_const(draft.materials)) {
        // Without an entry, materialRow would give nothing for this row and setMaterials would
        // drop it. The quantity "1" only fills the field: materialRow takes just the item and the
        // cost from known.
        if (!known.contains(material.item.code))
            known.insert(material.item.code, {material.item, u"1"_s, api(material.cost)});
        rows.append(cells(material));
    }
    return rows;
}

// Completes a typed material row: finds the item, fills in a missing need per unit, then passes
// the row through materialRow so that its figures agree before they are shown.
QCoro::Task<QStringList> ProductionController::completeMaterial(QStringList row) {
    QPointer<ProductionController> self(this);
    const S::RecipeLineView material = co_await materialLine(row.value(0));
    if (!self)
        throw kit::ServerError(u"client.unanswered"_s);
    row[0] = material.item.code;
    if (row.value(3).isEmpty()) {
        // The total leads here, so the need per unit can start at 0; materialRow works it out from
        // cell 4.
        if (draft.byTotal()) {
            row[3] = u"0"_s;
        } else if (!row.value(4).isEmpty()) {
            // The need per unit that gives the typed total.
            kit::MaterialRow typed(material.item, kit::Decimal(0), api(row.value(4)), api(row.value(5)),
                                   kit::Decimal(0));
            // With 10 units of the product and a typed total of 25 with no damage, the need per
            // unit becomes 2.5. It goes into cell 3 because materialRow, where the need leads,
            // starts from that cell.
            typed.follow(draft.quantity, true);
            row[3] = api(typed.perUnit);
        } else {
            row[3] = u"1"_s;
        }
    }
    const std::optional<kit::MaterialRow> result = materialRow(row);
    // One positive figure is enough. By total with both cells empty, both are 0 and the row is
    // refused; otherwise an empty row has already been given 1 per unit.
    if (!result || (!positive(result->perUnit) && !positive(result->quantity)))
        throw kit::ServerError(u"production.quantityInvalid"_s);
    co_return cells(*result);
}

// Replaces the draft's materials with the rows in table order. A row whose code known lacks is
// left out, and two rows with the same code stay two materials.
void ProductionController::setMaterials(const QList<QStringList> &rows) {
    QList<kit::MaterialRow> kept;
    for (const QStringList &row : rows)
        if (std::optional<kit::MaterialRow> material = materialRow(row))
            kept.append(std::move(*material));
    draft.materials = std::move(kept);
}

QStringList ProductionController::materialTotals() const {
    return {QString(), t(u"report.total"), QString(), QString(),
            QString(), QString(),          QString(), api(draft.materialsTotal())};
}

// ---- The expenses

namespace {

// The sixth cell carries the account's id, so a row can be tied to its account even when no code
// or name can be shown for it.
constexpr int accountIdCell = 5;

} // namespace

// An account found in neither list gives an empty code and name, but its id is still in the last
// cell and setExpenses keeps the expense.
QList<QStringList> ProductionController::expenseRows() const {
    QList<QStringList> rows;
    for (const kit::ExpenseRow &expense : draft.expenses) {
        QString code, name;
        const auto listed =
            std::find_if(expenseAccounts.cbegin(), expenseAccounts.cend(),
                         [&](const S::AccountInfo &account) { return account.id == expense.accountId; });
        if (listed != expenseAccounts.cend()) {
            code = listed->code;
            name = t.name(listed->nameAr, listed->nameEn);
        } else if (const auto named = namedAccounts.constFind(expense.accountId);
                   named != namedAccounts.cend()) {
            // An account the list no longer has shows as the order named it.
            code = named->code;
            name = t.name(named->nameAr, named->nameEn);
        }
        rows.append({code, name, unlessZero(expense.debit), unlessZero(expense.credit), expense.notes,
                     expense.accountId});
    }
    return rows;
}

// Finds the account in three steps: an exact code, then the row's own earlier account, then a
// search that must give a single match. The exact code goes first so that a full code is not held
// up by others the search would also find.
QStringList ProductionController::completeExpense(QStringList row) const {
    const QString typed = row.value(0);
    const QString latin = kit::Digits::latin(typed);
    const S::AccountInfo *account = nullptr;
    for (const S::AccountInfo &each : expenseAccounts)
        if (each.code == latin) {
            account = &each;
            break;
        }
    // A row opened again on an account the list no longer has keeps it while its code stands.
    if (!account) {
        // Lets someone change the amounts or notes of such a row; once the code is changed, the
        // row must name an account on the list.
        const auto named = namedAccounts.constFind(row.value(accountIdCell));
        if (named != namedAccounts.cend() && named->code == latin)
            return {named->code,  t.name(named->nameAr, named->nameEn),
                    row.value(2), row.value(3),
                    row.value(4), named->id};
    }
    if (!account) {
        // The search gets the text as typed. Two or more matches, or none, leave the account unset
        // and end in the request to choose one.
        const QList<Choice> choices = accountChoices(expenseAccounts, typed);
        if (choices.size() == 1)
            for (const S::AccountInfo &each : expenseAccounts)
                if (each.id == choices.front().id) {
                    account = &each;
                    break;
                }
    }
    if (!account)
        throw kit::ServerError(u"client.chooseAccount"_s);
    return {account->code, t.name(account->nameAr, account->nameEn), row.value(2), row.value(3), row.value(4),
            account->id};
}

// The id in the row decides. The code is tried only when the id is empty, and a row that gives no
// account either way is left out.
void ProductionController::setExpenses(const QList<QStringList> &rows) {
    QList<kit::ExpenseRow> kept;
    for (const QStringList &row : rows) {
        QString id = row.value(accountIdCell);
        if (id.isEmpty())
            for (const S::AccountInfo &account : std::as_const(expenseAccounts))
                if (account.code == row.value(0)) {
                    id = account.id;
                    break;
                }
        if (id.isEmpty())
            continue;
        kept.append({id, api(row.value(2)), api(row.value(3)), row.value(4)});
    }
    draft.expenses = std::move(kept);
}

// The draft's own expenses total stands in the debit column; the credits are added up here for the
// column beside it.
QStringList ProductionController::expenseTotals() const {
    kit::Decimal credits;
    for (const kit::ExpenseRow &expense : draft.expenses)
        credits += expense.credit;
    return {QString(), t(u"report.total"), api(draft.expensesTotal()), api(credits), QString(), QString()};
}

} // namespace ui
