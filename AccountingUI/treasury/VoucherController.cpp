/*
 * Builds and tears down the voucher screen and answers, for a receipt or a payment, which columns
 * and fields are in use. The constructor makes the fields first, then the table models that need
 * them, then the layout, and paints once at the end. `show` and `startDraft` only replace the
 * state (`saved`, `draft`, `refused`), so the widgets keep their old text until `refresh` runs.
 * The order of `Column` matters to several methods here.
 */
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/treasury/VoucherParts.h"

namespace S = Components::Schemas;

namespace ui {

// ---- Creation

QString VoucherController::rawValue(Column column) {
    // The enum's position is the index into `raws`, so a column added, removed or moved in
    // `Column` needs the same change there.
    return QString::fromUtf16(raws[std::size_t(column)]);
}

bool VoucherController::isLineColumn(Column column) {
    // Relies on the line columns standing last in `Column`: `payee` is 7 and gives false,
    // `lineAmount` is 8 and gives true. A new cheque column has to go before `lineAmount`.
    return column >= Column::lineAmount;
}

namespace {

// Only the type is tested, so inactive accounts and groups of that type stay in the list, in the
// order given.
QList<S::AccountInfo> bankAccounts(const QList<S::AccountInfo> &accounts) {
    QList<S::AccountInfo> found;
    for (const S::AccountInfo &account : accounts)
        if (account._type == S::AccountType::bank)
            found.append(account);
    return found;
}

// Room for an amount of millions; the widest amount's where the window has room for it (buildView).
QLineEdit *amountField() {
    auto *field = new QLineEdit;
    holdFigure(field, millionsRoom);
    return field;
}

} // namespace

// The base is built first, with an empty draft on the working day, so the initialisers after it
// can already read the accounts through its `books`.
VoucherController::VoucherController(std::shared_ptr<kit::CompanyBooks> openBooks, S::VoucherKind voucherKind,
                                     std::optional<S::VoucherView> given,
                                     std::optional<kit::VoucherDraft> prepared, QWidget *parent)
    : TreasuryScreen(
          openBooks,
          kit::VoucherDraft(voucherKind, openBooks->workingDay(), firstActiveBranch(openBooks->branches())),
          u"treasury.vouchers"_s, parent),
      kind(voucherKind), banks(bankAccounts(books->accounts()), false), numberLabel(new QLabel),
      referenceField(new QLineEdit), centreField(new QLineEdit), centreName(new ElidedLabel),
      totalField(amountField()), cashField(amountField()), otherField(amountField()),
      chequesField(amountField()), partyField(new AccountField(books->accounts())),
      cashAccountField(new AccountField(books->accounts())),
      otherAccountField(new AccountField(books->accounts())),
      collectorField(new AccountField(books->accounts())), chequeAccountLabel(new QLabel),
      percentField(new QLineEdit), commissionLabel(new QLabel), balanceLabel(new ElidedLabel),
      partyBranchButton(new QComboBox), compoundChoice(new QButtonGroup(this)), partyLabel(new QLabel),
      linesTable(new LinesTable), linesView(new QWidget), linesSum(new QLabel), paidToField(new QLineEdit),
      notesField(new QLineEdit), table(new LinesTable), popup(new ChoicePopup(this)),
      branchButton(new QComboBox), authorLabel(new QLabel), status(new QLabel), chequesTotal(new QLabel) {
    // A prepared draft counts as changed from the start, since no saved voucher holds it. If a
    // saved voucher is given as well, `show` below replaces the draft and clears the mark.
    if (prepared) {
        draft = std::move(*prepared);
        isChanged = true;
    }
    // A column's place in this list is its index in the table, and `cellPosition` maps it back the
    // same way. Index 3 is `drawnOn` on a receipt but `bank` on a payment.
    const QList<Column> chequeColumns =
        isReceipt()
            ? QList<Column>{Column::date, Column::number, Column::amount, Column::drawnOn, Column::drawer}
            : QList<Column>{Column::date, Column::number,   Column::amount,
                            Column::bank, Column::bankName, Column::payee};
    cheques = new VoucherCells(this, table, chequeColumns);
    lines = new VoucherCells(
        this, linesTable,
        {Column::lineAmount, Column::lineAccount, Column::lineName, Column::lineNotes, Column::lineCentre});
    balanceLine = new AccountLine(partyField, balanceLabel);
    startNewLinesBelowRows(table, [this] { return newLineCell(false); });
    startNewLinesBelowRows(linesTable, [this] { return newLineCell(true); });
    buildView();
    // Each kind lays out its own fields of these; the others are the screen's alone.
    ownUnplaced(this, {numberLabel,
                       referenceField,
                       centreField,
                       centreName,
                       totalField,
                       cashField,
                       otherField,
                       chequesField,
                       partyField,
                       cashAccountField,
                       otherAccountField,
                       collectorField,
                       chequeAccountLabel,
                       percentField,
                       commissionLabel,
                       balanceLabel,
                       partyBranchButton,
                       partyLabel,
                       paidToField,
                       notesField,
                       branchButton,
                       authorLabel,
                       status,
                       chequesTotal,
                       linesTable,
                       linesView,
                       linesSum});
    // Done before the refresh, so the first full painting already shows the given voucher, read
    // only.
    if (given)
        show(*given);
    refresh(false);
}

VoucherController::~VoucherController() {
    // The tables and their editors go while the screen they report to still stands.
    isQuiet = true;
    // Left to the base destructor, the children would go only after members such as `draft` and
    // `refused` were destroyed. A widget deleted here leaves its parent's list, so it is not
    // deleted twice.
    delete table;
    delete linesTable;
    // A receipt lays out no account lines: their view and sum belong to nobody else.
    if (!linesView->parent())
        delete linesView;
    if (!linesSum->parent())
        delete linesSum;
}

// Takes any column of a table and lists the columns of that same table that can be typed into.
// `lineName` and `bankName` are left out because `text` derives them from the chosen account.
QList<Column> VoucherController::editableColumns(Column of) const {
    if (isLineColumn(of)) {
        QList<Column> typed{Column::lineAmount, Column::lineAccount, Column::lineNotes};
        // A company without cost centres gets no stop in the centre column.
        if (!books->costCentres().isEmpty())
            typed.append(Column::lineCentre);
        return typed;
    }
    if (isReceipt())
        return {Column::date, Column::number, Column::amount, Column::drawnOn, Column::drawer};
    QList<Column> typed{Column::date, Column::number, Column::amount, Column::bank};
    // The payee is typed only on a compound payment; on a simple one `showCompound` hides its
    // column.
    if (draft.isCompound)
        typed.append(Column::payee);
    return typed;
}

QList<QLineEdit *> VoucherController::amountFields() const {
    if (isReceipt())
        return {totalField, cashField, otherField, chequesField};
    return {totalField, cashField, chequesField};
}

QList<AccountField *> VoucherController::accountFields() const {
    if (isReceipt())
        return {partyField, cashAccountField, otherAccountField, collectorField};
    return {partyField, cashAccountField};
}

// `refresh` fills and locks exactly these fields, and `editedField` recognises header fields by
// them. A new header field missing here would be neither filled nor made read only.
QList<QLineEdit *> VoucherController::textFields() const {
    QList<QLineEdit *> fields{dateField, referenceField, centreField, paidToField, notesField, percentField};
    fields += amountFields();
    for (AccountField *field : accountFields())
        fields.append(field);
    return fields;
}

QLineEdit *VoucherController::editedField() const {
    QLineEdit *field = focusedField();
    if (!field)
        return nullptr;
    // The focus can be in a line edit that is neither a header field nor a cell editor; that one
    // does not count as editing the voucher.
    if (!textFields().contains(field) && !cellPosition(field))
        return nullptr;
    return field;
}

void VoucherController::show(const S::VoucherView &view) {
    saved = view;
    draft = kit::VoucherDraft(view, books->accounts(), books->costCentres());
    isChanged = false;
    isEditing = false;
    // `text` prefers a refusal to the draft by row and column alone, so one left standing would
    // show its old text in the same cell of the new voucher.
    refused.reset();
}

void VoucherController::startDraft() {
    refused.reset();
    draft = kit::VoucherDraft(kind, books->workingDay(), firstActiveBranch(branches));
}

QCoro::Task<void> VoucherController::newStarted() {
    co_await suggestNumber();
}

// The number follows the title only once the voucher is saved, so number 15 gives the title, a
// space and 15.
QString VoucherController::screenTitle() const {
    const QString title = t(isReceipt() ? u"screen.receipts" : u"screen.payments");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

QString VoucherController::documentKind() const {
    return isReceipt() ? u"receiptVoucher"_s : u"paymentVoucher"_s;
}

ScreenController *VoucherController::freshCopy() {
    // Comes first, so that text still being typed is dealt with before the state is copied.
    keepTyped();
    auto *copy = new VoucherController(books, kind);
    copyStateTo(*copy);
    copy->links = links;
    copy->bankNames = bankNames;
    // The copy's constructor painted its own empty draft; this paints the state just handed over.
    copy->refresh(false);
    // A new voucher's number on its way ends with this screen: the copy asks for it again.
    if (copyAsksNumber())
        copy->suggestNumber();
    return copy;
}

} // namespace ui
