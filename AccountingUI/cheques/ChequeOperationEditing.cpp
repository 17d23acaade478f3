// Typing on the cheque operation screen: the cells' texts, the suggestions of the number cells and the
// cost-centre field, the commit of every field, the kind and branch choices and the pick of due cheques.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/OperationCells.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>

#include <QTimer>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Column = ChequeOperationController::Column;

QString trimmed(const QString &text) {
    return kit::drafts::trimmedSpaces(text);
}

// A due date that doesn't parse as a day shows as empty text. The table's cell and the suggestion
// list both go through here, so a date reads alike in both.
QString shownDue(const S::ChequeView &cheque) {
    const std::optional<kit::Day> day = kit::Day::fromIso(cheque.dueDate);
    return day ? day->shown() : QString();
}

// The id travels with the choice because commit finds the picked cheque again by id; a number
// alone can stand on two offered cheques.
Choice chequeChoice(const S::ChequeView &cheque) {
    kit::Texts &t = kit::Texts::shared();
    return {cheque.id,
            cheque.number,
            shownDue(cheque) + u"   "_s + kit::Amount::show(kit::Amount::api(cheque.amount)) + u"   "_s +
                t.name(cheque.party.nameAr, cheque.party.nameEn),
            {}};
}

} // namespace

// ---- The table's cells

OperationCells::OperationCells(ChequeOperationController *screen, LinesTable *view, QList<Column> columns)
    : CellDelegate(screen), screen(screen), view(view), columns(std::move(columns)), model(new Model(this)) {
    view->setModel(model);
    view->setItemDelegate(this);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    setUpCellTable(view);
    // Click focus keeps the table itself out of the Tab order; moveFocus enters the cells through
    // their editors instead.
    view->setFocusPolicy(Qt::ClickFocus);
    QHeaderView *top = view->horizontalHeader();
    top->setStretchLastSection(true);
    // `this->` is needed: the bare name is the parameter, already moved from in the initializer
    // list.
    for (int i = 0; i < this->columns.size(); ++i)
        top->resizeSection(i, widthOf(this->columns[i]));
    // The amount's column keeps the room of the widest amount: a cheque of billions moves no column after it.
    if (const int amount = int(this->columns.indexOf(Column::amount)); amount >= 0)
        top->resizeSection(amount, std::max(widthOf(Column::amount), wholeTextWidth(view, widestAmount())));
    // A bar that came and went with the number of lines would change the room left for the
    // columns, and with it the stretched last one.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Its heading and three rows: a fixed 120 put a deposit a point or two past the smallest window.
    view->setMinimumHeight(heightOfRows(view, 3));
    // Short of room the names and the note give way before an amount, a number or a due date leaves the
    // view.
    keepFiguresWhole(
        view, [this](int column) { return isFigure(column); },
        [this](int column) {
            // kindOf files the due date under text together with the names, so it has to be
            // excluded by name here or it would count among the columns that may shrink.
            return column >= 0 && column < this->columns.size() &&
                   kindOf(this->columns[column]) == Grid::Kind::text &&
                   this->columns[column] != Column::dueDate;
        });
}

// The due date falls to the default and counts as text, so the places that must treat it as a
// figure, such as writing() and the shrinking rule above, name it themselves.
Grid::Kind OperationCells::kindOf(Column column) {
    switch (column) {
    case Column::amount:
        return Grid::Kind::amount;
    case Column::number:
        return Grid::Kind::code;
    default:
        return Grid::Kind::text;
    }
}

// Starting widths in pixels. The constructor widens the amount when its widest text needs more,
// and the last column stretches beyond its figure.
int OperationCells::widthOf(Column column) {
    switch (column) {
    case Column::number:
        return 130;
    case Column::dueDate:
        return 110;
    case Column::amount:
        return 120;
    case Column::customer:
        return 230;
    case Column::drawnOn:
    case Column::bank:
        return 160;
    case Column::note:
        return 180;
    }
    return 130;
}

// Rows are read straight from the draft's lines, with no copy in the model. Code that adds,
// replaces or alters lines must therefore tell the model through appended, resetAll or rowChanged,
// or the view keeps showing the old state. A valid parent means a cell, which has no children.
int OperationCells::Model::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cells->screen->draft.lines.size());
}

