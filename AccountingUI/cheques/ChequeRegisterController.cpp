/*
 * Fills a grid with cheques fetched a page at a time and keeps the search bar, the count and total
 * line and the commands in step with it. A confirmed search runs search, searchFor and load: the
 * bar is checked and read, and shown, items, total and the sum line change together once the first
 * page arrives. Scrolling runs reachedEnd, loadMore and nextPage, which append pages of shown,
 * whatever the bar says by then. Both paths go through runBusy, and a search asked for meanwhile
 * is remembered in waiting and run afterwards. After a co_await the coroutines touch no member
 * until a QPointer shows that the screen still exists.
 */
#include "AccountingUI/cheques/ChequeRegisterController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cheques/ChequeFiles.h"
#include "AccountingUI/cheques/ChequeMovesController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The same size goes to PagedRows and to the chequePage requests, and the two must agree: with 100
// a page, page 2 has to begin at the 101st cheque.
constexpr qint64 registerPage = 100;

// Gives the file commands' search step a task to return once the controller is gone; false there
// reads the same as a search that failed.
QCoro::Task<bool> refused() {
    co_return false;
}

// The order is a contract with row(), which fills its eight cells by position; a column added or
// moved here needs the same change there.
QList<Grid::Column> registerColumns() {
    using Kind = Grid::Kind;
    return {{u"cheque.column.dueDate"_s, {}, Kind::code, 115},
            {u"cheque.column.number"_s, {}, Kind::code, 100},
            {u"cheque.column.amount"_s, {}, Kind::amount, 120},
            {u"cheque.column.state"_s, {}, Kind::text, 110},
            {u"cheque.bankName"_s, {}, Kind::text, 150},
            {u"cheque.column.customer"_s, {}, Kind::text, 190},
            {u"voucher.notes"_s, {}, Kind::text, 150},
            {u"cheque.endorsedTo"_s, {}, Kind::text, 130}};
}

// A date that does not parse leaves an empty cell instead of showing the raw text.
QString dayText(const QString &iso) {
    const std::optional<kit::Day> day = kit::Day::fromIso(iso);
    return day ? day->shown() : QString();
}

} // namespace

QString chequeStateTitle(S::ChequeState state, bool issued) {
    kit::Texts &t = kit::Texts::shared();
    if (state == S::ChequeState::open)
        return t(issued ? u"cheque.state.issued.open" : u"cheque.state.received.open");
    // The key is built from the state's wire name, so a new state needs a text under that key;
    // direction makes no difference here.
    return t(u"cheque.state."_s + api::wire(state));
}

ChequeRegisterController::ChequeRegisterController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   kit::ChequeSearch search, QWidget *parent)
    : ScreenController(parent), PagedRows(registerPage), books(std::move(openBooks)),
      shown(std::move(search)), direction(new QComboBox), state(new QComboBox), numberField(new QLineEdit),
      fromField(new DateField(std::nullopt)), toField(new DateField(std::nullopt)),
      accountField(new AccountField(books->accounts())), bankField(new AccountField([this] {
          // Runs at once, while the members are being initialised. It can read books because books
          // is declared before bankField; openBooks has already been moved from by then.
          QList<S::AccountInfo> banks;
          for (const S::AccountInfo &account : books->accounts())
              if (account._type == S::AccountType::bank)
                  banks.append(account);
          return banks;
      }())),
      amountFrom(new QLineEdit), amountTo(new QLineEdit), drawerField(new QLineEdit),
      voucherField(new QLineEdit), voucherFrom(new DateField(std::nullopt)),
      voucherTo(new DateField(std::nullopt)), branches(new QComboBox), centres(new QComboBox),
      sorts(new QComboBox), users(new QComboBox), collectors(new QComboBox), sum(new QLabel),
      grid(registerColumns()) {
    followListGrid(
        grid, this, [this] { openSelected(); }, [this] { reachedEnd(); });
    // The key is a view into the id held by items, so it is good only until items changes.
    // as_const keeps the lookup from detaching the list, and the range test covers a row number
    // that items does not have.
    grid.recordKey = [this](int row) {
        return row >= 0 && row < items.size() ? QStringView(std::as_const(items)[row].id) : QStringView();
    };
    grid.keepsRecordsHeld = true;
    // The search bar lays them out once the register shows.
    ownUnplaced(this, {direction, state, numberField, fromField, toField, accountField, bankField, amountFrom,
                       amountTo, drawerField, voucherField, voucherFrom, voucherTo, branches, centres, sorts,
                       users, collectors, sum});
    QFont figures = sum->font();
    figures.setPointSize(14);
    figures.setWeight(QFont::DemiBold);
    sum->setFont(figures);

    QList<QWidget *> rows = buildBar();
    showSearch(shown);
    auto *bottom = new QWidget;
    auto *foot = new QHBoxLayout(bottom);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    foot->addWidget(message, 1);
    foot->addWidget(sum);
    // A search bar wrapped to many lines at a narrow window squeezed the table to one row.
    grid.scroll()->setMinimumHeight(heightOfRows(grid.table(), 5));
    rows += {grid.scroll(), bottom};
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack(rows));
    // No cheque is loaded yet, so this draws the empty grid; the first load waits for showEvent.
    showRows();
    // Not awaited: a QCoro task starts on the call and goes on by itself, so the constructor does
    // not wait for its result.
    loadAuthors();
}

