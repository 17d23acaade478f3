#include "AccountingUI/treasury/VoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Folding.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Column = VoucherController::Column;

constexpr std::array<const char16_t *, 13> raws = {
    u"date",  u"number",     u"amount",      u"drawnOn",  u"drawer",    u"bank",      u"bankName",
    u"payee", u"lineAmount", u"lineAccount", u"lineName", u"lineNotes", u"lineCentre"};

bool isAmount(Column column) {
    return column == Column::amount || column == Column::lineAmount;
}

int widthOf(Column column) {
    switch (column) {
    case Column::drawnOn:
    case Column::drawer:
    case Column::bankName:
    case Column::payee:
    case Column::lineName:
    case Column::lineNotes:
        return 260;
    case Column::date:
        return 120;
    default:
        return 130;
    }
}

// Cheque numbers and the codes of banks, accounts and cost centres read as the grid's codes do.
Grid::Kind kindOf(Column column) {
    switch (column) {
    case Column::amount:
    case Column::lineAmount:
        return Grid::Kind::amount;
    case Column::number:
    case Column::bank:
    case Column::lineAccount:
    case Column::lineCentre:
        return Grid::Kind::code;
    default:
        return Grid::Kind::text;
    }
}

Qt::Alignment alignmentOf(Column column) {
    return column == Column::date ? Qt::AlignCenter : Grid::alignment(kindOf(column));
}

QString trimmed(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

QString nameOf(const std::optional<S::AccountInfo> &account) {
    return account ? kit::Texts::shared().name(account->nameAr, account->nameEn) : QString();
}

QString shownAmount(const kit::Decimal &value) {
    return value == kit::Decimal() ? QString() : kit::Amount::show(value);
}

// An amount typed into a field: blank is zero, anything that is no amount is refused.
kit::Decimal typedAmount(const QString &text) {
    const std::optional<kit::Decimal> value = kit::Amount::parse(text);
    if (!value)
        throw kit::ServerError(u"client.amountInvalid"_s);
    return *value;
}

void setWarning(QLabel *label, bool on) {
    setTone(label, on ? Tone::warning : Tone::plain);
}

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget *spacer() {
    auto *space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

QWidget *row(const QList<QWidget *> &views) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views)
        layout->addWidget(view);
    return line;
}

QWidget *separator() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void setFigureFont(QWidget *view, int size, QFont::Weight weight) {
    QFont font = view->font();
    font.setPointSize(size);
    font.setWeight(weight);
    view->setFont(font);
}

} // namespace

// ---- The cells of one table: texts, alignment and typing come from the screen, which holds the draft.
class VoucherCells : public CellDelegate {
public:
    class Model : public CellModel {
    public:
        Model(VoucherCells *cells) : CellModel(cells), cells(cells) {}
        int rowCount(const QModelIndex &parent) const override {
            return parent.isValid() ? 0 : cells->screen->rowCount(cells->view);
        }
        int columnCount(const QModelIndex &parent) const override {
            return parent.isValid() ? 0 : int(cells->columns.size());
        }
        QVariant data(const QModelIndex &index, int role) const override {
            if (!index.isValid() || index.column() >= cells->columns.size() || index.row() >= rowCount({}))
                return {};
            const Column column = cells->columns[index.column()];
            VoucherController *screen = cells->screen;
            switch (role) {
            case Qt::DisplayRole: {
                const QString shown = screen->text(column, index.row());
                return shown.isEmpty() ? screen->placeholder(column, index.row()) : shown;
            }
            case Qt::EditRole:
                return screen->text(column, index.row());
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(alignmentOf(column));
            case Qt::ForegroundRole:
                if (screen->text(column, index.row()).isEmpty() ||
                    !screen->editableColumns(column).contains(column))
                    return QApplication::palette().brush(QPalette::PlaceholderText);
                return {};
            default:
                return {};
            }
        }
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
            if (orientation != Qt::Horizontal || section < 0 || section >= cells->columns.size())
                return {};
            const Column column = cells->columns[section];
            if (role == Qt::DisplayRole)
                return cells->screen->t(
                    (VoucherController::isLineColumn(column) ? u"voucher."_s : u"cheque."_s) +
                    VoucherController::rawValue(column));
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Grid::alignment(kindOf(column)));
            return {};
        }
        Qt::ItemFlags flags(const QModelIndex &index) const override {
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (index.isValid() && index.column() < cells->columns.size() && cells->screen->isEditing &&
                cells->screen->editableColumns(cells->columns[index.column()])
                    .contains(cells->columns[index.column()]))
                flags |= Qt::ItemIsEditable;
            return flags;
        }

    private:
        VoucherCells *cells;
    };

    VoucherCells(VoucherController *screen, LinesTable *view, QList<Column> columns)
        : CellDelegate(screen), screen(screen), view(view), columns(std::move(columns)),
          model(new Model(this)) {
        view->setModel(model);
        view->setItemDelegate(this);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        setUpCellTable(view);
        view->setFocusPolicy(Qt::ClickFocus);
        QHeaderView *top = view->horizontalHeader();
        top->setStretchLastSection(true);
        for (int i = 0; i < this->columns.size(); ++i) {
            top->resizeSection(i, widthOf(this->columns[i]));
            if (this->columns[i] == Column::date)
                top->setSectionResizeMode(i, QHeaderView::Fixed);
        }
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setMinimumHeight(90);
    }

    int indexOf(Column column) const { return int(columns.indexOf(column)); }

    VoucherController *const screen;
    LinesTable *const view;
    const QList<Column> columns;
    Model *const model;

