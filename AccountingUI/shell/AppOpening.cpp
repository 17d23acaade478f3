#include "AccountingUI/shell/AppParts.h"

#include "AccountingUI/framework/Started.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "AccountingUI/manufacturing/RecipeController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/orders/OrderListController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"

namespace ui {

namespace {

// Stands over a tab, taking its keys and its clicks, while the screen the tab opens is read before it is
// made: what the user gives meanwhile is kept on it for that screen. It shows nothing of its own.
class ScreenToCome final : public ScreenController {
public:
    explicit ScreenToCome(QWidget *over) : ScreenController(over) {
        message->hide();
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(over->rect());
        QWidget::show();
        raise();
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    }
    ScreenController *freshCopy() override { return nullptr; }
};

// What the user gives the tab while the screen it opens is read is meant for that screen, as it would reach
// the screen given once it showed: kept on the screen that asked, which has the keys (on its copy, should a
// language switch make one meanwhile), or over the tab, where the keys were on none (an empty tab, the bar's
// button the search left them on), and handed on once the screen is pushed.
class ScreenRead {
public:
    explicit ScreenRead(Tab *onto) {
        ScreenController *asking =
            onto && !onto->trail.isEmpty() ? onto->trail.last().screen.data() : nullptr;
        const QWidget *keys = QApplication::focusWidget();
        if (asking && !(keys && asking->isAncestorOf(keys)))
            asking = nullptr;
        if (!asking && onto && onto->shell)
            asking = standIn = new ScreenToCome(onto->shell->body);
        if (asking)
            waiting = InputGate::waitOnItsCopies(asking, InputGate::Why::opening);
    }
    ScreenRead(const ScreenRead &) = delete;
    ScreenRead &operator=(const ScreenRead &) = delete;
    ~ScreenRead() { delete standIn.data(); }

