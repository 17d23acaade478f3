#include "AccountingUI/journals/JournalEntryController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/StatementController.h"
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

QCoro::Task<void> done() {
    co_return;
}

QString firstActiveBranch(const QList<S::BranchInfo> &branches) {
    for (const S::BranchInfo &branch : branches)
        if (branch.isActive)
            return branch.id;
    return {};
}

template <class T> QList<T> activeOnly(const QList<T> &all) {
    QList<T> active;
    for (const T &each : all)
        if (each.isActive)
            active.append(each);
    return active;
}

kit::CodeSearch<S::CostCentreInfo> centresOf(const QList<S::CostCentreInfo> &centres) {
    return {activeOnly(centres), [](const S::CostCentreInfo &c) { return c.code; },
            [](const S::CostCentreInfo &c) { return std::pair(c.nameAr, c.nameEn); }};
}

kit::CodeSearch<S::BranchInfo> branchesOf(const QList<S::BranchInfo> &branches) {
    return {activeOnly(branches), [](const S::BranchInfo &b) { return b.code; },
            [](const S::BranchInfo &b) { return std::pair(b.nameAr, b.nameEn); }};
}

QLabel *plainLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget *rowOf(const QList<QWidget *> &views, QWidget *stretchAfter = nullptr) {
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *view : views) {
        layout->addWidget(view);
        if (view == stretchAfter)
            layout->addStretch(1);
    }
    return holder;
}

bool sameMonth(const std::optional<kit::Day> &a, const std::optional<kit::Day> &b) {
    return a && b && a->year() == b->year() && a->month() == b->month();
}

} // namespace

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
    for (const S::BranchInfo &branch : std::as_const(branches))
        branchButton->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
    if (auto *items = qobject_cast<QStandardItemModel *>(branchButton->model()))
        for (int i = 0; i < branches.size(); ++i)
            if (QStandardItem *item = items->item(i))
                item->setEnabled(branches[i].isActive);
    connect(branchButton, &QComboBox::activated, this, &JournalEntryController::branchChosen);

    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    for (QLabel *label : {monthLabel, authorLabel, status})
        label->setTextFormat(Qt::PlainText);
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setFamilies(QApplication::font().families());
    figures.setStyleHint(QFont::Monospace);
    figures.setPointSizeF(QApplication::font().pointSizeF() * 14 / 13);
    figures.setWeight(QFont::DemiBold);
    for (QLabel *label : {debitTotal, creditTotal}) {
        label->setFont(figures);
        // Room for large sums from the start, so that the totals do not shift while amounts are typed.
        label->setMinimumWidth(QFontMetrics(figures).horizontalAdvance(u"000,000,000.000"_s));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        keepLeftToRight(label);
    }
    difference->setFont(figures);
    difference->setTextFormat(Qt::PlainText);
    QPointer<JournalEntryController> self(this);

    QWidget *header =
        rowOf({plainLabel(t(u"journal.number")), numberField, plainLabel(t(u"journal.month")), monthLabel,
               plainLabel(t(u"journal.date")), dateField, plainLabel(t(u"journal.branch")), branchButton,
               plainLabel(t(u"journal.author")), authorLabel, status},
              branchButton);
    if (branches.isEmpty())
        branchButton->hide();
    QWidget *describe = rowOf({plainLabel(t(u"journal.description")), descriptionField});
    QWidget *lines = makeTable();
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *totals = new QWidget;
    auto *totalsLayout = new QHBoxLayout(totals);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    totalsLayout->setSpacing(8);
    totalsLayout->addWidget(message, 1);
    for (QWidget *view : QList<QWidget *>{plainLabel(t(u"journal.debit")), debitTotal,
                                          plainLabel(t(u"journal.credit")), creditTotal, difference})
        totalsLayout->addWidget(view);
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

void JournalEntryController::rebuildSearches() {
    search = kit::AccountSearch(books->accounts(), false);
    centreSearch = centresOf(books->costCentres());
}

// ---- State

void JournalEntryController::start(std::optional<kit::JournalDraft> prepared, std::optional<kit::Day> on,
                                   S::EntryKind kind) {
    saved.reset();
    suggested.reset();
    isChanged = prepared.has_value();
    isEditing = true;
    if (prepared) {
        draft = std::move(*prepared);
    } else {
        draft = kit::JournalDraft(on ? *on : books->workingDay(), firstActiveBranch(branches));
        draft.kind = kind;
    }
    clearMessage();
    refreshFields();
    focus(dateField);
    suggestNumber();
}

