/*
 * Shows and edits one product's recipe. The lines are the state; the rows editor draws them
 * through rows() and hands edits back through takeRows(), with known turning codes back into full
 * lines. Reading and saving both run inside lockedWhile, which locks the editor, and both replace
 * the lines with the server's answer. An import is possible only without unsaved edits, and it
 * ends in a fresh read.
 */
#include "AccountingUI/manufacturing/RecipeController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

// The column order is shared by rows, takeRows, completeRow and totals, which address cells by
// position: the quantity is cell 3 and the line total cell 5.
QList<RowsEditor::Column> recipeColumns(const std::shared_ptr<kit::CompanyBooks> &books) {
    return {{u"item.code"_s, K::code, 130, false,
             [held = books](QString typed) { return itemsFirstPage(std::move(typed), held); }},
            {u"item.name"_s, K::text, 330, true},
            {u"item.unit"_s, K::text, 90, true},
            {u"production.quantity"_s, K::amount, 110},
            {u"production.cost"_s, K::fixed, 110},
            {u"production.lineTotal"_s, K::fixed, 120}};
}

// Gives the jobs a task to return when the screen has closed before they start.
QCoro::Task<void> nothing() {
    co_return;
}

// The import's sender: a saved import locks the editor at once, since the reload that follows replaces
// the lines.
QCoro::Task<S::ImportResult> sendRecipes(QPointer<RecipeController> screen,
                                         std::shared_ptr<kit::CompanyBooks> books, QByteArray bytes,
                                         bool checkOnly) {
    const S::ImportResult result = co_await books->importRecipes(std::move(bytes), checkOnly);
    if (screen && result.saved && screen->editor) {
        // The unlocking comes later, when load ends in lockEditor(false). A result that was not
        // saved, as from a check, leaves the editor as it was.
        screen->editor->isEditing = false;
        screen->editor->updateButtons();
    }
    co_return result;
}

QCoro::Task<void> reloadAfterImport(QPointer<RecipeController> screen) {
    if (screen)
        co_await screen->load();
}

} // namespace

// The editor's callbacks hold a guarded pointer, not this, so a callback that runs after the
// screen has closed gives an empty answer or an error. The body uses the books and item members
// because the parameters were moved into them.
RecipeController::RecipeController(std::shared_ptr<kit::CompanyBooks> openBooks, S::ItemView product,
                                   QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), item(std::move(product)), header(new QLabel) {
    QPointer<RecipeController> self(this);
    editor = std::make_shared<RowsEditor>(
        u"recipe.title"_s, recipeColumns(books),
        [self] { return self ? self->rows() : QList<QStringList>(); },
        [self](QList<QStringList> rows) {
            if (self)
                self->takeRows(rows);
        },
        [self](const QList<QStringList> &) { return self ? totals(self->lines) : QStringList(); });
    editor->complete = [self](QStringList row) -> QCoro::Task<QStringList> {
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        return self->completeRow(std::move(row));
    };
    editor->owner = this;
    editor->onChange = [self] {
        if (!self)
            return;
        // Set before the listener is told, so that a listener asking maySave already finds the
        // change.
        self->isChanged = true;
        if (self->onChange)
            self->onChange();
    };
    // This does not open the editor yet: isLoaded is still false, so it stays locked until
    // readRecipe has run.
    lockEditor(false);

    header->setTextFormat(Qt::PlainText);
    header->setText(item.card.code + u" - "_s + t.name(item.card.name, item.card.nameEn));
    QFont font = header->font();
    font.setPointSize(14);
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    QWidget *rowsView = editor->makeView();
    rowsView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layOutWithMessage(this, {header, rowsView}, message);
    editor->reload();
}

// The editor's widgets live in this screen's view: they go with it.
RecipeController::~RecipeController() = default;

void RecipeController::open(ScreenHost *host, const std::shared_ptr<kit::CompanyBooks> &books,
                            const S::ItemView &item) {
    if (!host || !books)
        return;
    // A recipe screen counts as the same one when its product has the same id; the cast gives null
    // for other kinds of screen, which then do not match.
    const QString id = item.id;
    const bool shown = host->bringForward([id](const ScreenController *screen) {
        const auto *recipe = qobject_cast<const RecipeController *>(screen);
        return recipe && recipe->item.id == id;
    });
    if (!shown)
        host->push(new RecipeController(books, item));
}

