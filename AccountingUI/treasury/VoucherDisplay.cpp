/*
 * Paints the voucher's state into the widgets, with `refresh` as the way in. A full pass refills
 * every text field and both tables and starts reading the party's details; a state-only pass
 * leaves the texts alone and updates locks, status, number and totals. Field and cell texts come
 * from `draft`, except a refused cell, which keeps what was typed. `suggestNumber` and
 * `loadPartyInfo` wait on the books, so after each wait they check that the screen still exists
 * and that their answer still fits the draft.
 */
#include "AccountingUI/treasury/VoucherParts.h"

#include "AccountingUI/framework/keys/UnlockedFocus.h"

namespace S = Components::Schemas;

namespace ui {

// ---- Display

void VoucherController::refresh(bool stateOnly) {
    // Nothing is painted until the layout is marked as built.
    if (!isBuilt)
        return;
    // A state-only pass skips all this, so it neither ends an edit nor overwrites text being
    // typed.
    if (!stateOnly) {
        closePopups();
        if (QWidget *focused = keysLettingGo(this, nullptr)) {
            isQuiet = true; // what was typed belongs to the voucher shown before
            focused->clearFocus();
            isQuiet = false;
        }
        for (QLineEdit *field : textFields())
            showField(field);
        cheques->model->resetAll();
        lines->model->resetAll();
        showFromStart(cheques->view);
        showFromStart(lines->view);
        // Not awaited: it runs at once up to its first wait, so the previous party's balance and
        // branches are already cleared when the next line runs. The answers arrive later and paint
        // themselves.
        loadPartyInfo();
    }
    showCompound();
    // Stays -1 when the draft's branch is not in the list, which leaves the box without a choice.
    // The box's rows have to follow the order of `branches`.
    int chosen = -1;
    for (int i = 0; i < branches.size(); ++i)
        if (branches[i].id == draft.branchId)
            chosen = i;
    branchButton->setCurrentIndex(chosen);
    authorLabel->setText(saved ? saved->author : books->userName());
    // Read only rather than disabled, so the text of a voucher being read can still be selected
    // and copied. Buttons and combo boxes have no such state and are disabled instead.
    for (QLineEdit *field : textFields())
        field->setReadOnly(!isEditing);
    for (QAbstractButton *button : compoundChoice->buttons())
        button->setEnabled(isEditing);
    partyBranchButton->setEnabled(isEditing);
    branchButton->setEnabled(isEditing);
    std::optional<S::AccountInfo> chequeAccount;
    // A saved voucher shows the cheque account it carries, even if the default has changed since.
    // Otherwise the default for the kind is shown, as far as it is linked to an active account.
    if (saved && saved->chequeAccount)
        chequeAccountLabel->setText(t.name(saved->chequeAccount->nameAr, saved->chequeAccount->nameEn));
    else
        chequeAccountLabel->setText(nameOf(linkedAccount(
            isReceipt() ? S::DefaultAccountKey::chequesInSafe : S::DefaultAccountKey::postDatedCheques)));
    showStatus();
    showNumber();
    showTotals();
    // Called last, so the listener finds the widgets already up to date.
    if (onChange)
        onChange();
}

void VoucherController::showStatus() {
    status->setText(saved ? stateText(*saved) : unsavedState(*this));
}

// Fields are told apart by pointer, and a field that is no header field is looked up as a cell
// editor. As a cell's text comes from `text`, a refused amount is shown again as typed.
void VoucherController::showField(QLineEdit *field) {
    if (field == dateField)
        dateField->setDay(draft.date);
    else if (field == referenceField)
        referenceField->setText(draft.manualNumber);
    else if (field == centreField) {
        showNamed(centreField, centreName, draft.costCentre ? draft.costCentre->code : QString(),
                  draft.costCentre ? t.name(draft.costCentre->nameAr, draft.costCentre->nameEn) : QString());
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
        // Only a percent held by the draft becomes text. Without one, the saved percent appears as
        // a placeholder, and only while a collector is set and nothing has changed, as it may not
        // apply to an altered voucher.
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
    // Comes before the draft, which does not hold the refused text; without this a repaint would
    // wipe out what the user has to correct.
    if (refused && refused->cell == Cell{column, row})
        return refused->text;
    if (isLineColumn(column)) {
        // A row past the end is simply blank: with 3 lines, row 3 gives empty text.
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
        // A missing date shows the empty day mask while editing, ready to be typed over, and
        // nothing while reading.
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

// Hints at the name that stands in for an empty cell: the party for the drawer, the first line's
// account for the payee. A row without any entry gets no hint, so blank rows stay blank.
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
        // An editor can outlive its row: with 4 rows left, one still at row 4 has no cell, and its
        // text must not be matched to a draft entry.
        if (index.column() >= cells->columns.size() || index.row() >= rowCount(cells->view))
            return std::nullopt;
        return Cell{cells->columns[index.column()], index.row()};
    }
    return std::nullopt;
}

void VoucherController::showBalanceRoom() {
    // A balance is read only while editing, for the account the party's field names: a voucher only read, or
    // a code typed or refused there, leaves its room to the name or the reason in the name's place. The
    // balance's line under the row keeps its height all the same (BalancePlace).
    balanceLabel->setVisible(isEditing && !draft.isCompound && partyField->namesAccount());
}

void VoucherController::showCompound() {
    showBalanceRoom();
    // A receipt has no compound form, and its cheque columns include no payee to look up below.
    if (isReceipt())
        return;
    if (QAbstractButton *button = compoundChoice->button(draft.isCompound ? 1 : 0))
        button->setChecked(true);
    linesView->setVisible(draft.isCompound);
    partyLabel->setVisible(!draft.isCompound);
    partyField->setVisible(!draft.isCompound);
    if (draft.isCompound)
        partyField->nameLabel->clear();
    table->setColumnHidden(cheques->indexOf(Column::payee), !draft.isCompound);
}

QString VoucherController::stateText(const S::VoucherView &view) const {
    return t(u"voucher.state."_s + api::wire(view.status));
}

// Tells whether the saved number still fits the draft's date. Moving a voucher from March to
// December of one year keeps its number; moving it to the next January does not. A saved date that
// cannot be read matches only an empty draft date.
bool VoucherController::isSameYear(const S::VoucherView &view) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(view.date);
    if (day)
        return draft.date && draft.date->year() == day->year();
    return !draft.date;
}

// The saved number wins while the year is unchanged, then the suggested one; with neither, the
// label is blank.
void VoucherController::showNumber() {
    if (saved && isSameYear(*saved))
        numberLabel->setText(QString::number(saved->number));
    else if (suggested)
        numberLabel->setText(QString::number(*suggested));
    else
        numberLabel->clear();
}

QCoro::Task<void> VoucherController::suggestNumber() {
    // Without a date there is no year to number in, and within the saved year the voucher keeps
    // its own number, so the books are not asked.
    if (!draft.date || (saved && isSameYear(*saved))) {
        showNumber();
        co_return;
    }
    // The screen may be closed during the wait. The locals live on with the coroutine, but members
    // may be touched only after `self` has been checked.
    QPointer<VoucherController> self(this);
    const kit::Day on = *draft.date;
    const bool wasSaved = saved.has_value();
    std::optional<qint64> answer;
    isAskingNumber = true;
    try {
        answer = co_await books->nextVoucherNumber(kind, on);
    } catch (...) {
        // A failed read counts as no suggestion: the label goes blank and no error is raised.
        answer.reset();
    }
    if (!self)
        co_return;
    isAskingNumber = false;
    // A later date asks again; a save that made the voucher meanwhile leaves it its own number.
    if (draft.date == on && saved.has_value() == wasSaved)
        suggested = answer;
    showNumber();
}

void VoucherController::showTotals() {
    chequesTotal->setText(kit::Amount::show(draft.chequesTotal()));
    // Marks a sum that differs from the figure typed in the header. Cheques of 300 and 200 against
    // a typed 450 show 500 with a warning.
    setWarning(chequesTotal, draft.chequesTotal() != draft.chequesValue);
    linesSum->setText(kit::Amount::show(draft.linesTotal()));
    setWarning(linesSum, draft.linesTotal() != draft.total);
    // The commission is the saved voucher's figure and is not worked out again here, so it
    // disappears with the first change.
    commissionLabel->setText(saved && !isChanged ? commissionText(*saved) : QString());
}

QString VoucherController::commissionText(const S::VoucherView &view) const {
    return view.collector ? kit::Amount::show(kit::Amount::api(view.commission)) : QString();
}

// An account that is inactive or a group is treated like one that does not exist, so a default
// pointing to it yields nothing.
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
    // Cleared before any wait, so the last party's balance and branches never stand beside the new
    // party's name.
    balanceLine->clear();
    partyBranches.clear();
    partyBranchButton->hide();
    if (!party)
        co_return;
    // `self` is tested first because `draft` belongs to the screen and is gone with it. Comparing
    // ids lets the answer stand if the same party was chosen again meanwhile.
    const auto stillAsked = [&] { return self && draft.party && draft.party->id == party->id; };
    // Payments never read branches. A receipt does so while being edited, or while being read if
    // it holds a branch to show.
    const bool readBranches = isEditing ? isReceipt() : isReceipt() && draft.partyBranchId.has_value();
    if (!isEditing && !readBranches)
        co_return;
    if (readBranches) {
        QList<S::PartyBranchInfo> found;
        try {
            found = co_await books->partyBranches(party->id);
        } catch (...) {
            // A failed read looks the same as a party without branches: the button stays hidden.
            found.clear();
        }
        if (!self)
            co_return;
        if (stillAsked() && !found.isEmpty()) {
            partyBranches = found;
            partyBranchButton->clear();
            partyBranchButton->addItem(t(u"voucher.partyBranch") + u": -"_s);
            // Row 0 is the entry for no branch, so branch `i` sits in row `i + 1`: the third one,
            // `i` = 2, is row 3. A stored branch that is not found leaves row 0 chosen.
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
        // A voucher being read needs only its branch; the balance is for editing.
        if (!isEditing)
            co_return;
    }
    std::optional<S::AccountBalance> balance;
    try {
        balance = co_await books->balance(party->id);
    } catch (...) {
        balance.reset();
    }
    // Editing may have ended or the party changed during the wait, and the balance would then
    // belong to nothing on the screen.
    if (!stillAsked() || !isEditing || !balance)
        co_return;
    const kit::Decimal amount = kit::Amount::api(balance->balance);
    // Without a credit limit the balance is never over, and reaching the limit is not over either:
    // at a limit of 1000, 1000 passes and 1001 warns.
    const bool over = balance->creditLimit && kit::Amount::api(*balance->creditLimit) < amount;
    balanceLine->show(party->id, balanceLineText(amount, over));
    setWarning(balanceLabel, over);
}

} // namespace ui