int OperationCells::Model::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cells->columns.size());
}

QVariant OperationCells::Model::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() >= cells->columns.size() || index.row() >= rowCount({}))
        return {};
    const Column column = cells->columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cells->screen->text(column, index.row());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Grid::alignment(kindOf(column)));
    default:
        return {};
    }
}

QVariant OperationCells::Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cells->columns.size())
        return {};
    const Column column = cells->columns[section];
    // The key ends in the column's raw name, so Column::dueDate asks for "cheque.column.dueDate".
    // rawValue indexes its array by the enum's value, so the two must keep the same order.
    if (role == Qt::DisplayRole)
        return cells->screen->t(u"cheque.column."_s + ChequeOperationController::rawValue(column));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Grid::alignment(kindOf(column)));
    return {};
}

// Editability follows the screen's isEditing at the moment of the call, so the same cells turn
// from read only to typed without a change to the model.
Qt::ItemFlags OperationCells::Model::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.isValid() && index.column() < cells->columns.size() && cells->screen->isEditing &&
        isTyped(cells->columns[index.column()]))
        flags |= Qt::ItemIsEditable;
    return flags;
}

Qt::LayoutDirection OperationCells::writing(const QModelIndex &index, Qt::LayoutDirection layout) const {
    if (index.column() >= columns.size())
        return layout;
    const Column column = columns[index.column()];
    // A date keeps its left-to-right order even in a right-to-left layout; as a text column it
    // would otherwise take the direction that Grid::writing gives to text.
    return column == Column::dueDate ? Qt::LeftToRight : Grid::writing(kindOf(column), layout);
}

QLineEdit *OperationCells::makeEditor(QWidget *parent, const QModelIndex &index) const {
    auto *editor = new QLineEdit(parent);
    Grid::prepareEditor(editor, kindOf(columns[index.column()]));
    return editor;
}

QString OperationCells::editedText(const QModelIndex &index) const {
    return screen->text(columns[index.column()], index.row());
}

// Names the columns whose texts come from the cheque that the number cell picks. The note belongs
// to the line, so it is left out. With all seven columns the number tells 1 to 5; with the four of
// an account work it tells 1 to 3.
QList<int> OperationCells::toldBy(int column) const {
    if (column < 0 || column >= columns.size() || columns[column] != Column::number)
        return {};
    QList<int> told;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] != Column::number && columns[i] != Column::note)
            told.append(i);
    return told;
}

// ---- Cells and fields

std::optional<ChequeOperationController::Cell>
ChequeOperationController::cellPosition(const QWidget *field) const {
    const QModelIndex index = cells->cellOf(field);
    // The row is checked against the draft as it is now, because the lines can be replaced while
    // an editor is still around. Callers index draft.lines with the returned row and make no check
    // of their own.
    if (!index.isValid() || index.column() >= cells->columns.size() || index.row() >= draft.lines.size())
        return std::nullopt;
    return Cell{cells->columns[index.column()], index.row()};
}

// Opens the cell's editor and returns it, or null when the row is out of range or the work has no
// such column, as with the note on a work that takes an account.
QLineEdit *ChequeOperationController::textField(Column column, int row) {
    const int c = cells->indexOf(column);
    if (c < 0 || row < 0 || row >= draft.lines.size())
        return nullptr;
    return openCellEditor(table, cells->model->index(row, c), QItemSelectionModel::NoUpdate);
}

QString ChequeOperationController::text(Column column, int row) const {
    if (row < 0 || row >= draft.lines.size())
        return {};
    const kit::OperationDraft::Line &line = draft.lines[row];
    // Answered before the cheque is looked at, since a line can carry a note while it has no
    // cheque; the other columns are empty then.
    if (column == Column::note)
        return line.note;
    if (!line.cheque)
        return {};
    const S::ChequeView &cheque = *line.cheque;
    switch (column) {
    case Column::number:
        return cheque.number;
    case Column::dueDate:
        return shownDue(cheque);
    case Column::amount:
        return kit::Amount::show(kit::Amount::api(cheque.amount));
    case Column::customer:
        return t.name(cheque.party.nameAr, cheque.party.nameEn);
    case Column::drawnOn:
        return cheque.drawnOn.value_or(QString());
    case Column::bank:
        return cheque.bank ? t.name(cheque.bank->nameAr, cheque.bank->nameEn) : QString();
    // Handled above; the case stays so that the switch names each column.
    case Column::note:
        break;
    }
    return {};
}

