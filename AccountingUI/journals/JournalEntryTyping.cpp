// The journal entry screen: typing into the header and the lines.
#include "AccountingUI/journals/JournalEntryController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

// Account, branch and cost centre cells offer up to 50 matches under the field, and each choice
// carries the record's code, which setValue later looks up again. Amount cells return before the
// popup is shown, and a text that does not parse leaves the line and the totals as they were.
void JournalEntryController::cellTyped(QLineEdit *field, CellPosition cell) {
    QList<Choice> choices;
    switch (cell.column) {
    case C::account:
        for (const S::AccountInfo &account : search.find(field->text(), 50))
            choices.append({account.id, account.code, t.name(account.nameAr, account.nameEn), {}});
        break;
    case C::branch:
        for (const S::BranchInfo &branch : branchSearch.find(field->text(), 50))
            choices.append({branch.id, branch.code, t.name(branch.nameAr, branch.nameEn), {}});
        break;
    case C::costCentre:
        for (const S::CostCentreInfo &centre : centreSearch.find(field->text(), 50))
            choices.append({centre.id, centre.code, t.name(centre.nameAr, centre.nameEn), {}});
        break;
    case C::debit:
    case C::credit:
        // The amount counts while it is typed: the other side empties and the totals follow.
        if (const std::optional<kit::Decimal> value = kit::Amount::parse(field->text()))
            setAmount(*value, cell.column, cell.row);
        return;
    default:
        return;
    }
    popup->show(choices, {}, field);
}

// False tells the caller that the key was not used here; a hidden popup is not asked at all.
bool JournalEntryController::suggestionKey(QLineEdit *, int key) {
    return popup->isVisible() && popup->handleKey(key);
}

void JournalEntryController::closePopups() {
    LinesController::closePopups();
    popup->hide();
}

void JournalEntryController::setAmount(const kit::Decimal &value, LineColumn column, int row) {
    // A copy, not a reference, because the setter below changes the line in place and can touch
    // both sides. The sums then move by the difference: with debits at 500, retyping a debit of
    // 120 as 150 adds 30 and gives 530, and typing a debit of 100 over a credit of 40 also takes
    // 40 from credits.
    const kit::JournalDraft::Line before = draft.lines.at(row);
    if (column == C::debit)
        draft.setDebit(value, row);
    else
        draft.setCredit(value, row);
    const kit::JournalDraft::Line &after = draft.lines[row];
    debits = debits + (after.debit - before.debit);
    credits = credits + (after.credit - before.credit);
    refreshRow(row);
}

void JournalEntryController::clearLine(int row) {
    // The amounts leave the running sums before the line is overwritten; afterwards they could no
    // longer be read, and debits and credits would go on counting them.
    debits = debits - draft.lines.at(row).debit;
    credits = credits - draft.lines.at(row).credit;
    draft.lines[row] = kit::JournalDraft::Line();
}

void JournalEntryController::removeLine(int row) {
    // Subtracted first, since after removeAt the same index names the following line or none.
    debits = debits - draft.lines.at(row).debit;
    credits = credits - draft.lines.at(row).credit;
    draft.lines.removeAt(row);
}

namespace {

// What a typed code names: the suggestion chosen, else the line's own when its code stands as it was, else
// the one with that code; none for a blank text, and the error for a code nothing has.
template <class Record, class Search>
std::optional<Record> typedRecord(const QString &code, const std::optional<Choice> &picked,
                                  const std::optional<Record> &held, const Search &among,
                                  const QString &unknown) {
    if (code.isEmpty())
        return std::nullopt;
    std::optional<Record> found;
    // A chosen suggestion wins over the text: typing 11 and picking 1105 gives 1105. If the search
    // does not find the picked code, the typed one decides.
    if (picked)
        found = among.exact(picked->code);
    // Tried before the search, so that a record the search does not find survives a pass through
    // the cell while its code is unchanged.
    if (!found && held && held->code == code)
        found = held;
    if (!found)
        found = among.exact(code);
    if (!found)
        throw kit::ServerError(unknown);
    return found;
}

} // namespace