protected:
    Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const override {
        if (index.column() >= columns.size())
            return layout;
        const Column column = columns[index.column()];
        return column == Column::date ? Qt::LeftToRight : Grid::writing(kindOf(column), layout);
    }
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &index) const override {
        const Column column = columns[index.column()];
        QLineEdit *editor =
            column == Column::date ? new DateField(std::nullopt, parent) : new QLineEdit(parent);
        if (column != Column::date)
            Grid::prepareEditor(editor, kindOf(column));
        editor->setPlaceholderText(screen->placeholder(column, index.row()));
        return editor;
    }
    QString editedText(const QModelIndex &index) const override {
        return screen->text(columns[index.column()], index.row());
    }
    void typed(QLineEdit *editor) const override { screen->textChanged(editor); }
    void ended(QLineEdit *editor) const override { screen->textEnded(editor); }
    bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const override {
        return screen->handleKey(editor, key, modifiers);
    }
};

// ---- Creation

QString VoucherController::rawValue(Column column) {
    return QString::fromUtf16(raws[std::size_t(column)]);
}

bool VoucherController::isLineColumn(Column column) {
    return column >= Column::lineAmount;
}

namespace {

QString firstActiveBranch(const QList<S::BranchInfo> &branches) {
    for (const S::BranchInfo &branch : branches)
        if (branch.isActive)
            return branch.id;
    return {};
}

QList<S::AccountInfo> bankAccounts(const QList<S::AccountInfo> &accounts) {
    QList<S::AccountInfo> found;
    for (const S::AccountInfo &account : accounts)
        if (account._type == S::AccountType::bank)
            found.append(account);
    return found;
}

QList<S::CostCentreInfo> activeCentres(const QList<S::CostCentreInfo> &centres) {
    QList<S::CostCentreInfo> found;
    for (const S::CostCentreInfo &centre : centres)
        if (centre.isActive)
            found.append(centre);
    return found;
}

kit::CodeSearch<S::CostCentreInfo> centreSearch(const QList<S::CostCentreInfo> &centres) {
    return kit::CodeSearch<S::CostCentreInfo>(
        activeCentres(centres), [](const S::CostCentreInfo &c) { return c.code; },
        [](const S::CostCentreInfo &c) {
            return std::make_pair(c.nameAr, std::optional<QString>(c.nameEn));
        });
}

QLineEdit *amountField() {
    auto *field = new QLineEdit;
    field->setFixedWidth(140);
    return field;
}

} // namespace

VoucherController::VoucherController(std::shared_ptr<kit::CompanyBooks> openBooks, S::VoucherKind voucherKind,
                                     std::optional<S::VoucherView> given,
                                     std::optional<kit::VoucherDraft> prepared, QWidget *parent)
    : TypingScreen(parent), kind(voucherKind), books(std::move(openBooks)),
      draft(voucherKind, books->workingDay(), firstActiveBranch(books->branches())),
      branches(books->branches()), banks(bankAccounts(books->accounts()), false),
      centres(centreSearch(books->costCentres())), dateField(new DateField(std::nullopt)),
      numberLabel(new QLabel), referenceField(new QLineEdit), centreField(new QLineEdit),
      centreName(new QLabel), totalField(amountField()), cashField(amountField()), otherField(amountField()),
      chequesField(amountField()), partyField(new AccountField(books->accounts())),
      cashAccountField(new AccountField(books->accounts())),
      otherAccountField(new AccountField(books->accounts())),
      collectorField(new AccountField(books->accounts())), chequeAccountLabel(new QLabel),
      percentField(new QLineEdit), commissionLabel(new QLabel), balanceLabel(new QLabel),
      partyBranchButton(new QComboBox), compoundChoice(new QButtonGroup(this)), partyLabel(new QLabel),
      linesTable(new LinesTable), linesView(new QWidget), linesSum(new QLabel), paidToField(new QLineEdit),
      notesField(new QLineEdit), table(new LinesTable), popup(new ChoicePopup(this)),
      branchButton(new QComboBox), authorLabel(new QLabel), status(new QLabel), chequesTotal(new QLabel) {
    if (prepared) {
        draft = std::move(*prepared);
        isChanged = true;
    }
    askConfirm = [this](QString message, QString destructive) {
        return confirmDestructive(this, std::move(message), std::move(destructive));
    };
    const QList<Column> chequeColumns =
        isReceipt()
            ? QList<Column>{Column::date, Column::number, Column::amount, Column::drawnOn, Column::drawer}
            : QList<Column>{Column::date, Column::number,   Column::amount,
                            Column::bank, Column::bankName, Column::payee};
    cheques = new VoucherCells(this, table, chequeColumns);
    lines = new VoucherCells(
        this, linesTable,
        {Column::lineAmount, Column::lineAccount, Column::lineName, Column::lineNotes, Column::lineCentre});
    buildView();
    if (given)
        show(*given);
    refresh(false);
}

VoucherController::~VoucherController() {
    // The tables and their editors go while the screen they report to still stands.
    isQuiet = true;
    delete table;
    delete linesTable;
    // A receipt lays out no account lines: their view and sum belong to nobody else.
    if (!linesView->parent())
        delete linesView;
    if (!linesSum->parent())
        delete linesSum;
}

QList<Column> VoucherController::editableColumns(Column of) const {
    if (isLineColumn(of)) {
        QList<Column> typed{Column::lineAmount, Column::lineAccount, Column::lineNotes};
        if (!books->costCentres().isEmpty())
            typed.append(Column::lineCentre);
        return typed;
    }
    if (isReceipt())
        return {Column::date, Column::number, Column::amount, Column::drawnOn, Column::drawer};
    QList<Column> typed{Column::date, Column::number, Column::amount, Column::bank};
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
    if (!textFields().contains(field) && !cellPosition(field))
        return nullptr;
    return field;
}