// Puts the draft's value back over whatever the field shows. setText doesn't emit textEdited, so
// this neither opens suggestions nor marks the document changed through textChanged. A field that
// is neither a header field, the notes nor a cell is left alone.
void ChequeOperationController::refresh(QLineEdit *field) {
    if (field == dateField)
        dateField->setDay(draft.date);
    else if (field == accountField)
        accountField->setAccount(draft.account);
    else if (field == centreField) {
        showNamed(centreField, centreName, draft.costCentre ? draft.costCentre->code : QString(),
                  draft.costCentre ? t.name(draft.costCentre->nameAr, draft.costCentre->nameEn) : QString());
    } else if (field == notesField)
        notesField->setText(draft.notes);
    else if (const std::optional<Cell> cell = cellPosition(field))
        field->setText(text(cell->column, cell->row));
}

QString ChequeOperationController::statusText(const S::OperationView &view) const {
    return t(u"voucher.state."_s + api::wire(view.status));
}

void ChequeOperationController::showTotal() {
    totalLabel->setText(kit::Amount::show(draft.total()));
    // A saved number holds while the draft's date stays in the saved date's year. With number 17
    // saved in 2024, moving the date into 2025 shows the suggested number, or nothing when there
    // is none, and moving it back shows 17 again.
    bool sameYear = false;
    if (saved) {
        const std::optional<kit::Day> day = kit::Day::fromIso(saved->date);
        // When the saved date can't be read, the years count as equal only if the draft has no
        // date either.
        sameYear = day ? draft.date && draft.date->year() == day->year() : !draft.date;
    }
    if (sameYear)
        numberLabel->setText(QString::number(saved->number));
    else if (suggested)
        numberLabel->setText(QString::number(*suggested));
    else
        numberLabel->clear();
}

void ChequeOperationController::closePopups() {
    // Cheques and cost centres share this panel, while the account field has one of its own, so
    // both must be hidden.
    popup->hide();
    accountField->popup->hide();
}

// The pointers lead into `offered` and die when a load replaces it, so use them at once; what has
// to last longer is kept as a place or a copy.
QList<const OfferedCheque *> ChequeOperationController::candidates(const QString &typed) const {
    // `folded` and `names` were lowercased when loaded, so the typed text must be lowercased too:
    // "ab" then finds the number "AB-7" by its beginning.
    const QString wanted = trimmed(kit::Digits::latin(typed)).toLower();
    // The cheque of the line being edited counts as taken too. That is why commit handles an
    // unchanged number before it searches.
    QSet<QString> taken;
    for (const kit::OperationDraft::Line &line : draft.lines)
        if (line.cheque)
            taken.insert(line.cheque->id);
    // Every key runs this over all the offered cheques: pointers only, no texts copied.
    QList<const OfferedCheque *> first;
    QList<const OfferedCheque *> then;
    first.reserve(offered.size());
    for (const OfferedCheque &each : offered) {
        if (!taken.isEmpty() && taken.contains(each.cheque.id))
            continue;
        // An empty text matches every cheque not yet on a line, which is how Down on an empty
        // number cell offers the whole list. A number that merely contains the text, not at its
        // start, is no match.
        if (wanted.isEmpty() || each.folded.startsWith(wanted))
            first.append(&each);
        else if (each.names.contains(wanted))
            then.append(&each);
    }
    first.append(then);
    return first;
}

// With 250 matches, 100 are shown and 150 places wait in `pending`; the next two pages bring 100
// and then 50.
void ChequeOperationController::showChoices(QLineEdit *field, const QList<const OfferedCheque *> &found) {
    // The panel gets its rows a page at a time, the next page once its last row is reached; the rest wait
    // as places in the offer, which a new load empties.
    const qsizetype shown = std::min<qsizetype>(found.size(), choicePage);
    QList<Choice> choices;
    choices.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        choices.append(chequeChoice(found[i]->cheque));
    pending.clear();
    pending.reserve(found.size() - shown);
    // A place is the distance of the match's pointer from the start of `offered`. constData can't
    // detach the list, so both pointers refer to the same storage.
    const OfferedCheque *start = offered.constData();
    for (qsizetype i = shown; i < found.size(); ++i)
        pending.append(found[i] - start);
    popup->show(choices, {}, field);
}