void JournalEntryController::setValue(const QString &typed, LineColumn column, int row) {
    if (isRefreshing || row < 0 || row >= draft.lines.size())
        return;
    kit::JournalDraft::Line &line = draft.lines[row];
    const QString code = kit::drafts::trimmedSpaces(typed);
    const std::optional<Choice> picked = popup->chosen();
    switch (column) {
    case C::account:
        // A refused code throws before the assignment, so the line keeps its former account and
        // the popup is not hidden.
        line.account = typedRecord(code, picked, line.account, search, search.refusal(code));
        popup->hide();
        return;
    case C::description:
        line.description = typed;
        return;
    case C::debit:
    case C::credit: {
        const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
        // The throw leaves the line with the last amount that did parse, which may be one already
        // counted by cellTyped.
        if (!value)
            throw kit::ServerError(u"client.amountInvalid"_s);
        setAmount(*value, column, row);
        return;
    }
    case C::branch: {
        std::optional<S::BranchInfo> found;
        if (!code.isEmpty()) {
            if (picked)
                found = branchSearch.exact(picked->code);
            if (!found)
                found = branchSearch.exact(code);
            // A saved line keeps its branch, inactive or not, while its code stays.
            for (qsizetype i = 0; !found && i < branches.size(); ++i)
                if (branches[i].code == code && line.branchId == branches[i].id)
                    found = branches[i];
            if (!found)
                throw kit::ServerError(u"branch.unknown"_s);
        }
        // A line stores a branch only where it differs from the header's. With branch A in the
        // header, typing A or nothing clears branchId, and typing B stores B.
        if (found && found->id != draft.branchId)
            line.branchId = found->id;
        else
            line.branchId.reset();
        popup->hide();
        return;
    }
    case C::costCentre:
        line.costCentre = typedRecord(code, picked, line.costCentre, centreSearch, u"costCentre.unknown"_s);
        popup->hide();
        return;
    default:
        return;
    }
}

void JournalEntryController::commitHeader(QWidget *field) {
    if (isRefreshing || !isEditing)
        return;
    if (field == dateField) {
        const std::optional<kit::Day> day = kit::Day::fromTyped(dateField->text());
        if (!day)
            throw kit::ServerError(u"client.dateInvalid"_s);
        const std::optional<kit::Day> before = draft.date;
        draft.date = day;
        // Moving from the 3rd to the 17th of one month changes only the date; the month label and
        // the proposed number are renewed when the month changes.
        if (sameMonth(before, day))
            return;
        updateMonthLabel();
        // A number is proposed only while the entry has none of its own. The call is not awaited,
        // so the field may still show the earlier proposal when this returns.
        if (!draft.number)
            suggestNumber();
        return;
    }
    if (field == numberField) {
        // Only what the user typed counts: passing through the field keeps the entry's own number or none.
        if (!numberField->isModified())
            return;
        const QString typed = kit::drafts::trimmedSpaces(kit::Digits::latin(numberField->text()));
        if (typed.isEmpty())
            throw kit::ServerError(u"client.numberRequired"_s);
        // At most seven digits, so the largest number is 9999999 and the conversion cannot
        // overflow. Anything else becomes 0 and is refused with it: 12a and 0 both end in the same
        // error, while 0042 is kept as 42.
        bool whole = typed.size() <= 7;
        for (const QChar c : typed)
            whole = whole && c >= u'0' && c <= u'9';
        const qint64 value = whole ? typed.toLongLong() : 0;
        if (value <= 0)
            throw kit::ServerError(u"journal.numberInvalid"_s);
        // The typed number is the entry's own, the proposed one too, so what shows is what is saved.
        draft.number = value;
        // Besides dropping leading zeros, setText clears the field's modified flag, so a second
        // commit without new typing stops at the check above.
        numberField->setText(QString::number(value));
        return;
    }
    if (field == descriptionField)
        draft.description = descriptionField->text();
}

void JournalEntryController::showHeader(QWidget *field) {
    if (field == dateField)
        dateField->setDay(draft.date);
    else if (field == numberField)
        numberField->setText(shownNumber(draft.number, suggested));
    else if (field == descriptionField)
        descriptionField->setText(draft.description);
    clearMessage();
}

void JournalEntryController::moveInTable(int step, LineColumn column, int row, bool) {
    const QList<LineColumn> editable = editableColumns();
    const qsizetype at = editable.indexOf(column);
    if (at < 0 || editable.isEmpty())
        return;
    // The step counts editable columns, not all columns. Past the left end of row 3 the focus goes
    // to the last editable cell of row 2, and from row 0 to the description; past the right end it
    // goes to the first cell of the next row.
    const qsizetype target = at + step;
    if (target >= 0 && target < editable.size()) {
        focusCell(editable[target], row);
        return;
    }
    if (step < 0) {
        if (row == 0)
            focus(descriptionField);
        else
            focusCell(editable.back(), row - 1);
        return;
    }
    const int last = lineCount() - 1;
    if (row < last) {
        focusCell(editable.front(), row + 1);
        return;
    }
    // Leaving a filled last line opens the next one; an empty last line wraps onto itself.
    if (draft.lines[row].isEmpty()) {
        focusCell(editable.front(), row);
        return;
    }
    // The line has to be in the draft, and lineAppended told of it, before focusCell can be sent
    // to its row.
    appendLine();
    lineAppended(row + 1);
    focusCell(editable.front(), row + 1);
}

void JournalEntryController::branchChosen(int index) {
    // The index is used directly in branches, so the box must list them in that same order. Qt
    // reports -1 when nothing is selected, and that is dropped here.
    if (index < 0 || index >= branches.size() || !isEditing)
        return;
    draft.branchId = branches[index].id;
    isChanged = true;
    updateJournalTotals();
    if (onChange)
        onChange();
}

} // namespace ui