QCoro::Task<void> JournalEntryController::loadLast() {
    QPointer<JournalEntryController> self(this);
    std::optional<S::JournalView> last;
    try {
        S::JournalView found = co_await books->journal(S::JournalStep::last, std::nullopt);
        last = std::move(found);
    } catch (...) {
        co_return; // a company without entries, or the server away: the new entry stays
    }
    if (!self || saved || isChanged)
        co_return;
    showJournal(*last);
    refreshFields();
}

void JournalEntryController::showJournal(const S::JournalView &view) {
    saved = view;
    draft = kit::JournalDraft(view, books->accounts(), books->costCentres());
    isChanged = false;
    isEditing = false;
    suggested = view.number;
}

QCoro::Task<bool> JournalEntryController::mayDiscard() {
    if (!isChanged || draft.isEmpty())
        co_return true;
    const bool discard = co_await confirmDestructive(this, t(u"journal.unsaved"), t(u"action.discard"));
    co_return discard;
}

QCoro::Task<void> JournalEntryController::cancelEditing() {
    if (!isEditing)
        co_return;
    QPointer<JournalEntryController> self(this);
    const bool discard = co_await mayDiscard();
    if (!self || !discard || !isEditing)
        co_return;
    if (!saved) {
        start(std::nullopt, std::nullopt, S::EntryKind::standard);
        co_return;
    }
    const S::JournalView again = *saved;
    showJournal(again);
    refreshFields();
}

bool JournalEntryController::mayEdit() const {
    if (!saved)
        return true;
    if (saved->status == S::JournalStatus::voided || saved->kind == S::EntryKind::yearClosing)
        return false;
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

bool JournalEntryController::hasUnsavedChanges() const {
    return isChanged && !draft.isEmpty();
}

QString JournalEntryController::unsavedQuestion() const {
    return t(u"journal.unsaved");
}

std::optional<Place> JournalEntryController::place() const {
    if (!saved)
        return std::nullopt;
    Place where;
    where.type = u"journal"_s;
    where.id = saved->id;
    return where;
}

ScreenController *JournalEntryController::freshCopy() {
    commitCurrent();
    auto *copy = new JournalEntryController(books);
    copy->draft = draft;
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->refreshFields();
    return copy;
}

void JournalEntryController::commitCurrent() {
    if (QLineEdit *field = editedField())
        commit(field, true);
}

void JournalEntryController::cancelOperation() {
    if (isEditing && (saved || !draft.isEmpty())) {
        cancelEditing();
        return;
    }
    if (app)
        app->goBack();
}

void JournalEntryController::showEvent(QShowEvent *event) {
    LinesController::showEvent(event);
    if (hasShown)
        return;
    hasShown = true;
    QPointer<JournalEntryController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // The window gave the focus to its first field; an entry is typed from its day.
        if (self->isEditing)
            self->focus(self->dateField);
        if (self->loadsLastWhenShown) {
            self->loadsLastWhenShown = false;
            self->loadLast();
        }
        if (!self->saved && !self->isChanged)
            self->suggestNumber();
    });
}

// ---- Layout and totals