void VoucherController::show(const S::VoucherView &view) {
    saved = view;
    draft = kit::VoucherDraft(view, books->accounts(), books->costCentres());
    isChanged = false;
    isEditing = false;
    refused.reset();
}

QCoro::Task<void> VoucherController::newVoucher() {
    QPointer<VoucherController> self(this);
    const bool goOn = co_await mayDiscard();
    if (!self || !goOn)
        co_return;
    saved.reset();
    suggested.reset();
    isChanged = false;
    isEditing = true;
    refused.reset();
    draft = kit::VoucherDraft(kind, books->workingDay(), firstActiveBranch(branches));
    clearMessage();
    refresh(false);
    focusField(dateField);
    co_await suggestNumber();
}

QString VoucherController::screenTitle() const {
    const QString title = t(isReceipt() ? u"screen.receipts" : u"screen.payments");
    return saved ? title + u' ' + QString::number(saved->number) : title;
}

bool VoucherController::hasUnsavedChanges() const {
    return isChanged && !draft.isEmpty();
}

QString VoucherController::unsavedQuestion() const {
    return t(u"voucher.unsaved");
}

std::optional<Place> VoucherController::place() const {
    if (!saved)
        return std::nullopt;
    Place kept;
    kept.type = isReceipt() ? u"receiptVoucher"_s : u"paymentVoucher"_s;
    kept.id = saved->id;
    return kept;
}

