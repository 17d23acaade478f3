/*
 * Finds a cheque and shows its history as grid rows that open the document behind them. load() has
 * two ways in: a cheque id in wanted is read directly, otherwise the typed number is searched by
 * find(), and several matches are offered in a menu. Both ways end in showHistory(), where read()
 * stores the history and showRows() rebuilds the grid. The title, the file commands and openRow()
 * work from that stored history, and openRow() depends on the row order showRows() gives it.
 */
#include "AccountingUI/cheques/ChequeMovesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/OperationDraft.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// A date that cannot be read becomes an empty text, which read() later drops from the line about
// the cheque.
QString dayText(const QString &iso) {
    const std::optional<kit::Day> day = kit::Day::fromIso(iso);
    return day ? day->shown() : QString();
}

QString amountText(const QString &amount) {
    return kit::Amount::show(kit::Amount::api(amount));
}

} // namespace

ChequeMovesController::ChequeMovesController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             std::optional<S::ChequeView> cheque, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), direction(new QComboBox),
      numberField(new QLineEdit), about(new QLabel),
      grid({{u"cheque.moveDate"_s, {}, Grid::Kind::code, 110},
            {u"cheque.moveNumber"_s, {}, Grid::Kind::code, 100},
            {u"cheque.moveKind"_s, {}, Grid::Kind::text, 160},
            {u"journal.accountName"_s, {}, Grid::Kind::text, 240},
            {u"voucher.notes"_s, {}, Grid::Kind::text, 260}}) {
    // The order matters: index 0 is issued and index 1 received, both in the choice below and in
    // find().
    direction->addItems({t(u"screen.payments"), t(u"screen.receipts")});
    if (cheque) {
        wanted = cheque->id;
        direction->setCurrentIndex(cheque->direction == S::ChequeDirection::received ? 1 : 0);
        numberField->setText(cheque->number);
    }
    numberField->setFixedWidth(140);
    keepLeftToRight(numberField);
    numberField->installEventFilter(this);
    QPointer<ChequeMovesController> self(this);
    // The row passed in is ignored because openRow() reads the grid's selection, as it also does
    // for the open command.
    grid.onOpen = [self](int) {
        if (self)
            self->openRow();
    };
    // Whether the open command is enabled depends on the selected row, so a new selection is
    // reported like any other change.
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    auto *top = new QWidget;
    auto *line = new QHBoxLayout(top);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (QWidget *view : QList<QWidget *>{captionLabel(u"cheque.voucherKind"_s), direction,
                                          captionLabel(u"cheque.column.number"_s), numberField, about})
        line->addWidget(view);
    line->addStretch(1);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({top, grid.scroll(), message}));
}

QString ChequeMovesController::screenTitle() const {
    const QString title = t(u"map.7.10");
    return history ? title + u' ' + history->cheque.number : title;
}

ScreenController *ChequeMovesController::freshCopy() {
    // The copy gets the loaded cheque as its wanted one and reads the history again when first
    // shown. Before anything is loaded, the copy starts without a cheque.
    return new ChequeMovesController(books,
                                     history ? std::optional<S::ChequeView>(history->cheque) : std::nullopt);
}

CommandList ChequeMovesController::commands() {
    QPointer<ChequeMovesController> self(this);
    // Shared by the excel, preview and print commands. The file function takes the cheque's id
    // from history when it runs, so a history must have been loaded.
    const auto withFile = [self] { return self && !self->isBusy && self->history; };
    const auto file = [self](S::ReportFormat format) {
        return [self, format]() -> QCoro::Task<QByteArray> {
            return self->books->historyFile(self->history->cheque.id, format);
        };
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        // Refresh goes by the direction and number in the controls. With wanted left set, load()
        // would read the given cheque again whatever had been typed since.
        self->wanted.reset();
        return self->load();
    };
    Command open{.id = u"openDocument"_s, .icon = u"doc.text"_s};
    open.isEnabled = [self] {
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->grid.rows.size();
    };
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openRow();
        return noWork();
    };
    const Command excel = exportCommand(this, {u"excel"_s, u"tablecells"_s, functionKey(7)}, withFile,
                                        file(S::ReportFormat::xlsx));
    const Command preview =
        previewCommand(this, {u"preview"_s, u"doc.text.magnifyingglass"_s, functionKey(8)}, withFile,
                       file(S::ReportFormat::pdf));
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = withFile;
    print.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->print(file(S::ReportFormat::pdf), false) : noWork();
    };
    const Command close = closeCommand(this);
    return {refresh, open, std::nullopt, excel, preview, print, std::nullopt, close};
}

