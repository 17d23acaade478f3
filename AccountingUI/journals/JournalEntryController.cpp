/*
 * Builds the journal entry form and keeps its state: the draft being typed, the stored entry
 * behind it, if there is one, and the flags for editing and unsaved changes. start() opens an
 * unsaved draft for typing, while showJournal() puts up a stored entry locked and changes state
 * only, so refreshFields() must follow it to fill the widgets. The first showing runs open(),
 * which asks for the newest entry and a suggested number side by side. Coroutines that go on with
 * the screen after a wait hold a QPointer and look at the state again, because the screen may have
 * closed or moved on.
 */
#include "AccountingUI/journals/JournalEntryController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/DocumentLayout.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/framework/keys/UnlockedFocus.h"
#include "AccountingUI/journals/JournalListController.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// Takes the first active branch in list order: with a closed A, then active B and C, it is B.
// Gives an empty id when no branch is active or the company has none.
QString firstActiveBranch(const QList<S::BranchInfo> &branches) {
    for (const S::BranchInfo &branch : branches)
        if (branch.isActive)
            return branch.id;
    return {};
}

// Keeps the order of the list. It feeds the searches, so a closed branch or cost centre is not
// offered for new typing.
template <class T> QList<T> activeOnly(const QList<T> &all) {
    QList<T> active;
    for (const T &each : all)
        if (each.isActive)
            active.append(each);
    return active;
}

// The search holds its own filtered list, so a later refresh of the books does not reach it;
// rebuildSearches() makes a new one.
kit::CodeSearch<S::CostCentreInfo> centresOf(const QList<S::CostCentreInfo> &centres) {
    return {activeOnly(centres), [](const S::CostCentreInfo &c) { return c.code; },
            [](const S::CostCentreInfo &c) { return std::pair(c.nameAr, c.nameEn); }};
}

// Only for finding a branch by typing. Showing a line's branch goes through branchCode(), which
// looks in the full list, so older lines in a closed branch still show its code.
kit::CodeSearch<S::BranchInfo> branchesOf(const QList<S::BranchInfo> &branches) {
    return {activeOnly(branches), [](const S::BranchInfo &b) { return b.code; },
            [](const S::BranchInfo &b) { return std::pair(b.nameAr, b.nameEn); }};
}

// Plain text is set because QLabel otherwise guesses the format and could read markup into a
// caption. The colour is taken by palette role and so follows the theme.
QLabel *plainLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Adding the views to the layout makes them children of the holder, which then owns them.
QWidget *rowOf(const QList<QWidget *> &views) {
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views)
        layout->addWidget(view);
    return holder;
}

} // namespace

// branchSearch is built from the member branches, so branches has to be declared before it in the
// class. The screen begins as a new entry in editing; an entry handed in turns that off through
// showJournal(). The fields are filled last, once buildView() has set them up.
JournalEntryController::JournalEntryController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               std::optional<S::JournalView> shown, QWidget *parent)
    : LinesController(std::move(openBooks), nullptr, parent),
      draft(books->workingDay(), firstActiveBranch(books->branches())), numberField(new QLineEdit),
      dateField(new DateField(std::nullopt)), descriptionField(new QLineEdit), branchButton(new QComboBox),
      popup(new ChoicePopup(this)), monthLabel(new QLabel), authorLabel(new QLabel), status(new QLabel),
      debitTotal(new QLabel), creditTotal(new QLabel), difference(new QLabel), branches(books->branches()),
      search(books->accounts(), false), centreSearch(centresOf(books->costCentres())),
      branchSearch(branchesOf(branches)) {
    isEditing = true;
    buildView();
    if (shown)
        showJournal(*shown);
    refreshFields();
}