ScreenController *VoucherController::freshCopy() {
    if (QLineEdit *field = editedField(); field && isEditing) {
        try {
            commit(field);
            showTotals();
        } catch (...) {
            // a value that does not pass is dropped with the old screen
        }
    }
    auto *copy = new VoucherController(books, kind);
    copy->draft = draft;
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->links = links;
    copy->suggested = suggested;
    copy->bankNames = bankNames;
    copy->isRebuilt = true;
    copy->refresh(false);
    return copy;
}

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
    setFigureFont(numberLabel, 15, QFont::DemiBold);
    keepLeftToRight(numberLabel);
    setFigureFont(status, 13, QFont::Bold);
    for (const S::BranchInfo &branch : branches) {
        branchButton->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
        if (!branch.isActive)
            if (auto *items = qobject_cast<QStandardItemModel *>(branchButton->model()))
                items->item(branchButton->count() - 1)->setEnabled(false);
    }
    connect(branchButton, &QComboBox::activated, this, [this](int index) { branchChosen(index); });
    auto *simple = new QPushButton(t(u"voucher.simple"));
    auto *compound = new QPushButton(t(u"voucher.compound"));
    auto *compoundBox = row({simple, compound});
    compoundBox->layout()->setSpacing(0);
    for (QPushButton *button : {simple, compound}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus); // the field being typed keeps the focus until it is taken in
    }
    compoundChoice->setExclusive(true);
    compoundChoice->addButton(simple, 0);
    compoundChoice->addButton(compound, 1);
    connect(compoundChoice, &QButtonGroup::idClicked, this, [this](int id) { compoundChosen(id); });
    connect(partyBranchButton, &QComboBox::activated, this, [this](int index) { partyBranchChosen(index); });
    partyBranchButton->hide();
    setFigureFont(balanceLabel, 13, QFont::DemiBold);

    QList<QWidget *> header{caption(t(u"voucher.date")),      dateField,
                            caption(t(u"voucher.number")),    numberLabel,
                            caption(t(u"voucher.reference")), referenceField};
    if (receipt)
        header += {caption(t(u"journal.branch")), branchButton};
    else
        header.append(compoundBox);
    header += {spacer(), status};
    QList<QWidget *> rows{row(header)};
    if (withCentres)
        rows.append(row({caption(t(u"journal.costCentre")), centreField, centreName, spacer()}));
    rows.append(separator());

    // The amounts grid: an amount and its account on each line.
    for (AccountField *field : accountFields())
        field->nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chequeAccountLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    partyLabel->setText(t(receipt ? u"voucher.customer" : u"voucher.account"));
    partyLabel->setForegroundRole(QPalette::PlaceholderText);
    auto *partyStack = row({partyField->nameLabel, partyBranchButton, balanceLabel});
    balanceLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *amounts = new QWidget;
    auto *grid = new QGridLayout(amounts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(10);
    int line = 0;
    const auto addLine = [&](const char16_t *amountKey, QLineEdit *amount, QWidget *label, QWidget *account,
                             QWidget *name) {
        grid->addWidget(caption(t(amountKey)), line, 0, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(amount, line, 1);
        grid->addWidget(label, line, 2, Qt::AlignLeading | Qt::AlignVCenter);
        if (account)
            grid->addWidget(account, line, 3);
        grid->addWidget(name, line, 4);
        ++line;
    };
    addLine(u"voucher.total", totalField, partyLabel, partyField, partyStack);
    addLine(u"voucher.cash", cashField, caption(t(u"voucher.cashAccount")), cashAccountField,
            cashAccountField->nameLabel);
    if (receipt)
        addLine(u"voucher.other", otherField, caption(t(u"voucher.account")), otherAccountField,
                otherAccountField->nameLabel);
    addLine(u"voucher.cheques", chequesField, caption(t(u"voucher.chequeAccount")), nullptr,
            chequeAccountLabel);
    grid->setColumnStretch(4, 1);
    rows.append(amounts);

    if (!receipt) {
        auto *stack = new QVBoxLayout(linesView);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(linesTable);
        setFigureFont(linesSum, 14, QFont::DemiBold);
        keepLeftToRight(linesSum);
        stack->addWidget(row({caption(t(u"voucher.linesTotal")), linesSum, spacer()}));
        rows.append(linesView);
        rows.append(row({caption(t(u"voucher.paidTo")), paidToField}));
    }
    linesTable->setColumnHidden(lines->indexOf(Column::lineCentre), !withCentres);
    rows.append(separator());
    rows.append(table);
    setFigureFont(chequesTotal, 14, QFont::DemiBold);
    keepLeftToRight(chequesTotal);
    QList<QWidget *> totals{caption(t(u"voucher.chequesTotal")), chequesTotal, spacer()};
    if (!receipt)
        totals += {caption(t(u"journal.branch")), branchButton};
    totals += {caption(t(u"journal.author")), authorLabel};
    rows.append(row(totals));
    if (receipt) {
        setFigureFont(commissionLabel, 13, QFont::DemiBold);
        keepLeftToRight(commissionLabel);
        // Room of its own in the row: an ignored width would get none and be drawn over the commission.
        collectorField->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        collectorField->nameLabel->setMinimumWidth(120);
        collectorField->nameLabel->setMaximumWidth(200);
        rows.append(row({caption(t(u"voucher.collector")), collectorField, collectorField->nameLabel,
                         caption(t(u"voucher.commissionPercent")), percentField,
                         caption(t(u"voucher.commission")), commissionLabel, spacer()}));
    }
    rows.append(row({caption(t(u"voucher.notes")), notesField}));
    rows.append(message);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    isBuilt = true;
}

void VoucherController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    if (!isPrepared) {
        isPrepared = true;
        QTimer::singleShot(0, this, [this] {
            prepare();
            loadBankNames();
        });
    }
    if (isEditing && !editedField())
        QTimer::singleShot(0, this, [self = QPointer<VoucherController>(this)] {
            if (self && self->isEditing && !self->editedField() && self->isVisible())
                self->focusField(self->dateField);
        });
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

QCoro::Task<void> VoucherController::prepare() {
    QPointer<VoucherController> self(this);
    if (links.isEmpty()) {
        try {
            auto read = co_await books->accountLinks();
            if (!self)
                co_return;
            links = std::move(read);
        } catch (...) {
            if (!self)
                co_return;
        }
    }
    if (!isRebuilt && !saved && !isChanged) {
        std::function<QCoro::Task<void>()> job = [this] { return showLastJob(); };
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
        if (!saved)
            co_await newVoucher();
        else
            refresh(false);
        co_return;
    }
    refresh(true);
}

QCoro::Task<void> VoucherController::showLastJob() {
    try {
        co_await showLast();
    } catch (const kit::ServerError &error) {
        if (error.code != u"notFound")
            throw;
    }
}

QCoro::Task<void> VoucherController::showLast() {
    QPointer<VoucherController> self(this);
    S::VoucherView last = co_await books->voucher(kind, S::TreasuryStep::last, std::nullopt);
    if (self)
        show(last);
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

// ---- Display

void VoucherController::refresh(bool stateOnly) {
    if (!isBuilt)
        return;
    if (!stateOnly) {
        closePopups();
        if (QWidget *focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
            isQuiet = true; // what was typed belongs to the voucher shown before
            focused->clearFocus();
            isQuiet = false;
        }
        for (QLineEdit *field : textFields())
            showField(field);
        cheques->model->resetAll();
        lines->model->resetAll();
        loadPartyInfo();
    }
    showCompound();
    int chosen = -1;
    for (int i = 0; i < branches.size(); ++i)
        if (branches[i].id == draft.branchId)
            chosen = i;
    branchButton->setCurrentIndex(chosen);
    authorLabel->setText(saved ? saved->author : books->userName());
    for (QLineEdit *field : textFields())
        field->setReadOnly(!isEditing);
    for (QAbstractButton *button : compoundChoice->buttons())
        button->setEnabled(isEditing);
    partyBranchButton->setEnabled(isEditing);
    branchButton->setEnabled(isEditing);
    std::optional<S::AccountInfo> chequeAccount;
    if (saved && saved->chequeAccount)
        chequeAccountLabel->setText(t.name(saved->chequeAccount->nameAr, saved->chequeAccount->nameEn));
    else
        chequeAccountLabel->setText(nameOf(linkedAccount(
            isReceipt() ? S::DefaultAccountKey::chequesInSafe : S::DefaultAccountKey::postDatedCheques)));
    status->setText(saved ? stateText(*saved) : t(u"journal.status.new"));
    showNumber();
    showTotals();
    if (onChange)
        onChange();
}

void VoucherController::showField(QLineEdit *field) {
    if (field == dateField)
        dateField->setDay(draft.date);
    else if (field == referenceField)
        referenceField->setText(draft.manualNumber);
    else if (field == centreField) {
        centreField->setText(draft.costCentre ? draft.costCentre->code : QString());
        centreName->setText(draft.costCentre ? t.name(draft.costCentre->nameAr, draft.costCentre->nameEn)
                                             : QString());
    } else if (field == totalField)
        totalField->setText(kit::Amount::show(draft.total));
    else if (field == cashField)
        cashField->setText(kit::Amount::show(draft.cash));
    else if (field == otherField)
        otherField->setText(kit::Amount::show(draft.other));
    else if (field == chequesField)
        chequesField->setText(kit::Amount::show(draft.chequesValue));
    else if (field == partyField)
        partyField->setAccount(draft.party);
    else if (field == cashAccountField)
        cashAccountField->setAccount(draft.cashAccount);
    else if (field == otherAccountField)
        otherAccountField->setAccount(draft.otherAccount);
    else if (field == collectorField)
        collectorField->setAccount(draft.collector);
    else if (field == percentField) {
        percentField->setText(draft.commissionPercent ? kit::Amount::show(*draft.commissionPercent)
                                                      : QString());
        const bool hint = draft.collector && !isChanged && saved;
        percentField->setPlaceholderText(hint ? kit::Amount::show(kit::Amount::api(saved->commissionPercent))
                                              : QString());
    } else if (field == paidToField)
        paidToField->setText(draft.paidTo);
    else if (field == notesField)
        notesField->setText(draft.notes);
    else if (const std::optional<Cell> cell = cellPosition(field))
        field->setText(text(cell->column, cell->row));
}

QString VoucherController::text(Column column, int row) const {
    if (refused && refused->cell == Cell{column, row})
        return refused->text;
    if (isLineColumn(column)) {
        if (row < 0 || row >= draft.lines.size())
            return {};
        const kit::VoucherDraft::Line &line = draft.lines[row];
        switch (column) {
        case Column::lineAmount:
            return shownAmount(line.amount);
        case Column::lineAccount:
            return line.account ? line.account->code : QString();
        case Column::lineName:
            return nameOf(line.account);
        case Column::lineNotes:
            return line.notes;
        case Column::lineCentre:
            return line.costCentre ? line.costCentre->code : QString();
        default:
            return {};
        }
    }
    if (row < 0 || row >= draft.cheques.size())
        return {};
    const kit::VoucherDraft::Cheque &cheque = draft.cheques[row];
    switch (column) {
    case Column::date:
        return cheque.date ? cheque.date->shown() : isEditing ? kit::Day::mask(u"").text : QString();
    case Column::number:
        return cheque.number;
    case Column::amount:
        return shownAmount(cheque.amount);
    case Column::drawnOn:
        return cheque.drawnOn;
    case Column::drawer:
        return cheque.drawer;
    case Column::bank:
        return cheque.bank ? cheque.bank->code : QString();
    case Column::bankName:
        return nameOf(cheque.bank);
    case Column::payee:
        return nameOf(cheque.payee);
    default:
        return {};
    }
}

QString VoucherController::placeholder(Column column, int row) const {
    if (row < 0 || row >= draft.cheques.size() || draft.cheques[row].isEmpty())
        return {};
    if (column == Column::drawer && draft.party)
        return nameOf(draft.party);
    if (column == Column::payee && !draft.lines.isEmpty())
        return nameOf(draft.lines.front().account);
    return {};
}

std::optional<VoucherController::Cell> VoucherController::cellPosition(const QWidget *field) const {
    for (const VoucherCells *cells : {lines, cheques}) {
        const QModelIndex index = cells->cellOf(field);
        if (!index.isValid())
            continue;
        if (index.column() >= cells->columns.size() || index.row() >= rowCount(cells->view))
            return std::nullopt;
        return Cell{cells->columns[index.column()], index.row()};
    }
    return std::nullopt;
}

void VoucherController::showCompound() {
    if (isReceipt())
        return;
    if (QAbstractButton *button = compoundChoice->button(draft.isCompound ? 1 : 0))
        button->setChecked(true);
    linesView->setVisible(draft.isCompound);
    partyLabel->setVisible(!draft.isCompound);
    partyField->setVisible(!draft.isCompound);
    balanceLabel->setVisible(!draft.isCompound);
    if (draft.isCompound)
        partyField->nameLabel->clear();
    table->setColumnHidden(cheques->indexOf(Column::payee), !draft.isCompound);
}

QString VoucherController::stateText(const S::VoucherView &view) const {
    return t(u"voucher.state."_s + api::wire(view.status));
}

bool VoucherController::isSameYear(const S::VoucherView &view) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(view.date);
    if (day)
        return draft.date && draft.date->year() == day->year();
    return !draft.date;
}

void VoucherController::showNumber() {
    if (saved && isSameYear(*saved))
        numberLabel->setText(QString::number(saved->number));
    else if (suggested)
        numberLabel->setText(QString::number(*suggested));
    else
        numberLabel->clear();
}

QCoro::Task<void> VoucherController::suggestNumber() {
    if (!draft.date || (saved && isSameYear(*saved))) {
        showNumber();
        co_return;
    }
    QPointer<VoucherController> self(this);
    const kit::Day on = *draft.date;
    std::optional<qint64> answer;
    try {
        answer = co_await books->nextVoucherNumber(kind, on);
    } catch (...) {
        answer.reset();
    }
    if (!self)
        co_return;
    if (draft.date == on) // a later date asks again
        suggested = answer;
    showNumber();
}

void VoucherController::showTotals() {
    chequesTotal->setText(kit::Amount::show(draft.chequesTotal()));
    setWarning(chequesTotal, draft.chequesTotal() != draft.chequesValue);
    linesSum->setText(kit::Amount::show(draft.linesTotal()));
    setWarning(linesSum, draft.linesTotal() != draft.total);
    commissionLabel->setText(saved && !isChanged ? commissionText(*saved) : QString());
}

QString VoucherController::commissionText(const S::VoucherView &view) const {
    return view.collector ? kit::Amount::show(kit::Amount::api(view.commission)) : QString();
}

std::optional<S::AccountInfo> VoucherController::activeAccount(const QString &id) const {
    for (const S::AccountInfo &account : books->accounts())
        if (account.id == id && account.isActive && !account.isGroup)
            return account;
    return std::nullopt;
}

std::optional<S::AccountInfo> VoucherController::linkedAccount(S::DefaultAccountKey key) const {
    const auto found = links.constFind(key);
    return found == links.cend() ? std::nullopt : activeAccount(*found);
}

std::optional<S::AccountInfo> VoucherController::userCashAccount() const {
    const std::optional<S::UserDefaultsInfo> defaults = books->mine();
    if (!defaults || !defaults->cashAccountId)
        return std::nullopt;
    return activeAccount(*defaults->cashAccountId);
}

QCoro::Task<void> VoucherController::loadPartyInfo() {
    QPointer<VoucherController> self(this);
    const std::optional<S::AccountInfo> party = draft.party;
    balanceLabel->clear();
    partyBranches.clear();
    partyBranchButton->hide();
    if (!party)
        co_return;
    const auto stillAsked = [&] { return self && draft.party && draft.party->id == party->id; };
    const bool readBranches = isEditing ? isReceipt() : isReceipt() && draft.partyBranchId.has_value();
    if (!isEditing && !readBranches)
        co_return;
    if (readBranches) {
        QList<S::PartyBranchInfo> found;
        try {
            found = co_await books->partyBranches(party->id);
        } catch (...) {
            found.clear();
        }
        if (!self)
            co_return;
        if (stillAsked() && !found.isEmpty()) {
            partyBranches = found;
            partyBranchButton->clear();
            partyBranchButton->addItem(t(u"voucher.partyBranch") + u": -"_s);
            int chosen = 0;
            for (int i = 0; i < found.size(); ++i) {
                const S::PartyBranchInfo &branch = found[i];
                partyBranchButton->addItem(branch.code && !branch.code->isEmpty()
                                               ? *branch.code + u" - "_s + branch.name
                                               : branch.name);
                if (draft.partyBranchId == branch.id)
                    chosen = i + 1;
            }
            partyBranchButton->setCurrentIndex(chosen);
            partyBranchButton->show();
        }
        if (!isEditing)
            co_return;
    }
    std::optional<S::AccountBalance> balance;
    try {
        balance = co_await books->balance(party->id);
    } catch (...) {
        balance.reset();
    }
    if (!stillAsked() || !isEditing || !balance)
        co_return;
    const kit::Decimal amount = kit::Amount::api(balance->balance);
    const kit::Decimal zero;
    QString line = t(u"voucher.balance") + u": "_s + kit::Amount::show(amount < zero ? -amount : amount);
    if (amount != zero)
        line += u' ' + t(amount > zero ? u"journal.debit" : u"journal.credit");
    const bool over = balance->creditLimit && kit::Amount::api(*balance->creditLimit) < amount;
    if (over)
        line += u"  "_s + t(u"voucher.overLimit");
    balanceLabel->setText(line);
    setWarning(balanceLabel, over);
}

// ---- Editing

int VoucherController::rowCount(const LinesTable *of) const {
    return int(of == linesTable ? draft.lines.size() : draft.cheques.size());
}

LinesTable *VoucherController::tableOf(Column column) const {
    return isLineColumn(column) ? linesTable : table;
}

VoucherCells *VoucherController::modelOf(const LinesTable *of) const {
    return of == linesTable ? lines : cheques;
}

QLineEdit *VoucherController::textField(Column column, int row) {
    VoucherCells *cells = isLineColumn(column) ? lines : cheques;
    const int c = cells->indexOf(column);
    if (c < 0 || row < 0 || row >= rowCount(cells->view) || cells->view->isColumnHidden(c))
        return nullptr;
    return openCellEditor(cells->view, cells->model->index(row, c), QItemSelectionModel::NoUpdate);
}

void VoucherController::focusCell(Column column, int row) {
    VoucherCells *cells = isLineColumn(column) ? lines : cheques;
    const int c = cells->indexOf(column);
    if (c < 0 || row < 0 || row >= rowCount(cells->view))
        return;
    cells->view->scrollTo(cells->model->index(row, c));
    focusField(textField(column, row));
}

void VoucherController::changedDraft() {
    isChanged = true;
    showTotals();
    if (onChange)
        onChange();
}

void VoucherController::commit(QLineEdit *field) {
    if (!field)
        return;
    if (const std::optional<Cell> cell = cellPosition(field))
        commitCell(field, *cell);
    else if (textFields().contains(field))
        commitHeader(field);
}

const kit::AccountSearch &VoucherController::allAccounts() {
    if (!lineAccounts)
        lineAccounts.emplace(books->accounts(), false);
    return *lineAccounts;
}

kit::AccountSearch VoucherController::payeeAccounts() const {
    QList<S::AccountInfo> carried;
    for (const kit::VoucherDraft::Line &line : draft.lines)
        if (line.account)
            carried.append(*line.account);
    return kit::AccountSearch(carried, false);
}

namespace {

// A typed code: the chosen suggestion, else the exact code, else none for a blank text; the panel closes
// in every case.
template <class Search>
auto resolved(ChoicePopup *popup, QLineEdit *field, const QString &error, const Search &among) {
    const QString typed = trimmed(field->text());
    const std::optional<Choice> chosen = popup->isVisible() ? popup->chosen() : std::nullopt;
    popup->hide();
    if (chosen)
        if (auto found = among.exact(chosen->code))
            return found;
    if (typed.isEmpty())
        return decltype(among.exact(typed))();
    if (auto found = among.exact(typed))
        return found;
    throw kit::ServerError(error);
}

} // namespace

std::optional<S::AccountInfo> VoucherController::resolveAccount(QLineEdit *field, const QString &error,
                                                                const kit::AccountSearch &among) {
    return resolved(popup, field, error, among);
}

std::optional<S::CostCentreInfo> VoucherController::resolveCentre(QLineEdit *field, const QString &error) {
    return resolved(popup, field, error, centres);
}

void VoucherController::commitCell(QLineEdit *field, Cell cell) {
    const QString typed = field->text();
    if (isLineColumn(cell.column)) {
        kit::VoucherDraft::Line &line = draft.lines[cell.row];
        switch (cell.column) {
        case Column::lineAmount:
            line.amount = typedAmount(typed);
            break;
        case Column::lineAccount:
            if (!(line.account && line.account->code == typed))
                line.account = resolveAccount(field, u"account.unknown"_s, allAccounts());
            break;
        case Column::lineNotes:
            line.notes = typed;
            break;
        case Column::lineCentre:
            if (!(line.costCentre && line.costCentre->code == typed))
                line.costCentre = resolveCentre(field, u"costCentre.unknown"_s);
            break;
        default:
            return;
        }
        lines->model->rowChanged(cell.row);
    } else {
        kit::VoucherDraft::Cheque &cheque = draft.cheques[cell.row];
        switch (cell.column) {
        case Column::date:
            if (const std::optional<kit::Day> day = kit::Day::fromTyped(typed))
                cheque.date = day;
            else if (kit::Day::digits(typed).isEmpty())
                cheque.date.reset();
            else
                throw kit::ServerError(u"client.dateInvalid"_s);
            break;
        case Column::number:
            cheque.number = trimmed(kit::Digits::latin(typed));
            break;
        case Column::amount:
            cheque.amount = typedAmount(typed);
            break;
        case Column::drawnOn: {
            const std::optional<Choice> chosen = popup->isVisible() ? popup->chosen() : std::nullopt;
            cheque.drawnOn = chosen ? chosen->name : typed;
            popup->hide();
            break;
        }
        case Column::drawer:
            cheque.drawer = typed;
            break;
        case Column::bank:
            if (!(cheque.bank && cheque.bank->code == typed))
                cheque.bank = resolveAccount(field, u"treasury.notBank"_s, banks);
            break;
        case Column::payee:
            if (typed != text(Column::payee, cell.row))
                cheque.payee = resolveAccount(field, u"treasury.payeeNotInVoucher"_s, payeeAccounts());
            break;
        default:
            return;
        }
        cheques->model->rowChanged(cell.row);
    }
    if (refused && refused->cell == cell)
        refused.reset();
    field->setText(text(cell.column, cell.row));
}

void VoucherController::commitHeader(QLineEdit *field) {
    const QString typed = field->text();
    if (field == dateField) {
        const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
        if (!day)
            throw kit::ServerError(u"client.dateInvalid"_s);
        const std::optional<kit::Day> before = draft.date;
        draft.date = day;
        if (!before || before->year() != day->year())
            QTimer::singleShot(0, this, [this] { suggestNumber(); });
    } else if (field == referenceField) {
        draft.manualNumber = typed;
    } else if (field == centreField) {
        if (!(draft.costCentre && draft.costCentre->code == typed))
            draft.costCentre = resolveCentre(field, u"costCentre.unknown"_s);
        showField(field);
    } else if (field == totalField) {
        draft.total = typedAmount(typed);
        showField(field);
    } else if (field == cashField) {
        draft.cash = typedAmount(typed);
        showField(field);
        if (draft.cash > kit::Decimal() && !draft.cashAccount) {
            draft.cashAccount = userCashAccount();
            if (!draft.cashAccount)
                draft.cashAccount = linkedAccount(S::DefaultAccountKey::branchCash);
            if (!draft.cashAccount)
                draft.cashAccount = linkedAccount(S::DefaultAccountKey::mainCash);
            showField(cashAccountField);
        }
    } else if (field == otherField) {
        draft.other = typedAmount(typed);
        showField(field);
    } else if (field == chequesField) {
        draft.chequesValue = typedAmount(typed);
        showField(field);
    } else if (field == partyField) {
        partyField->commit();
        const std::optional<S::AccountInfo> &now = partyField->account();
        const bool same = (!now && !draft.party) || (now && draft.party && now->id == draft.party->id);
        if (!same) {
            draft.party = now;
            draft.partyBranchId.reset();
            QTimer::singleShot(0, this, [this] { loadPartyInfo(); });
        }
    } else if (field == cashAccountField) {
        cashAccountField->commit();
        draft.cashAccount = cashAccountField->account();
    } else if (field == otherAccountField) {
        otherAccountField->commit();
        draft.otherAccount = otherAccountField->account();
    } else if (field == collectorField) {
        collectorField->commit();
        draft.collector = collectorField->account();
    } else if (field == percentField) {
        const QString clean = trimmed(typed);
        if (clean.isEmpty())
            draft.commissionPercent.reset();
        else
            draft.commissionPercent = typedAmount(clean);
        showField(field);
    } else if (field == paidToField) {
        draft.paidTo = typed;
    } else if (field == notesField) {
        draft.notes = typed;
    }
}

void VoucherController::suggestIn(QLineEdit *field) {
    QList<Choice> choices;
    const auto addAccounts = [&](const QList<S::AccountInfo> &found) {
        for (const S::AccountInfo &account : found)
            choices.append({account.id, account.code, t.name(account.nameAr, account.nameEn), {}});
    };
    const auto addCentres = [&] {
        for (const S::CostCentreInfo &centre : centres.find(field->text(), 50))
            choices.append({centre.id, centre.code, t.name(centre.nameAr, centre.nameEn), {}});
    };
    if (field == centreField) {
        addCentres();
    } else if (const std::optional<Cell> cell = cellPosition(field)) {
        switch (cell->column) {
        case Column::drawnOn: {
            const QString typed = field->text().trimmed();
            if (!typed.isEmpty() && !bankNames.contains(typed))
                for (const QString &name : std::as_const(bankNames))
                    if (name.contains(typed, Qt::CaseInsensitive) ||
                        kit::normalizedForSearch(name).contains(kit::normalizedForSearch(typed)))
                        choices.append({name, {}, name, {}});
            break;
        }
        case Column::bank:
            addAccounts(banks.find(field->text(), 50));
            break;
        case Column::payee:
            addAccounts(payeeAccounts().find(field->text(), 50));
            break;
        case Column::lineAccount:
            addAccounts(allAccounts().find(field->text(), 50));
            break;
        case Column::lineCentre:
            addCentres();
            break;
        default:
            return;
        }
    } else {
        return;
    }
    popup->show(choices, {}, field);
}

void VoucherController::textChanged(QLineEdit *field) {
    if (!field)
        return;
    clearMessage();
    if (auto *account = qobject_cast<AccountField *>(field); account && textFields().contains(field))
        account->suggest();
    else
        suggestIn(field);
    if (const std::optional<Cell> cell = cellPosition(field)) {
        if (refused && refused->cell == *cell)
            refused.reset();
        if (cell->column == Column::amount || cell->column == Column::lineAmount) {
            if (const std::optional<kit::Decimal> value = kit::Amount::parse(field->text())) {
                if (cell->column == Column::amount)
                    draft.cheques[cell->row].amount = *value;
                else
                    draft.lines[cell->row].amount = *value;
            }
        }
    }
    changedDraft();
}

void VoucherController::textEnded(QLineEdit *field) {
    if (!field || isQuiet)
        return;
    if (isEditing) {
        const std::optional<Cell> cell = cellPosition(field);
        try {
            commit(field);
            showTotals();
        } catch (const kit::ServerError &error) {
            if (cell && isAmount(cell->column)) {
                // An amount that is no amount stays as typed and stops the save until it is mended.
                refused = Refusal{*cell, field->text(), error};
                report(std::make_exception_ptr(error));
                modelOf(tableOf(cell->column))->model->rowChanged(cell->row);
            } else {
                revert(field);
            }
        } catch (...) {
            revert(field);
        }
    }
    closePopups();
}

bool VoucherController::handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    if (TypingScreen::handleKey(field, key, modifiers))
        return true;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int step = key == Qt::Key_Down ? +1 : -1;
        if (popup->isVisible())
            popup->select(std::clamp(popup->table()->currentRow() + step, 0, int(popup->items().size()) - 1));
        else
            moveRow(step);
        return true;
    }
    case Qt::Key_Escape:
        if (popup->isVisible())
            popup->hide();
        else
            revert(field);
        return true;
    default:
        return false;
    }
}