ChequeRegisterController::~ChequeRegisterController() = default;

QString ChequeRegisterController::screenTitle() const {
    return t(u"map.7.08");
}

ScreenController *ChequeRegisterController::freshCopy() {
    // Given shown and not the bar's contents, so the copy loads the cheques on display here when
    // it first appears. Both screens share the same books.
    auto *copy = new ChequeRegisterController(books, shown);
    // The cheques of the search applied, under the bar as the user left it.
    copy->carryBar(*this);
    return copy;
}

CommandList ChequeRegisterController::commands() {
    QPointer<ChequeRegisterController> self(this);
    const auto selected = [self] {
        return self && self->grid.selectedRow() >= 0 && self->grid.selectedRow() < self->items.size();
    };
    const auto file = [self](S::ReportFormat format) {
        return [self, format]() -> QCoro::Task<QByteArray> {
            // shown is read when the file is asked for, not when the command is made, so a search
            // completed just before decides what the file holds.
            return self->books->chequesFile(self->shown, format);
        };
    };
    Command open{.id = u"openDocument"_s, .icon = u"doc.text"_s};
    open.isEnabled = selected;
    open.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openSelected();
        return noWork();
    };
    Command moves{.id = u"chequeMoves"_s, .icon = u"arrow.triangle.branch"_s, .key = functionKey(12)};
    moves.isEnabled = selected;
    moves.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openMoves();
        return noWork();
    };
    // Gives true only when the bar passed its checks and its first page loaded, so shown then
    // matches the bar as it was read.
    const FileStep searched = [self]() -> QCoro::Task<bool> { return self ? self->search() : refused(); };
    const LoadedFileCommands files = loadedFileCommands(this, searched, file);
    const Command close = closeCommand(this);
    return {files.refresh, open,        moves,        std::nullopt, files.excel,
            files.preview, files.print, std::nullopt, close};
}

void ChequeRegisterController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<ChequeRegisterController> self(this);
    if (!started) {
        // Set before the timer fires, so that a second show event in between does not queue a
        // second first load.
        started = true;
        // The search the register was given, which a copy made after a switch had applied: a code refused
        // in the bar meanwhile stays there with its reason, over the cheques of the search applied.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->searchFor(self->shown);
        });
    }
    // Runs on later shows too. Visibility is tested again because the screen may be hidden before
    // the timer fires, and a widget that already has the focus keeps it.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->grid.table()->setFocus(Qt::OtherFocusReason);
    });
}

void ChequeRegisterController::hideEvent(QHideEvent *event) {
    accountField->popup->hide();
    bankField->popup->hide();
    ScreenController::hideEvent(event);
}

QCoro::Task<bool> ChequeRegisterController::search() {
    // Stops at the first field that fails, which leaves its error on the message line and the
    // cheques on display untouched.
    for (QLineEdit *field : inputFields())
        if (!check(field))
            co_return false;
    co_return co_await searchFor(readBar());
}

QCoro::Task<bool> ChequeRegisterController::searchFor(kit::ChequeSearch wanted) {
    if (isBusy) {
        // Searched once the running load ends, so that a search confirmed meanwhile is not lost.
        waiting = true;
        showRows();
        co_return false;
    }
    QPointer<ChequeRegisterController> self(this);
    std::function<QCoro::Task<void>()> job = [this, wanted] { return load(wanted); };
    const bool done = co_await runBusy(std::move(job));
    if (!self)
        co_return false;
    // Reached after a failed load as well, so the grid and whoever listens to onChange are brought
    // up to date either way.
    showRows();
    // Only a flag is kept, not the search that was asked for: search() reads the bar afresh. Two
    // searches confirmed during one load thus become one, with the bar as it stands when the load
    // ends. The flag is cleared first because the new search may set it again.
    if (std::exchange(waiting, false)) {
        co_await search();
        co_return false; // the file belongs to the later search
    }
    co_return done;
}

