/*
 * Edits a list of offers in a table and sends the server only what changed. Loading turns each
 * offer into a line and also keeps its input form as the saved state; saving builds the inputs
 * again and compares the two. A line without an item counts as blank, and one stands at the end
 * after a load or a file import. Typed values are checked cell by cell, then whole lines are
 * checked before saving, and the first refusal leads to its cell. A file import only changes the
 * lines and marks them changed.
 */
#include "AccountingUI/sales/OffersController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/trade/OfferChanges.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

kit::ServerError refusal(const char16_t *code) {
    return kit::ServerError(QString::fromUtf16(code));
}

} // namespace

// The centre is kept as a whole record, not as an id, because its cell shows both code and name.
OfferLine::OfferLine(const S::OfferView &view, const QList<S::CostCentreInfo> &centres)
    : offerId(view.id), itemId(view.itemId), code(view.code), name(view.name), nameEn(view.nameEn),
      quantity(kit::Amount::api(view.quantity)), price(kit::Amount::api(view.price)),
      starts(kit::Day::fromIso(view.startDate)), ends(kit::Day::fromIso(view.endDate)) {
    if (view.costCentreId)
        for (const S::CostCentreInfo &each : centres)
            if (each.id == *view.costCentreId) {
                centre = each;
                break;
            }
}

// Gives none for a line without an item, so blank lines are skipped without an error. Otherwise
// the first failed check throws. The order of the checks matters: changes() repeats it to find the
// cell at fault.
std::optional<S::OfferInput> OfferLine::input() const {
    if (!itemId)
        return std::nullopt;
    const kit::Decimal zero;
    if (!(zero < quantity))
        throw refusal(u"offer.quantity");
    if (!(zero < price))
        throw refusal(u"offer.price");
    if (!starts || !ends)
        throw refusal(u"offer.datesRequired");
    // Equal days pass, so an offer may last a single day.
    if (*ends < *starts)
        throw refusal(u"offer.dates");
    S::OfferInput made;
    made.itemId = *itemId;
    made.quantity = kit::Amount::api(quantity);
    made.price = kit::Amount::api(price);
    made.startDate = starts->iso();
    made.endDate = ends->iso();
    made.id = offerId;
    made.code = code;
    if (centre)
        made.costCentreId = centre->id;
    return made;
}

OffersController::OffersController(std::shared_ptr<kit::CompanyBooks> openBooks, std::optional<QString> item,
                                   ItemFinder *finder, QWidget *parent)
    : LineListController(std::move(openBooks), finder, parent), itemId(std::move(item)) {
    hook({});
    layOutWithMessage(this, {makeTable()}, message);
    reloadTable();
}

// An exact code wins over names: with codes 1 and 12, typing 1 finds the first at once. Empty text
// means no centre, while text that matches nothing is refused.
std::optional<S::CostCentreInfo> OffersController::findCentre(const QString &typed) const {
    const QString text = kit::drafts::trimmedSpaces(typed);
    if (text.isEmpty())
        return std::nullopt;
    const QList<S::CostCentreInfo> centres = books->costCentres();
    // Digits typed in another script are turned into Latin ones, and the text as typed is compared
    // too, for codes stored that way.
    const QString latin = kit::Digits::latin(text);
    for (const S::CostCentreInfo &each : centres)
        if (each.code == latin || each.code == text)
            return each;
    // Else the one centre whose name begins with the text; two such names name none.
    const QString lower = text.toLower();
    std::optional<S::CostCentreInfo> found;
    for (const S::CostCentreInfo &each : centres) {
        // The Arabic name is compared as typed, the English one without regard to case.
        if (!each.nameAr.startsWith(text) && !(each.nameEn && each.nameEn->toLower().startsWith(lower)))
            continue;
        if (found)
            throw refusal(u"invoice.costCentreUnknown");
        found = each;
    }
    if (!found)
        throw refusal(u"invoice.costCentreUnknown");
    return found;
}

std::optional<kit::Day> OffersController::typedDay(const QString &typed) {
    if (kit::Day::digits(typed).isEmpty())
        return std::nullopt;
    const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
    if (!day)
        throw refusal(u"client.dateInvalid");
    return day;
}

