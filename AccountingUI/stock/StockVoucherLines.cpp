// The stock voucher's lines: each kind's columns, the cell texts and what a typed value does, an item
// found for a typed code, the quantity on hand of counted lines, the totals, the valuation and lines read
// from a file.
#include "AccountingUI/stock/StockVoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/ItemCells.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QCoro::Task<void> done() {
    co_return;
}

} // namespace

QList<LineColumn> StockVoucherController::columns() const {
    switch (kind) {
    case S::StockVoucherKind::_in:
        return {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::costWithTax, C::sale, C::total};
    case S::StockVoucherKind::out:
        return {C::line,  C::code, C::name,        C::unit, C::quantity,
                C::bonus, C::cost, C::costWithTax, C::sale, C::total};
    case S::StockVoucherKind::transfer:
        return {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::costWithTax, C::sale, C::total};
    case S::StockVoucherKind::count:
        return {C::code,  C::name, C::unit, C::actual, C::quantity,
                C::bonus, C::cost, C::sale, C::tax,    C::total};
    case S::StockVoucherKind::disposal:
        break;
    }
    return {C::code, C::name, C::unit, C::quantity, C::bonus, C::cost, C::sale, C::tax, C::total};
}

QList<LineColumn> StockVoucherController::editableColumns() const {
    static const QList<C> typed{C::code, C::actual, C::quantity, C::bonus, C::cost, C::sale};
    QList<C> editable;
    for (const C column : columns())
        if (typed.contains(column))
            editable.append(column);
    return editable;
}

QString StockVoucherController::headerKey(LineColumn column) const {
    switch (column) {
    case C::code:
    case C::name:
    case C::unit:
        return u"item."_s + rawValue(column);
    case C::cost:
        return u"item.purchasePrice"_s;
    case C::sale:
        return u"item.salePrice"_s;
    case C::tax:
        return u"item.taxPercent"_s;
    default:
        return LinesController::headerKey(column);
    }
}

QString StockVoucherController::text(LineColumn column, int row) const {
    if (row < 0 || row >= draft.lines.size())
        return {};
    if (column == C::line)
        return QString::number(row + 1);
    const kit::StockDraft::Line &line = draft.lines[row];
    if (line.isEmpty())
        return {};
    const auto shown = [](const kit::Decimal &value) { return kit::Amount::show(value); };
    // A counted line shows what it moves, zero too, once the quantity on hand is known.
    if (column == C::quantity && line.actual)
        return line.onHand ? shown(line.quantity) : QString();
    if (const std::optional<QString> cell = itemCell(line, column, t))
        return *cell;
    switch (column) {
    case C::actual:
        return line.actual ? shown(*line.actual) : QString();
    case C::cost:
        return shown(line.cost);
    case C::costWithTax:
        return shown(line.costWithTax());
    case C::sale:
        return shown(line.sale);
    case C::tax:
        return shown(line.taxPercent);
    case C::total:
        return shown(draft.total(line));
    default:
        return {};
    }
}

LineIdentity StockVoucherController::lineID(int row) const {
    const kit::StockDraft::Line &line = draft.lines.at(row);
    return {line.id, line.itemId, line.code};
}

void StockVoucherController::clearLine(int row) {
    moved(figuresOf(draft.lines.at(row)), kit::StockDraft::Line());
    draft.lines[row] = kit::StockDraft::Line();
}

void StockVoucherController::removeLine(int row) {
    moved(figuresOf(draft.lines.at(row)), kit::StockDraft::Line());
    draft.lines.removeAt(row);
}

StockVoucherController::Figures StockVoucherController::figuresOf(const kit::StockDraft::Line &line) const {
    return {draft.total(line), draft.tax(line), line.quantity, line.bonus};
}

void StockVoucherController::recount() {
    sums = {draft.total(), draft.tax(), draft.quantity(), draft.bonus()};
}

void StockVoucherController::moved(const Figures &before, const kit::StockDraft::Line &line) {
    const Figures after = figuresOf(line);
    sums.total += after.total - before.total;
    sums.tax += after.tax - before.tax;
    sums.quantity += after.quantity - before.quantity;
    sums.bonus += after.bonus - before.bonus;
}

void StockVoucherController::setValue(const QString &typed, LineColumn column, int row) {
    if (isQuiet || row < 0 || row >= draft.lines.size())
        return;
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        throw figureInvalid(column);
    const bool blank = kit::drafts::trimmedSpaces(typed).isEmpty();
    kit::StockDraft::Line &line = draft.lines[row];
    const Figures before = figuresOf(line);
    applyValue(line, *value, blank, typed == text(column, row), column);
    moved(before, line);
}