void JournalEntryController::refreshFields() {
    isRefreshing = true;
    closePopups();
    if (QWidget *focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
        focused->clearFocus();
        table->setFocus(Qt::OtherFocusReason);
    }
    isRefreshing = false;
    recount();
    dateField->setDay(draft.date);
    descriptionField->setText(draft.description);
    if (draft.number)
        numberField->setText(QString::number(*draft.number));
    else if (saved)
        numberField->setText(QString::number(saved->number));
    else
        numberField->setText(suggested ? QString::number(*suggested) : QString());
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

void JournalEntryController::recount() {
    debits = draft.debit();
    credits = draft.credit();
}

void JournalEntryController::updateJournalTotals() {
    updateMonthLabel();
    debitTotal->setText(kit::Amount::show(debits));
    creditTotal->setText(kit::Amount::show(credits));
    const kit::Decimal gap = debits - credits;
    difference->setText(gap.isZero() ? t(u"journal.balanced")
                                     : t(u"journal.difference") + u' ' + kit::Amount::show(gap));
    setTone(difference, gap.isZero() ? Tone::good : Tone::warning);
    status->setText(saved ? t(u"journal.state."_s + api::wire(saved->status)) : t(u"journal.status.new"));
}

QCoro::Task<void> JournalEntryController::suggestNumber() {
    if (!draft.date)
        co_return;
    const kit::Day asked = *draft.date;
    if (saved && sameMonth(kit::Day::fromIso(saved->date), asked)) {
        suggested = saved->number;
    } else {
        QPointer<JournalEntryController> self(this);
        qint64 next = 0;
        try {
            next = co_await books->nextJournalNumber(asked);
        } catch (...) {
            co_return;
        }
        if (!self || !isEditing || draft.date != asked)
            co_return;
        suggested = next;
    }
    if (!draft.number && editedField() != numberField)
        numberField->setText(QString::number(*suggested));
}

// ---- Columns and cells

QList<LineColumn> JournalEntryController::columns() const {
    QList<LineColumn> shown{C::line, C::account, C::name, C::description, C::debit, C::credit};
    if (branches.size() >= 2)
        shown.append(C::branch);
    if (!books->costCentres().isEmpty())
        shown.append(C::costCentre);
    return shown;
}

QList<LineColumn> JournalEntryController::editableColumns() const {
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
    return column == C::name ? 220 : ui::columnWidth(column);
}

QString JournalEntryController::branchCode(const std::optional<QString> &id) const {
    if (!id)
        return {};
    for (const S::BranchInfo &branch : branches)
        if (branch.id == *id)
            return branch.code;
    return {};
}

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

// ---- Typing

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

bool JournalEntryController::suggestionKey(QLineEdit *, int key) {
    return popup->isVisible() && popup->handleKey(key);
}

void JournalEntryController::closePopups() {
    LinesController::closePopups();
    popup->hide();
}

void JournalEntryController::setAmount(const kit::Decimal &value, LineColumn column, int row) {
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
    debits = debits - draft.lines.at(row).debit;
    credits = credits - draft.lines.at(row).credit;
    draft.lines[row] = kit::JournalDraft::Line();
}

void JournalEntryController::removeLine(int row) {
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
                                  const char16_t *unknown) {
    if (code.isEmpty())
        return std::nullopt;
    std::optional<Record> found;
    if (picked)
        found = among.exact(picked->code);
    if (!found && held && held->code == code)
        found = held;
    if (!found)
        found = among.exact(code);
    if (!found)
        throw kit::ServerError(QString::fromUtf16(unknown));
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
        line.account = typedRecord(code, picked, line.account, search, u"account.unknown");
        popup->hide();
        return;
    case C::description:
        line.description = typed;
        return;
    case C::debit:
    case C::credit: {
        const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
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
        if (found && found->id != draft.branchId)
            line.branchId = found->id;
        else
            line.branchId.reset();
        popup->hide();
        return;
    }
    case C::costCentre:
        line.costCentre = typedRecord(code, picked, line.costCentre, centreSearch, u"costCentre.unknown");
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
        if (sameMonth(before, day))
            return;
        updateMonthLabel();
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
        bool whole = typed.size() <= 7;
        for (const QChar c : typed)
            whole = whole && c >= u'0' && c <= u'9';
        const qint64 value = whole ? typed.toLongLong() : 0;
        if (value <= 0)
            throw kit::ServerError(u"journal.numberInvalid"_s);
        // The typed number is the entry's own, the proposed one too, so what shows is what is saved.
        draft.number = value;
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
    appendLine();
    lineAppended(row + 1);
    focusCell(editable.front(), row + 1);
}

void JournalEntryController::branchChosen(int index) {
    if (index < 0 || index >= branches.size() || !isEditing)
        return;
    draft.branchId = branches[index].id;
    isChanged = true;
    updateJournalTotals();
    if (onChange)
        onChange();
}

// ---- Commands

bool JournalEntryController::isSavedIdle() const {
    return !isBusy && !isEditing && saved.has_value();
}

bool JournalEntryController::canVoid() const {
    return isSavedIdle() && saved->status != S::JournalStatus::voided &&
           saved->kind != S::EntryKind::yearClosing && books->can(u"journals.void"_s);
}

bool JournalEntryController::canApprove() const {
    return isSavedIdle() && saved->status == S::JournalStatus::draft && books->company().requireApproval &&
           books->can(u"journals.approve"_s);
}

bool JournalEntryController::canPost() const {
    if (!isSavedIdle() || !books->can(u"journals.post"_s))
        return false;
    return saved->status == S::JournalStatus::approved ||
           (saved->status == S::JournalStatus::draft && !books->company().requireApproval);
}

std::optional<S::AccountInfo> JournalEntryController::lineAccount() const {
    const std::optional<int> at = currentLine();
    if (!at || *at < 0 || *at >= draft.lines.size())
        return std::nullopt;
    return draft.lines[*at].account;
}

CommandList JournalEntryController::commands() {
    QPointer<JournalEntryController> self(this);
    const auto idle = [self] { return self && !self->isBusy; };
    const auto editing = [self] { return self && !self->isBusy && self->isEditing; };
    const auto savedIdle = [self] { return self && self->isSavedIdle(); };
    const auto may = [self](const QString &key) { return self && self->books->can(key); };
    const bool approval = books->company().requireApproval;

    using D = DocumentCommand;
    const Command view = documentCommand(D::view, idle, [self]() -> QCoro::Task<void> {
        if (self)
            self->openList(false);
        return done();
    });
    const auto stepper = [self](S::JournalStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->step(to) : done(); };
    };
    const Command first = documentCommand(D::first, idle, stepper(S::JournalStep::first));
    const Command previous = documentCommand(D::previous, idle, stepper(S::JournalStep::previous));
    const Command next = documentCommand(D::next, idle, stepper(S::JournalStep::next));
    const Command last = documentCommand(D::last, idle, stepper(S::JournalStep::last));

    // The saved entry's file as the server renders it; asked for only while an entry is saved.
    const auto file = [self](S::ReportFormat format) -> Produce {
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        const QString id = self->saved ? self->saved->id : QString();
        return [held, id, format] { return held->journalFile(id, format); };
    };
    Command preview{
        .id = u"preview"_s, .icon = u"doc.text.magnifyingglass"_s, .key = functionKey(8), .inToolbar = false};
    preview.isEnabled = savedIdle;
    preview.run = [self, file]() -> QCoro::Task<void> {
        return self && self->saved ? self->preview(file(S::ReportFormat::pdf)) : done();
    };
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = savedIdle;
    print.run = [self, file]() -> QCoro::Task<void> {
        return self && self->saved ? self->print(file(S::ReportFormat::pdf), false) : done();
    };
    const Command find = documentCommand(D::search, idle, [self]() -> QCoro::Task<void> {
        if (self)
            self->openList(true);
        return done();
    });
    const Command cancel = documentCommand(
        D::cancel, editing, [self]() -> QCoro::Task<void> { return self ? self->cancelEditing() : done(); });
    const Command saving = documentCommand(
        D::save, [editing, may] { return editing() && may(u"journals.edit"_s); },
        [self]() -> QCoro::Task<void> { return self ? self->save() : done(); });
    const Command remove = documentCommand(
        D::remove, [self] { return self && self->canVoid(); },
        [self]() -> QCoro::Task<void> { return self ? self->voidAction() : done(); });
    const Command change = documentCommand(
        D::edit,
        [self, may] {
            return self && !self->isBusy && !self->isEditing && self->mayEdit() && may(u"journals.edit"_s);
        },
        [self]() -> QCoro::Task<void> {
            if (self)
                self->edit();
            return done();
        });
    const Command fresh = documentCommand(
        D::create, [idle, may] { return idle() && may(u"journals.edit"_s); },
        [self]() -> QCoro::Task<void> { return self ? self->step(std::nullopt) : done(); });

    Command approve{.id = u"approve"_s, .icon = u"checkmark"_s, .inToolbar = approval};
    approve.isEnabled = [self] { return self && self->canApprove(); };
    approve.run = [self]() -> QCoro::Task<void> { return self ? self->approveEntry() : done(); };
    Command post{.id = u"post"_s,
                 .icon = u"checkmark.seal"_s,
                 .key = u"\r"_s,
                 .flags = commandModifier,
                 .inToolbar = approval};
    post.isEnabled = [self] { return self && self->canPost(); };
    post.run = [self]() -> QCoro::Task<void> { return self ? self->postEntry() : done(); };
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s, .inToolbar = false};
    import.isEnabled = [ editing, may ] { return editing() && may(u"journals.edit"_s);
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importLines() : done();
}; // namespace ui
Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s, .inToolbar = false};
sheet.isEnabled = idle;
sheet.run = [self]() -> QCoro::Task<void> {
    if (!self)
        return done();
    const std::shared_ptr<kit::CompanyBooks> held = self->books;
    return self->exportFile(FileType::spreadsheet, true, std::nullopt,
                            [held] { return held->openingSheet(); });
};
Command copy{.id = u"copyJournal"_s, .icon = u"plus.square.on.square"_s, .inToolbar = false};
copy.isEnabled = [savedIdle, may] { return savedIdle() && may(u"journals.edit"_s); };
copy.run = [self]() -> QCoro::Task<void> {
    if (self && !self->isEditing && self->saved)
        self->start(self->draft.copied(self->books->workingDay()), std::nullopt, S::EntryKind::standard);
    return done();
};
Command excel{.id = u"excel"_s, .icon = u"tablecells"_s, .key = functionKey(7), .inToolbar = false};
excel.isEnabled = savedIdle;
excel.run = [self, file]() -> QCoro::Task<void> {
    return self && self->saved
               ? self->exportFile(FileType::spreadsheet, true, std::nullopt, file(S::ReportFormat::xlsx))
               : done();
};
Command statement{
    .id = u"statement"_s, .icon = u"list.bullet.rectangle"_s, .key = functionKey(12), .inToolbar = false};
