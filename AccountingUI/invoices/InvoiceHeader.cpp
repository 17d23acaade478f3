// The invoice screen's view: the column titles, the head row with its store picker, the party, salesman,
// area, cost-centre and tax rows with their choices and check boxes, the totals areas of an invoice and of
// the quick sale; the editing state of the header controls, the texts of a saved invoice's state and the
// party's information line with the defaults a customer brings to a sale.
#include "AccountingUI/invoices/InvoiceParts.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/TradeTexts.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace invoice_parts;

namespace {

// The party's line: its balance, and its credit limit and mobile where it has them.
QString partyLineText(const kit::Decimal &balance, const std::optional<kit::Decimal> &creditLimit,
                      const QString &mobile) {
    // Only the balance is certain to be there: a balance alone gives one part, a balance with a
    // limit and a mobile three, parted by three spaces. A credit limit of zero is still shown,
    // because only its absence leaves it out, and a mobile of nothing but blanks counts as none.
    kit::Texts &t = kit::Texts::shared();
    QStringList parts{t(u"stock.balance"_s) + u": "_s + shown(balance)};
    if (creditLimit)
        parts.append(t(u"invoice.creditLimit"_s) + u": "_s + shown(*creditLimit));
    if (!mobile.trimmed().isEmpty())
        parts.append(mobile);
    return parts.join(u"   "_s);
}

// Puts the widgets one under another in reading order. Without a stack given it makes one that has
// no parent yet, so the caller has to lay it out somewhere; a stack handed in must not have a
// layout already, since Qt lets a widget have just one.
QWidget *stackOf(const QList<QWidget *> &lines, QWidget *stack = nullptr) {
    if (!stack)
        stack = new QWidget;
    auto *layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget *line : lines)
        layout->addWidget(line);
    return stack;
}

} // namespace

// The text key of a column's title, which for prices depends on the kind of document. The price
// column is the purchase price on purchases and their returns, the sale price on the quick sale
// and a plain price on the other sale kinds. Columns not named here take their key from their raw
// value, so a new column needs a text under "invoice." or a case of its own.
QString InvoiceController::headerKey(LineColumn column) const {
    switch (column) {
    case C::code:
    case C::name:
    case C::unit:
        return u"item."_s + rawValue(column);
    case C::price:
        if (!isSaleKind())
            return u"item.purchasePrice"_s;
        return isQuick ? u"item.salePrice"_s : u"invoice.price"_s;
    case C::sale:
        return u"item.salePrice"_s;
    default:
        return u"invoice."_s + rawValue(column);
    }
}

// Ties a box to a draft value through a pair of functions: showEditingState reads the draft with
// get, and ticked writes the user's choice with set. A new check box therefore needs no code in
// either of them.
QCheckBox *InvoiceController::makeCheckBox(const QString &key,
                                           std::function<bool(const kit::InvoiceDraft &)> get,
                                           std::function<void(kit::InvoiceDraft &, bool)> set) {
    auto *box = new QCheckBox(t(key));
    // A click on the box leaves the keyboard focus in the field or table where the user was
    // typing.
    box->setFocusPolicy(Qt::NoFocus);
    boxes.append({box, std::move(get), std::move(set)});
    // Qt sends clicked for the user's own action and not for setChecked, so showing the draft in
    // the boxes does not come back as a change to it.
    connect(box, &QCheckBox::clicked, this, [this, box] { ticked(box); });
    return box;
}