void StockVoucherController::applyValue(kit::StockDraft::Line &line, const kit::Decimal &value, bool blank,
                                        bool unchanged, LineColumn column) {
    switch (column) {
    case C::actual:
        if (blank) {
            if (line.actual)
                line.count(std::nullopt);
        } else {
            line.count(value);
        }
        return;
    case C::quantity:
        // Passing through the cell of a counted line keeps its count.
        if (unchanged)
            return;
        line.actual.reset();
        line.quantity = value;
        return;
    case C::bonus:
        line.bonus = value;
        if (line.actual)
            line.count(line.actual);
        return;
    case C::cost:
        line.cost = value;
        return;
    case C::sale:
        line.sale = value;
        return;
    default:
        return;
    }
}

bool StockVoucherController::skipsColumn(LineColumn column, int row) const {
    return column == C::quantity && row >= 0 && row < draft.lines.size() &&
           draft.lines[row].actual.has_value();
}

QCoro::Task<void> StockVoucherController::enter(S::ItemView item, QString typed, QUuid line) {
    kit::StockDraft::Line made(item, typed, units);
    if (item.card.kind == S::ItemKind::service)
        throw kit::ServerError(u"stock.itemIsService"_s, {{u"code"_s, made.code}});
    QPointer<StockVoucherController> self(this);
    if (isCount()) {
        // Asked again when the day or the store changed meanwhile: the figure holds for the draft as it is.
        for (;;) {
            const quint64 round = draftReads.round();
            const DraftReads::Run running = draftReads.run();
            const std::optional<kit::Decimal> found = co_await onHand(made);
            if (!self || !isEditing)
                co_return;
            if (draftReads.isCurrent(round)) {
                made.onHand = found;
                break;
            }
        }
    }
    // The line is found again by its identity: lines may have come and gone meanwhile.
    const std::optional<int> at = row(line);
    if (!isEditing || !at)
        co_return;
    const kit::StockDraft::Line old = draft.lines[*at];
    made.quantity = old.actual ? kit::Decimal(0) : old.quantity;
    made.bonus = old.bonus;
    if (old.actual)
        made.count(old.actual);
    moved(figuresOf(old), made);
    draft.lines[*at] = made;
}

std::optional<kit::ServerError> StockVoucherController::lineProblem(int row) const {
    if (row < 0 || row >= draft.lines.size())
        return std::nullopt;
    const kit::StockDraft::Line &line = draft.lines[row];
    if (const std::optional<qsizetype> other = draft.other(line))
        return kit::ServerError(u"stock.itemTwice"_s, {{u"line"_s, QString::number(*other + 1)}});
    // A count whose figure was asked for and did not come: the count would move nothing.
    if (isCount() && line.itemId && !line.onHand && draft.date && draft.store && line.pieces &&
        *line.pieces > kit::Decimal(0))
        return kit::ServerError(u"stock.onHandFailed"_s, {{u"code"_s, line.code}});
    return std::nullopt;
}

void StockVoucherController::showTotals() {
    total->setText(kit::Amount::show(sums.total));
    tax->setText(kit::Amount::show(sums.tax));
    withTax->setText(kit::Amount::show(sums.total + sums.tax));
    quantities->setText(kit::Amount::show(sums.quantity));
    bonuses->setText(kit::Amount::show(sums.bonus));
}

void StockVoucherController::valuationChosen(int segment) {
    if (!isEditing)
        return;
    draft.valuation = segment == 1 ? S::StockValuation::sale : S::StockValuation::purchase;
    recount();
    refreshAll();
    changedDraft();
}

// ---- Quantity on hand