statement.isEnabled = [self, may] { return self && self->lineAccount() && may(u"reports.view"_s); };
statement.run = [self]() -> QCoro::Task<void> {
    if (self)
        self->openStatement();
    return done();
};
Command dropLine = documentCommand(
    DocumentCommand::deleteLine, [self] { return self && self->isEditing; }, nullptr);
dropLine.run = [self]() -> QCoro::Task<void> {
    // Only from a cell being typed: the line is the one the user is on.
    if (!self || !self->isEditing)
        return done();
    const QLineEdit *field = self->editedField();
    if (!field || !self->cellPosition(field))
        return done();
    return self->deleteLine();
};
Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
attachments.isEnabled = savedIdle;
attachments.run = [self]() -> QCoro::Task<void> {
    if (self && self->saved)
        openAttachments(self, self->books, kit::AttachedDocument::journal, self->saved->id,
                        self->books->can(u"journals.edit"_s));
    return done();
};
Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
history.isEnabled = [savedIdle, may] { return savedIdle() && may(u"audit.view"_s); };
history.run = [self]() -> QCoro::Task<void> {
    if (self && self->saved)
        openLog(self, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, self->saved->id, false),
                self->t(u"documentType.journal") + u' ' + self->saved->numberText);
    return done();
};
Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5), .inToolbar = false};
refresh.isEnabled = idle;
refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : done(); };
return {view,   first,  previous, next,      last,     std::nullopt, preview, print,  find,
        cancel, saving, remove,   change,    fresh,    std::nullopt, approve, post,   import,
        sheet,  copy,   excel,    statement, dropLine, attachments,  history, refresh};
}