void VoucherController::moveInTable(int step, Column column, int row) {
    const bool lineTable = isLineColumn(column);
    const QList<Column> typing = editableColumns(column);
    const int count = lineTable ? int(draft.lines.size()) : int(draft.cheques.size());
    if (step > 0) {
        if (!lineTable && draft.cheques[row].isEmpty()) {
            focusField(trailingFields().front());
            return;
        }
        if (lineTable && draft.lines[row].isEmpty()) {
            focusField(cashField);
            return;
        }
    }
    const qsizetype at = typing.indexOf(column);
    if (at < 0)
        return;
    const qsizetype target = at + step;
    if (target >= 0 && target < typing.size()) {
        focusCell(typing[target], row);
        return;
    }
    if (target < 0) {
        if (row == 0) {
            if (lineTable)
                focusField(totalField);
            else
                focusField(headerFields().back());
        } else {
            focusCell(typing.back(), row - 1);
        }
        return;
    }
    if (row == count - 1) {
        VoucherCells *cells = lineTable ? lines : cheques;
        if (lineTable)
            draft.lines.append(kit::VoucherDraft::Line());
        else
            draft.cheques.append(kit::VoucherDraft::Cheque());
        cells->model->appended(row + 1);
    }
    focusCell(typing.front(), row + 1);
}