void ChequeMovesController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<ChequeMovesController> self(this);
    const bool first = !started;
    if (!started) {
        started = true;
        // Only a given cheque loads by itself; without one the screen waits for a number.
        if (wanted)
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->load();
            });
    }
    // The window hands its first control the focus as it opens; the screen decides where it goes then.
    QTimer::singleShot(0, this, [self, first] {
        // The first show sets the focus even if another control already has it; later shows do so
        // only when no widget has it. A given cheque leads to the table, otherwise the number
        // field is ready for typing.
        if (!self || !self->isVisible() || (!first && QApplication::focusWidget()))
            return;
        if (self->wanted)
            self->grid.table()->setFocus(Qt::OtherFocusReason);
        else
            self->numberField->setFocus(Qt::OtherFocusReason);
    });
}

QCoro::Task<void> ChequeMovesController::load() {
    if (wanted) {
        co_await showHistory(*wanted);
        co_return;
    }
    const QString number = kit::drafts::trimmedSpaces(kit::Digits::latin(numberField->text()));
    if (number.isEmpty()) {
        QApplication::beep();
        co_return;
    }
    QPointer<ChequeMovesController> self(this);
    // find() fills the list through a plain pointer. Both this coroutine and the job hold the
    // list, so the pointer stays good while either of them lives.
    auto found = std::make_shared<QList<S::ChequeView>>();
    std::function<QCoro::Task<void>()> job = [this, number, found] { return find(number, found.get()); };
    co_await runBusy(std::move(job));
    // The list is empty when find() failed, so there is nothing to show. One match goes straight
    // to its history; with three cheques of the same number, the user picks from a menu of three.
    if (!self || found->isEmpty())
        co_return;
    if (found->size() == 1)
        co_await showHistory(found->front().id);
    else
        showChoices(*found);
}

QCoro::Task<void> ChequeMovesController::find(QString number, QList<S::ChequeView> *found) {
    QPointer<ChequeMovesController> self(this);
    kit::ChequeSearch search(direction->currentIndex() == 1 ? S::ChequeDirection::received
                                                            : S::ChequeDirection::issued);
    search.number = number;
    const QList<S::ChequeView> read = co_await books->cheques(search);
    if (!self)
        co_return;
    // Only exact matches are kept, whatever else the search returns: for "12" a cheque numbered
    // "120" is dropped.
    for (const S::ChequeView &cheque : read)
        if (cheque.number == number)
            found->append(cheque);
    // Thrown inside the job, so the failure comes out of runBusy()'s task and not as an empty
    // menu.
    if (found->isEmpty())
        throw kit::ServerError(u"client.chequeUnknown"_s, {{u"number"_s, number}});
}

void ChequeMovesController::showChoices(const QList<S::ChequeView> &found) {
    // Removes the menu of an earlier search before making a new one. The pointer is null if there
    // was none, and deleting null does nothing.
    delete choices.data();
    choices = new QMenu(this);
    for (const S::ChequeView &cheque : found) {
        QAction *item = choices->addAction(cheque.number + u"   "_s + dayText(cheque.dueDate) + u"   "_s +
                                           amountText(cheque.amount) + u"   "_s +
                                           t.name(cheque.party.nameAr, cheque.party.nameEn));
        // The id is copied because the list of matches may be gone by the time an item is chosen.
        // The zero timer starts the read after the menu has finished its signal.
        connect(item, &QAction::triggered, this, [this, id = cheque.id] {
            QTimer::singleShot(0, this, [self = QPointer<ChequeMovesController>(this), id] {
                if (self)
                    self->showHistory(id);
            });
        });
    }
    // popup() returns at once, unlike exec(), so load() ends while the menu is still open; the
    // choice comes later through triggered.
    choices->popup(numberField->mapToGlobal(QPoint(0, numberField->height() + 4)));
}