QCoro::Task<std::optional<kit::Decimal>> StockVoucherController::onHand(kit::StockDraft::Line line) {
    // A saved count asks as well: after a change of its date, store or item its figures no longer hold.
    if (!line.itemId || !draft.date || !draft.store || !line.pieces || !(*line.pieces > kit::Decimal(0)))
        co_return std::nullopt;
    kit::ItemMovementOptions options;
    options.storeId = draft.store->id;
    const kit::Day day = *draft.date;
    // A saved count is in the books already, on its saved day or carried into a later one. Asked from the
    // earlier of the two days, the report names each movement in between, and the count's own are left
    // out: the count is measured against the stock without itself.
    std::optional<kit::StockDraft::Document> own;
    kit::Day from = day;
    if (saved) {
        own = kit::StockDraft::Document{documentKind(kind), saved->id};
        if (const std::optional<kit::Day> was = kit::Day::fromIso(saved->date); was && *was < day)
            from = *was;
    }
    const quint64 round = draftReads.round();
    QPointer<StockVoucherController> self(this);
    try {
        const S::MovementReport report = co_await books->itemMovement(*line.itemId, options, from, day);
        co_return kit::StockDraft::stockWithout(report, own) / *line.pieces;
    } catch (...) {
        // The count would go out as nothing moved: the user learns that its figure is missing, unless the
        // figure was for a day or store the voucher no longer has.
        if (self && draftReads.isCurrent(round))
            show(
                std::make_exception_ptr(kit::ServerError(u"stock.onHandFailed"_s, {{u"code"_s, line.code}})));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<kit::Decimal>> StockVoucherController::piecesOf(kit::StockDraft::Line line) {
    if (line.pieces || !line.itemId || !draft.date || !draft.store)
        co_return line.pieces;
    const quint64 round = draftReads.round();
    QPointer<StockVoucherController> self(this);
    try {
        const S::ItemView item = co_await books->itemByCode(line.code);
        if (self && item.id == *line.itemId)
            co_return kit::StockDraft::Line(item, line.code, units).pieces;
    } catch (...) {
    }
    if (self && draftReads.isCurrent(round))
        show(std::make_exception_ptr(kit::ServerError(u"stock.onHandFailed"_s, {{u"code"_s, line.code}})));
    co_return std::nullopt;
}

QCoro::Task<void> StockVoucherController::refreshOnHand() {
    if (!isCount())
        co_return;
    // A new round: the answers of one still on its way were for a day or store the draft no longer has.
    const quint64 round = draftReads.renew();
    const DraftReads::Run running = draftReads.run();
    if (const std::shared_ptr<InputGate::Wait> earlier = figuresWaiting.lock())
        earlier->end();
    const auto waiting = std::make_shared<InputGate::Wait>(InputGate::wait(this, InputGate::Why::figures));
    figuresWaiting = waiting;
    QPointer<StockVoucherController> self(this);
    const QList<kit::StockDraft::Line> before = draft.lines;
    for (kit::StockDraft::Line line : before) {
        // A line not counted yet is asked too when it holds a figure: a count typed later is measured by it.
        if (!line.itemId || (!line.actual && !line.onHand))
            continue;
        line.pieces = co_await piecesOf(line);
        if (!self || !draftReads.isCurrent(round))
            co_return;
        const std::optional<kit::Decimal> found = co_await onHand(line);
        if (!self || !draftReads.isCurrent(round))
            co_return;
        const std::optional<int> at = row(line.id);
        if (!at)
            continue;
        kit::StockDraft::Line &now = draft.lines[*at];
        const Figures was = figuresOf(now);
        now.pieces = line.pieces;
        now.onHand = found;
        now.count(now.actual);
        moved(was, now);
        refreshRow(*at);
    }
}

void StockVoucherController::checkCounts() const {
    if (!isCount())
        return;
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const kit::StockDraft::Line &line = draft.lines[i];
        if (line.itemId && line.actual && !line.onHand)
            throw kit::ServerError(u"stock.onHandMissing"_s, {{u"line"_s, QString::number(i + 1)}});
    }
}

// ---- Lines from a file

QCoro::Task<void> StockVoucherController::readLines(QByteArray file) {
    if (!isEditing || isBusy)
        co_return;
    QPointer<StockVoucherController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, file] {
        return self ? self->importLines(file) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> StockVoucherController::importLines(QByteArray file) {
    QPointer<StockVoucherController> self(this);
    S::StockLinesFile read = co_await books->readStockLines(std::move(file));
    if (!self)
        co_return;
    // Not one line of a file with refused rows: the user mends the file and reads it again.
    if (FileErrors::refused(this, read.errors))
        co_return;
    QList<kit::StockDraft::Line> added;
    for (const S::StockLineView &each : std::as_const(read.lines)) {
        kit::StockDraft::Line line(each);
        line.onHand.reset();
        added.append(line);
    }
    draft.lines = withAdded(linesWithItems(draft.lines), added);
    isChanged = true;
    showState();
}

} // namespace ui
