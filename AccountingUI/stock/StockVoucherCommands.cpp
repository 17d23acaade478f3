// The stock voucher's commands: stepping, new, edit, save (with the serial numbers prompt after it), cancel
// and void, the files, the conversion to a sale, labels, lines from a sheet, the item and its movement,
// serial numbers, attachments and history.
#include "AccountingUI/stock/StockVoucherController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/DocumentCommands.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/stock/StockVoucherListController.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Transfers have no reported paper, so search passes on an empty value for them.
std::optional<S::ReportedPaper> paperOf(S::StockVoucherKind kind) {
    switch (kind) {
    case S::StockVoucherKind::_in:
        return S::ReportedPaper::stockIn;
    case S::StockVoucherKind::out:
        return S::ReportedPaper::stockOut;
    case S::StockVoucherKind::count:
        return S::ReportedPaper::stockCount;
    case S::StockVoucherKind::disposal:
        return S::ReportedPaper::stockDisposal;
    case S::StockVoucherKind::transfer:
        break;
    }
    return std::nullopt;
}

} // namespace

// False as well while nothing is saved, so callers need no separate test for that.
bool StockVoucherController::isPosted() const {
    return saved && saved->status == S::StockStatus::posted;
}

bool StockVoucherController::isConverted() const {
    return saved && saved->became.has_value();
}

// The current line is checked against the draft, because the grid's position can lie outside it:
// with three lines, index 3 gives no item.
std::optional<QString> StockVoucherController::currentItemId() const {
    const std::optional<int> at = currentLine();
    if (!at || *at < 0 || *at >= draft.lines.size())
        return std::nullopt;
    return draft.lines[*at].itemId;
}

