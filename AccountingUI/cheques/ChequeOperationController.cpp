// The cheque operation screen's state: construction, the layout of its header, table and footer, the
// refresh of every control from the draft, the offered cheques and the first load.
#include "AccountingUI/cheques/ChequeOperationController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/cheques/OperationCells.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/framework/keys/UnlockedFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Column = ChequeOperationController::Column;
using kit::ChequeWork;

constexpr std::array<const char16_t *, 7> raws = {u"number",  u"dueDate", u"amount", u"customer",
                                                  u"drawnOn", u"bank",    u"note"};

// A deposit goes to a bank account; an endorsement to any account.
QList<S::AccountInfo> accountsFor(ChequeWork work, const QList<S::AccountInfo> &accounts) {
    if (work != ChequeWork::deposit)
        return accounts;
    QList<S::AccountInfo> banks;
    for (const S::AccountInfo &account : accounts)
        if (account._type == S::AccountType::bank)
            banks.append(account);
    return banks;
}

} // namespace

QString workName(ChequeWork work) {
    switch (work) {
    case ChequeWork::deposit:
        return u"deposit"_s;
    case ChequeWork::endorsement:
        return u"endorsement"_s;
    case ChequeWork::_return:
        return u"return"_s;
    case ChequeWork::collection:
        return u"collection"_s;
    case ChequeWork::stop:
        return u"stop"_s;
    }
    return u"deposit"_s;
}

QString operationDocumentKind(ChequeWork work) {
    switch (work) {
    case ChequeWork::deposit:
        return u"chequeDeposit"_s;
    case ChequeWork::endorsement:
        return u"chequeEndorsement"_s;
    case ChequeWork::_return:
        return u"chequeReturn"_s;
    case ChequeWork::collection:
        return u"chequeCollection"_s;
    case ChequeWork::stop:
        return u"chequeStop"_s;
    }
    return u"chequeDeposit"_s;
}

std::optional<ChequeWork> operationWork(const QString &documentKind) {
    for (ChequeWork work : {ChequeWork::deposit, ChequeWork::endorsement, ChequeWork::_return,
                            ChequeWork::collection, ChequeWork::stop})
        if (operationDocumentKind(work) == documentKind)
            return work;
    return std::nullopt;
}

OfferedCheque offeredCheque(S::ChequeView cheque) {
    OfferedCheque made;
    made.number = cheque.number;
    made.folded = cheque.number.toLower();
    made.names = (cheque.party.nameAr + u'\n' + cheque.party.nameEn.value_or(QString()) + u'\n' +
                  cheque.drawer.value_or(QString()) + u'\n' + cheque.drawnOn.value_or(QString()))
                     .toLower();
    made.cheque = std::move(cheque);
    return made;
}

QString ChequeOperationController::rawValue(Column column) {
    return QString::fromUtf16(raws[std::size_t(column)]);
}

// ---- Creation

ChequeOperationController::ChequeOperationController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                     ChequeWork work, std::optional<S::OperationView> given,
                                                     QWidget *parent)
    : TreasuryScreen(
          openBooks,
          kit::OperationDraft(work, openBooks->workingDay(), firstActiveBranch(openBooks->branches())),
          u"treasury.cheques"_s, parent),
      work_(work), numberLabel(new QLabel),
      accountField(new AccountField(accountsFor(work, books->accounts()))), centreField(new QLineEdit),
      centreName(new ElidedLabel), notesField(new QLineEdit), table(new LinesTable),
      popup(new ChoicePopup(this)), kinds(new QButtonGroup(this)), branchButton(new QComboBox),
      author(new QLabel), status(new QLabel), totalLabel(new QLabel) {
    cells = new OperationCells(this, table, columns());
    startNewLinesBelowRows(table, [this] { return newLineCell(); });
    buildView();
    // The account is laid out only by the kinds that take one, the centre only where there are centres.
    ownUnplaced(this, {accountField, centreField, centreName});
    if (given)
        show(*given);
    refreshAll();
}

ChequeOperationController::~ChequeOperationController() {
    // The table and its editors go while the screen they report to still stands.
    isQuiet = true;
    delete table;
}

QList<Column> ChequeOperationController::columns() const {
    if (kit::needsAccount(work_))
        return {Column::number, Column::dueDate, Column::amount, Column::customer};
    return {Column::number,  Column::dueDate, Column::amount, Column::customer,
            Column::drawnOn, Column::bank,    Column::note};
}