S::OfferChanges OffersController::changes() const {
    QList<S::OfferInput> inputs;
    inputs.reserve(lines.size());
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const Line &line = lines[row];
        try {
            if (std::optional<S::OfferInput> input = line.input())
                inputs.append(std::move(*input));
        } catch (const kit::ServerError &) {
            // The exception does not tell the column, so the checks run again in the order of
            // input(). With quantity 5, price 0 and no start day the price cell is named. What
            // remains for the last column is a missing end or an end before the start.
            const kit::Decimal zero;
            const LineColumn column = !(zero < line.quantity) ? LineColumn::quantity
                                      : !(zero < line.price)  ? LineColumn::price
                                      : !line.starts          ? LineColumn::starts
                                                              : LineColumn::ends;
            // Carries the original exception along with its place, so that showRefusal can both go
            // to the cell and show the message.
            throw Refusal{int(row), column, std::current_exception()};
        }
    }
    S::OfferChanges found = kit::offerChanges(saved, inputs);
    // Gives the removed ids a fixed order, whatever order the comparison found them in.
    std::sort(found.removed.begin(), found.removed.end());
    return found;
}

// Merges by offer id: an offer that still has a line replaces it in place, one whose line was
// removed comes back at the end with its id, and the others are added as new.
void OffersController::takeFileOffers(const QList<S::OfferView> &offers) {
    // Blank lines go first, because the row numbers collected below must stay valid; from here on
    // lines are only replaced or appended.
    lines.removeIf([](const Line &line) { return !line.itemId; });
    QSet<QString> loaded;
    loaded.reserve(saved.size());
    for (const S::OfferInput &each : std::as_const(saved))
        if (each.id)
            loaded.insert(*each.id);
    QHash<QString, qsizetype> carrying;
    for (qsizetype row = 0; row < lines.size(); ++row)
        if (lines[row].offerId)
            carrying.insert(*lines[row].offerId, row);
    const QList<S::CostCentreInfo> centres = books->costCentres();
    for (const S::OfferView &offer : offers) {
        Line made(offer, centres);
        if (!made.offerId || !loaded.contains(*made.offerId)) {
            // An id the screen did not load names no offer it may change: the file's offer is a new one.
            made.offerId.reset();
            lines.append(std::move(made));
            continue;
        }
        if (const auto at = carrying.constFind(*made.offerId); at != carrying.constEnd()) {
            lines[*at] = std::move(made);
        } else {
            // The size before appending is the row the line will get: with 7 lines it becomes row
            // 7. A later offer in the file with the same id then overwrites that line instead of
            // adding a second one.
            carrying.insert(*made.offerId, lines.size());
            lines.append(std::move(made));
        }
    }
    lines.append(Line());
    isChanged = true;
    reloadTable();
}

QString OffersController::unsavedQuestion() const {
    return t(u"offer.unsaved");
}

QString OffersController::screenTitle() const {
    const QString title = t(u"screen.offers");
    if (!itemId)
        return title;
    // The item's name is taken from its first line; without such a line the plain title stands.
    for (const Line &line : lines)
        if (line.itemId == itemId)
            return title + u": "_s + t.name(line.name, line.nameEn);
    return title;
}

ScreenController *OffersController::freshCopy() {
    // A typed figure, day or centre is taken first; a code is not, since it needs its lookup.
    takeTypedValue();
    auto *copy = new OffersController(books, itemId);
    copy->lines = lines;
    // The saved state goes along with the lines, so the copy works out the same changes as this
    // screen would.
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->isLoaded = isLoaded;
    copy->reloadTable();
    return copy;
}

QList<LineColumn> OffersController::columns() const {
    QList<LineColumn> shown{LineColumn::code,  LineColumn::name,   LineColumn::quantity,
                            LineColumn::price, LineColumn::starts, LineColumn::ends};
    if (!books->costCentres().isEmpty())
        shown.append(LineColumn::centre);
    return shown;
}

QList<LineColumn> OffersController::editableColumns() const {
    QList<LineColumn> typed = columns();
    // The name follows from the code and is not typed.
    typed.removeAll(LineColumn::name);
    return typed;
}

QString OffersController::headerKey(LineColumn column) const {
    switch (column) {
    case LineColumn::quantity:
        return u"invoice.quantity"_s;
    case LineColumn::price:
        return u"offer.priceOfOne"_s;
    case LineColumn::starts:
        return u"offer.start"_s;
    case LineColumn::ends:
        return u"offer.end"_s;
    case LineColumn::centre:
        return u"journal.costCentre"_s;
    default:
        return u"item."_s + rawValue(column);
    }
}

// A zero figure shows as an empty cell, so a blank line looks blank.
QString OffersController::cellText(const Line &line, LineColumn column) const {
    const kit::Decimal zero;
    switch (column) {
    case LineColumn::quantity:
        return line.quantity == zero ? QString() : kit::Amount::show(line.quantity);
    case LineColumn::price:
        return line.price == zero ? QString() : kit::Amount::show(line.price);
    case LineColumn::starts:
        return line.starts ? line.starts->shown() : QString();
    case LineColumn::ends:
        return line.ends ? line.ends->shown() : QString();
    case LineColumn::centre:
        return line.centre ? line.centre->code + u" - "_s + t.name(line.centre->nameAr, line.centre->nameEn)
                           : QString();
    default:
        return {};
    }
}