// Builds the list once, but the conditions inside it are functions that read the controller's
// state whenever they are asked. They hold a QPointer, so a command that outlives the screen is
// disabled instead of reaching a deleted object. What is read directly here, such as kind and
// isCount(), is fixed when the list is built.
CommandList StockVoucherController::commands() {
    QPointer<StockVoucherController> self(this);
    const auto idle = [self] { return self && !self->isBusy; };
    // This also tests self, so a condition that begins with savedIdle() may use self-> after the
    // &&; the same holds for idle and editingIdle. Swapping the order would lose that guard.
    const auto savedIdle = [self] { return self && self->isSavedIdle(); };
    const auto editingIdle = [self] { return self && !self->isBusy && self->isEditing; };
    const auto may = [self](const QString &key) { return self && self->books->can(key); };
    const auto item = [self] { return self && self->currentItemId().has_value(); };
    const MemberRuns<StockVoucherController> member{self};
    const std::function<QCoro::Task<void>(S::StockStep)> stepper = [self](S::StockStep to) {
        return self ? self->goTo(to, false) : noWork();
    };
    // The saved voucher's file as the server renders it.
    const auto file = [self](S::ReportFormat format) -> Produce {
        // The books and the id are copied when file is called, so the returned job needs nothing
        // from the controller, and moving to another voucher afterwards does not change which file
        // is made.
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        const QString id = self->saved ? self->saved->id : QString();
        return [held, id, format] { return held->stockVoucherFile(id, format); };
    };

    using D = DocumentCommand;
    const auto list = [self]() -> QCoro::Task<void> {
        if (self)
            StockVoucherListController::open(self->app, self->kind, false);
        return noWork();
    };
    const CommandList browsingList =
        browsingCommands(idle, listOrLoad(list, member.task(&StockVoucherController::start)), stepper);
    const CommandList pdfList = pdfCommands(self, savedIdle, [file] { return file(S::ReportFormat::pdf); });
    // Any saved voucher enables this; the stock.manage right is not tested here but handed to
    // openAttachments.
    Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
    attachments.isEnabled = savedIdle;
    attachments.run = [self]() -> QCoro::Task<void> {
        if (self && self->saved)
            openAttachments(self, self->books, kit::AttachedDocument::stockVoucher, self->saved->id,
                            self->books->can(u"stock.manage"_s));
        return noWork();
    };
    const Command find = documentCommand(D::search, idle, member.act(&StockVoucherController::search));
    const Command cancel =
        documentCommand(D::cancel, editingIdle, member.task(&StockVoucherController::cancelEditing));
    // Saving also requires isLoaded, as creating does, so neither is offered before the screen's
    // first load is complete.
    const Command saving = documentCommand(
        D::save,
        [self, editingIdle, may] { return editingIdle() && self->isLoaded && may(u"stock.manage"_s); },
        member.task(&StockVoucherController::saveVoucher));
    // Only a posted voucher can be voided, and that takes the stock.void right, separate from the
    // stock.manage right needed to edit.
    const Command remove = documentCommand(
        D::remove, [self, savedIdle, may] { return savedIdle() && self->isPosted() && may(u"stock.void"_s); },
        member.task(&StockVoucherController::voidVoucher));
    const Command change = documentCommand(
        D::edit,
        [self, savedIdle, may] { return savedIdle() && may(u"stock.manage"_s) && self->isSavedEditable(); },
        member.act(&StockVoucherController::edit));
    const Command fresh = documentCommand(
        D::create, [self, idle, may] { return idle() && self->isLoaded && may(u"stock.manage"_s); },
        member.task(&StockVoucherController::newVoucher));

    // Needs a posted voucher that has not been converted, while openConverted needs one that has,
    // so at most one of the two is enabled at a time. The right tested is the one for sales,
    // because a sale is what gets made.
    Command sale{.id = u"toSale"_s, .icon = u"cart"_s};
    sale.isEnabled = [self, savedIdle, may] {
        return savedIdle() && self->isPosted() && !self->isConverted() && may(u"sales.manage"_s);
    };
    sale.run = member.task(&StockVoucherController::toSale);
    Command converted{.id = u"openConverted"_s, .icon = u"arrow.up.forward.square"_s, .inToolbar = false};
    converted.isEnabled = [self, savedIdle] { return savedIdle() && self->isConverted(); };
    converted.run = member.act(&StockVoucherController::openConverted);
    Command labels{.id = u"labels"_s, .icon = u"barcode"_s, .key = functionKey(11), .inToolbar = false};
    labels.isEnabled = savedIdle;
    labels.run = member.act(&StockVoucherController::openLabels);
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    import.isEnabled = editingIdle;
    import.run = member.task(&StockVoucherController::importSheet);
    // The empty sheet is in the toolbar only for counts, but it can be exported for any kind and
    // needs no saved voucher.
    Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s, .inToolbar = isCount()};
    sheet.isEnabled = [idle, may] { return idle() && may(u"stock.manage"_s); };
    sheet.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        const S::StockVoucherKind of = self->kind;
        return self->exportFile(FileType::spreadsheet, true, std::nullopt,
                                [held, of] { return held->stockSheet(of); });
    };
    const Command excel = excelCommand(self, savedIdle, [file] { return file(S::ReportFormat::xlsx); });
    const CommandList lineList =
        lineCommands(this, editingIdle, item, member.act(&StockVoucherController::openLineItem),
                     member.act(&StockVoucherController::showLineItemMovement));
    Command notes{.id = u"notes"_s,
                  .icon = u"text.alignleft"_s,
                  .key = u"n"_s,
                  .flags = controlModifier,
                  .inToolbar = false};
    notes.isEnabled = editingIdle;
    notes.run = member.act(&StockVoucherController::focusNotes);
    // Transfers are left out here just as saveVoucher leaves them out of its prompt after saving;
    // the two conditions have to stay in step.
    const Command serials = serialsCommand(
        [self, savedIdle, may] {
            return savedIdle() && self->isPosted() && !self->isTransfer() && may(u"stock.serials"_s);
        },
        member.task(&StockVoucherController::openSerials));
    const Command history = historyCommand([savedIdle, may] { return savedIdle() && may(u"audit.view"_s); },
                                           member.act(&StockVoucherController::openHistory));

    // The commands are joined in the order they are to appear, with std::nullopt parting the
    // groups.
    CommandList commands = browsingList;
    commands += std::nullopt;
    commands += pdfList;
    commands += {attachments, find, cancel, saving, remove, change, fresh, std::nullopt};
    // Only a stock-out voucher offers the conversion to a sale, but a stock-in voucher can also
    // have become another document, so the command that opens the result is added for both.
    if (kind == S::StockVoucherKind::out)
        commands.append(sale);
    if (kind == S::StockVoucherKind::out || kind == S::StockVoucherKind::_in)
        commands.append(converted);
    commands += {labels, import, sheet, excel};
    commands += lineList;
    commands += {notes, serials, history};
    return offered(commands);
}

// ---- Actions

QCoro::Task<void> StockVoucherController::goTo(S::StockStep to, bool quiet) {
    // The step is wrapped in a job because it may run only after the user has agreed to discard
    // changes; self is tested again inside it, as the screen can be gone by then.
    QPointer<StockVoucherController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, to, quiet] {
        return self ? self->step(to, quiet) : noWork();
    };
    co_await runAfterDiscard(job);
}

// saved must hold a voucher when this is called, since it is dereferenced without a test.
void StockVoucherController::showSavedAgain() {
    take(*saved);
    showState();
}

QCoro::Task<void> StockVoucherController::showLastQuietly() {
    return goTo(S::StockStep::last, true);
}