// Builds the screen once, in an order that matters: the fields are dressed and hooked, the choice
// bars made, the rows gathered by kind, the head row filled, and only then are widgets without a
// place given to the screen. The last call fills everything from the draft, so it needs all of
// them to exist.
void InvoiceController::buildView() {
    numberField->setAlignment(Qt::AlignCenter);
    numberField->setFixedWidth(80);
    setEvenDigitsFont(numberField, 14, QFont::DemiBold);
    keepLeftToRight(numberField);
    referenceField->setFixedWidth(100);
    nameField->setFixedWidth(190);
    QFont bold = status->font();
    bold.setPointSize(13);
    bold.setBold(true);
    status->setFont(bold);
    // The colour is handed over as a function, because it depends on the state of the invoice,
    // which changes while the label stays.
    keepColour(status, QPalette::WindowText, [this] { return statusColour(); });
    for (QLineEdit *field : {discountField, taxField, cashField}) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(field);
        setEvenDigitsFont(field, 13, QFont::Normal);
        // Room for a five-figure amount with a margin either side, so that no figure runs into the frame;
        // a larger one widens the field.
        field->setTextMargins(4, 0, 4, 0);
        holdFigure(field, std::max(80, field->fontMetrics().horizontalAdvance(u"00,000.000"_s) + 20));
    }
    // Names and notes can hold characters that look like markup. Plain text keeps QLabel from
    // guessing a format and shows them as they were typed.
    for (QLabel *label : {status, original, author, time, partyInfo, available, quantities, expenses, profit,
                          total, lineDiscounts, discount, net, tax, grandTotal, large, change})
        label->setTextFormat(Qt::PlainText);
    hook({dateField, numberField, referenceField, nameField, notesField, discountField, taxField, cashField,
          partyField, salesmanField, cashAccountField, centreField});

    const bool sale = isSaleKind();
    // Each bar's pick reaches the screen only while it stands.
    QPointer<InvoiceController> self(this);
    // Cash and credit are offered everywhere, card on the sale kinds alone. The labels below are
    // built from this same list, so the two stay in step when a mode is added.
    QList<S::PaymentMode> modes{S::PaymentMode::cash, S::PaymentMode::credit};
    if (sale)
        modes.append(S::PaymentMode::card);
    QStringList modeLabels;
    for (const S::PaymentMode mode : modes)
        modeLabels.append(t(u"logValue."_s + api::wire(mode)));
    // The bar only reports a pick; paymentPicked writes the draft and has the rest of the screen
    // follow. A pick that comes while the invoice is not being edited is dropped, so it cannot
    // alter a saved invoice on display.
    payment = new ChoiceBar<S::PaymentMode>(modes, modeLabels, [self](const S::PaymentMode &mode) {
        if (self && self->isEditing)
            self->paymentPicked(mode);
    });
    area =
        new ChoiceBar<S::TradeArea>({S::TradeArea::local, S::TradeArea::abroad},
                                    {t(u"logValue.local"), t(sale ? u"invoice.export" : u"invoice.import")},
                                    [self](const S::TradeArea &picked) {
                                        if (self && self->isEditing)
                                            self->areaPicked(picked);
                                    });
    // The order here is the order of the choices on the bar, and the labels are made from the same
    // list, position by position.
    const QList<S::TaxTreatment> treatments{S::TaxTreatment::taxed, S::TaxTreatment::notSubject,
                                            S::TaxTreatment::zeroRated, S::TaxTreatment::exempt,
                                            S::TaxTreatment::exported};
    QStringList treatmentLabels;
    for (const S::TaxTreatment each : treatments)
        treatmentLabels.append(t(u"logValue."_s + api::wire(each)));
    treatment =
        new ChoiceBar<S::TaxTreatment>(treatments, treatmentLabels, [self](const S::TaxTreatment &picked) {
            if (self && self->isEditing)
                self->treatmentPicked(picked);
        });

    partyInfo->setForegroundRole(QPalette::PlaceholderText);
    // The party's line comes with a late read: it keeps the room of a balance and a credit limit of
    // millions from the start, so that the lines under the header stay where they were when it comes.
    keepRoomFor(partyInfo, partyLineText(kit::Amount::api(u"-9999999.999"_s),
                                         kit::Amount::api(u"9999999.999"_s), QString()));
    const QList<QWidget *> partyGroup{caption(t(sale ? u"invoice.customer" : u"invoice.supplier")),
                                      partyField, partyField->nameLabel, nameField};
    // The name typed for a cash customer stands where a chosen party's name does.
    showInPlaceOf(nameField, partyField->nameLabel);
    // Made for every kind but placed differently: the quick sale hands it to its totals area, the
    // other sale kinds put it in the first row, and purchases leave it out, so that it falls to
    // the loop over unplaced widgets below.
    QWidget *salesmanGroup =
        rowOf({caption(t(u"invoice.salesman")), salesmanField, salesmanField->nameLabel});

    // The head is put in while it may still be empty; makeHeadRow fills this same widget further
    // down, and again whenever the stores have to be offered anew.
    QList<QWidget *> rows{head};
    if (isQuick) {
        QList<QWidget *> first = partyGroup;
        first += {partyInfo, spacer(),
                  makeCheckBox(
                      u"invoice.wholesale"_s, [](const kit::InvoiceDraft &d) { return d.wholesale(); },
                      [](kit::InvoiceDraft &d, bool on) { d.setWholesale(on); })};
        // The quick sale has a single row of fields over the table, then its sale buttons. It
        // shows no payment account, area, tax treatment or notes; those controls exist all the
        // same and are taken in hidden below.
        rows += {flowRow(first), makeTable(), saleButtons, makeQuickTotalsArea(salesmanGroup)};
        saleButtons->onSell = [self](const S::SaleButtonView &button) {
            if (self)
                self->sell(button);
        };
    } else {
        QList<QWidget *> first = partyGroup;
        if (sale)
            first.append(salesmanGroup);
        first +=
            {caption(t(u"invoice.cashAccount")), cashAccountField, cashAccountField->nameLabel, spacer()};
        QList<QWidget *> second{caption(t(sale ? u"invoice.salesArea" : u"invoice.purchasesArea")), area};
        // Books without cost centres get no field for one. headerFields asks the same question, so
        // the keys do not lead to a field that is not on the screen; the two conditions have to
        // change together.
        if (!books->costCentres().isEmpty())
            second += {caption(t(u"journal.costCentre")), centreField, centreField->nameLabel};
        second += {partyInfo, spacer(), original};
        QList<QWidget *> third;
        if (sale)
            third.append(treatment);
        third.append(makeCheckBox(
            kind == Kind::purchase ? u"invoice.purchasePricesWithTax"_s : u"invoice.pricesWithTax"_s,
            [](const kit::InvoiceDraft &d) { return d.pricesIncludeTax; },
            [](kit::InvoiceDraft &d, bool on) { d.pricesIncludeTax = on; }));
        // Purchases and their returns have this box in place of the treatment bar that the sale
        // kinds show in the same row.
        if (!sale)
            third.append(makeCheckBox(
                u"invoice.notTaxed"_s, [](const kit::InvoiceDraft &d) { return d.isNotTaxed(); },
                [](kit::InvoiceDraft &d, bool on) { d.setNotTaxed(on); }));
        if (kind == Kind::sale)
            third.append(makeCheckBox(
                u"invoice.rememberPrices"_s, [](const kit::InvoiceDraft &d) { return d.remembersPrices; },
                [](kit::InvoiceDraft &d, bool on) { d.remembersPrices = on; }));
        if (sale)
            third.append(makeCheckBox(
                kind == Kind::sale ? u"invoice.wholesale"_s : u"invoice.wholesaleReturn"_s,
                [](const kit::InvoiceDraft &d) { return d.wholesale(); },
                [](kit::InvoiceDraft &d, bool on) { d.setWholesale(on); }));
        // Holding an invoice is offered for a sale and a purchase, not for the returns of either.
        if (kind == Kind::purchase || kind == Kind::sale)
            third.append(makeCheckBox(
                u"invoice.held"_s, [](const kit::InvoiceDraft &d) { return d.isHeld; },
                [](kit::InvoiceDraft &d, bool on) { d.isHeld = on; }));
        third.append(spacer());
        rows += {flowRow(first), flowRow(second), flowRow(third), makeTable(), makeTotalsArea()};
    }
    // The message's own width is ignored, so a long error text does not force the window wider; it
    // gets the width the other rows leave it.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows.append(message);

    // The head row must be made before the loop below, which takes a missing parent as the sign
    // that a widget was laid out nowhere.
    makeHeadRow();
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    // What this kind lays out nowhere still belongs to the screen.
    for (QWidget *view : QList<QWidget *>{referenceField,
                                          notesField,
                                          taxField,
                                          cashField,
                                          change,
                                          saleButtons,
                                          original,
                                          time,
                                          expenses,
                                          profit,
                                          lineDiscounts,
                                          net,
                                          large,
                                          cashAccountField,
                                          cashAccountField->nameLabel,
                                          centreField,
                                          centreField->nameLabel,
                                          area,
                                          treatment,
                                          quantities,
                                          salesmanGroup,
                                          available})
        if (!view->parentWidget()) {
            // A widget without a parent would open as a window of its own once it is made visible,
            // as showEditingState does with some of these, and would not be deleted with the
            // screen.
            view->setParent(this);
            view->hide();
        }
    // A row chosen by mouse shows its item's available quantity too.
    if (QItemSelectionModel *selection = table->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &now) { selectionChanged(now.isValid() ? now.row() : -1); });
    applyLayoutDirection(this);
    redisplay();
}