void JournalEntryController::buildView() {
    numberField->setAlignment(Qt::AlignCenter);
    numberField->setFixedWidth(80);
    keepLeftToRight(numberField);
    // The box gets one item per branch in the order of branches, so an index in the box is an
    // index in that list. refreshFields() relies on this to select the draft's branch.
    for (const S::BranchInfo &branch : std::as_const(branches))
        branchButton->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
    // Closed branches are disabled and not left out: the indices stay in step, and an older entry
    // can still show its branch.
    if (auto *items = qobject_cast<QStandardItemModel *>(branchButton->model()))
        for (int i = 0; i < branches.size(); ++i)
            if (QStandardItem *item = items->item(i))
                item->setEnabled(branches[i].isActive);
    // activated comes only from the user's choice. refreshFields() sets the index from code, which
    // must not count as a choice.
    connect(branchButton, &QComboBox::activated, this, &JournalEntryController::branchChosen);

    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    for (QLabel *label : {monthLabel, authorLabel, status})
        label->setTextFormat(Qt::PlainText);
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setFamilies(QApplication::font().families());
    figures.setStyleHint(QFont::Monospace);
    // Slightly larger than the application's font: 13 points become 14, and 26 become 28.
    figures.setPointSizeF(QApplication::font().pointSizeF() * 14 / 13);
    figures.setWeight(QFont::DemiBold);
    for (QLabel *label : {debitTotal, creditTotal}) {
        label->setFont(figures);
        // Room for large sums from the start, so that the totals do not shift while amounts are typed.
        label->setMinimumWidth(QFontMetrics(figures).horizontalAdvance(u"000,000,000.000"_s));
        label->setTextFormat(Qt::PlainText);
        // AlignAbsolute keeps the sums on the right in a right-to-left layout too, where Qt would
        // otherwise mirror the alignment.
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        keepLeftToRight(label);
    }
    difference->setFont(figures);
    difference->setTextFormat(Qt::PlainText);
    QPointer<JournalEntryController> self(this);

    QLabel *branchLabel = plainLabel(t(u"journal.branch"));
    QLabel *monthCaption = plainLabel(t(u"journal.month"));
    QLabel *authorCaption = plainLabel(t(u"journal.author"));
    // Short of room (a company's branches, the sidebar open) the header goes on in a second line, each
    // caption with its field, the author with the state.
    for (QWidget *view : QList<QWidget *>{monthCaption, authorCaption, authorLabel})
        keepWithNext(view);
    QWidget *header = flowRow({plainLabel(t(u"journal.number")), numberField, monthCaption, monthLabel,
                               plainLabel(t(u"journal.date")), dateField, branchLabel, branchButton,
                               document_layout::spacer(), authorCaption, authorLabel, status});
    // A company without branches has none to choose: neither the box nor its label shows.
    if (branches.isEmpty()) {
        branchButton->hide();
        branchLabel->hide();
    }
    QWidget *describe = rowOf({plainLabel(t(u"journal.description")), descriptionField});
    QWidget *lines = makeTable();
    // The totals at the row's end, whole: short of room they go on under the message, the difference
    // last.
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QLabel *debitCaption = plainLabel(t(u"journal.debit"));
    QLabel *creditCaption = plainLabel(t(u"journal.credit"));
    keepWithNext(debitCaption);
    keepWithNext(creditCaption);
    QWidget *totals = flowRow({message, debitCaption, debitTotal, creditCaption, creditTotal, difference});
    flowToEnd(totals);
    // A click in the popup moves on by one cell.
    popup->onClick = [self] {
        if (self)
            self->advance(+1, false);
    };
    QWidget *stack = makeFormStack({header, describe, lines, totals});
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(stack);
    hook({numberField, dateField, descriptionField});
    applyLayoutDirection(this);
}

// Called after the books are refreshed. The branches are left as they were at construction,
// together with the box and the search built from them, so the box's indices still fit the list.
void JournalEntryController::rebuildSearches() {
    search = kit::AccountSearch(books->accounts(), false);
    centreSearch = centresOf(books->costCentres());
}

// ---- State

void JournalEntryController::start(std::optional<kit::JournalDraft> prepared, std::optional<kit::Day> on,
                                   S::EntryKind kind) {
    // Without a saved entry the next save makes a new one. A prepared draft counts as changed from
    // the start, since nothing else holds it; an empty one does not.
    saved.reset();
    suggested.reset();
    isChanged = prepared.has_value();
    isEditing = true;
    if (prepared) {
        draft = std::move(*prepared);
    } else {
        // The day defaults to the working day, and the kind is applied only on this path, not to a
        // prepared draft.
        draft = kit::JournalDraft(on ? *on : books->workingDay(), firstActiveBranch(branches));
        draft.kind = kind;
    }
    clearMessage();
    openAtTop(this);
    refreshFields();
    focus(dateField);
    // Not waited for: the form can be typed in at once, with an empty number until the answer
    // comes, unless the draft has its own. It runs after refreshFields(), as it may write to the
    // number field itself.
    suggestNumber();
}

QCoro::Task<void> JournalEntryController::loadLast() {
    QPointer<JournalEntryController> self(this);
    std::function<QCoro::Task<void>()> job = [self] { return self ? self->showNewest() : noWork(); };
    co_await runBusy(std::move(job));
}

