#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/treasury/VoucherParts.h"

namespace S = Components::Schemas;

namespace ui {

namespace {

// The party's balance stands in the name's column beside the name's room while the party's line holds both
// whole; short of that room it goes under the party's row, as wide as the row from the party's caption on,
// so that its figure and side word read whole rather than cut in a column the page could widen no further,
// and the name stays on its field's line whatever its length.
class BalancePlace final : public QObject {
public:
    BalancePlace(QLabel *balance, QWidget *stack, QGridLayout *grid, int line)
        : QObject(balance), balance(balance), stack(stack), grid(grid), mark(new QWidget) {
        // A hidden view holds the line's place: a line put in above it (a refused figure's reason under its
        // field) moves it down.
        mark->hide();
        grid->addWidget(mark, line, 0);
        stack->installEventFilter(this);
        grid->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // A new text asks its holder's layout again; a narrower window gives the column less.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && !pending) {
            pending = true;
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void place() {
        pending = false;
        QLayout *flow = stack->layout();
        const bool inStack = flow->indexOf(balance) >= 0;
        // The room kept for it, and what its figure takes past that (one of billions, the name beside it
        // giving way down to its least): the balance read after the party moves nothing unless the line
        // cannot hold it whole. It stands beside the name's room, on the party's line, or under the row:
        // never under the name in the name's column, which would put the name above its field.
        // Measured as shown, hidden or not: the line holds its place while the voucher is only read.
        const QSize room = keptRoom(balance);
        const bool counted = inStack && !balance->isHidden();
        const int line =
            flow->sizeHint().width() + pastKeptRoom(balance) + (counted ? 0 : flow->spacing() + room.width());
        const bool fits = line <= stack->width();
        int under = 0;
        int column = 0;
        int span = 0;
        grid->getItemPosition(grid->indexOf(mark), &under, &column, &span, &span);
        // Under the row, its line is as high from the start as when the balance shows.
        if (const int height = fits ? 0 : room.height(); grid->rowMinimumHeight(under) != height)
            grid->setRowMinimumHeight(under, height);
        if (fits == inStack)
            return;
        if (fits) {
            grid->removeWidget(balance);
            flow->addWidget(balance);
        } else {
            flow->removeWidget(balance);
            grid->addWidget(balance, under, 2, 1, 3);
        }
    }

    QLabel *balance;
    QWidget *stack;
    QGridLayout *grid;
    QWidget *mark;
    bool pending = false;
};

// The amounts keep the room of the widest amount, so that tens of billions move nothing beside them, while
// the names beside them keep a name's room; short of that (the sidebar open at the smallest window) they keep
// the room of millions, a wider figure widening its own field, and the names and the reasons in their place
// keep theirs.
class AmountRoom final : public QObject {
public:
    AmountRoom(QWidget *amounts, QGridLayout *grid, QList<QLineEdit *> fields, int least)
        : QObject(amounts), amounts(amounts), grid(grid), fields(std::move(fields)), least(least) {
        amounts->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize && !pending) {
            pending = true;
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int nameRoom = 180;

    void place() {
        pending = false;
        // The captions' and the accounts' columns, and the spacing between the five.
        int beside = 4 * grid->horizontalSpacing();
        for (const int column : {0, 2, 3})
            beside += grid->cellRect(0, column).width();
        const int wide = figureWidth(fields.front(), widestAmount());
        const int room = amounts->width() - beside - wide >= nameRoom ? wide : least;
        for (QLineEdit *field : fields)
            holdFigure(field, room);
    }

    QWidget *amounts;
    QGridLayout *grid;
    const QList<QLineEdit *> fields;
    const int least;
    bool pending = false;
};

} // namespace

// ---- Layout

void VoucherController::buildView() {
    const bool receipt = isReceipt();
    const bool withCentres = !books->costCentres().isEmpty();
    for (QLineEdit *field : textFields()) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
    }
    for (QLineEdit *field : amountFields() + QList<QLineEdit *>{percentField}) {
        field->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        keepLeftToRight(field);
        setFigureFont(field, 13, QFont::Medium);
    }
    percentField->setFixedWidth(80);
    for (QLineEdit *field : amountFields())
        keepColour(field, QPalette::Base, [field] {
            const bool dark = field->palette().color(QPalette::Window).lightness() < 128;
            return dark ? QApplication::palette().color(QPalette::Base) : QColor::fromRgbF(1.0, 1.0, 0.78);
        });
    QPointer<VoucherController> self(this);
    const auto next = [self] {
        if (self)
            self->moveFocus(+1);
    };
    popup->onClick = next;
    for (AccountField *field : {partyField, cashAccountField, otherAccountField, collectorField})
        field->onPick = next;
    referenceField->setFixedWidth(130);
    centreField->setFixedWidth(80);
    keepWithNext(centreField);           // its name beside it
    saysBeside(centreField, centreName); // and a code refused there
    // The name keeps its room whatever centre shows and takes the row's room over, giving way short of it.
    centreName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFigureFont(numberLabel, 15, QFont::DemiBold);
    keepLeftToRight(numberLabel);
    setFigureFont(status, 13, QFont::Bold);
    addBranchChoices(branchButton, branches);
    connect(branchButton, &QComboBox::activated, this, [this](int index) { branchChosen(index); });
    QWidget *compoundBox = twoChoices(compoundChoice, t(u"voucher.simple"), t(u"voucher.compound"));
    ownUnplaced(this, {compoundBox}); // a receipt lays out no choice of lines
    connect(compoundChoice, &QButtonGroup::idClicked, this, [this](int id) { compoundChosen(id); });
    connect(partyBranchButton, &QComboBox::activated, this, [this](int index) { partyBranchChosen(index); });
    partyBranchButton->hide();
    connect(partyField, &AccountField::namingChanged, this, [this] { showBalanceRoom(); });
    setFigureFont(balanceLabel, 13, QFont::DemiBold);
    // The balance comes with a late read: it keeps the room of one of millions from the start.
    keepRoomFor(balanceLabel, balanceLineText(kit::Amount::api(u"99999999.999"_s), false));

