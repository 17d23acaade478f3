// The order screen's view: the rows of each kind, the heading row with its store picker, the payment and
// treatment bars and the prices-with-tax box, the footer with the notes, terms and author beside the totals
// grid.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using namespace document_layout;

// The kind's wire name serves as the last part of the text keys in buildHeading, such as
// "order.date." followed by the word, so each kind needs its own text under each of those keys.
QString kindWord(S::OrderKind kind) {
    return api::wire(kind);
}

} // namespace

// Sets up the fields, makes the bars, box and button, lays out the rows for the kind and lastly
// fills everything from the draft. The bars must exist before buildHeading and the row code, which
// place them.
void OrderController::buildView() {
    numberField->setAlignment(Qt::AlignCenter);
    numberField->setFixedWidth(80);
    setEvenDigitsFont(numberField, 14, QFont::DemiBold);
    keepLeftToRight(numberField);
    attentionField->setFixedWidth(260);
    subjectField->setFixedWidth(260);
    invoiceField->setFixedWidth(110);
    QFont bold = status->font();
    bold.setPointSize(13);
    bold.setBold(true);
    status->setFont(bold);
    for (QLineEdit *field : {discountField, taxField}) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keepLeftToRight(field);
        setEvenDigitsFont(field, 13, QFont::Normal);
        holdFigure(field, 80);
    }
    for (QLabel *label : {status, author, total, discount, net, tax, grandTotal})
        label->setTextFormat(Qt::PlainText);
    setEvenDigitsFont(quantities, 14, QFont::DemiBold);
    keepLeftToRight(quantities);
    // storeField is left out on purpose: buildHeading makes a new one each time it runs and hooks
    // it there.
    hook({dateField, numberField, attentionField, subjectField, invoiceField, termsField, deliveryField,
          validityField, notesField, discountField, taxField, partyField, salesmanField, centreField});

    // Each pick reaches the screen only while it stands and edits.
    QPointer<OrderController> self(this);
    const QList<S::PaymentMode> modes{S::PaymentMode::cash, S::PaymentMode::credit};
    QStringList modeTitles;
    // The titles are built from the same list as the values, so both keep the same order and
    // length. A value added to the list also needs its "logValue." text.
    for (const S::PaymentMode mode : modes)
        modeTitles.append(t(u"logValue."_s + api::wire(mode)));
    payment = new ChoiceBar<S::PaymentMode>(modes, modeTitles, [self](const S::PaymentMode &mode) {
        if (self && self->isEditing)
            self->paymentPicked(mode);
    });
    const QList<S::TaxTreatment> treatments{S::TaxTreatment::taxed, S::TaxTreatment::notSubject,
                                            S::TaxTreatment::zeroRated};
    QStringList treatmentTitles;
    for (const S::TaxTreatment each : treatments)
        treatmentTitles.append(t(u"logValue."_s + api::wire(each)));
    treatment =
        new ChoiceBar<S::TaxTreatment>(treatments, treatmentTitles, [self](const S::TaxTreatment &picked) {
            if (self && self->isEditing)
                self->treatmentPicked(picked);
        });
    includeTax = new QCheckBox(t(u"invoice.pricesWithTax"));
    // Without a focus policy, a click on the box leaves the keyboard in the field being typed in,
    // and Tab passes it by.
    includeTax->setFocusPolicy(Qt::NoFocus);
    connect(includeTax, &QCheckBox::clicked, this, [this] { ticked(); });
    allItems = new QPushButton(t(u"order.allItems"));
    allItems->setFocusPolicy(Qt::NoFocus);
    // The button takes no focus either, so a click does not end the typing; addSupplierItems
    // therefore commits the edited field itself before it fills the lines.
    connect(allItems, &QPushButton::clicked, this, [this] { askAllItems(); });

    const QString partyKey =
        kind == S::OrderKind::supplierOrder ? u"invoice.supplier"_s : u"invoice.customer"_s;
    // The labelled groups stand in their rows as they are, caption first.
    const QList<QWidget *> partyGroup{caption(t(partyKey)), partyField, partyField->nameLabel};
    const QList<QWidget *> salesmanGroup{caption(t(u"invoice.salesman")), salesmanField,
                                         salesmanField->nameLabel};
    const QList<QWidget *> attentionGroup{caption(t(u"order.attention")), attentionField};
    // Stays empty when the books have no cost centres. Adding it to a row then adds nothing, and
    // centreField is hidden with the other unplaced widgets below.
    QList<QWidget *> centreGroup;
    if (!books->costCentres().isEmpty())
        centreGroup = {caption(t(u"journal.costCentre")), centreField, centreField->nameLabel};
    // A function rather than one shared widget, because a widget can stand in only one row and
    // each call gives a row its own spacer.
    const auto end = [] { return QList<QWidget *>{spacer()}; };

    // Short of room a row goes on in a second line; a caption stays with its field.
    QList<QWidget *> rows{head};
    // A delivery note shows quantities and no money: treatment, prices-with-tax box, discount, tax
    // and totals are not placed here and end up in the hiding loop below.
    if (isDelivery()) {
        rows.append(flowRow(partyGroup + attentionGroup + end()));
        rows.append(flowRow(QList<QWidget *>{caption(t(u"order.salesInvoice")), invoiceField} + centreGroup +
                            salesmanGroup + end()));
        rows.append(makeTable());
        rows.append(rowOf({caption(t(u"order.notes")), notesField}));
        rows.append(flowRow({caption(t(u"journal.author")), author, spacer(),
                             caption(t(u"order.totalQuantity")), quantities}));
    } else {
        rows.append(flowRow(partyGroup + salesmanGroup + end()));
        rows.append(
            flowRow(attentionGroup + QList<QWidget *>{caption(t(u"order.subject")), subjectField} + end()));
        // A supplier order has its payment terms up here beside the button for all items, while a
        // quotation has them in the footer. The same termsField serves both, so it may be placed
        // in only one of the two.
        if (kind == S::OrderKind::supplierOrder) {
            termsField->setFixedWidth(200);
            rows.append(flowRow(QList<QWidget *>{caption(t(u"order.paymentPeriod")), termsField} +
                                centreGroup + QList<QWidget *>{endSpacer(), allItems}));
        } else if (!centreGroup.isEmpty()) {
            // Reached for a quotation only; without cost centres the row is left out rather than
            // added empty.
            rows.append(flowRow(centreGroup + end()));
        }
        rows.append(flowRow({treatment, includeTax, spacer()}));
        rows.append(makeTable());
        rows.append(makeFooter());
    }
    // The message's own width is ignored, so a long text cannot force the whole screen wider.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows.append(message);

    // The head widget is already first in the rows and gets its contents here. This must come
    // before the loop below, which takes a widget without a parent for one that was not placed.
    buildHeading();
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    // What this kind lays out nowhere still belongs to the screen and follows the draft.
    for (QWidget *view : QList<QWidget *>{subjectField,  invoiceField,  termsField,
                                          deliveryField, validityField, discountField,
                                          taxField,      centreField,   centreField->nameLabel,
                                          payment,       treatment,     includeTax,
                                          allItems,      time,          quantities,
                                          total,         discount,      net,
                                          tax,           grandTotal})
        if (!view->parentWidget()) {
            // The parent makes the screen own the widget. The explicit hide is needed too, since
            // Qt would otherwise show the child along with the screen, lying loose over the form.
            view->setParent(this);
            view->hide();
        }
    applyLayoutDirection(this);
    showAll();
}