// Reached from two sides: the scroll bar arriving at its end, and Down pressed on the last row
// shown.
void ChequeOperationController::showMoreChoices() {
    if (pending.isEmpty() || !popup->isVisible() || isExtending)
        return;
    QLineEdit *field = editedField();
    if (!field)
        return;
    // Refilling the panel and setting its scroll bar below can bring the bar to its end again and
    // call this method anew; the flag stops that second run.
    isExtending = true;
    // The panel is given the longer list as a whole, so the selected row and the scroll position
    // are noted here and put back afterwards.
    const int current = popup->table()->currentRow();
    const int top = popup->table()->verticalScrollBar()->value();
    QList<Choice> choices = popup->items();
    qsizetype taken = 0;
    // Each place counts as taken even when the bounds check skips it, so a stale place leaves
    // `pending` with its page instead of being tried again.
    for (; taken < pending.size() && taken < choicePage; ++taken)
        if (const qsizetype at = pending[taken]; at >= 0 && at < offered.size())
            choices.append(chequeChoice(offered.at(at).cheque));
    pending.remove(0, taken);
    popup->show(choices, {}, field);
    popup->select(current);
    // Set after the selection, so that any scrolling done by selecting the row doesn't stand.
    popup->table()->verticalScrollBar()->setValue(top);
    isExtending = false;
}

void ChequeOperationController::textChanged(QLineEdit *field) {
    if (!field)
        return;
    clearMessage();
    if (field == accountField) {
        accountField->suggest();
    } else if (field == centreField) {
        QList<Choice> choices;
        for (const S::CostCentreInfo &centre : centres.find(field->text(), 50))
            choices.append({centre.id, centre.code, t.name(centre.nameAr, centre.nameEn), {}});
        popup->show(choices, {}, field);
    } else if (const std::optional<Cell> cell = cellPosition(field); cell && cell->column == Column::number) {
        // Typing changes no line of the draft; it only renews the suggestions. The cheque reaches
        // the line when commit takes the field.
        showChoices(field, candidates(field->text()));
    }
    // Runs for any edited field, the notes and note cells included, so the document counts as
    // changed from the first key and not from the commit.
    markChanged();
}