QString RecipeController::screenTitle() const {
    return t(u"recipe.title"_s) + u' ' + item.card.code;
}

QString RecipeController::unsavedQuestion() const {
    return t(u"card.unsaved"_s);
}

// Carries unsaved lines and the change mark over to the new screen. The state is copied before the
// last two calls because lockEditor reads isLoaded and the reload draws from lines. A copy of a
// screen not yet read does its own reading when first shown.
ScreenController *RecipeController::freshCopy() {
    auto *copy = new RecipeController(books, item);
    copy->lines = lines;
    copy->known = known;
    copy->isChanged = isChanged;
    copy->isLoaded = isLoaded;
    copy->lockEditor(false);
    copy->editor->reload();
    return copy;
}

// Passing false only permits editing: the recipe must also have been read and the user must have
// the right.
void RecipeController::lockEditor(bool locked) {
    editor->isEditing = !locked && isLoaded && books->can(u"manufacturing.manage"_s);
    editor->updateButtons();
}

// Enables the command and is asked again inside save.
bool RecipeController::maySave() const {
    return !isBusy && books->can(u"manufacturing.manage"_s) && isChanged;
}

// Unsaved edits rule an import out, since the reload after it would overwrite them.
bool RecipeController::mayImport() const {
    return !isBusy && books->can(u"manufacturing.manage"_s) && !isChanged;
}

kit::Decimal RecipeController::lineTotal(const S::RecipeLineView &line) {
    // A quantity of 0.333 at a cost of 1.25 gives 0.41625, kept as 0.416.
    return kit::Amount::round(kit::Amount::api(line.quantity) * kit::Amount::api(line.cost));
}

// Quantity and cost are shown as the texts held in the line; only the total is computed. Each
// drawing also refreshes known, so takeRows can resolve the codes it is later given.
QList<QStringList> RecipeController::rows() {
    QList<QStringList> shown;
    shown.reserve(lines.size());
    for (const S::RecipeLineView &line : std::as_const(lines)) {
        known.insert(line.item.code, line);
        shown.append({line.item.code, t.name(line.item.name, line.item.nameEn),
                      line.item.unit.value_or(QString()), line.quantity, line.cost,
                      kit::Amount::api(lineTotal(line))});
    }
    return shown;
}

// Takes just the quantity from a row; item and cost come from known, so other cell texts cannot
// alter them. A code not in known drops its row.
void RecipeController::takeRows(const QList<QStringList> &rows) {
    QList<S::RecipeLineView> kept;
    kept.reserve(rows.size());
    for (const QStringList &row : rows) {
        const auto found = known.constFind(row.value(0));
        if (found == known.cend())
            continue;
        S::RecipeLineView line = *found;
        line.quantity = row.value(3);
        kept.append(std::move(line));
    }
    lines = std::move(kept);
}

// Adds totals that are already rounded, so the sum agrees with the column above it: two lines of
// 0.3333 show 0.333 each and give 0.666, not 0.667.
QStringList RecipeController::totals(const QList<S::RecipeLineView> &lines) {
    kit::Decimal sum;
    for (const S::RecipeLineView &line : lines)
        sum += lineTotal(line);
    return {QString(), kit::text(u"report.total"_s), QString(), QString(), QString(), kit::Amount::api(sum)};
}

// Completes a typed row: the code is resolved to an item, confirmed where needed, and the server
// is asked for its unit and cost.
QCoro::Task<QStringList> RecipeController::completeRow(QStringList row) {
    QPointer<RecipeController> self(this);
    // The books and the confirmation are copied before the first wait, since the screen may close
    // during it.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const std::shared_ptr<ItemConfirmation> asked = confirmation;
    const S::ItemView found = co_await confirmedItem(asked, row.value(0), held);
    const S::RecipeLineView material = co_await held->recipeMaterial(found.id);
    // Must happen before the row goes back to the editor, or takeRows would not find its code and
    // would drop the line.
    if (self)
        self->known.insert(material.item.code, material);
    // The quantity the server sends with the material is not the recipe's.
    const QString quantity = row.value(3).isEmpty() ? u"1"_s : row.value(3);
    // The line total stays empty here; rows() computes it once the line is in the recipe.
    co_return QStringList{material.item.code,
                          kit::Texts::shared().name(material.item.name, material.item.nameEn),
                          material.item.unit.value_or(QString()),
                          quantity,
                          material.cost,
                          QString()};
}