QCoro::Task<void> OffersController::enter(S::ItemView item, QString typed, QUuid id) {
    // The line is found by its id rather than by a row number, which may have shifted since the
    // code was typed; a line that is gone leaves nothing to fill.
    const std::optional<int> at = row(id);
    if (!at)
        co_return;
    // The item's names as a sale line reads them; the offer's figures, days and centre stay.
    const kit::InvoiceDraft::Line sale(item, kit::drafts::trimmedSpaces(typed), {}, S::InvoiceKind::sale,
                                       false);
    Line &line = lines[*at];
    line.itemId = sale.itemId;
    line.code = sale.code;
    line.name = sale.name;
    line.nameEn = sale.nameEn;
}

// A refused value throws before anything is assigned, so the line keeps what it had.
void OffersController::setValue(const QString &typed, LineColumn column, int row) {
    Line &line = lines[row];
    switch (column) {
    case LineColumn::quantity:
    case LineColumn::price: {
        const std::optional<kit::Decimal> value = kit::Amount::parse(kit::drafts::trimmedSpaces(typed));
        if (!value)
            throw figureInvalid(column);
        (column == LineColumn::quantity ? line.quantity : line.price) = *value;
        break;
    }
    case LineColumn::starts:
        // Not compared with the end here: to move an offer from days 1 to 10 to days 20 to 30, the
        // start may be typed first. An end left before the start is refused when saving.
        line.starts = typedDay(typed);
        break;
    case LineColumn::ends: {
        const std::optional<kit::Day> day = typedDay(typed);
        if (day && line.starts && *day < *line.starts)
            throw refusal(u"offer.dates");
        line.ends = day;
        break;
    }
    case LineColumn::centre:
        // The cell shows code and name joined by a dash, a text findCentre is not made to read, so
        // an untouched cell must not be looked up.
        if (typed != text(LineColumn::centre, row))
            line.centre = findCentre(typed);
        break;
    default:
        break;
    }
}

QCoro::Task<void> OffersController::loading() {
    QPointer<OffersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<S::OfferView> offers = co_await open->offers(filter());
    // The screen may have been closed during the wait; nothing of it is touched before this check.
    if (!self)
        co_return;
    const QList<S::CostCentreInfo> centres = books->costCentres();
    QList<Line> made;
    made.reserve(offers.size() + 1);
    QList<S::OfferInput> inputs;
    inputs.reserve(offers.size());
    for (const S::OfferView &offer : std::as_const(offers)) {
        made.append(Line(offer, centres));
        try {
            if (std::optional<S::OfferInput> input = made.last().input())
                inputs.append(std::move(*input));
        } catch (const kit::ServerError &) {
            // A stored offer that fails a check is sent once it is corrected.
        }
    }
    made.append(Line());
    lines = std::move(made);
    // Made by the same input() that saving uses, so an untouched line compares equal to its saved
    // form.
    saved = std::move(inputs);
    isLoaded = true;
    isChanged = false;
    isEditing = books->can(u"sales.manage"_s);
    reloadTable();
}

// Brings the row into view before asking for its field; where there is no field, the message and
// the beep still come.
void OffersController::showRefusal(const Refusal &refusal) {
    table->scrollTo(table->model()->index(refusal.row, 0));
    if (QLineEdit *field = textField(refusal.column, refusal.row)) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    show(refusal.error);
    QApplication::beep();
}

// The checks run now, before any job exists; an empty job tells the caller there is nothing to
// run. The job holds its own copy of the changes, so later edits do not reach it.
SavedLinesController::Job OffersController::saving() {
    S::OfferChanges sent;
    try {
        sent = changes();
    } catch (const Refusal &refused) {
        showRefusal(refused);
        return {};
    } catch (const kit::ServerError &) {
        show(std::current_exception());
        QApplication::beep();
        return {};
    }
    return [this, sent] { return sending(sent); };
}

QCoro::Task<void> OffersController::sending(S::OfferChanges sent) {
    QPointer<OffersController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    co_await open->saveOffers(std::move(sent.offers), std::move(sent.removed));
    // Reached only when the server took the changes: a failure leaves through the await and the
    // lines stay marked as changed.
    if (self)
        isChanged = false;
}

// Does nothing without a current line, past the last line, on a line without an item, or while the
// screen has no app.
void OffersController::openItem() {
    const std::optional<int> at = currentLine();
    if (!at || *at >= lines.size() || !lines[*at].itemId || !app)
        return;
    // Through the document kind, so that a card already showing the item comes forward.
    app->showDocument(u"item"_s, *lines[*at].itemId);
}

} // namespace ui