// Each refusal is thrown before the draft is assigned, so a refused text leaves the former value
// in place for refresh to restore. Keep that order when adding a field.
void ChequeOperationController::commit(QLineEdit *field) {
    if (!field)
        return;
    const QString typed = trimmed(field->text());
    if (field == dateField) {
        const std::optional<kit::Day> day = kit::Day::fromTyped(field->text());
        if (!day)
            throw kit::ServerError(u"client.dateInvalid"_s);
        const std::optional<kit::Day> before = draft.date;
        draft.date = day;
        // The number depends on the year: going from 31 December to 1 January asks for a new one,
        // a move within the year doesn't. A draft that had no date asks too. The zero timer puts
        // the question off until this commit is over.
        if (!before || before->year() != day->year())
            QTimer::singleShot(0, this, [self = QPointer<ChequeOperationController>(this)] {
                if (self)
                    self->refreshNumber();
            });
        return;
    }
    if (field == accountField) {
        // The field settles its own text first; account() is read after that, and a refusal thrown
        // here leaves draft.account as it was.
        accountField->commit();
        draft.account = accountField->account();
        return;
    }
    if (field == centreField) {
        const QString current = draft.costCentre ? draft.costCentre->code : QString();
        if (typed != current) {
            // A row chosen in the open list wins over the typed text, so a partly typed code is
            // completed by the choice.
            const std::optional<Choice> chosen = popup->isVisible() ? popup->chosen() : std::nullopt;
            const std::optional<S::CostCentreInfo> found = centres.exact(chosen ? chosen->code : typed);
            if (!found && !typed.isEmpty()) {
                // An unknown code leaves the centre chosen before in place.
                popup->hide();
                throw kit::ServerError(u"costCentre.unknown"_s);
            }
            // An emptied field isn't refused above: with no match it arrives here as none and
            // clears the centre.
            draft.costCentre = found;
        }
        // Shows the stored code in place of the typed text and brings the centre's name beside it
        // up to date.
        refresh(field);
        popup->hide();
        return;
    }
    if (field == notesField) {
        // Kept exactly as typed, outer spaces included, unlike the codes and numbers, which are
        // trimmed.
        draft.notes = field->text();
        return;
    }
    const std::optional<Cell> cell = cellPosition(field);
    if (!cell)
        return;
    // A reference into the list: nothing from here to the end of commit may add or remove lines,
    // or it dangles.
    kit::OperationDraft::Line &line = draft.lines[cell->row];
    if (cell->column == Column::note) {
        line.note = field->text();
        return;
    }
    const QString current = line.cheque ? line.cheque->number : QString();
    const std::optional<Choice> chosen = popup->chosen();
    // An empty cell of a line without a cheque equals its number too, yet a row taken from the list
    // Down opened on it wins there.
    if (typed == current && !(typed.isEmpty() && chosen)) {
        // The line's own cheque counts as taken in candidates, so searching again for its
        // unchanged number would refuse it.
        popup->hide();
        return;
    }
    // Stays empty when the number was deleted and nothing chosen. The line then loses its cheque
    // but keeps its place and its note.
    std::optional<S::ChequeView> cheque;
    if (chosen) {
        for (const OfferedCheque &each : std::as_const(offered))
            if (each.cheque.id == chosen->id) {
                cheque = each.cheque;
                break;
            }
    } else if (!typed.isEmpty()) {
        const QString wanted = kit::Digits::latin(typed).toLower();
        const OfferedCheque *match = nullptr;
        int count = 0;
        // The whole number must match here, not just its beginning. With 120 and 1204 offered,
        // "120" finds the first alone, and "12" finds neither. A cheque already on another line
        // isn't among the candidates, so its number is refused.
        for (const OfferedCheque *each : candidates(typed))
            if (each->folded == wanted) {
                match = each;
                ++count;
            }
        // Two offered cheques with the same number are refused as well, since the text can't tell
        // them apart; the user has to pick one from the list.
        if (count != 1) {
            popup->hide();
            throw kit::ServerError(u"client.chequeUnknown"_s, {{u"number"_s, typed}});
        }
        cheque = match->cheque;
    }
    line.cheque = cheque;
    // The due date, amount and other cells of the row come from the cheque, so the whole row is
    // repainted and not just the edited cell.
    cells->model->rowChanged(cell->row);
    // The stored spelling replaces the typed one: "ab7" becomes "AB7".
    field->setText(text(Column::number, cell->row));
    popup->hide();
}

void ChequeOperationController::textEnded(QLineEdit *field, bool ends) {
    // While isQuiet is set, the screen is dropping typed text on purpose, and taking it here would
    // put it into the draft that replaces the old one.
    if (!field || isQuiet)
        return;
    if (isEditing) {
        try {
            takeField(field);
            showTotal();
        } catch (...) {
            // Left by the user's move, the text gives way to the draft's value with nothing said; left
            // otherwise, it stays as typed.
            if (ends) {
                refresh(field);
                gaveWay(field);
            }
        }
    }
    // Comes last because commit reads the panel's chosen row and, for the cost centre, whether the
    // panel is visible.
    closePopups();
}

void ChequeOperationController::moveRow(int step) {
    QLineEdit *field = editedField();
    const std::optional<Cell> cell = field ? cellPosition(field) : std::nullopt;
    if (!cell)
        return;
    const int target = cell->row + step;
    if (target < 0 || target >= draft.lines.size())
        return;
    // The target was checked first, so an arrow at the table's edge commits nothing. A refused
    // text keeps the cursor in its cell.
    if (!takeEdited())
        return;
    focusCell(cell->column, target);
}