QList<QLineEdit *> ChequeOperationController::inputFields() const {
    QList<QLineEdit *> fields{dateField};
    if (kit::needsAccount(work_))
        fields.append(accountField);
    if (!books->costCentres().isEmpty())
        fields.append(centreField);
    return fields;
}

QLineEdit *ChequeOperationController::editedField() const {
    QLineEdit *field = focusedField();
    if (!field)
        return nullptr;
    if (field != notesField && !inputFields().contains(field) && !cellPosition(field))
        return nullptr;
    return field;
}

void ChequeOperationController::show(const S::OperationView &view) {
    saved = view;
    draft = kit::OperationDraft(view, books->accounts(), books->costCentres());
    isChanged = false;
    isEditing = false;
}

// ---- Layout

void ChequeOperationController::buildView() {
    const bool withCentres = !books->costCentres().isEmpty();
    for (QLineEdit *field : {static_cast<QLineEdit *>(dateField), static_cast<QLineEdit *>(accountField),
                             centreField, notesField}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
    }
    QPointer<ChequeOperationController> self(this);
    const auto next = [self] {
        if (self)
            self->moveFocus(+1);
    };
    popup->onClick = next;
    connect(popup->table()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == popup->table()->verticalScrollBar()->maximum())
            showMoreChoices();
    });
    accountField->onPick = next;
    centreField->setFixedWidth(80);
    keepWithNext(centreField);           // its name beside it
    saysBeside(centreField, centreName); // and a code refused there
    // The name keeps its room whatever centre shows and takes the row's room over, giving way short of it.
    centreName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFigureFont(numberLabel, 15, QFont::DemiBold);
    keepLeftToRight(numberLabel);
    setFigureFont(status, 13, QFont::Bold);
    setFigureFont(totalLabel, 14, QFont::DemiBold);
    keepLeftToRight(totalLabel);

    addBranchChoices(branchButton, branches);
    connect(branchButton, &QComboBox::activated, this, [this](int index) { branchChosen(index); });

    // Short of room the two rows go on in a second line, a caption with its field, the state at the end.
    QLabel *numberCaption = captionLabel(u"cheque.number"_s);
    keepWithNext(numberCaption);
    QList<QWidget *> header{captionLabel(u"cheque.date"_s), dateField, numberCaption, numberLabel};
    if (kit::needsAccount(work_)) {
        accountField->setFixedWidth(110);
        giveNameRoom(accountField->nameLabel, 240);
        header += {captionLabel(work_ == ChequeWork::deposit ? u"cheque.bankName"_s : u"voucher.account"_s),
                   accountField, accountField->nameLabel};
    }
    if (work_ != ChequeWork::endorsement) {
        const bool deposit = work_ == ChequeWork::deposit;
        QWidget *segments = twoChoices(kinds, t(deposit ? u"cheque.forCollection" : u"cheque.received"),
                                       t(deposit ? u"cheque.cleared" : u"cheque.issued"));
        connect(kinds, &QButtonGroup::idClicked, this, [this](int id) { kindChosen(id); });
        header += {captionLabel(deposit ? u"cheque.depositKind"_s : u"cheque.kind"_s), segments};
    }
    header += {document_layout::endSpacer(), status};

    QList<QWidget *> second{captionLabel(u"journal.branch"_s), branchButton};
    if (withCentres)
        second += {captionLabel(u"journal.costCentre"_s), centreField, centreName};
    second.append(rowSpacer());

    notesField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The totals row goes on in a second line short of room, each caption with its figure or name.
    QLabel *totalCaption = captionLabel(u"voucher.chequesTotal"_s);
    QLabel *authorCaption = captionLabel(u"journal.author"_s);
    keepWithNext(totalCaption);
    keepWithNext(authorCaption);
    const QList<QWidget *> rows{
        flowRow(header),
        flowRow(second),
        table,
        flowRow({totalCaption, totalLabel, rowSpacer(), authorCaption, author}),
        formRow({captionLabel(u"voucher.notes"_s), notesField}),
        message,
    };
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    isBuilt = true;
}

void ChequeOperationController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    openOnFirstShow();
    focusDateOnShow();
}

// ---- Refresh