    QList<QWidget *> header{caption(t(u"voucher.date")),      dateField,
                            caption(t(u"voucher.number")),    numberLabel,
                            caption(t(u"voucher.reference")), referenceField};
    if (receipt)
        header += {caption(t(u"journal.branch")), branchButton};
    else
        header.append(compoundBox);
    header += {document_layout::endSpacer(), status};
    // Short of room the header goes on in a second line, a caption with its field, the state at its end.
    QList<QWidget *> rows{flowRow(header)};
    if (withCentres)
        rows.append(flowRow({caption(t(u"journal.costCentre")), centreField, centreName, rowSpacer()}));
    rows.append(separator());

    // The amounts grid: an amount and its account on each line.
    for (AccountField *field : accountFields())
        field->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chequeAccountLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    partyLabel->setText(t(receipt ? u"voucher.customer" : u"voucher.account"));
    partyLabel->setForegroundRole(QPalette::PlaceholderText);
    // The name keeps its room whatever party shows and takes what the balance beside it leaves, the balance
    // standing at one place; short of room the balance goes on under the row. Cut, the name and the
    // balance end in an ellipsis and show whole in their tips, so that neither sets the page's least width.
    partyField->nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    balanceLabel->setSizePolicy(QSizePolicy::Preferred, balanceLabel->sizePolicy().verticalPolicy());
    auto *partyStack = flowRow({partyField->nameLabel, partyBranchButton, balanceLabel});
    partyStack->layout()->setAlignment(Qt::AlignVCenter);
    auto *amounts = new QWidget;
    auto *grid = new QGridLayout(amounts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(10);
    int line = 0;
    const auto addLine = [&](const char16_t *amountKey, QLineEdit *amount, QWidget *label, QWidget *account,
                             QWidget *name) {
        grid->addWidget(caption(t(amountKey)), line, 0, Qt::AlignLeading | Qt::AlignVCenter);
        // A figure wider than its field's room widens its own field: the figures' ends stand in one line.
        grid->addWidget(amount, line, 1, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        grid->addWidget(label, line, 2, Qt::AlignLeading | Qt::AlignVCenter);
        if (account)
            grid->addWidget(account, line, 3);
        grid->addWidget(name, line, 4);
        ++line;
    };
    addLine(u"voucher.total", totalField, partyLabel, partyField, partyStack);
    new BalancePlace(balanceLabel, partyStack, grid, line++);
    addLine(u"voucher.cash", cashField, caption(t(u"voucher.cashAccount")), cashAccountField,
            cashAccountField->nameLabel);
    if (receipt)
        addLine(u"voucher.other", otherField, caption(t(u"voucher.account")), otherAccountField,
                otherAccountField->nameLabel);
    addLine(u"voucher.cheques", chequesField, caption(t(u"voucher.chequeAccount")), nullptr,
            chequeAccountLabel);
    grid->setColumnStretch(4, 1);
    new AmountRoom(amounts, grid, amountFields(), millionsRoom);
    rows.append(amounts);

    if (!receipt) {
        auto *stack = new QVBoxLayout(linesView);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(linesTable);
        setFigureFont(linesSum, 14, QFont::DemiBold);
        keepLeftToRight(linesSum);
        stack->addWidget(formRow({caption(t(u"voucher.linesTotal")), linesSum, rowSpacer()}));
        rows.append(linesView);
        rows.append(formRow({caption(t(u"voucher.paidTo")), paidToField}));
    }
    linesTable->setColumnHidden(lines->indexOf(Column::lineCentre), !withCentres);
    rows.append(separator());
    rows.append(table);
    setFigureFont(chequesTotal, 14, QFont::DemiBold);
    keepLeftToRight(chequesTotal);
    // Short of room (a cheque's total shown, the sidebar open) the row goes on in a second line, each
    // caption with its figure or name.
    QLabel *totalCaption = caption(t(u"voucher.chequesTotal"));
    QLabel *authorCaption = caption(t(u"journal.author"));
    keepWithNext(totalCaption);
    keepWithNext(authorCaption);
    QList<QWidget *> totals{totalCaption, chequesTotal, rowSpacer()};
    if (!receipt)
        totals += {caption(t(u"journal.branch")), branchButton};
    totals += {authorCaption, authorLabel};
    rows.append(flowRow(totals));
    if (receipt) {
        setFigureFont(commissionLabel, 13, QFont::DemiBold);
        keepLeftToRight(commissionLabel);
        giveNameRoom(collectorField->nameLabel, 200);
        rows.append(formRow({caption(t(u"voucher.collector")), collectorField, collectorField->nameLabel,
                             caption(t(u"voucher.commissionPercent")), percentField,
                             caption(t(u"voucher.commission")), commissionLabel, rowSpacer()}));
    }
    rows.append(formRow({caption(t(u"voucher.notes")), notesField}));
    rows.append(message);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    isBuilt = true;
}

void VoucherController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    openOnFirstShow();
    if (!std::exchange(hasNames, true))
        QTimer::singleShot(0, this, [self = QPointer<VoucherController>(this)] {
            if (self)
                self->loadBankNames();
        });
    dateTakesKeysOnShow();
}

void VoucherController::closePopups() {
    popup->hide();
    for (AccountField *field : {partyField, cashAccountField, otherAccountField, collectorField})
        field->popup->hide();
}

QList<QLineEdit *> VoucherController::headerFields() const {
    QList<QLineEdit *> fields{dateField, referenceField};
    if (!books->costCentres().isEmpty())
        fields.append(centreField);
    fields.append(totalField);
    if (!draft.isCompound)
        fields.append(partyField);
    fields.append(cashField);
    if (draft.cash > kit::Decimal())
        fields.append(cashAccountField);
    if (isReceipt()) {
        fields.append(otherField);
        if (draft.other > kit::Decimal())
            fields.append(otherAccountField);
    }
    fields.append(chequesField);
    if (!isReceipt())
        fields.append(paidToField);
    return fields;
}

QList<QLineEdit *> VoucherController::trailingFields() const {
    QList<QLineEdit *> fields;
    if (isReceipt()) {
        fields.append(collectorField);
        if (draft.collector)
            fields.append(percentField);
    }
    fields.append(notesField);
    return fields;
}

bool VoucherController::hasCheques() const {
    if (draft.chequesValue > kit::Decimal())
        return true;
    return std::any_of(draft.cheques.cbegin(), draft.cheques.cend(),
                       [](const kit::VoucherDraft::Cheque &cheque) { return !cheque.isEmpty(); });
}

void VoucherController::moveFocus(int step) {
    QLineEdit *field = editedField();
    if (!field)
        return;
    if (!takeEdited())
        return;
    if (const std::optional<Cell> cell = cellPosition(field)) {
        moveInTable(step, cell->column, cell->row);
        return;
    }
    const QList<QLineEdit *> trailing = trailingFields();
    if (const qsizetype at = trailing.indexOf(field); at >= 0) {
        const qsizetype target = at + step;
        if (target >= 0 && target < trailing.size())
            focusField(trailing[target]);
        else if (target < 0) {
            if (hasCheques())
                focusCell(editableColumns(Column::date).back(), int(draft.cheques.size()) - 1);
            else
                focusField(headerFields().back());
        }
        return;
    }
    const QList<QLineEdit *> header = headerFields();
    const qsizetype at = header.indexOf(field);
    if (at < 0)
        return;
    if (draft.isCompound && step > 0 && field == totalField) {
        focusCell(Column::lineAmount, 0);
        return;
    }
    if (draft.isCompound && step < 0 && field == cashField) {
        focusCell(editableColumns(Column::lineAmount).back(), int(draft.lines.size()) - 1);
        return;
    }
    const qsizetype target = at + step;
    if (target >= 0 && target < header.size())
        focusField(header[target]);
    else if (target >= header.size()) {
        if (hasCheques())
            focusCell(Column::date, 0);
        else
            focusField(trailingFields().front());
    }
}

QCoro::Task<void> VoucherController::openingReads() {
    if (!links.isEmpty())
        co_return;
    QPointer<VoucherController> self(this);
    // Without them a new voucher's cash and cheque accounts are left to the user.
    try {
        auto read = co_await books->accountLinks();
        if (self)
            links = std::move(read);
    } catch (...) {
    }
}

QCoro::Task<void> VoucherController::loadBankNames() {
    QPointer<VoucherController> self(this);
    QStringList names;
    try {
        const QList<S::AccountListInfo> entries = co_await books->accountLists(S::AccountListKind::bank);
        for (const S::AccountListInfo &entry : entries)
            names.append(kit::Texts::shared().name(entry.name, entry.nameEn));
    } catch (...) {
        names.clear();
    }
    if (self)
        bankNames = names;
}

} // namespace ui