// The lower part of a full invoice: figures, time, author and notes on one side, the sums on the
// other. The available quantity appears for sale kinds only, profit and expenses for a purchase
// only; labels left out here are kept hidden by buildView.
QWidget *InvoiceController::makeTotalsArea() {
    for (QLabel *figure : {available, quantities, expenses, profit, time, author})
        setEvenDigitsFont(figure, 13, QFont::Medium);
    QList<QWidget *> first;
    if (isSaleKind())
        first += {caption(t(u"invoice.available")), available};
    first += {caption(t(u"invoice.quantity")), quantities};
    if (kind == Kind::purchase)
        first += {caption(t(u"invoice.profitOf")), profit, caption(t(u"invoice.expenses")), expenses};
    first.append(spacer());
    // The notes take whatever width is left in their row but keep the height of a single line.
    notesField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Short of room beside the totals the figures go on in a second line; stretched to the totals' height
    // each row stands in the middle of its share, as a row of boxes did.
    QWidget *figures = flowRow(first);
    QWidget *times =
        flowRow({caption(t(u"invoice.time")), time, caption(t(u"journal.author")), author, spacer()});
    for (QWidget *row : {figures, times})
        row->layout()->setAlignment(Qt::AlignVCenter);
    QWidget *left = stackOf({figures, times, rowOf({caption(t(u"invoice.notes")), notesField})});
    // Each row has a text key, the field where the user types, if there is one, and the label with
    // the resulting figure. Discount and tax have both, as what is typed may be a percentage while
    // the label shows the amount.
    QList<TotalsRow> rows{{u"invoice.total"_s, nullptr, total},
                          {u"invoice.lineDiscounts"_s, nullptr, lineDiscounts},
                          {u"invoice.discount"_s, discountField, discount},
                          {u"invoice.net"_s, nullptr, net},
                          {u"invoice.tax"_s, taxField, tax},
                          {u"invoice.grandTotal"_s, nullptr, grandTotal}};
    // The cash row has a field but no figure of its own, so an empty label fills the third place
    // of the grid.
    if (isSaleKind())
        rows.append({u"invoice.cash"_s, cashField, new QLabel});
    QWidget *grid = totalsGrid(rows);
    setEvenDigitsFont(grandTotal, 15, QFont::DemiBold);
    setTone(grandTotal, Tone::warning);
    return totalsArea(left, grid);
}