QCoro::Task<void> JournalEntryController::step(std::optional<S::JournalStep> to) {
    if (isBusy)
        co_return;
    QPointer<JournalEntryController> self(this);
    const bool discard = co_await mayDiscard();
    if (!self || !discard || isBusy)
        co_return;
    if (!to) {
        start(std::nullopt, std::nullopt, S::EntryKind::standard);
        co_return;
    }
    const S::JournalStep direction = *to;
    const std::function<QCoro::Task<void>()> job = [self, direction] {
        return self ? self->go(direction) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> JournalEntryController::reload() {
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self] {
        return self ? self->reloadReferences() : done();
    };
    co_await runBusy(job);
}

void JournalEntryController::edit() {
    if (isBusy || isEditing || !mayEdit() || !books->can(u"journals.edit"_s))
        return;
    isEditing = true;
    refreshFields();
    focus(dateField);
}

QCoro::Task<void> JournalEntryController::save() {
    if (isBusy || !isEditing || !books->can(u"journals.edit"_s))
        co_return;
    co_await saveDraft(this, &JournalEntryController::saveEntry);
}

QCoro::Task<void> JournalEntryController::voidAction() {
    if (!canVoid())
        co_return;
    std::optional<kit::Day> proposed;
    if (saved->status == S::JournalStatus::posted)
        proposed = kit::Day::fromIso(saved->date);
    QPointer<JournalEntryController> self(this);
    const std::optional<VoidReason> answer =
        co_await askVoidReason(this, u"journal"_s, saved->numberText, proposed);
    if (!self || !answer)
        co_return;
    co_await voidEntry(answer->reason, answer->reversalDay);
}

void JournalEntryController::openList(bool withSearch) {
    if (!app)
        return;
    JournalListController *found = nullptr;
    const bool brought = app->bringForward([&found](const ScreenController *screen) {
        found = qobject_cast<JournalListController *>(const_cast<ScreenController *>(screen));
        return found != nullptr;
    });
    if (!brought) {
        std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
        if (!open)
            return;
        found = new JournalListController(open, kit::JournalSearch());
        app->push(found);
    }
    if (withSearch && found)
        found->editSearch();
}

void JournalEntryController::openStatement() {
    const std::optional<S::AccountInfo> account = lineAccount();
    if (!account || !app)
        return;
    std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
    if (!open)
        return;
    auto *statement = new StatementController(open, *account, kit::ReportFilter());
    app->push(statement);
    statement->refreshAndFocus();
}

QCoro::Task<void> JournalEntryController::importLines() {
    if (isBusy || !isEditing || !books->can(u"journals.edit"_s))
        co_return;
    QPointer<JournalEntryController> self(this);
    std::optional<PickedFile> picked = co_await askImportFile();
    if (!self || !picked)
        co_return;
    co_await readLines(std::move(picked->bytes));
}

// ---- The server's side

QCoro::Task<void> JournalEntryController::saveEntry(S::JournalInput input, kit::JournalDraft snapshot) {
    QPointer<JournalEntryController> self(this);
    S::JournalView stored = co_await books->saveJournal(std::move(input), saved);
    if (!self)
        co_return;
    // A field typed into meanwhile counts as typed, not only once it is left.
    commitCurrent();
    if (draft == snapshot) {
        showJournal(stored);
        refreshFields();
    } else {
        // Typed while the save ran: the draft stays as it is, and the next save updates this entry.
        saved = std::move(stored);
        if (onChange)
            onChange();
    }
}

QCoro::Task<void> JournalEntryController::guarded(QCoro::Task<S::JournalView> call) {
    QPointer<JournalEntryController> self(this);
    S::JournalView changed = co_await std::move(call);
    if (!self)
        co_return;
    showJournal(changed);
    refreshFields();
}

QCoro::Task<void>
JournalEntryController::changeSaved(std::function<QCoro::Task<S::JournalView>(S::JournalView)> call) {
    if (!saved || isBusy)
        co_return;
    const S::JournalView entry = *saved;
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, entry, call] {
        return self ? self->guarded(call(entry)) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> JournalEntryController::approveEntry() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved([held](S::JournalView entry) { return held->approve(std::move(entry)); });
}

QCoro::Task<void> JournalEntryController::postEntry() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved([held](S::JournalView entry) { return held->post(std::move(entry)); });
}