// Reads the newest entry and shows it if the screen is still an untouched new entry. Used at the
// opening and again by reloadReferences() when the first read did not succeed.
QCoro::Task<void> JournalEntryController::showNewest() {
    QPointer<JournalEntryController> self(this);
    QCoro::Task<S::JournalView> reading = books->journal(S::JournalStep::last, std::nullopt);
    // None at all is a company without entries: the new entry stays. The server away is no such company,
    // and F5 asks again.
    missedNewest = true;
    const std::optional<S::JournalView> last = co_await readStep(this, std::move(reading), true, QString());
    if (!self)
        co_return;
    // Reached only if the read did not throw. Finding no entry also clears the flag, so a company
    // without entries is not asked again on each reload.
    missedNewest = false;
    // The user may have begun typing during the read; then the newest entry is dropped and the
    // typing stays.
    if (!last || saved || isChanged)
        co_return;
    showJournal(*last);
    refreshFields();
}

// Puts a stored entry in place of the draft and ends editing, without touching a widget. Anything
// typed is lost, so callers settle that beforehand.
void JournalEntryController::showJournal(const S::JournalView &view) {
    saved = view;
    draft = kit::JournalDraft(view, books->accounts(), books->costCentres());
    isChanged = false;
    isEditing = false;
    // The number field thus has the entry's own number to fall back on.
    suggested = view.number;
}

// True at once when nothing changed or the draft is empty; otherwise the user decides. It discards
// nothing itself, that is left to the caller.
QCoro::Task<bool> JournalEntryController::mayDiscard() {
    if (!isChanged || draft.isEmpty())
        co_return true;
    const bool discard = co_await confirmDestructive(this, t(u"journal.unsaved"), t(u"action.discard"));
    co_return discard;
}

QCoro::Task<void> JournalEntryController::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<JournalEntryController> self(this);
    const bool discard = co_await mayDiscard();
    // Editing may have ended while the question was open, and then there is nothing left to
    // cancel.
    if (!self || !discard || !isEditing)
        co_return;
    // A new entry has no stored state to return to, so an empty one is started in its place.
    if (!saved) {
        start(std::nullopt, std::nullopt, S::EntryKind::standard);
        co_return;
    }
    // What was said about the edit (a refusal of its save, input not applied) goes with it.
    const S::JournalView again = *saved;
    clearMessage();
    openAtTop(this);
    // again has to be a copy: showJournal() assigns to saved, and a reference to the entry inside
    // saved would refer to the very object being overwritten.
    showJournal(again);
    refreshFields();
}

// Whether the entry itself allows editing; the user's permission is tested by the callers. A new
// entry always does, a voided or year closing one never. Being posted is no bar here.
bool JournalEntryController::mayEdit() const {
    if (!saved)
        return true;
    if (saved->status == S::JournalStatus::voided || saved->kind == S::EntryKind::yearClosing)
        return false;
    // Every line must be in the company's base currency: with a base of KWD, a single line in USD
    // makes the whole entry read-only.
    const QString base = books->company().baseCurrency;
    for (const S::JournalLineView &line : saved->lines)
        if (line.currency != base)
            return false;
    return true;
}

QString JournalEntryController::screenTitle() const {
    QString title = t(draft.kind == S::EntryKind::opening ? u"journal.openingSheet" : u"journal.title");
    if (saved)
        title += u' ' + saved->numberText;
    return title;
}

// The second half counts text in a field that has not reached the draft yet, which isChanged does
// not know of. A changed draft that is empty again does not count, in line with mayDiscard().
bool JournalEntryController::hasUnsavedChanges() const {
    return (isChanged && !draft.isEmpty()) || (isEditing && holdsUntakenTyping(this, editedField()));
}

QString JournalEntryController::unsavedQuestion() const {
    return t(u"journal.unsaved");
}

// Only a saved entry has an id to be found by, so a new one has no place.
std::optional<Place> JournalEntryController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"journal"_s;
    where.id = saved->id;
    return where;
}

// Builds a second screen with the same state. The text being typed is committed first, or it would
// stay behind in the old field. The constructor has already filled the copy's fields from a blank
// draft, so refreshFields() is run again once all state is carried over.
ScreenController *JournalEntryController::freshCopy() {
    commitCurrent();
    auto *copy = new JournalEntryController(books);
    copy->draft = draft;
    copy->saved = saved;
    copy->suggested = suggested; // the number shown on a new entry
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->loadsLastWhenShown = loadsLastWhenShown;
    copy->missedNewest = missedNewest;
    openingInto(*copy);
    copy->refreshFields();
    return copy;
}

void JournalEntryController::commitCurrent() {
    // When no field is being edited there is nothing to take and the draft stays as it is.
    if (QLineEdit *field = editedField())
        commit(field, true);
}

