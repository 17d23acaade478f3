/*
 * Turns what the user types in a voucher's header fields and its two tables, lines and cheques,
 * into values of the shared draft, and moves the focus between cells. A keystroke passes through
 * textChanged, which offers suggestions and takes amounts that already parse; commit then stores
 * the whole text, or throws and leaves the draft's value as it was. Leaving a field runs
 * textEnded, which keeps a refused amount cell in view as the one pending refusal and may put
 * other fields back. The draft holds the rows and the table models are told after it changes, so
 * row counts come from the draft.
 */
#include "AccountingUI/treasury/VoucherParts.h"

namespace S = Components::Schemas;

namespace ui {

// ---- Editing

int VoucherController::rowCount(const LinesTable *of) const {
    // Any table other than linesTable counts as the cheques' table, here and in modelOf.
    return int(of == linesTable ? draft.lines.size() : draft.cheques.size());
}

LinesTable *VoucherController::tableOf(Column column) const {
    return isLineColumn(column) ? linesTable : table;
}

VoucherCells *VoucherController::modelOf(const LinesTable *of) const {
    return of == linesTable ? lines : cheques;
}

// Opens the cell's editor and hands it back. Null means that the column is not in its table, the
// row is outside the draft, or the column is hidden, as buildView hides the lines' cost centres
// when the books have none.
QLineEdit *VoucherController::textField(Column column, int row) {
    VoucherCells *cells = isLineColumn(column) ? lines : cheques;
    const int c = cells->indexOf(column);
    if (c < 0 || row < 0 || row >= rowCount(cells->view) || cells->view->isColumnHidden(c))
        return nullptr;
    // NoUpdate leaves the table's selection as it is when the editor opens.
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

// A table cell is looked for first, then a header field; a field that is neither is ignored. A
// refused text comes out as an exception, so callers must be ready to catch.
void VoucherController::commit(QLineEdit *field) {
    if (!field)
        return;
    if (const std::optional<Cell> cell = cellPosition(field))
        commitCell(field, *cell);
    else if (textFields().contains(field))
        commitHeader(field);
}

// Built on the first call and kept, since cells ask for it at each keystroke and commit. Later
// changes to the books' accounts do not show until lineAccounts is emptied.
const kit::AccountSearch &VoucherController::allAccounts() {
    if (!lineAccounts)
        lineAccounts.emplace(books->accounts(), false);
    return *lineAccounts;
}

// Built anew at each call, so that it follows the accounts now on the lines. With none on them, no
// payee can be resolved.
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
    // The choice must be read before the popup hides, as a hidden popup counts as having none.
    const std::optional<Choice> chosen = popup->isVisible() ? popup->chosen() : std::nullopt;
    popup->hide();
    // A chosen code that the search does not know falls through to the typed text instead of
    // failing at once.
    if (chosen)
        if (auto found = among.exact(chosen->code))
            return found;
    // An empty result of the search's own type, which lets one template serve accounts and cost
    // centres alike.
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

// Stores the text in the draft, tells the model, then rewrites the field from the draft. A refusal
// throws before the assignment, so the old value, the typed text and any pending refusal all stay.
void VoucherController::commitCell(QLineEdit *field, Cell cell) {
    const QString typed = field->text();
    if (isLineColumn(cell.column)) {
        kit::VoucherDraft::Line &line = draft.lines[cell.row];
        switch (cell.column) {
        case Column::lineAmount:
            line.amount = typedAmount(typed);
            break;
        case Column::lineAccount:
            // Text equal to the held account's code is not looked up again, so passing through an
            // unchanged cell cannot refuse an account the line already has.
            if (!(line.account && line.account->code == typed))
                line.account = resolveAccount(field, allAccounts().refusal(typed), allAccounts());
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
            // Three outcomes: a readable day is stored, text without digits clears the date, and
            // digits that make no day are refused with the old date kept.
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
            // Free text: a bank name missing from the suggestions is kept as typed. The choice's
            // name is taken because suggestIn gives these choices no code.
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
            // Compared with the text the cell shows rather than with a code, so an untouched payee
            // stays even when its account has since left the lines.
            if (typed != text(Column::payee, cell.row))
                cheque.payee = resolveAccount(field, u"treasury.payeeNotInVoucher"_s, payeeAccounts());
            break;
        default:
            return;
        }
        cheques->model->rowChanged(cell.row);
    }
    // Reached only when the value was accepted; a refusal standing on another cell is left alone.
    if (refused && refused->cell == cell)
        refused.reset();
    field->setText(text(cell.column, cell.row));
}

void VoucherController::commitHeader(QLineEdit *field) {
    const QString typed = field->text();
    if (field == dateField) {
        const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
        // A voucher must have a date, so a blank is refused here, while a cheque's date may be
        // cleared.
        if (!day)
            throw kit::ServerError(u"client.dateInvalid"_s);
        const std::optional<kit::Day> before = draft.date;
        draft.date = day;
        // A new number is asked for only when the year changes: from 31 December 2024 to 1 January
        // 2025 it is, from March to June 2024 it is not. The call waits for the event loop, so
        // this commit ends first.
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
        // headerFields lists the cash account only while this amount is above zero, so storing it
        // decides whether the next step forward stops there.
        draft.cash = typedAmount(typed);
        showField(field);
        // The default account, where the user typed none: the field the click or Tab leaving the cash
        // moves into shows it selected, to be typed over.
        if (draft.cash > kit::Decimal() && !draft.cashAccount) {
            showUnlessTyped(cashAccountField, QApplication::focusWidget(), [this] {
                // The first account found wins: the user's own, then the branch's cash, then the
                // main cash. With none of them the field stays blank.
                draft.cashAccount = userCashAccount();
                if (!draft.cashAccount)
                    draft.cashAccount = linkedAccount(S::DefaultAccountKey::branchCash);
                if (!draft.cashAccount)
                    draft.cashAccount = linkedAccount(S::DefaultAccountKey::mainCash);
                showField(cashAccountField);
            });
        }
    } else if (field == otherField) {
        draft.other = typedAmount(typed);
        showField(field);
    } else if (field == chequesField) {
        draft.chequesValue = typedAmount(typed);
        showField(field);
    } else if (field == partyField) {
        try {
            partyField->commit();
        } catch (...) {
            // A code that names no account shows no branches, as no party does; nor a balance (balanceLine),
            // as its text is not the party's code.
            partyBranchButton->hide();
            throw;
        }
        const std::optional<S::AccountInfo> &now = partyField->account();
        // The same party means none before and after, or equal ids. Only a real change drops the
        // chosen branch, which belonged to the former party, and reads the party's details again.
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
        // A blank percentage is stored as no percentage, which differs from a typed zero.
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

// Collects the choices that fit the field's text and shows them under it. Fields without
// suggestions return before the popup is touched.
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
            // A name already typed in full offers nothing. Otherwise a name matches by its plain
            // text, ignoring case, or by its form normalized for search.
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
            // Amounts reach the draft while being typed, without rewriting the field under the
            // cursor. Text that does not parse leaves the last amount that did, until the edit
            // ends.
            if (const std::optional<kit::Decimal> value = kit::Amount::parse(field->text())) {
                if (cell->column == Column::amount)
                    draft.cheques[cell->row].amount = *value;
                else
                    draft.lines[cell->row].amount = *value;
            }
        }
    }
    markChanged();
}

// Takes the field's text when its editing pauses or ends. With ends false, a refused text other
// than a cell's amount stays in the field unreported; with ends true the field goes back to the
// draft's value.
void VoucherController::textEnded(QLineEdit *field, bool ends) {
    if (!field || isQuiet)
        return;
    if (isEditing) {
        const std::optional<Cell> cell = cellPosition(field);
        try {
            takeField(field);
            showTotals();
        } catch (const kit::ServerError &error) {
            if (cell && isAmount(cell->column)) {
                // An amount that is no amount stays as typed and stops the save until it is mended.
                refused = Refusal{*cell, field->text(), error};
                report(std::make_exception_ptr(error));
                modelOf(tableOf(cell->column))->model->rowChanged(cell->row);
            } else if (ends) {
                revert(field);
                gaveWay(field);
            }
        } catch (...) {
            if (ends) {
                revert(field);
                gaveWay(field);
            }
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
        // Clamped to the list: with three suggestions and the last one current, Down gives min(3,
        // 2) = 2 and stays there.
        if (popup->isVisible())
            popup->select(std::clamp(popup->table()->currentRow() + step, 0, int(popup->items().size()) - 1));
        else
            moveRow(step);
        return true;
    }
    // The first Escape closes an open popup and keeps the text; the next one undoes the edit.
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

// Steps to the neighbouring editable cell, wrapping between rows and leaving the table at its
// ends. The caller must have taken the edit first, as the emptiness of the row is read from the
// draft.
void VoucherController::moveInTable(int step, Column column, int row) {
    const bool lineTable = isLineColumn(column);
    const QList<Column> typing = editableColumns(column);
    const int count = lineTable ? int(draft.lines.size()) : int(draft.cheques.size());
    if (step > 0) {
        // Going forward from an empty row leaves the table. Without this, each pass over the last
        // row would add another blank one.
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
    // With four editable columns, a step forward from the last gives 3 + 1 = 4, past the end, and
    // so goes to the first column of the next row; a step back from the first gives -1 and goes to
    // the row above.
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
    // The draft grows before the model is told, and focusCell comes last, because it checks the
    // row against the draft's count. From row 2 of 3, the new row is 3.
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

// Typing after a click below a table's rows starts its empty last row, added when there is none.
QModelIndex VoucherController::newLineCell(bool lineTable) {
    if (!isEditing)
        return {};
    VoucherCells *cells = lineTable ? lines : cheques;
    const int count = rowCount(cells->view);
    // Only the last row is looked at; an empty one is used again, so repeated clicks do not pile
    // up blank rows.
    const bool empty =
        count > 0 && (lineTable ? draft.lines.back().isEmpty() : draft.cheques.back().isEmpty());
    if (!empty) {
        if (lineTable)
            draft.lines.append(kit::VoucherDraft::Line());
        else
            draft.cheques.append(kit::VoucherDraft::Cheque());
        cells->model->appended(count);
    }
    // The column passed in only tells which table is meant; the cell returned is in that table's
    // first editable column.
    const int c = cells->indexOf(editableColumns(lineTable ? Column::lineAmount : Column::date).front());
    return cells->model->index(rowCount(cells->view) - 1, c);
}

void VoucherController::moveRow(int step) {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    const int target = cell->row + step;
    // Tested before the edit is taken, so Up on the first row or Down on the last neither commits
    // nor moves.
    if (target < 0 || target >= rowCount(tableOf(cell->column)))
        return;
    if (!takeEdited())
        return;
    focusCell(cell->column, target);
}

void VoucherController::revert(QLineEdit *field) {
    // The refusal goes first and its row is redrawn, then the field shows the draft's value again.
    if (const std::optional<Cell> cell = cellPosition(field); cell && refused && refused->cell == *cell) {
        refused.reset();
        modelOf(tableOf(cell->column))->model->rowChanged(cell->row);
    }
    showField(field);
    if (field == partyField)
        loadPartyInfo(); // the party shown again, with its balance
    if (field->hasFocus())
        field->selectAll();
    clearMessage();
}

void VoucherController::compoundChosen(int segment) {
    const bool compound = segment == 1;
    if (!isEditing || compound == draft.isCompound) {
        // The click has already switched the button, so it is set back to what the draft says.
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
        // The simple voucher's party and total become the first line, so a total of 500 gives one
        // line of 500. Lines already filled are left alone. front() needs at least one line, since
        // all_of also holds for an empty list.
        const bool blank = std::all_of(draft.lines.cbegin(), draft.lines.cend(),
                                       [](const kit::VoucherDraft::Line &line) { return line.isEmpty(); });
        if (blank && draft.party) {
            draft.lines.front().account = draft.party;
            draft.lines.front().amount = draft.total;
        }
    } else {
        // Back to simple, the first line with an account gives the party; with none, the party
        // stays. The lines remain in the draft.
        for (const kit::VoucherDraft::Line &line : std::as_const(draft.lines))
            if (line.account) {
                draft.party = line.account;
                break;
            }
    }
    markChanged();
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
    markChanged();
}

void VoucherController::partyBranchChosen(int index) {
    // Entry 0 stands for no branch, so entry 1 is partyBranches[0].
    if (index >= 1 && index - 1 < partyBranches.size())
        draft.partyBranchId = partyBranches[index - 1].id;
    else
        draft.partyBranchId.reset();
    markChanged();
}

void VoucherController::cancelOperation() {
    // Leaves the screen when there is nothing to lose: the voucher is only being read, or it is
    // unsaved and still empty.
    if (!isEditing || (!saved && draft.isEmpty())) {
        if (app)
            app->goBack();
        return;
    }
    cancelEditing();
}

} // namespace ui