QCoro::Task<void> JournalEntryController::voidEntry(QString reason, std::optional<kit::Day> on) {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved(
        [held, reason, on](S::JournalView entry) { return held->voidJournal(std::move(entry), reason, on); });
}

QCoro::Task<void> JournalEntryController::go(S::JournalStep to) {
    QPointer<JournalEntryController> self(this);
    const std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    QCoro::Task<S::JournalView> reading = books->journal(to, from);
    const std::optional<S::JournalView> found =
        co_await readStep(std::move(reading), false, u"client.noMoreJournals"_s);
    if (!self || !found)
        co_return;
    showJournal(*found);
    refreshFields();
}

QCoro::Task<void> JournalEntryController::reloadReferences() {
    QPointer<JournalEntryController> self(this);
    co_await books->refresh();
    if (!self)
        co_return;
    rebuildSearches();
    if (isEditing || !saved)
        co_return;
    S::JournalView again = co_await books->journal(saved->id);
    if (!self || isEditing)
        co_return;
    showJournal(again);
    refreshFields();
}

QCoro::Task<void> JournalEntryController::readLines(QByteArray file) {
    if (!isEditing)
        co_return;
    commitCurrent();
    if (isBusy)
        co_return;
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, file] {
        return self ? self->readLinesJob(file) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> JournalEntryController::readLinesJob(QByteArray file) {
    QPointer<JournalEntryController> self(this);
    S::JournalLinesFile read = co_await books->readJournalLines(std::move(file));
    if (!self)
        co_return;
    if (FileErrors::refused(this, read.errors))
        co_return;
    QList<kit::JournalDraft::Line> added;
    for (const S::JournalFileLine &each : std::as_const(read.lines))
        added.append(line(each));
    draft.lines = withAdded(linesWithItems(draft.lines), added);
    isChanged = true;
    refreshFields();
}

kit::JournalDraft::Line JournalEntryController::line(const S::JournalFileLine &read) const {
    kit::JournalDraft::Line made;
    for (const S::AccountInfo &account : books->accounts())
        if (account.id == read.accountId) {
            made.account = account;
            break;
        }
    made.debit = kit::Amount::api(read.debit);
    made.credit = kit::Amount::api(read.credit);
    made.description = read.description.value_or(QString());
    return made;
}

} // namespace ui