QCoro::Task<void> ChequeRegisterController::load(kit::ChequeSearch wanted) {
    // The place in the list is kept only when the same search is loaded again, as on a refresh; a
    // different search has other cheques, so the old spot means nothing.
    const std::optional<Grid::Spot> keep = wanted == shown ? std::optional(grid.spotToKeep()) : std::nullopt;
    // The request holds its own share of the books, so they outlive a screen closed while a page
    // is on its way.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    std::function<QCoro::Task<S::ChequePage>(qint64)> ask = [open, wanted](qint64 number) {
        return open->chequePage(wanted, number, registerPage);
    };
    std::function<bool(S::ChequePage, qint64)> take = [this, wanted](S::ChequePage page, qint64 number) {
        if (number > 1) {
            // The count stays the one the first page said, as the count line does.
            takePage(items, std::move(page.items), number, total);
            return true;
        }
        // Assigned only once a first page is in hand. If the load fails, shown still describes the
        // cheques in items, and scrolling goes on with the right search.
        shown = wanted;
        takePage(items, std::move(page.items), 1, page.totalCount);
        // showRows compares only the number of rows. Without this, 100 cheques replaced by 100
        // others would keep the old texts on display.
        grid.rows.clear();
        // total is read after takePage has been given the new count. The amount is the one the
        // page states, not a sum of the loaded rows, so scrolling does not change it.
        sum->setText(
            t(u"cheque.listCount", {{u"count"_s, QString::number(total)},
                                    {u"total"_s, kit::Amount::show(kit::Amount::api(page.totalAmount))}}));
        return true;
    };
    co_await readSearch(QPointer<QObject>(this), keep, std::move(ask), std::move(take));
}

void ChequeRegisterController::reachedEnd() {
    if (!wantsNextPage(items.size(), isBusy))
        return;
    // Put off to the event loop, so the rows do not change while the grid is still inside the call
    // that reported its end.
    QTimer::singleShot(0, this, [self = QPointer<ChequeRegisterController>(this)] {
        if (self)
            self->loadMore();
    });
}

QCoro::Task<void> ChequeRegisterController::loadMore() {
    QPointer<ChequeRegisterController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return nextPage(nextPageNumber()); };
    co_await runBusy(std::move(job));
    if (!self)
        co_return;
    showRows();
    if (std::exchange(waiting, false))
        co_await search();
}

QCoro::Task<void> ChequeRegisterController::nextPage(qint64 number) {
    QPointer<ChequeRegisterController> self(this);
    // Asks with shown, not the bar: criteria typed but not yet searched must not mix other cheques
    // into the list.
    S::ChequePage more = co_await books->chequePage(shown, number, registerPage);
    if (!self)
        co_return;
    // The count stays the one the first page said, as the count line does.
    takePage(items, std::move(more.items), number, total);
}

void ChequeRegisterController::showRows() {
    // The rows already shown stay; only those of the cheques loaded since are made.
    if (grid.rows.size() > items.size())
        grid.rows.clear();
    // With 100 rows made and 200 cheques held, only those at 100 to 199 are built here.
    for (qsizetype i = grid.rows.size(); i < items.size(); ++i)
        grid.rows.append(row(items[i]));
    grid.reload();
    if (onChange)
        onChange();
}

// The bank cell has two sources: an issued cheque names the linked bank in the user's language, a
// received one shows the drawnOn text as it came. Either is blank when absent.
Grid::Row ChequeRegisterController::row(const S::ChequeView &cheque) const {
    const bool issued = cheque.direction == S::ChequeDirection::issued;
    QString bank;
    if (issued)
        bank = cheque.bank ? t.name(cheque.bank->nameAr, cheque.bank->nameEn) : QString();
    else
        bank = cheque.drawnOn.value_or(QString());
    // A holder is shown only for an endorsed cheque; in any other state the cell stays blank even
    // if the record has one.
    const QString holder = cheque.state == S::ChequeState::endorsed && cheque.holder
                               ? t.name(cheque.holder->nameAr, cheque.holder->nameEn)
                               : QString();
    return Grid::Row{
        {dayText(cheque.dueDate), cheque.number, kit::Amount::show(kit::Amount::api(cheque.amount)),
         chequeStateTitle(cheque.state, issued), bank, t.name(cheque.party.nameAr, cheque.party.nameEn),
         cheque.voucherNotes.value_or(QString()), holder}};
}

void ChequeRegisterController::openSelected() {
    const int selected = grid.selectedRow();
    // A row of -1 means no selection. The range is tested here too, since a double click or key
    // reaches this without the command's isEnabled.
    if (selected < 0 || selected >= items.size() || !app || !app->openBooks())
        return;
    const S::ChequeView &cheque = items[selected];
    // The shell brings forward a screen that already shows the voucher.
    app->showDocument(cheque.direction == S::ChequeDirection::issued ? u"paymentVoucher"_s
                                                                     : u"receiptVoucher"_s,
                      cheque.voucherId);
}

void ChequeRegisterController::openMoves() {
    const int selected = grid.selectedRow();
    if (selected < 0 || selected >= items.size() || !app || !app->openBooks())
        return;
    // Passes on the books the application has open now, which the test above has found to be
    // there, and not the share held by this screen.
    app->push(new ChequeMovesController(app->openBooks(), items[selected]));
}

} // namespace ui