QCoro::Task<void> RecipeController::load() {
    QPointer<RecipeController> self(this);
    std::function<QCoro::Task<void>()> job = [self]() -> QCoro::Task<void> {
        return self ? self->readRecipe() : nothing();
    };
    co_await lockedWhile(std::move(job));
}

// Runs a read or a save with the editor locked, then lets lockEditor decide whether it may open
// again. If the recipe has never been read, it stays locked even then.
QCoro::Task<void> RecipeController::lockedWhile(std::function<QCoro::Task<void>()> job) {
    QPointer<RecipeController> self(this);
    lockEditor(true);
    co_await runBusy(std::move(job));
    if (!self)
        co_return;
    lockEditor(false);
    // The listener is told after the lock is settled, so it sees the final state.
    if (onChange)
        onChange();
}

// Lines and marks change only after the answer has come, so a read that fails leaves the former
// ones in place. The reload is last because it draws from the new lines.
QCoro::Task<void> RecipeController::readRecipe() {
    QPointer<RecipeController> self(this);
    QList<S::RecipeLineView> read = co_await books->recipe(item.id);
    if (!self)
        co_return;
    lines = std::move(read);
    isLoaded = true;
    isChanged = false;
    editor->reload();
}

QCoro::Task<void> RecipeController::save() {
    if (!maySave())
        co_return;
    QPointer<RecipeController> self(this);
    std::function<QCoro::Task<void>()> job = [self]() -> QCoro::Task<void> {
        return self ? self->sendRecipe() : nothing();
    };
    co_await lockedWhile(std::move(job));
}

// Sends the whole recipe as item ids and quantities; costs are not sent. If the call fails,
// isChanged stays true and the recipe can be saved again.
QCoro::Task<void> RecipeController::sendRecipe() {
    QPointer<RecipeController> self(this);
    QList<S::RecipeLineInput> inputs;
    inputs.reserve(lines.size());
    for (const S::RecipeLineView &line : std::as_const(lines))
        inputs.append({line.item.id, line.quantity});
    // No version goes with it: the server keeps the last recipe saved.
    QList<S::RecipeLineView> saved = co_await books->saveRecipe(item.id, std::move(inputs));
    if (!self)
        co_return;
    // The answer replaces what was typed, so the screen shows the recipe as the server stored it.
    lines = std::move(saved);
    isChanged = false;
    editor->reload();
}

QCoro::Task<void> RecipeController::importRecipes() {
    if (!mayImport())
        co_return;
    QPointer<RecipeController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    // The sender holds its own share of the books, so a transfer under way does not depend on the
    // screen staying open.
    Send send = [self, held](QByteArray bytes, bool checkOnly) {
        return sendRecipes(self, held, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self] { return reloadAfterImport(self); };
    co_await importFile(std::move(send), std::move(completed));
}

// The conditions are functions, so each is worked out when asked and follows the current state.
// They capture a guarded pointer and answer false once the screen is gone.
CommandList RecipeController::commands() {
    QPointer<RecipeController> self(this);
    Command save = documentCommand(
        DocumentCommand::save, [self] { return self && self->maySave(); },
        [self]() -> QCoro::Task<void> { return self ? self->save() : noWork(); });
    Command deleteLine = documentCommand(
        DocumentCommand::deleteLine,
        [self] {
            return self && !self->isBusy && self->books->can(u"manufacturing.manage"_s) &&
                   !self->lines.isEmpty();
        },
        [self]() -> QCoro::Task<void> {
            if (self)
                self->editor->removeRow();
            return noWork();
        });
    // Needs only that the screen is not busy; unlike the import, it stays available with unsaved
    // edits.
    Command file = recipesFile(this, books, [self] { return self && !self->isBusy; });
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = [self] { return self && self->mayImport();
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importRecipes() : noWork();
}; // namespace ui
return {save, deleteLine, std::nullopt, file, import};
}

void RecipeController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // Read once, when first shown; a rebuilt copy carries what was read.
    if (shownOnce)
        return;
    // Set before the read starts, so hiding and showing the screen again meanwhile does not start
    // a second one.
    shownOnce = true;
    if (isLoaded)
        return;
    QPointer<RecipeController> self(this);
    // A zero timer puts the read off until control is back in the event loop, after this show
    // event has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->load();
    });
}

} // namespace ui