QCoro::Task<void> ChequeOperationController::kindChosen(int segment) {
    if (!isEditing) {
        // The click has already checked the other button; the refresh sets it back to what the
        // draft says.
        refreshAll();
        co_return;
    }
    if (work_ == kit::ChequeWork::deposit) {
        // On a deposit the segment sets only how the cheques are deposited. The direction stays,
        // so the lines and the offered cheques stay too.
        draft.clears = segment == 1;
        markChanged();
        co_return;
    }
    const S::ChequeDirection chosen =
        segment != 0 ? S::ChequeDirection::issued : S::ChequeDirection::received;
    // A click on the segment already in force must not empty the lines.
    if (chosen == draft.direction)
        co_return;
    QPointer<ChequeOperationController> self(this);
    const bool filled =
        std::any_of(draft.lines.cbegin(), draft.lines.cend(),
                    [](const kit::OperationDraft::Line &line) { return line.cheque.has_value(); });
    if (filled) {
        // The cheques of one direction never stay on an operation of the other: ask before they go.
        const bool empty = co_await askConfirm(t(u"cheque.directionEmpties"), t(u"action.discard"));
        if (!self)
            co_return;
        // Editing can end while the question is open, so it is checked again after the wait. The
        // draft still holds the old direction here, which is what the button goes back to.
        if (!empty || !isEditing) {
            if (QAbstractButton *button =
                    kinds->button(draft.direction == S::ChequeDirection::issued ? 1 : 0))
                button->setChecked(true);
            co_return;
        }
    }
    isQuiet = true; // what was typed into a cell goes with the lines
    // Only an edit inside the table is dropped; text being typed in a header field belongs to the
    // operation and stays.
    if (QWidget *focused = window()->focusWidget(); focused && table->isAncestorOf(focused))
        focused->clearFocus();
    isQuiet = false;
    closePopups();
    // Set before the reload below, because loadOffered reads the direction from the draft as it
    // starts.
    draft.direction = chosen;
    // One empty line remains, so that there is a number cell to type into.
    draft.lines = {kit::OperationDraft::Line()};
    cells->model->resetAll();
    markChanged();
    co_await reloadOffered();
}

void ChequeOperationController::branchChosen(int index) {
    if (index < 0 || index >= branches.size())
        return;
    // `activated` fires for the user's choice and not for setCurrentIndex, so refreshing the
    // screen doesn't mark the document changed through here.
    draft.branchId = branches[index].id;
    markChanged();
}