// Cancels in two stages: an edit with something in it is given up first, and only a blank new
// entry or one merely being looked at leaves the screen.
void JournalEntryController::cancelOperation() {
    if (isEditing && (saved || !draft.isEmpty())) {
        // The task is not waited for; it may ask the user and finishes by itself.
        cancelEditing();
        return;
    }
    if (app)
        app->goBack();
}

void JournalEntryController::showEvent(QShowEvent *event) {
    LinesController::showEvent(event);
    // A widget is shown again each time the user returns to it; only the first time may open it,
    // or a later showing would read the newest entry again.
    if (hasShown)
        return;
    hasShown = true;
    QPointer<JournalEntryController> self(this);
    // Set before the opening starts, so commands that wait for it are already disabled. A rebuilt
    // screen carries its state with it and reads nothing.
    readsOpening = loadsLastWhenShown && !isRebuilt;
    openHolding(
        this, !isRebuilt, [self] { return self ? self->open() : noWork(); },
        [self] {
            if (self)
                self->showStatus();
        });
}

QCoro::Task<void> JournalEntryController::open() {
    // Lives until this coroutine ends, so its destructor runs on every way out, a thrown error
    // included.
    const OpeningEnds ends(this);
    // The window gave the focus to its first field; an entry is typed from its day.
    if (isEditing)
        focus(dateField);
    // The newest entry and a new one's number are asked at once; the number stays unless an entry came.
    QCoro::Task<void> last = loadsLastWhenShown && !isRebuilt ? loadLast() : noWork();
    // Both requests are under way before either is awaited, so the number does not wait for the
    // entry. A saved or already changed entry asks for no number here.
    QCoro::Task<void> number = !saved && !isChanged ? suggestNumber() : noWork();
    QPointer<JournalEntryController> self(this);
    co_await last;
    // Lowered as soon as the newest entry is settled, so the commands do not also wait for the
    // number.
    if (self)
        readsOpening = false;
    co_await number;
}

// The state's text is looked up by the status's wire name; a new entry gets the text for unsaved
// state instead.
void JournalEntryController::showStatus() {
    status->setText(saved ? t(u"journal.state."_s + api::wire(saved->status)) : unsavedState(*this));
}

// ---- Layout and totals

void JournalEntryController::refreshFields() {
    // The flag is up only while popups close and the focus leaves a field, and down again before
    // the fields are filled.
    isRefreshing = true;
    closePopups();
    if (QWidget *focused = keysLettingGo(this, table)) {
        focused->clearFocus();
        // The table takes the focus so that the keyboard stays on this screen.
        table->setFocus(Qt::OtherFocusReason);
    }
    isRefreshing = false;
    // Must come before updateJournalTotals() below, which shows the sums kept here and does not
    // add them up itself.
    recount();
    dateField->setDay(draft.date);
    descriptionField->setText(draft.description);
    // A number typed into the draft wins, then the saved entry's, then the suggested one; with
    // none of them the field is empty.
    if (draft.number)
        numberField->setText(QString::number(*draft.number));
    else if (saved)
        numberField->setText(QString::number(saved->number));
    else
        numberField->setText(suggested ? QString::number(*suggested) : QString());
    // Stays at -1 when the draft's branch is not in the list, which leaves the box without a
    // selection.
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < branches.size() && chosen < 0; ++i)
        if (branches[i].id == draft.branchId)
            chosen = i;
    branchButton->setCurrentIndex(int(chosen));
    authorLabel->setText(saved ? saved->author : books->userName());
    for (QLineEdit *field : {numberField, static_cast<QLineEdit *>(dateField), descriptionField})
        field->setReadOnly(!isEditing);
    branchButton->setEnabled(isEditing);
    reloadTable();
    updateJournalTotals();
    if (onChange)
        onChange();
}

void JournalEntryController::updateMonthLabel() {
    monthLabel->setText(draft.date ? QString::number(draft.date->month()) : QString());
}

// Keeps the sums in debits and credits. After any change to the lines' amounts this has to run
// before the totals are shown, or they show the old sums.
void JournalEntryController::recount() {
    debits = draft.debit();
    credits = draft.credit();
}

void JournalEntryController::updateJournalTotals() {
    updateMonthLabel();
    debitTotal->setText(kit::Amount::show(debits));
    creditTotal->setText(kit::Amount::show(credits));
    // Signed: debits of 150 against credits of 100 show 50, the other way round -50. Only a gap of
    // exactly zero counts as balanced.
    const kit::Decimal gap = debits - credits;
    difference->setText(gap.isZero() ? t(u"journal.balanced")
                                     : t(u"journal.difference") + u' ' + kit::Amount::show(gap));
    setTone(difference, gap.isZero() ? Tone::good : Tone::warning);
    showStatus();
}