// The lower part of the quick sale, with the large figure between the sale's details and its sums.
// The salesman's group comes from buildView, as it is made there for every kind. Tax has no field
// in this grid, so on a quick sale it is shown and not typed.
QWidget *InvoiceController::makeQuickTotalsArea(QWidget *salesmanGroup) {
    setEvenDigitsFont(large, 64, QFont::Black);
    setTone(large, Tone::warning);
    keepLeftToRight(large);
    setEvenDigitsFont(available, 13, QFont::Medium);
    QWidget *left =
        stackOf({rowOf({caption(t(u"invoice.available")), available, spacer()}),
                 rowOf({salesmanGroup, spacer()}), rowOf({caption(t(u"journal.author")), author, spacer()})});
    QWidget *grid = totalsGrid({{u"invoice.total"_s, nullptr, total},
                                {u"invoice.discount"_s, discountField, discount},
                                {u"invoice.tax"_s, nullptr, tax},
                                {u"invoice.grandTotal"_s, nullptr, grandTotal},
                                {u"receipt.change"_s, nullptr, change}});
    setEvenDigitsFont(grandTotal, 15, QFont::DemiBold);
    setTone(grandTotal, Tone::warning);
    // Short of room the large figure and the totals go on in a second line together, the figure at its
    // reading start and the totals at its end; with room the figure stands between, as in a box row.
    QWidget *between = spacer();
    keepWithNext(large);
    keepWithNext(between);
    QWidget *area = flowRow({left, spacer(), large, between, grid});
    shareAsABox(area);
    area->layout()->setAlignment(Qt::AlignVCenter);
    return area;
}