QCoro::Task<void> StockVoucherController::saveVoucher() {
    QPointer<StockVoucherController> self(this);
    // Asked while a count's figures are on their way (their wait keeps it) or the screen keeps what the user
    // gave, the save, its serials with it, runs in its turn: never measuring a line against a day or store
    // the voucher no longer has.
    if (InputGate::keepCommand(
            this,
            [self] {
                if (self)
                    self->saveVoucher();
            },
            u"save"_s))
        co_return;
    // The state is tested again although the command was enabled, because a kept save runs later,
    // when editing may have ended or another job may have begun.
    if (!isEditing || isBusy || !books->can(u"stock.manage"_s))
        co_return;
    const std::function<void()> check = [this] { checkCounts(); };
    co_await saveDraft(this, &StockVoucherController::save, check);
    // Still editing after saveDraft means the save did not go through, so no serial numbers are
    // asked for. The others that stop here are vouchers not posted and transfers.
    if (!self || isEditing || !saved || !isPosted() || isTransfer())
        co_return;
    co_await SerialsForm::ask(books, saved->id, true, this);
}

// The posted state is given twice: as it is now, and as a function that reads it again later. The
// number is fixed before the wait and is empty when nothing is saved.
QCoro::Task<void> StockVoucherController::voidVoucher() {
    QPointer<StockVoucherController> self(this);
    const std::function<bool()> posted = [self] { return self->isPosted(); };
    const QString number = saved ? QString::number(saved->number) : QString();
    co_await askVoid(u"stock"_s, number, posted, isPosted());
}

// The reason is taken by value, so the coroutine owns its text across the wait for the server. The
// voucher that comes back replaces the one on screen, and a failed call leaves that one as it was.
QCoro::Task<void> StockVoucherController::voidJob(QString reason) {
    QPointer<StockVoucherController> self(this);
    S::StockVoucherView voided = co_await books->voidStock(*saved, std::move(reason));
    if (!self)
        co_return;
    take(voided);
    showState();
}

// The command's own conditions are repeated here, so a call from elsewhere cannot open a voucher
// for editing against them.
void StockVoucherController::edit() {
    if (isBusy || !books->can(u"stock.manage"_s) || isEditing || !isSavedEditable())
        return;
    isEditing = true;
    // The extra empty line gives the user somewhere to type the next item; code that walks the
    // draft has to skip it, as openLabels does.
    draft.lines.append(kit::StockDraft::Line());
    showState();
    focus(dateField);
}

// The voucher list opens only if showEarlierLines did not take the request. The true sets this
// apart from the list command, which passes false.
void StockVoucherController::search() {
    if (showEarlierLines(paperOf(kind), draft.party, draft.date))
        return;
    StockVoucherListController::open(app, kind, true);
}

QCoro::Task<void> StockVoucherController::toSale() {
    if (!saved || !app)
        co_return;
    QPointer<StockVoucherController> self(this);
    // The id and the host are copied out so that the job does not depend on the controller or on
    // saved while it runs.
    const QString id = saved->id;
    QPointer<ScreenHost> host = app;
    const std::function<QCoro::Task<void>()> job = [host, id]() -> QCoro::Task<void> {
        return host ? host->openSale(id) : noWork();
    };
    co_await runBusy(job);
}

void StockVoucherController::openConverted() {
    if (saved && saved->became && app)
        app->showDocument(saved->became->_type, saved->became->id);
}

// Works on the draft's lines, so they include whatever the draft holds at that moment.
void StockVoucherController::openLabels() {
    QList<LabelLine> lines;
    for (const kit::StockDraft::Line &line : std::as_const(draft.lines)) {
        if (line.isEmpty())
            continue;
        // A counted figure wins whenever there is one, even if it is zero. Otherwise the bonus is
        // added, as those pieces need labels too: a quantity of 10 with a bonus of 2 gives 12.
        const kit::Decimal counted = line.actual ? *line.actual : line.quantity + line.bonus;
        // Each label line gets an id of its own, so two voucher lines with the same item stay
        // distinct.
        lines.append(LabelLine{QUuid::createUuid(), line.itemId, line.code, line.name, line.nameEn,
                               labelCount(counted), line.sale});
    }
    if (app)
        app->openLabels(lines);
}

QCoro::Task<void> StockVoucherController::importSheet() {
    if (!isEditing || isBusy)
        co_return;
    QPointer<StockVoucherController> self(this);
    std::optional<QByteArray> bytes = co_await askLinesFile(this);
    // No bytes means no file was given, and the draft is then left untouched.
    if (!self || !bytes)
        co_return;
    co_await readLines(std::move(*bytes));
}

void StockVoucherController::focusNotes() {
    if (isEditing)
        focus(notesField);
}

// The same form follows a save; there it is called with true, here with false.
QCoro::Task<void> StockVoucherController::openSerials() {
    if (!saved)
        co_return;
    co_await SerialsForm::ask(books, saved->id, false, this);
}

// The saved voucher's id is the one criterion set in the filter, so the log is narrowed to this
// document.
void StockVoucherController::openHistory() {
    if (saved)
        openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
                screenTitle());
}

} // namespace ui