void ChequeOperationController::addDue(const kit::Day &until) {
    if (!isEditing)
        return;
    // Ends an open edit before the lines are read, so that a cheque just typed is already in the
    // draft when draft.has looks for it. This is not done quietly, unlike the change of direction.
    if (QWidget *focused = window()->focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QList<S::ChequeView> picked;
    for (const OfferedCheque &each : std::as_const(offered))
        if (each.cheque.dueDate <= until.iso() && !draft.has(each.cheque.id))
            picked.append(each.cheque);
    if (picked.isEmpty()) {
        report(std::make_exception_ptr(
            kit::ServerError(u"client.noChequesDue"_s, {{u"date"_s, until.shown()}})));
        return;
    }
    draft.add(picked);
    cells->model->resetAll();
    markChanged();
}

QCoro::Task<void> ChequeOperationController::refreshNumber() {
    if (!draft.date)
        co_return;
    QPointer<ChequeOperationController> self(this);
    const kit::Day on = *draft.date;
    // Each question gets its own count. If question 1 for 2024 answers after question 2 for 2025
    // was asked, 1 no longer equals numberAsked and its answer is dropped.
    const quint64 asked = ++numberAsked;
    const bool wasSaved = saved.has_value();
    std::optional<qint64> answer;
    isAskingNumber = true;
    try {
        answer = co_await books->nextOperationNumber(work_, on);
    } catch (...) {
        // A failed question isn't reported; it counts as having no suggestion, and the label is
        // cleared unless the saved number applies.
        answer.reset();
    }
    // Only the newest question lowers the flag, since an overtaken one returning early would
    // announce an answer that is still awaited.
    if (self && asked == numberAsked)
        isAskingNumber = false;
    // An answer for a date the draft no longer has, overtaken by a newer question, or asked for a new
    // operation that a save made meanwhile (it keeps its own number), is dropped.
    if (!self || asked != numberAsked || draft.date != on || saved.has_value() != wasSaved)
        co_return;
    suggested = answer;
    showTotal();
}

// ---- Keyboard

void ChequeOperationController::focusCell(Column column, int row) {
    const int c = cells->indexOf(column);
    if (c < 0 || row < 0 || row >= draft.lines.size())
        return;
    table->scrollTo(cells->model->index(row, c));
    focusField(textField(column, row));
}

void ChequeOperationController::moveFocus(int step) {
    QLineEdit *field = editedField();
    // Taking the field comes before any move, so a refused text keeps the focus where it is.
    if (!field || !takeEdited())
        return;
    const bool withNotes = !kit::needsAccount(work_);
    const int last = int(draft.lines.size()) - 1;
    const std::optional<Cell> cell = cellPosition(field);
    if (!cell) {
        if (field == notesField) {
            // Back from the notes leads to the last line's number; forward there is nowhere to go,
            // and focus stays.
            if (step < 0)
                focusCell(Column::number, last);
            return;
        }
        const QList<QLineEdit *> header = inputFields();
        const qsizetype at = header.indexOf(field);
        if (at < 0)
            return;
        // With date, account and centre at 0, 1 and 2, a step forward from 2 gives 3, past the
        // end, and enters the first line. A step back from 0 gives -1 and does nothing.
        const qsizetype target = at + step;
        if (target >= 0 && target < header.size())
            focusField(header[target]);
        else if (target >= header.size())
            focusCell(Column::number, 0);
        return;
    }
    if (step > 0) {
        // A line without a cheque ends the run of lines: stepping on from it leaves the table for
        // the notes instead of adding another empty line.
        if (!draft.lines[cell->row].cheque) {
            focusField(notesField);
            return;
        }
        if (cell->column == Column::note || !withNotes) {
            if (cell->row == last) {
                draft.lines.append(kit::OperationDraft::Line());
                // The draft grows first and the model is told after, with the new row's index:
                // three lines make `last` 2 and the new row 3.
                cells->model->appended(last + 1);
            }
            focusCell(Column::number, cell->row + 1);
            return;
        }
        focusCell(Column::note, cell->row);
        return;
    }
    // Backwards the order is mirrored: note to its own number, number to the previous line's last
    // typed cell, and from the first line to the last header field.
    if (cell->column == Column::note)
        focusCell(Column::number, cell->row);
    else if (cell->row == 0)
        focusField(inputFields().back());
    else
        focusCell(withNotes ? Column::note : Column::number, cell->row - 1);
}

// Typing after a click below the cheques starts the empty last line, added when there is none.
QModelIndex ChequeOperationController::newLineCell() {
    if (!isEditing)
        return {};
    const int count = int(draft.lines.size());
    // An empty last line is reused, so repeated clicks below the rows don't pile up empty lines.
    if (count == 0 || draft.lines.back().cheque) {
        draft.lines.append(kit::OperationDraft::Line());
        cells->model->appended(count);
    }
    return cells->model->index(int(draft.lines.size()) - 1, cells->indexOf(Column::number));
}

bool ChequeOperationController::handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    // Return or Tab on the list chooses its selected row, also on a list Down opened without typing.
    if (fieldStep(key, modifiers).value_or(0) > 0)
        popup->take();
    if (TypingScreen::handleKey(field, key, modifiers))
        return true;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int step = key == Qt::Key_Down ? +1 : -1;
        if (popup->isVisible()) {
            // The next page is fetched before the move, so that the step has a row to land on:
            // from row 99 of 100 the list first grows, then the selection goes to row 100.
            if (step > 0 && popup->table()->currentRow() + 1 >= popup->items().size())
                showMoreChoices();
            popup->move(step);
            return true;
        }
        const std::optional<Cell> cell = cellPosition(field);
        if (!cell)
            return true;
        // Down on an empty number cell opens the list of cheques; on a cell with a cheque, or in
        // another column, it moves to the next line.
        if (step > 0 && cell->column == Column::number && !draft.lines[cell->row].cheque) {
            showChoices(field, candidates(QString()));
            return true;
        }
        moveRow(step);
        return true;
    }
    case Qt::Key_Escape:
        // The first Escape closes just the list and keeps the typed text; the next one puts the
        // draft's value back.
        if (popup->isVisible())
            popup->hide();
        else {
            refresh(field);
            field->selectAll();
            clearMessage();
        }
        return true;
    default:
        return false;
    }
}

void ChequeOperationController::cancelOperation() {
    // Nothing can be lost when the screen is read only or holds a new, still empty operation, so
    // it is left without asking.
    if (!isEditing || (!saved && draft.isEmpty())) {
        if (app)
            app->goBack();
        return;
    }
    // At once: keys given after the Escape meet its question, not the screen.
    cancelEditing();
}

} // namespace ui