// Fills the heading row and can run again on a screen that already stands. The other fields are
// carried over into the new row, while the store picker is replaced and has to be set up from
// scratch.
void OrderController::buildHeading() {
    // Made again so that the picker offers the stores read last; the captions go with the old row.
    const QList<QWidget *> kept{dateField, numberField, payment, time, status};
    emptyHeadRow(head, kept, storeField);
    storeField = activeStorePick(stores, u"invoice.storeUnknown"_s);
    storeField->setFixedWidth(50);
    keepLeftToRight(storeField);
    storeField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The picker is new on each run, so it must be hooked each time or its typing would go
    // unnoticed by the screen.
    hook({storeField});

    const QString word = kindWord(kind);
    QList<QWidget *> views{caption(t(u"order.date."_s + word)), dateField,
                           caption(t(u"order.number."_s + word)), numberField};
    // Only a delivery shows the time and the store; the other kinds show the payment bar in their
    // place.
    if (isDelivery())
        views += {caption(t(u"order.time")), time, caption(t(u"invoice.store")), storeField,
                  storeField->nameLabel};
    else
        views += {caption(t(u"order.state."_s + word)), payment};
    // Short of room the row goes on in a second line; the state stays at its end.
    flowRow(views + QList<QWidget *>{endSpacer(), status}, head);
    // buildView's list of unplaced widgets does not contain the store picker, so it gets its
    // parent and is hidden here, after each rebuild.
    if (!isDelivery()) {
        // Not placed, still the draft's.
        storeField->setParent(this);
        storeField->nameLabel->setParent(this);
        storeField->hide();
        storeField->nameLabel->hide();
    }
    // Repeated for the row alone, because a later rebuild does not pass through buildView, which
    // sets the direction for the whole screen.
    applyLayoutDirection(head);
    // The new picker knows nothing of the draft yet. showHeader gives it the store but not the
    // lock, so the read-only state is set separately; otherwise an order that is merely shown
    // would have an open store field.
    showHeader(storeField);
    storeField->setReadOnly(!isEditing);
}

// Puts the texts and the author on one side and the totals on the other. buildView calls it for
// quotations and supplier orders, not for deliveries, which place their notes and author in rows
// of their own.
QWidget *OrderController::makeFooter() {
    auto *left = new QWidget;
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QList<std::pair<QString, QLineEdit *>> lines;
    if (isQuotation())
        lines = {{u"order.paymentTerms"_s, termsField},
                 {u"order.deliveryTime"_s, deliveryField},
                 {u"order.validity"_s, validityField}};
    // The notes come last for both kinds. For a supplier order they are the only line, so the loop
    // below runs once; for a quotation it runs four times.
    lines.append({u"order.notes"_s, notesField});
    for (const auto &[key, field] : std::as_const(lines)) {
        QLabel *label = caption(t(key));
        label->setFixedWidth(100);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(rowOf({label, field}));
    }
    column->addWidget(rowOf({caption(t(u"journal.author")), author, spacer()}));
    // Takes up the spare height, so the lines stay together at the top when the totals grid is
    // taller.
    column->addStretch(1);

    // Each row gives a caption key, an entry field or nullptr, and the label for the amount. Only
    // discount and tax can be typed; the other rows just show figures.
    QWidget *grid = totalsGrid({{u"invoice.total"_s, nullptr, total},
                                {u"invoice.discount"_s, discountField, discount},
                                {u"invoice.net"_s, nullptr, net},
                                {u"invoice.tax"_s, taxField, tax},
                                {u"invoice.grandTotal"_s, nullptr, grandTotal}});
    setEvenDigitsFont(grandTotal, 15, QFont::DemiBold);
    setTone(grandTotal, Tone::warning);
    return totalsArea(left, grid);
}

} // namespace ui