void InvoiceController::makeHeadRow() {
    // Made again so that the picker offers the stores read last; the captions go with the old row.
    const QList<QWidget *> kept{dateField, numberField, referenceField, payment, status};
    // The controls in kept live on with their text and their hooks; the store picker is not among
    // them, because it is replaced by the one made next.
    emptyHeadRow(head, kept, storeField);
    storeField = activeStorePick(stores, u"invoice.storeUnknown"_s);
    storeField->setFixedWidth(50);
    keepLeftToRight(storeField);
    storeField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    QList<QWidget *> views{caption(t(u"invoice.date")), dateField, caption(t(u"invoice.number")),
                           numberField};
    // A quick sale and a purchase return have no reference number. headerFields leaves the field
    // out for the same two, so that typing does not move into a field nobody sees.
    if (!isQuick && kind != Kind::purchaseReturn)
        views += {caption(t(kind == Kind::purchase ? u"invoice.supplierNumber" : u"invoice.orderNumber")),
                  referenceField};
    views += {caption(t(isSaleKind() ? u"invoice.paymentMode" : u"invoice.paymentState")), payment,
              caption(t(u"invoice.store")), storeField, storeField->nameLabel};
    // Short of room the row goes on in a second line; the state stays at its end.
    flowRow(views + QList<QWidget *>{document_layout::endSpacer(), status}, head);
    // The picker is a new object after each call, so it has to be hooked, filled from the draft
    // and given its read-only state again. Code that uses it should read storeField afresh and not
    // keep the pointer across a call of this method.
    hook({storeField});
    applyLayoutDirection(head);
    showHeader(storeField);
    storeField->setReadOnly(!isEditing);
}

// The controls that show a draft value, for every kind and whether on the screen or hidden. The
// fields that the keys walk through are a narrower choice, made by headerFields and
// extraHeaderFields.
QList<QWidget *> InvoiceController::headerControls() const {
    return {dateField,        numberField, referenceField, storeField, partyField, nameField, salesmanField,
            cashAccountField, centreField, discountField,  taxField,   cashField,  notesField};
}

// Brings the header in line with the draft and with whether it may be edited. It writes from the
// draft to the controls and not back, so the draft has to be complete before the call.
void InvoiceController::showEditingState() {
    saleButtons->enableButtons(isEditing);
    // The focus widget of the window is asked for once, so that one and the same field is spared
    // in the loop and in the two cases after it.
    QWidget *typing = window()->focusWidget();
    for (QWidget *control : headerControls()) {
        if (!control)
            continue;
        // The field being typed keeps its text and its state; one the keys only moved into shows the draft.
        if (isEditing && keepsTyping(control, typing))
            continue;
        // Taken before showHeader replaces the text, because selectIfEntered is given the former
        // text to compare with.
        const QString before = textShownIn(control);
        showHeader(control);
        selectIfEntered(control, before);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            field->setReadOnly(!isEditing);
    }
    // The loop has just made the fields editable in general; cash and tax are narrowed afterwards.
    // With cash payment the field shows the grand total and takes no typing, and a tax percentage
    // can be typed only while the invoice is taxed.
    if (!keepsTyping(cashField, typing))
        cashField->setReadOnly(!isEditing || draft.payment == S::PaymentMode::cash);
    if (!keepsTyping(taxField, typing))
        taxField->setReadOnly(!isEditing || draft.treatment != S::TaxTreatment::taxed);
    // Either the chosen party's name or the field for a typed name is visible, never both, since
    // they share one place.
    partyField->nameLabel->setVisible(draft.party.has_value());
    nameField->setVisible(!draft.party.has_value());
    payment->setValue(draft.payment);
    area->setValue(draft.area);
    treatment->setValue(draft.treatment);
    for (QWidget *bar : QList<QWidget *>{payment, area, treatment})
        bar->setEnabled(isEditing);
    for (const Box &box : std::as_const(boxes)) {
        box.button->setChecked(box.get(draft));
        box.button->setEnabled(isEditing);
    }
}

// Like the two picks after it, this only writes the draft. headerChanged then works out what
// follows, such as whether the cash and tax fields take typing.
void InvoiceController::paymentPicked(S::PaymentMode mode) {
    draft.payment = mode;
    headerChanged();
}

void InvoiceController::areaPicked(S::TradeArea picked) {
    draft.area = picked;
    headerChanged();
}

void InvoiceController::treatmentPicked(S::TaxTreatment picked) {
    draft.treatment = picked;
    headerChanged();
}