void ChequeOperationController::refreshAll() {
    if (!isBuilt)
        return;
    closePopups();
    if (QWidget *focused = keysLettingGo(this, nullptr)) {
        isQuiet = true; // what was typed belongs to the operation shown before
        focused->clearFocus();
        isQuiet = false;
    }
    for (QLineEdit *field : inputFields() + QList<QLineEdit *>{notesField}) {
        refresh(field);
        field->setReadOnly(!isEditing);
    }
    cells->model->resetAll();
    showFromStart(cells->view);
    int chosen = -1;
    for (int i = 0; i < branches.size(); ++i)
        if (branches[i].id == draft.branchId) {
            chosen = i;
            break;
        }
    branchButton->setCurrentIndex(chosen);
    branchButton->setEnabled(isEditing);
    const bool second =
        work_ == ChequeWork::deposit ? draft.clears : draft.direction == S::ChequeDirection::issued;
    if (QAbstractButton *button = kinds->button(second ? 1 : 0))
        button->setChecked(true);
    for (QAbstractButton *button : kinds->buttons())
        button->setEnabled(isEditing);
    author->setText(saved ? saved->author : books->userName());
    showStatus();
    showTotal();
    if (onChange)
        onChange();
}

void ChequeOperationController::showStatus() {
    status->setText(saved ? statusText(*saved) : unsavedState(*this));
}

// ---- Loads

QCoro::Task<void> ChequeOperationController::loadOffered() {
    const DraftReads::Run reading = offeredReads.run();
    // A number typed meanwhile is matched once they came, not against the list of none.
    InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::cheques);
    QPointer<ChequeOperationController> self(this);
    const S::ChequeDirection direction = draft.direction;
    // Each state's cheques need nothing of another's: all are asked at once, and taken in their order.
    std::vector<Started<QList<S::ChequeView>>> reads;
    for (S::ChequeState state : kit::chequeStates(work_, direction))
        reads.emplace_back(books->cheques(kit::ChequeSearch(direction, state)));
    QList<OfferedCheque> found;
    QSet<QString> seen;
    std::exception_ptr failure;
    try {
        for (Started<QList<S::ChequeView>> &each : reads) {
            const QList<S::ChequeView> read = co_await each.answer();
            if (!self)
                co_return;
            for (const S::ChequeView &cheque : read) {
                seen.insert(cheque.id);
                found.append(offeredCheque(cheque));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The reason in view first, then what was given meanwhile refused after it: it would meet a list of
        // none. A busy job this read is part of shows the reason itself as it ends.
        if (self && !isBusy) {
            refuse(failure);
            QApplication::beep();
        }
        waiting.fail();
        std::rethrow_exception(failure);
    }
    if (saved && saved->direction == direction)
        for (const S::OperationLineView &line : saved->lines)
            if (!seen.contains(line.cheque.id)) {
                seen.insert(line.cheque.id);
                found.append(offeredCheque(line.cheque));
            }
    offered = std::move(found);
    pending.clear();
}

QCoro::Task<bool> ChequeOperationController::reloadOffered() {
    // No busy run: the read's wait keeps what the user gives meanwhile, a save by the toolbar or the menu
    // among it, which a busy screen's disabled commands would drop.
    try {
        co_await loadOffered();
    } catch (...) {
        co_return false; // its reason is in view
    }
    co_return true;
}

// ---- Starting, stepping and cancelling

void ChequeOperationController::startDraft() {
    draft = kit::OperationDraft(work_, books->workingDay(), firstActiveBranch(branches));
}

QCoro::Task<void> ChequeOperationController::newStarted() {
    QPointer<ChequeOperationController> self(this);
    // The new operation's cheques are on their way from now: a number typed while its number is asked for
    // is matched once they came, not against the list of none.
    const DraftReads::Run offering = offeredReads.run();
    const InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::cheques);
    // The number and the cheques need nothing of each other: both are asked at once.
    QCoro::Task<void> number = refreshNumber();
    co_await reloadOffered();
    if (!self)
        co_return;
    co_await std::move(number);
}

QCoro::Task<S::OperationView> ChequeOperationController::neighbour(S::TreasuryStep direction,
                                                                   std::optional<QString> from) {
    return books->operation(work_, direction, std::move(from));
}

QCoro::Task<void> ChequeOperationController::submit(S::OperationInput input) {
    QPointer<ChequeOperationController> self(this);
    S::OperationView answer = co_await books->save(std::move(input), saved);
    if (!self)
        co_return;
    show(answer);
    refreshAll();
}

} // namespace ui
