// The invoice's lines and header fields: which fields take typing and in which order, the cell texts and
// what a typed value does, an item put on a line with the server's figures for this invoice, the quick
// sale's offer prices, the warnings about a line, the available quantity of the selected item, the header
// fields' commits and display, the check boxes and lines read from a file.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/ItemCells.h"
#include "AccountingUI/framework/TradeTexts.h"

namespace ui {

using namespace invoice_parts;

// The list depends on the draft and is built anew for each call: the field for a typed name is in
// it only while no party is chosen. Keep its conditions in step with the rows that buildView and
// makeHeadRow lay out.
QList<QWidget *> InvoiceController::headerFields() const {
    QList<QWidget *> fields{dateField, numberField};
    if (isQuick) {
        fields += {storeField, partyField};
        if (!draft.party)
            fields.append(nameField);
        return fields;
    }
    if (kind != Kind::purchaseReturn)
        fields.append(referenceField);
    fields += {storeField, partyField};
    if (!draft.party)
        fields.append(nameField);
    if (isSaleKind())
        fields.append(salesmanField);
    fields.append(cashAccountField);
    if (!books->costCentres().isEmpty())
        fields.append(centreField);
    return fields;
}

// The fields that lie outside the header rows, in the totals area. Tax and cash are listed under
// the same conditions that let them be typed in showEditingState, so the keys do not stop at a
// read-only field.
QList<QWidget *> InvoiceController::extraHeaderFields() const {
    if (isQuick)
        return {discountField, salesmanField};
    QList<QWidget *> fields{discountField};
    if (draft.treatment == S::TaxTreatment::taxed)
        fields.append(taxField);
    if (isSaleKind() && draft.payment != S::PaymentMode::cash)
        fields.append(cashField);
    fields.append(notesField);
    return fields;
}

QString InvoiceController::text(LineColumn column, int row) const {
    // The table may ask for a row that has no line in the draft; such a row has blank cells.
    if (row < 0 || row >= draft.lines.size())
        return {};
    // Answered before the test for an empty line, so that a row waiting for its item already has
    // its number. Rows count from 0 and lines from 1: row 0 shows 1.
    if (column == C::line)
        return QString::number(row + 1);
    const kit::InvoiceDraft::Line &line = draft.lines[row];
    if (line.isEmpty())
        return {};
    // The columns that itemCell knows are settled there; the switch below handles only those for
    // which it gives nothing back.
    if (const std::optional<QString> cell = itemCell(line, column, t))
        return *cell;
    switch (column) {
    case C::cost:
        // While editing, the cost is worked out from the sums last shown, which can have fewer
        // lines than the draft just after one was added; the cell then stays blank until they
        // catch up. Otherwise it is the unit cost the server saved with the line, if it sent one.
        if (isEditing)
            return row < shownSums.lines.size() ? shown(draft.cost(row, shownSums)) : QString();
        if (saved && row < saved->lines.size() && saved->lines[row].unitCost)
            return shown(kit::Amount::api(*saved->lines[row].unitCost));
        return {};
    case C::price:
        return shown(line.price);
    case C::priceWithTax:
        return shown(draft.priceWithTax(line));
    case C::sale:
        return shown(line.sale);
    case C::discount:
        return line.discount.shown();
    case C::tax:
        return kit::Amount::api(draft.taxPercentOf(line));
    case C::profit: {
        // Without a sale price there is nothing to set the purchase price against, so the cell is
        // blank and does not show a percentage.
        if (line.sale.isZero())
            return {};
        const std::optional<kit::Decimal> percent = draft.profitPercent(line);
        return percent ? percentText(*percent) : QString();
    }
    case C::total:
        return shown(line.total());
    default:
        return {};
    }
}

LineIdentity InvoiceController::lineID(int row) const {
    const kit::InvoiceDraft::Line &line = draft.lines.at(row);
    return {line.id, line.itemId, line.code};
}

// Empties the line but keeps its row, so the lines below do not move. The item's id is taken
// first, because the offers for its other lines have to be applied again once this quantity is
// gone.
void InvoiceController::clearLine(int row) {
    const std::optional<QString> item = draft.lines[row].itemId;
    draft.lines[row] = kit::InvoiceDraft::Line();
    if (item)
        applyOffers(item);
}

// As clearLine, but the row itself goes and the lines below move up by one. Row numbers kept from
// before the call no longer fit.
void InvoiceController::removeLine(int row) {
    const std::optional<QString> item = draft.lines[row].itemId;
    draft.lines.removeAt(row);
    if (item)
        applyOffers(item);
}

// Asks the server about one item for this invoice's store, day and customer, and notes the
// available quantity on the way. Nothing comes back when the store or date is missing, the read
// failed or the screen is gone; callers then go on with what they have.
QCoro::Task<std::optional<S::InvoiceItem>> InvoiceController::lookUpItem(QString itemId,
                                                                         std::optional<QString> code) {
    if (!draft.store || !draft.date)
        co_return std::nullopt;
    QPointer<InvoiceController> self(this);
    // The customer is named for sale kinds only; a supplier on a purchase is not passed on.
    std::optional<QString> customer;
    if (isSaleKind() && draft.party)
        customer = draft.party->id;
    std::optional<QString> without = saved ? std::optional(saved->id) : draft.stockVoucherId;
    // Store and day are copied before the wait, since the user may change both while the server
    // answers. The copies are what the answer is compared with before its quantity is kept.
    const QString store = draft.store->id;
    const kit::Day day = *draft.date;
    std::optional<S::InvoiceItem> found;
    try {
        S::InvoiceItem answer =
            co_await books->invoiceItem(itemId, std::move(code), store, day, customer, std::move(without));
        found = std::move(answer);
    } catch (...) {
        co_return std::nullopt; // the line keeps what the item card gave it
    }
    if (!self)
        co_return std::nullopt;
    // A quantity at hand read for a store or day the invoice no longer has would stand for the new one.
    if (draft.store && draft.store->id == store && draft.date == day)
        there.insert(itemId,
                     found->available ? std::optional(kit::Amount::api(*found->available)) : std::nullopt);
    // The answer is returned even if its quantity was not kept, so a caller must check for itself
    // whether the rest still fits.
    co_return found;
}

// Puts an item on a line in two steps: the line is first made from the item's card, then corrected
// with what the server says for this invoice. The draft is touched only after the answer, so a
// line removed or an editing ended meanwhile leaves nothing half done.
QCoro::Task<void> InvoiceController::enter(S::ItemView item, QString typed, QUuid line) {
    kit::InvoiceDraft::Line made(item, typed, units, kind, draft.isWholesale);
    QPointer<InvoiceController> self(this);
    const std::optional<S::InvoiceItem> answer = co_await lookUpItem(item.id, made.code);
    if (!self)
        co_return;
    if (answer) {
        // A price from the server brings its discount along, and the two replace the card's values
        // as a pair. Offers are taken only when no such price came, and only for a quick retail
        // sale.
        if (isSaleKind() && answer->price) {
            made.price = kit::Amount::api(*answer->price);
            made.discount = kit::Discount(kit::Amount::api(answer->discount), answer->discountIsPercent);
        } else if (isQuick && kind == Kind::sale && !draft.isWholesale) {
            made.take(answer->offers);
        }
    }
    // The line is found again by its identity: lines may have come and gone meanwhile.
    const std::optional<int> at = row(line);
    if (!isEditing || !at)
        co_return;
    // What the user has already given on the line outlives the change of item: the bonus, the
    // quantity and the identity by which other waiting reads find it.
    const kit::InvoiceDraft::Line &old = draft.lines[*at];
    made.bonus = old.bonus;
    // On the quick sale an item entered on a line without a quantity counts as one piece sold; a
    // quantity of 3 stays 3. On other invoices a zero stays, to be typed by the user.
    made.quantity = isQuick && old.quantity.isZero() ? kit::Decimal(1) : old.quantity;
    made.id = old.id;
    draft.lines[*at] = made;
    applyOffers();
    selectionChanged(*at);
}

std::optional<kit::ServerError> InvoiceController::lineProblem(int row) const {
    if (row < 0 || row >= draft.lines.size())
        return std::nullopt;
    if (const std::optional<qsizetype> other = draft.other(draft.lines[row]))
        return kit::ServerError(u"client.itemTwice"_s, {{u"line"_s, QString::number(*other + 1)}});
    return belowMinimum(row);
}

// Tells whether a sale would take an item below its reorder level. It gives no warning when a
// figure is lacking, be it the item, its level or its quantity at hand, because a guess would
// alarm for nothing.
std::optional<kit::ServerError> InvoiceController::belowMinimum(int row) const {
    if (kind != Kind::sale || row < 0 || row >= draft.lines.size())
        return std::nullopt;
    const kit::InvoiceDraft::Line &line = draft.lines[row];
    if (!line.itemId || !line.reorderLevel)
        return std::nullopt;
    const auto known = there.constFind(*line.itemId);
    if (known == there.constEnd() || !known.value())
        return std::nullopt;
    // Every line of the item counts, bonus included, in pieces. With 10 at hand and a level of 3,
    // one line of 2 units of 2 pieces and one of 3 plus 1 bonus in single pieces use 8; 2 are
    // left, which is below 3.
    kit::Decimal used;
    for (const kit::InvoiceDraft::Line &same : draft.lines) {
        if (same.itemId != line.itemId)
            continue;
        // A single line whose unit has no known piece count makes the whole sum unknown, so the
        // check is given up and not made with part of it.
        if (!same.pieces)
            return std::nullopt;
        used += (same.quantity + same.bonus) * *same.pieces;
    }
    const kit::Decimal left = *known.value() - used;
    if (left < *line.reorderLevel)
        return kit::ServerError(u"client.belowMinimum"_s, {{u"left"_s, shown(left)}});
    return std::nullopt;
}

void InvoiceController::setValue(const QString &typed, LineColumn column, int row) {
    if (isQuiet || row < 0 || row >= draft.lines.size())
        return;
    // The change is made on a copy and written back only after the checks, so a refused value,
    // which is thrown, leaves the draft's line as it was.
    kit::InvoiceDraft::Line line = draft.lines[row];
    if (column == C::discount) {
        const std::optional<kit::Discount> given = kit::Discount::fromTyped(typed);
        if (!given)
            throw kit::ServerError(u"invoice.discountInvalid"_s);
        // The discount may not be more than the line is worth: at 2 times 10 a discount of 20
        // passes and one of 25 is refused. While the quantity is still zero the worth is not known
        // yet, so the discount is taken as typed.
        const kit::Decimal base = line.quantity * line.price;
        const kit::Decimal amount = given->of(base);
        const kit::Decimal most = base > kit::Decimal(0) ? base : kit::Decimal(0);
        if (amount > most && !line.quantity.isZero())
            throw kit::ServerError(u"invoice.discountInvalid"_s);
        line.discount = *given;
        draft.lines[row] = line;
        return;
    }
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        throw figureInvalid(column);
    switch (column) {
    case C::quantity:
        line.quantity = *value;
        break;
    case C::bonus:
        line.bonus = *value;
        break;
    case C::sale:
        line.sale = *value;
        break;
    case C::price:
        // Leaving the cell with the same price must not count as typing one; only a different
        // figure is passed to the line as the user's own.
        if (*value != line.price)
            line.typed(*value);
        break;
    case C::tax:
        if (*value > kit::Decimal(100))
            throw kit::ServerError(u"invoice.taxInvalid"_s);
        // The cell shows the percentage in force for the line, which need not be the line's own.
        // Confirming the text unchanged must not turn it into a percentage set on this line.
        if (typed == text(column, row))
            return;
        line.taxPercent = *value;
        break;
    default:
        return;
    }
    // Has to come before the offers and the stock check, because both read the lines from the
    // draft and would otherwise work with the old quantity.
    draft.lines[row] = line;
    // Warnings: the value stays.
    std::optional<kit::ServerError> warning;
    if (column == C::quantity) {
        applyOffers(line.itemId);
        warning = belowMinimum(row);
    } else if (column == C::bonus) {
        warning = belowMinimum(row);
    } else if ((column == C::price || column == C::sale) && kind == Kind::purchase) {
        // A purchase price equal to the sale price warns too: 12 against 12 does, 11 against 12
        // does not. A sale price of zero means none was given and brings no warning.
        if (line.sale > kit::Decimal(0) && !(line.price < line.sale))
            warning = kit::ServerError(u"client.purchaseAboveSale"_s);
    }
    // Shown and not thrown: an exception would tell the caller that the value was refused, while
    // here it already stands in the draft.
    if (warning)
        show(std::make_exception_ptr(*warning), table);
}

// Prices a quick sale's lines by their offers again, for one item or, without one, for the whole
// draft. On other kinds and outside editing it does nothing, so callers need not ask first. If
// useOffers reports false, nothing is redrawn.
void InvoiceController::applyOffers(const std::optional<QString> &item) {
    if (!isQuick || kind != Kind::sale || !isEditing)
        return;
    if (!draft.useOffers(item))
        return;
    if (!item) {
        refreshAll();
        return;
    }
    // Only the item's own lines were priced again; a long sale's other lines stay as they are.
    QList<int> priced;
    for (int row = 0; row < draft.lines.size(); ++row)
        if (draft.lines[row].itemId == item)
            priced.append(row);
    refreshRows(priced);
}

// Shows the available quantity of the row's item, from memory where it was read before and from
// the server otherwise. A purchase, a row outside the lines or a line without an item clears the
// figure.
void InvoiceController::selectionChanged(int row) {
    if (!isSaleKind() || row < 0 || row >= draft.lines.size() || !draft.lines[row].itemId) {
        available->clear();
        return;
    }
    const QString item = *draft.lines[row].itemId;
    const auto showKnown = [this](const std::optional<kit::Decimal> &quantity) {
        if (quantity)
            available->setText(shown(*quantity));
        else
            available->clear();
    };
    // The map tells two things apart: an item that is missing has not been asked for, and one
    // without a value is either on its way or has no figure from the server. Only the missing one
    // leads to a read.
    if (there.contains(item)) {
        showKnown(there.value(item));
        return;
    }
    available->clear();
    // Noted as unknown until it lands: moving on along the line meanwhile (a cell, a click) reads it no more.
    there.insert(item, std::nullopt);
    QPointer<InvoiceController> self(this);
    const QUuid line = draft.lines[row].id;
    // The lambda captures nothing and gets all it needs as parameters, because it is gone as soon
    // as this statement ends, while the coroutine runs on. Parameters are copied into the
    // coroutine's frame; captures would be lost at the first wait.
    [](QPointer<InvoiceController> self, QString item, QUuid line) -> QCoro::Task<void> {
        const std::optional<S::InvoiceItem> found = co_await self->lookUpItem(item, std::nullopt);
        if (!self)
            co_return;
        if (!found && self->there.contains(item) && !self->there.value(item))
            self->there.remove(item); // not read: asked again when its line is chosen again
        const std::optional<int> at = self->row(line);
        if (!at || self->draft.lines[*at].itemId != item)
            co_return;
        const std::optional<kit::Decimal> quantity = self->there.value(item);
        if (quantity)
            self->available->setText(shown(*quantity));
        else
            self->available->clear();
    }(self, item, line);
}

// ---- Header fields

void InvoiceController::commitHeader(QWidget *field) {
    // Takes what stands in one header field into the draft. Values that cannot be read are refused
    // by an exception, with the draft's own value still in place. While the screen is quiet or not
    // edited, texts do not reach the draft.
    if (!isEditing || isQuiet)
        return;
    if (field == dateField) {
        if (takeTypedDay()) {
            there.clear(); // the quantities at hand were for the other day
            selectionChanged(table->currentIndex().row());
        }
        return;
    }
    if (field == numberField) {
        takeTypedNumber(u"invoice.numberInvalid"_s);
        return;
    }
    if (field == referenceField) {
        draft.reference = kit::Digits::latin(referenceField->text());
        return;
    }
    if (field == storeField) {
        storeField->commit();
        const std::optional<QString> before = draft.store ? std::optional(draft.store->id) : std::nullopt;
        draft.store = storeField->item();
        const std::optional<QString> after = draft.store ? std::optional(draft.store->id) : std::nullopt;
        // A commit without a former store counts as a change as well, so that the figure is asked
        // for again even if the ids compare equal because neither exists.
        if (before != after || !before) {
            // The figure beside the line was the other store's: it is read for this one.
            there.clear();
            selectionChanged(table->currentIndex().row());
        }
        // A saved invoice keeps the cash account it was saved with; only a new one has it chosen
        // again after the store.
        if (!saved)
            chooseCashAccount();
        return;
    }
    if (field == partyField) {
        // A code that names no account shows no party's line (partyLine): its text is not the party's code.
        partyField->commit();
        const std::optional<QString> before = idOf(draft.party);
        draft.party = partyField->account();
        partyField->nameLabel->setVisible(draft.party.has_value());
        nameField->setVisible(!draft.party.has_value());
        // Only another party brings its information and defaults. Merely passing through the field
        // with the same code would otherwise put the defaults over what the user has changed
        // since.
        if (before != idOf(draft.party))
            partyChanged();
        return;
    }
    if (field == nameField) {
        draft.partyName = nameField->text();
        return;
    }
    // The three fields are tried in turn, and the first call that takes the field ends the chain,
    // so at most one draft value is written.
    if (takesPick(field, salesmanField, draft.salesman) ||
        takesPick(field, cashAccountField, draft.cashAccount) ||
        takesPick(field, centreField, draft.costCentre))
        return;
    if (field == discountField) {
        // The discount is judged against the sum of the line totals, that is, after the discounts
        // on the lines. The field then shows the draft's own form of what was typed.
        kit::Decimal sum;
        for (const kit::InvoiceDraft::Line &line : std::as_const(draft.lines))
            sum += line.total();
        draft.discount = typedDiscount(discountField->text(), sum);
        discountField->setText(draft.discount.shown());
        refreshAll();
        return;
    }
    if (field == taxField) {
        draft.taxPercent = typedTaxPercent(taxField->text());
        refreshAll();
        return;
    }
    if (field == cashField) {
        // With cash payment the field only displays the grand total; taking that text as an amount
        // paid would store it in the draft for no reason.
        if (draft.payment == S::PaymentMode::cash)
            return;
        const std::optional<kit::Decimal> paid = kit::Amount::parse(cashField->text());
        if (!paid)
            throw kit::ServerError(u"client.amountInvalid"_s);
        // Paying exactly the total is allowed and more is not: with a total of 50, an amount of 50
        // is taken and 60 refused.
        if (draft.sums().grandTotal() < *paid)
            throw kit::ServerError(u"invoice.cashInvalid"_s);
        draft.cash = *paid;
        showHeader(cashField);
        return;
    }
    if (field == notesField)
        draft.notes = notesField->text();
}

void InvoiceController::partyChanged() {
    // Asked at once: a save that took the party field waits for what the party brings.
    showPartyInformation(true);
}

// The way back from commitHeader: one control is filled from the draft. A null field is let
// through, which lets callers pass a control that has not been made yet.
void InvoiceController::showHeader(QWidget *field) {
    if (!field)
        return;
    if (field == dateField) {
        dateField->setDay(draft.date);
    } else if (field == numberField) {
        numberField->setText(shownNumber(draft.number, suggested));
    } else if (field == referenceField) {
        referenceField->setText(draft.reference);
    } else if (field == nameField) {
        nameField->setText(draft.partyName);
    } else if (field == notesField) {
        notesField->setText(draft.notes);
    } else if (field == storeField) {
        storeField->setItem(draft.store);
    } else if (field == centreField) {
        centreField->setItem(draft.costCentre);
    } else if (field == partyField) {
        partyField->setAccount(draft.party); // the party shown again after a refused code, its line with it
    } else if (field == salesmanField) {
        salesmanField->setAccount(draft.salesman);
    } else if (field == cashAccountField) {
        cashAccountField->setAccount(draft.cashAccount);
    } else if (field == discountField) {
        discountField->setText(draft.discount.shown());
    } else if (field == taxField) {
        // A blank field means that no percentage is set in the draft, which is not the same as a
        // percentage of zero.
        taxField->setText(draft.taxPercent ? kit::Amount::api(*draft.taxPercent) : QString());
    } else if (field == cashField) {
        // Cash payment shows the grand total as it now stands, so the field follows the lines. For
        // other payments it shows the amount typed, and a zero is left blank.
        if (draft.payment == S::PaymentMode::cash)
            cashField->setText(shown(currentSums().grandTotal()));
        else
            cashField->setText(draft.cash.isZero() ? QString() : shown(draft.cash));
    }
}

// Finds the entry of the clicked box and lets its set function write the draft. The new state is
// read from the box, since Qt has switched it before the click is reported.
void InvoiceController::ticked(QAbstractButton *box) {
    for (const Box &each : std::as_const(boxes)) {
        if (each.button != box)
            continue;
        if (!isEditing)
            return;
        each.set(draft, box->isChecked());
        headerChanged();
        return;
    }
}

// ---- Lines from a file

QCoro::Task<void> InvoiceController::importLines(QByteArray file) {
    // Checked here and again after the wait, because editing may end or another job may start
    // while the typed value is being taken.
    if (!isEditing || isBusy)
        co_return;
    QPointer<InvoiceController> self(this);
    // What is being typed counts before the file's lines come.
    const bool taken = co_await commitEdited();
    if (!self || !taken || !isEditing || isBusy)
        co_return;
    // The job is a named variable so that it and its copy of the file stay in this coroutine's
    // frame until runBusy has finished. If the screen is gone when the job starts, a task that is
    // already done takes the place of the reading.
    const std::function<QCoro::Task<void>()> job = [self, file] {
        return self ? self->readLines(file) : done();
    };
    co_await runBusy(job);
}

// Runs as the busy job of importLines. A failed read is not caught here and passes on to the one
// who awaits it, with the draft's lines unchanged.
QCoro::Task<void> InvoiceController::readLines(QByteArray file) {
    QPointer<InvoiceController> self(this);
    S::InvoiceLinesFile read = co_await books->readInvoiceLines(kind, std::move(file));
    if (!self)
        co_return;
    // Not one line of a file with refused rows: the user mends the file and reads it again.
    if (FileErrors::refused(this, read.errors))
        co_return;
    QList<kit::InvoiceDraft::Line> added;
    for (const S::InvoiceLineView &each : std::as_const(read.lines))
        added.append(kit::InvoiceDraft::Line(each));
    // The lines are replaced in one step, after the whole file was accepted: those in the draft go
    // through linesWithItems first and are then joined with the new ones. Row numbers may differ
    // afterwards, so the whole screen is shown again.
    draft.lines = withAdded(linesWithItems(draft.lines), added);
    isChanged = true;
    redisplay();
}

} // namespace ui