// The common path after a pick or a tick. Offers come first because they may change line prices,
// which the header's cash figure, the table and the totals then show. Listeners are told last,
// when the draft and the screen agree.
void InvoiceController::headerChanged() {
    applyOffers();
    showEditingState();
    refreshAll();
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

QString InvoiceController::statusText(const S::InvoiceView &view) const {
    return t(u"invoice.state."_s + api::wire(view.status));
}

// The text starts with its own separator, so it is meant to be put straight after another one,
// such as the invoice's state.
QString InvoiceController::electronicText(const S::ElectronicView &electronic) const {
    return u" \u00b7 "_s + t(u"electronic.short") + u": "_s + electronicStateName(electronic);
}

QString InvoiceController::originalText(const kit::InvoiceDraft::Original &of) const {
    return t(u"invoice.original") + u": "_s + QString::number(of.number);
}

// Reads the party's balance, limit and mobile for its line and, when asked to on a sale kind,
// takes over the defaults that come with the customer. The draft may change while the answer is on
// its way, so everything is checked again before it is used.
QCoro::Task<void> InvoiceController::showPartyInformation(bool applyDefaults) {
    if (!draft.party) {
        partyLine->clear();
        partyShown.reset();
        co_return;
    }
    QPointer<InvoiceController> self(this);
    const QString asked = draft.party->id;
    // A customer's defaults: only those of the party chosen last land, and a save waits for them.
    const bool bringsDefaults = applyDefaults && isSaleKind();
    // Defaults start a new round, so an earlier customer's read is out of date from here on. A
    // read for the line alone joins the present round and does not upset defaults still on their
    // way.
    const quint64 round = bringsDefaults ? draftReads.renew() : draftReads.round();
    std::optional<DraftReads::Run> running;
    // What the user gives after choosing the customer (a salesman, Cash) lands over its defaults.
    InputGate::Wait waiting;
    // Both holders last as long as this coroutine and are given up at each way out, a failed read
    // included. A save or input that waits for them is therefore not left waiting when the server
    // does not answer.
    if (bringsDefaults) {
        running.emplace(draftReads.run());
        waiting = InputGate::wait(this, InputGate::Why::party);
    }
    std::optional<S::InvoiceParty> found;
    try {
        S::InvoiceParty answer = co_await books->invoiceParty(asked);
        found = std::move(answer);
    } catch (...) {
        co_return; // the line stays as it was
    }
    // Suppose customer A was asked for and B is chosen before the answer: the ids differ and A's
    // answer is dropped. Nothing is written either once editing has ended or the party was taken
    // out.
    if (!self || !isEditing || !draft.party || draft.party->id != asked)
        co_return;
    // The id alone is not enough. With A chosen, then B, then A again, the first answer for A
    // matches the party but belongs to an older round, and only the last one may set the defaults.
    if (bringsDefaults && !draftReads.isCurrent(round))
        co_return;
    showPartyLine(asked, *found);
    if (!bringsDefaults)
        co_return;
    if (found->tax)
        draft.use(*found->tax);
    // The quick sale keeps its payment as it is. Elsewhere a customer without a stated preference
    // leaves the draft's payment untouched, which is why the absent value is told apart from
    // false.
    if (!isQuick && found->paysCash)
        draft.payment = *found->paysCash ? S::PaymentMode::cash : S::PaymentMode::credit;
    // The salesman is taken from the accounts already read, to get the full account for the draft.
    // If the id is not among them, the draft keeps the salesman it had.
    if (found->salesman)
        for (const S::AccountInfo &account : books->accounts())
            if (account.id == found->salesman->id) {
                draft.salesman = account;
                break;
            }
    showEditingState();
    refreshAll();
}

// Keeps the whole answer together with the party's id in partyShown, and shows its text under that
// same id. A limit or a mobile the server did not send is passed on as absent and leaves no empty
// part in the line.
void InvoiceController::showPartyLine(const QString &partyId, const S::InvoiceParty &found) {
    partyShown.emplace(partyId, found);
    partyLine->show(
        partyId,
        partyLineText(kit::Amount::api(found.balance),
                      found.creditLimit ? std::optional(kit::Amount::api(*found.creditLimit)) : std::nullopt,
                      found.mobile.value_or(QString())));
}

} // namespace ui