void VoucherController::moveRow(int step) {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    const int target = cell->row + step;
    if (target < 0 || target >= rowCount(tableOf(cell->column)))
        return;
    if (!takeEdited())
        return;
    focusCell(cell->column, target);
}

void VoucherController::revert(QLineEdit *field) {
    if (const std::optional<Cell> cell = cellPosition(field); cell && refused && refused->cell == *cell) {
        refused.reset();
        modelOf(tableOf(cell->column))->model->rowChanged(cell->row);
    }
    showField(field);
    if (field->hasFocus())
        field->selectAll();
    clearMessage();
}

void VoucherController::compoundChosen(int segment) {
    const bool compound = segment == 1;
    if (!isEditing || compound == draft.isCompound) {
        showCompound();
        return;
    }
    // A pending edit that does not pass keeps the voucher as it is and says why.
    QLineEdit *edited = editedField();
    if (!takeEdited()) {
        showCompound();
        focusField(edited);
        return;
    }
    draft.isCompound = compound;
    if (compound) {
        const bool blank = std::all_of(draft.lines.cbegin(), draft.lines.cend(),
                                       [](const kit::VoucherDraft::Line &line) { return line.isEmpty(); });
        if (blank && draft.party) {
            draft.lines.front().account = draft.party;
            draft.lines.front().amount = draft.total;
        }
    } else {
        for (const kit::VoucherDraft::Line &line : std::as_const(draft.lines))
            if (line.account) {
                draft.party = line.account;
                break;
            }
    }
    changedDraft();
    refresh(false);
    if (compound)
        focusCell(Column::lineAmount, 0);
    else
        focusField(partyField);
}

void VoucherController::branchChosen(int index) {
    if (index < 0 || index >= branches.size())
        return;
    draft.branchId = branches[index].id;
    changedDraft();
}

void VoucherController::partyBranchChosen(int index) {
    if (index >= 1 && index - 1 < partyBranches.size())
        draft.partyBranchId = partyBranches[index - 1].id;
    else
        draft.partyBranchId.reset();
    changedDraft();
}

void VoucherController::cancelOperation() {
    if (!isEditing || (!saved && draft.isEmpty())) {
        if (app)
            app->goBack();
        return;
    }
    cancelEditing();
}

} // namespace ui