// Numbers go by month. Entry 12 of March moved to a day in April asks for April's next number;
// moved back into March it gets 12 again without asking.
QCoro::Task<void> JournalEntryController::suggestNumber() {
    if (!draft.date)
        co_return;
    // Kept for comparison after the wait: if the date has changed meanwhile, this answer belongs
    // to another day and is dropped.
    const kit::Day asked = *draft.date;
    if (saved && sameMonth(kit::Day::fromIso(saved->date), asked)) {
        suggested = saved->number;
    } else {
        QPointer<JournalEntryController> self(this);
        const bool wasSaved = saved.has_value();
        qint64 next = 0;
        try {
            next = co_await books->nextJournalNumber(asked);
        } catch (...) {
            // The number is only a suggestion, so a failure is not reported and the field stays as
            // it is.
            co_return;
        }
        // Asked for a new entry that a save made meanwhile: the entry keeps the number it was saved with.
        if (!self || !isEditing || draft.date != asked || saved.has_value() != wasSaved)
            co_return;
        suggested = next;
    }
    // A number the user gave the draft is not replaced, and showUnlessTyped() is told which field
    // is being edited so that typing under way can be respected.
    if (!draft.number)
        showUnlessTyped(numberField, editedField(),
                        [this] { numberField->setText(QString::number(*suggested)); });
}

// ---- Columns and cells

QList<LineColumn> JournalEntryController::columns() const {
    QList<LineColumn> shown{C::line, C::account, C::name, C::description, C::debit, C::credit};
    // With a single branch there is nothing to choose between, so its column appears from two
    // branches up.
    if (branches.size() >= 2)
        shown.append(C::branch);
    if (!books->costCentres().isEmpty())
        shown.append(C::costCentre);
    return shown;
}

QList<LineColumn> JournalEntryController::editableColumns() const {
    // Derived from columns(), so a column that is not shown cannot be typed in either. The line
    // number and the account's name are worked out, not typed.
    QList<LineColumn> typed = columns();
    typed.removeAll(C::line);
    typed.removeAll(C::name);
    return typed;
}

QList<QWidget *> JournalEntryController::headerFields() const {
    return {numberField, dateField, descriptionField};
}

QString JournalEntryController::headerKey(LineColumn column) const {
    switch (column) {
    case C::account:
        return u"journal.account"_s;
    case C::name:
        return u"journal.accountName"_s;
    case C::description:
        return u"journal.description"_s;
    case C::debit:
        return u"journal.debit"_s;
    case C::credit:
        return u"journal.credit"_s;
    case C::branch:
        return u"journal.lineBranch"_s;
    case C::costCentre:
        return u"journal.costCentre"_s;
    default:
        return LinesController::headerKey(column);
    }
}

int JournalEntryController::columnWidth(LineColumn column) const {
    // The ui:: is needed: inside the class the plain name means this method, which would call
    // itself without end.
    return column == C::name ? 220 : ui::columnWidth(column);
}

// Looks in the full list, closed branches included. No id or an unknown one gives an empty text.
QString JournalEntryController::branchCode(const std::optional<QString> &id) const {
    if (!id)
        return {};
    for (const S::BranchInfo &branch : branches)
        if (branch.id == *id)
            return branch.code;
    return {};
}

// The text of one cell, taken from the draft. A row outside the draft's lines gives an empty text
// instead of reading past the list.
QString JournalEntryController::text(LineColumn column, int row) const {
    if (row < 0 || row >= draft.lines.size())
        return {};
    const kit::JournalDraft::Line &line = draft.lines[row];
    switch (column) {
    case C::line:
        return QString::number(row + 1);
    case C::account:
        return line.account ? line.account->code : QString();
    case C::name:
        return line.account ? t.name(line.account->nameAr, line.account->nameEn) : QString();
    case C::description:
        return line.description;
    case C::debit:
        // A zero is left blank, so a line with a debit of 50 shows nothing under credit.
        return line.debit.isZero() ? QString() : kit::Amount::show(line.debit);
    case C::credit:
        return line.credit.isZero() ? QString() : kit::Amount::show(line.credit);
    case C::branch:
        return branchCode(line.branchId);
    case C::costCentre:
        return line.costCentre ? line.costCentre->code : QString();
    default:
        return {};
    }
}
// The year counts too: March 2024 and March 2025 are different months. An absent day matches
// nothing, not even another absent one.
bool JournalEntryController::sameMonth(const std::optional<kit::Day> &a, const std::optional<kit::Day> &b) {
    return a && b && a->year() == b->year() && a->month() == b->month();
}

} // namespace ui