    // The read failed (its reason in view): what was given meanwhile is refused.
    void fail() { waiting.fail(); }
    // The screen read pushed by `push` (on a tab of its own, for a menu's screen over another): what was kept
    // goes on to it once it stands on a tab, shown or not yet (pushed while the program is locked, it is
    // shown once unlocked, and gives what it was handed then).
    void pushing(ScreenController *screen, const std::function<void()> &push) {
        ScreenController *asked = waiting.standsOn();
        const QPointer<ScreenController> pushed(screen);
        push();
        if (asked && pushed && pushed->app)
            InputGate::handOver(asked, pushed);
    }

private:
    QPointer<ScreenController> standIn;
    InputGate::Wait waiting;
};

} // namespace

// ---- the screen factory and record opening ----

void AppController::makeScreen(ScreenKind kind) {
    if (!books || !ui::isAllowed(kind, *books))
        return;
    makeScreenJob(kind);
}

QCoro::Task<void> AppController::makeScreenJob(ScreenKind kind) {
    QPointer<AppController> self(this);
    // A tab that shows the kind at the bottom of its trail is brought forward, unless the user opened the
    // current one empty.
    if (!(tab && tab->isOwn)) {
        for (Tab *each : std::as_const(tabs)) {
            if (each->trail.isEmpty() || each->trail.first().kind != kind)
                continue;
            QPointer<Tab> found(each);
            if (found == tab) {
                co_await popToJob(found, 1);
            } else {
                select(found);
            }
            if (self)
                startOpened(kind, topScreen());
            co_return;
        }
    }
    const auto maker = screenMakers().find(kind);
    if (maker == screenMakers().end()) {
        const auto reading = readingMakers().find(kind);
        if (reading != readingMakers().end())
            co_await readScreenJob(QPointer<Tab>(target()), *reading, books, kind, true);
        else
            QApplication::beep(); // still to come
        co_return;
    }
    if (!self)
        co_return;
    ScreenController *made = (*maker)(books, kind);
    push(made, kind, target());
    if (topScreen() == made)
        startOpened(kind, made);
}

void AppController::openStockVoucher(const kit::StockDraft &draft) {
    if (!books) {
        QApplication::beep();
        return;
    }
    push(new StockVoucherController(books, draft.kind, std::nullopt, draft));
}

void AppController::openSalesInvoice(const kit::InvoiceDraft &draft) {
    if (!books) {
        QApplication::beep();
        return;
    }
    push(new InvoiceController(books, draft.kind, false, std::nullopt, draft));
}

QCoro::Task<void> AppController::openSale(QString stockVoucherId) {
    QPointer<AppController> self(this);
    const std::shared_ptr<kit::CompanyBooks> held = books;
    if (!held)
        co_return;
    // The stores wait for nothing the voucher brings: both asked at once.
    Started<Components::Schemas::StockVoucherView> voucherRead =
        held->stockVoucher(std::move(stockVoucherId));
    Started<QList<Components::Schemas::StoreInfo>> storesRead = held->stores();
    const Components::Schemas::StockVoucherView view = co_await voucherRead.answer();
    if (view.status == Components::Schemas::StockStatus::voided)
        throw kit::ServerError(u"stock.wrongStatus"_s);
    if (view.became)
        throw kit::ServerError(u"stock.converted"_s, {{u"number"_s, QString::number(view.number)}});
    const QList<Components::Schemas::StoreInfo> stores = co_await storesRead.answer();
    if (!self || books != held)
        co_return;
    const kit::StockDraft voucher(view, stores, held->accounts(), held->costCentres());
    const std::optional<kit::InvoiceDraft> sale = voucher.invoice(view.id, held->workingDay());
    if (sale)
        push(new InvoiceController(held, sale->kind, false, std::nullopt, *sale));
}

void AppController::openDocument(const QString &kind, const QString &id, Tab *into) {
    const QString row = documentRow(kind);
    if (row.isEmpty()) {
        QApplication::beep(); // no such document kind
        return;
    }
    if (!books)
        return;
    Tab *onto = target(into);
    if (showExistingDocument(row, id, onto))
        return;
    const auto loader = documentLoaders().find(row);
    if (loader == documentLoaders().end()) {
        if (!isRestoring)
            QApplication::beep(); // its screen is still to come
        if (onto && onto->isWaiting)
            dropWaiting(onto);
        return;
    }
    openDocumentJob(QPointer<Tab>(onto), *loader, books, kind, id);
}

QCoro::Task<void> AppController::openDocumentJob(QPointer<Tab> onto, DocumentLoader load,
                                                 std::shared_ptr<kit::CompanyBooks> held, QString kind,
                                                 QString id) {
    QPointer<AppController> self(this);
    // What the user gives the screen that asked (a list's row opened with Return) is meant for the document.
    ScreenRead waiting(onto);
    ScreenController *screen = nullptr;
    std::exception_ptr failure;
    try {
        screen = co_await load(held, kind, id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        delete screen;
        co_return;
    }
    if (failure) {
        showError(failure, onto);
        waiting.fail();
        co_return;
    }
    if (!onto) {
        delete screen; // the tab closed while the record loaded
        co_return;
    }
    waiting.pushing(screen, [&] { push(screen, std::nullopt, onto); });
}

QCoro::Task<void> AppController::readScreenJob(QPointer<Tab> onto, ReadingMaker make,
                                               std::shared_ptr<kit::CompanyBooks> held, ScreenKind kind,
                                               bool follow) {
    QPointer<AppController> self(this);
    ScreenRead waiting(onto);
    ScreenController *screen = nullptr;
    std::exception_ptr failure;
    try {
        screen = co_await make(held, kind);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        delete screen;
        co_return;
    }
    if (failure) {
        showError(failure, onto); // on the current screen; nothing opens
        waiting.fail();
        co_return;
    }
    if (!onto) {
        delete screen; // the tab closed while the screen read
        co_return;
    }
    // A screen reopened from the tab memory lands on its waiting tab, which takes the kind, and selects
    // nothing: the restore selected the tab it remembered.
    waiting.pushing(screen, [&] { push(screen, follow ? std::optional(kind) : std::nullopt, onto); });
    if (follow && topScreen() == screen)
        startOpened(kind, screen);
}

void AppController::dropWaiting(Tab *waiting) {
    waiting->kindToCome.reset();
    waiting->isWaiting = false;
    if (waiting->trail.isEmpty() && tabs.size() > 1)
        removeTab(waiting);
}

bool AppController::showExistingDocument(const QString &row, const QString &id, Tab *from) {
    Tab *onto = target(from);
    if (!onto)
        return false;
    QList<Tab *> order{onto};
    for (Tab *each : std::as_const(tabs))
        if (each != onto)
            order.append(each);
    for (Tab *each : order) {
        for (qsizetype at = each->trail.size() - 1; at >= 0; --at) {
            const ScreenController *screen = each->trail[at].screen;
            const std::optional<Place> place = screen ? screen->place() : std::nullopt;
            if (!place || !place->type || !place->id || *place->id != id || documentRow(*place->type) != row)
                continue;
            const QPointer<Tab> found(each);
            if (each != onto) {
                select(each);
                if (onto->trail.isEmpty())
                    dropWaiting(onto);
            }
            if (found && at + 1 < found->trail.size())
                popToJob(found, static_cast<int>(at) + 1);
            return true;
        }
    }
    return false;
}

void AppController::openItemList() {
    if (!books || isLocked)
        return;
    if (!bringForward(&isItemList))
        push(itemListScreen(books));
}

void AppController::openLabels(const QList<LabelSheetLine> &lines) {
    if (books && !isLocked)
        push(labelsScreen(books, lines));
}

void AppController::openCustomerPrices(const Components::Schemas::AccountInfo &account) {
    if (!books || isLocked)
        return;
    const QString id = account.id;
    if (!bringForward([id](const ScreenController *screen) { return isCustomerPricesOf(screen, id); }))
        push(customerPricesScreen(books, account));
}

void AppController::openOffers(const QString &itemId) {
    if (!books || isLocked)
        return;
    if (!bringForward([itemId](const ScreenController *screen) { return isOffersOf(screen, itemId); }))
        push(offersScreen(books, itemId));
}

void AppController::openOrder(const kit::OrderDraft &draft) {
    if (!books || isLocked) {
        QApplication::beep();
        return;
    }
    push(new OrderController(books, draft.kind, std::nullopt, draft));
}

void AppController::openKind(const QString &kind) {
    if (const std::optional<ScreenKind> known = screenKind(kind))
        makeScreen(*known);
    else
        QApplication::beep();
}

void AppController::openInvoiceList(Components::Schemas::InvoiceKind kind, bool editSearch, bool heldOnly) {
    if (books && !isLocked)
        InvoiceListController::open(this, kind, editSearch, heldOnly);
}

void AppController::openOrderList(Components::Schemas::OrderKind kind, bool editSearch) {
    if (books && !isLocked)
        OrderListController::open(this, kind, editSearch);
}

void AppController::openItemMovement(const QString &itemId) {
    if (!books || isLocked || !ui::isAllowed(ScreenKind::itemMovement, *books)) {
        QApplication::beep();
        return;
    }
    auto *screen =
        new ItemMovementController(books, std::nullopt, kit::ItemMovementOptions(), books->reportFilter());
    push(screen);
    ItemMovementController::openFor(QPointer<ItemMovementController>(screen), itemId);
}

void AppController::openRecipe(const Components::Schemas::ItemView &item) {
    if (books && !isLocked)
        RecipeController::open(this, books, item);
}

bool AppController::bringForward(const std::function<bool(const ScreenController *)> &matches) {
    Tab *onto = target();
    if (!onto)
        return false;
    for (qsizetype at = onto->trail.size() - 1; at >= 0; --at) {
        if (!onto->trail[at].screen || !matches(onto->trail[at].screen))
            continue;
        if (at + 1 < onto->trail.size())
            popToJob(QPointer<Tab>(onto), static_cast<int>(at) + 1);
        return true;
    }
    return false;
}

} // namespace ui