QCoro::Task<void> ChequeMovesController::showHistory(QString chequeId) {
    QPointer<ChequeMovesController> self(this);
    std::function<QCoro::Task<void>()> job = [this, chequeId] { return read(chequeId); };
    co_await runBusy(std::move(job));
    if (self && grid.table()->window())
        grid.table()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> ChequeMovesController::read(QString chequeId) {
    QPointer<ChequeMovesController> self(this);
    S::ChequeHistory read = co_await books->history(std::move(chequeId));
    if (!self)
        co_return;
    // Stored only once the server has answered, so a failed read keeps the earlier history and its
    // rows. The references below point into this stored copy.
    history = std::move(read);
    const S::ChequeView &cheque = history->cheque;
    QStringList parts{dayText(cheque.dueDate), amountText(cheque.amount),
                      t.name(cheque.party.nameAr, cheque.party.nameEn)};
    // Only a received cheque adds what it is drawn on, and a missing value becomes an empty text.
    if (cheque.direction == S::ChequeDirection::received)
        parts.append(cheque.drawnOn.value_or(QString()));
    // Empty parts go before the join; otherwise a missing date or name would leave a double gap in
    // the line.
    parts.removeAll(QString());
    about->setText(parts.join(u"   "_s));
    showRows();
}

void ChequeMovesController::showRows() {
    QList<Grid::Row> rows;
    const S::ChequeView &cheque = history->cheque;
    // The voucher must stay the first row and the moves must follow in their own order: openRow()
    // takes row 0 for the voucher and row n for moves[n - 1].
    rows.append(
        Grid::Row{{dayText(history->voucherDate), QString::number(history->voucherNumber),
                   t(history->voucherKind == S::VoucherKind::receipt ? u"documentType.receiptVoucher"
                                                                     : u"documentType.paymentVoucher"),
                   t.name(cheque.party.nameAr, cheque.party.nameEn), QString()}});
    for (const S::ChequeMove &move : std::as_const(history->moves)) {
        QString kind = t(u"cheque.work."_s + workName(kit::chequeWork(move.kind)));
        // A voided operation keeps its row, marked after its kind, so the rows still match the
        // moves one to one.
        if (move.status == S::TreasuryStatus::voided)
            kind += u" ("_s + t(u"voucher.state.voided") + u')';
        rows.append(Grid::Row{{dayText(move.date), QString::number(move.number), kind,
                               move.account ? t.name(move.account->nameAr, move.account->nameEn) : QString(),
                               move.note.value_or(QString())}});
    }
    grid.rows = std::move(rows);
    grid.reload();
    // The title and the enabled file commands depend on the history just stored, so the change is
    // reported once the rows are in place.
    if (onChange)
        onChange();
}

void ChequeMovesController::openRow() {
    const int selected = grid.selectedRow();
    // Can be called with nothing selected or before a history is loaded, and then does nothing. It
    // also needs the app with its books open.
    if (selected < 0 || selected >= grid.rows.size() || !history || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the voucher or the operation.
    if (selected == 0) {
        app->showDocument(history->voucherKind == S::VoucherKind::receipt ? u"receiptVoucher"_s
                                                                          : u"paymentVoucher"_s,
                          history->cheque.voucherId);
        return;
    }
    if (selected - 1 >= history->moves.size())
        return;
    // The voucher takes the first row, so the selection is one ahead of the moves: row 3 opens
    // moves[2].
    const S::ChequeMove &move = history->moves[selected - 1];
    app->showDocument(operationDocumentKind(kit::chequeWork(move.kind)), move.operationId);
}

bool ChequeMovesController::eventFilter(QObject *object, QEvent *event) {
    if (object == numberField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Typing a number replaces the cheque the screen was given: wanted is cleared so that
            // load() searches. The load itself waits until the key event is over.
            wanted.reset();
            QTimer::singleShot(0, this, [self = QPointer<ChequeMovesController>(this)] {
                if (self)
                    self->load();
            });
            return true;
        }
    }
    return ScreenController::eventFilter(object, event);
}

} // namespace ui
