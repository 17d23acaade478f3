/*
 * Edits a goods exchange as a draft with two lists of lines, both handled by the same code: a
 * pointer to member says which list is meant. Editor rows hold only texts, so full lines are kept
 * by code in one table that serves both lists. Reading the draft and completing a row fill the
 * table; writing rows back finds each line there and gives it the quantity of its row. Completing
 * a row waits for an item lookup, and the card is checked for being alive before its draft is
 * read.
 */
#include "AccountingUI/sales/ExchangeController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/TypedNumber.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

// The order is that of the columns in linesEditor; completeLine and the write-back read code, name
// and quantity as cells 0, 1 and 2.
QStringList lineRow(const S::ExchangeLineView &line) {
    return {line.code, kit::Texts::shared().name(line.name, line.nameEn), line.quantity};
}

// Both closures keep the bare pointer, so the member has to outlive the field. It points into the
// controller's own draft, and a new draft assigned over the old one leaves the address valid.
FieldRef accountField(const QString &label, const QList<S::AccountInfo> &accounts,
                      std::optional<QString> *member) {
    return std::make_shared<CardField>(
        label, K::accountOf(accounts), [member] { return *member; },
        [member](std::optional<QString> value) { *member = std::move(value); });
}

} // namespace

// The books are copied to the base rather than moved, since another argument reads the working day
// from them and the order in which arguments are evaluated is not fixed.
ExchangeController::ExchangeController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                       std::optional<S::ExchangeView> view, QWidget *parent)
    : SalesCard(openBooks, view,
                view ? kit::ExchangeDraft(*view) : kit::ExchangeDraft(openBooks->workingDay()),
                S::SalesPaper::exchanges, u"exchange"_s, parent) {}

QCoro::Task<QStringList> ExchangeController::completeLine(Lines list, QStringList row) {
    QPointer<ExchangeController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const std::shared_ptr<ItemConfirmation> asked = confirmation;
    S::ItemView item = co_await confirmedItem(asked, row.value(0), held);
    if (!self)
        throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
    // Read after the wait, so that the check for a repeated item sees the lines as they stand now.
    const QList<S::ExchangeLineView> &lines = self->draft.*list;
    // An empty name cell marks a row that was not completed before. A completed row confirmed
    // again is exempt, or it would meet its own line in the draft and be refused.
    const bool isNew = row.value(1).isEmpty();
    // Compares the code of the item found, not the typed text, so an item reached by searching its
    // name is caught as well.
    if (isNew && std::any_of(lines.cbegin(), lines.cend(),
                             [&](const S::ExchangeLineView &line) { return line.code == item.card.code; }))
        throw kit::ServerError(u"exchange.itemTwice"_s);
    const QString quantity = row.value(2).isEmpty() ? u"1"_s : row.value(2);
    const S::ExchangeLineView line{item.id, item.card.code, item.card.name, item.card.nameEn, quantity};
    self->known.insert(line.code, line);
    co_return lineRow(line);
}

QString ExchangeController::screenTitle() const {
    const QString title = t(u"map.4.50");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

std::shared_ptr<RowsEditor> ExchangeController::linesEditor(const QString &title, Lines list) {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    auto editor = std::make_shared<RowsEditor>(
        title,
        QList<RowsEditor::Column>{{u"item.code"_s, K::code, 130, false,
                                   [held](QString typed) { return itemsFirstPage(std::move(typed), held); }},
                                  {u"item.name"_s, K::text, 420, true},
                                  {u"invoice.quantity"_s, K::amount, 110}},
        [this, list] {
            QList<QStringList> rows;
            for (const S::ExchangeLineView &line : std::as_const(draft.*list)) {
                known.insert(line.code, line);
                rows.append(lineRow(line));
            }
            return rows;
        },
        [this, list](QList<QStringList> rows) {
            QList<S::ExchangeLineView> kept;
            kept.reserve(rows.size());
            for (const QStringList &row : rows) {
                const auto line = known.constFind(row.value(0));
                // A row whose code has no known line, such as one not completed yet, adds nothing
                // to the draft.
                if (line == known.cend())
                    continue;
                S::ExchangeLineView taken = *line;
                // The quantity has to come from the row: with 2 of an item taken back and 3 of the
                // same item handed over, both lists share one known entry, which holds whichever
                // quantity was stored last.
                taken.quantity = row.value(2);
                kept.append(std::move(taken));
            }
            draft.*list = std::move(kept);
        });
    editor->isTall = true;
    QPointer<ExchangeController> self(this);
    // The list is captured with the closure, so each of the two editors checks for repeated items
    // within its own lines only.
    editor->complete = [self, list](QStringList row) -> QCoro::Task<QStringList> {
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        return self->completeLine(list, std::move(row));
    };
    return editor;
}

QList<CardPage> ExchangeController::makePages() {
    const QList<S::AccountInfo> accounts = leafAccounts(*books);
    auto number = std::make_shared<CardField>(
        u"invoice.number"_s, K::count,
        [this] { return draft.number ? std::optional(QString::number(*draft.number)) : std::nullopt; },
        [this](std::optional<QString> value) {
            // An emptied field leaves the draft without a number.
            draft.number = value ? typedWholeNumber(*value) : std::nullopt;
        });
    number->control->setMaximumWidth(140);
    auto date = std::make_shared<CardField>(
        u"invoice.date"_s, K::day, [this] { return std::optional(draft.date); },
        [this](std::optional<QString> value) {
            // Emptying the field keeps the earlier day, as the draft's date is a plain text and
            // not an optional one.
            if (value)
                draft.date = *value;
        });
    return {{{},
             {{number, date},
              {accountField(u"invoice.customer"_s, accounts, &draft.customerId),
               accountField(u"invoice.salesman"_s, accounts, &draft.salesmanId)}},
             {linesEditor(u"exchange.old"_s, &kit::ExchangeDraft::old),
              linesEditor(u"exchange.new"_s, &kit::ExchangeDraft::_new)}}};
}

kit::ExchangeDraft ExchangeController::draftFrom(const S::ExchangeView &view) {
    return kit::ExchangeDraft(view);
}

// The working day is read at each call, so a new draft takes the day the books have at that
// moment.
std::optional<kit::ExchangeDraft> ExchangeController::newDraft() {
    return kit::ExchangeDraft(books->workingDay());
}

// The input and the saved view are copied out before the wait, so edits made meanwhile do not
// alter what is being sent.
QCoro::Task<S::ExchangeView> ExchangeController::save() {
    S::ExchangeInput input = draft.input();
    std::optional<S::ExchangeView> over = saved;
    S::ExchangeView stored = co_await books->save(std::move(input), std::move(over));
    co_return stored;
}

QCoro::Task<S::ExchangeView> ExchangeController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::ExchangeView found = co_await books->exchange(paperStep(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> ExchangeController::remove(S::ExchangeView view) {
    co_await books->deleteExchange(view.id);
}

QString ExchangeController::deleteQuestion() const {
    return t(u"exchange.deleteQuestion");
}

// The twin starts from the saved exchange and takes the known lines along, so codes completed
// since the last save still resolve in it.
ExchangeController::CardController *ExchangeController::makeTwin() {
    auto *twin = new ExchangeController(books, saved);
    twin->known = known;
    return twin;
}

} // namespace ui
