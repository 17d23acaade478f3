/*
 * Suggests items while the user types into a field and turns the text into one item when asked. A
 * keystroke restarts a short pause, after which a search fills the popup and a second call adds
 * the stock figures. The counter run goes up with each keystroke, lookup and cancel; searches and
 * stock calls remember its value and drop their answer if it has moved on. lookUp() reads the
 * popup's state first, then cancels the suggestions and lets resolved() ask the server.
 */
#include "AccountingUI/framework/ItemFinder.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"

#include <QLineEdit>

namespace ui {

namespace S = Components::Schemas;

namespace {

// At most this many stores get a column of their own.
constexpr qsizetype mostStoreColumns = 10;
// Only the first page is asked for, and inactive items are taken out afterwards, so fewer than 50
// may show though more match.
constexpr qint64 candidatesPageSize = 50;

// A missing price is shown as zero, not as a blank.
QString amountText(const std::optional<QString> &text) {
    return kit::Amount::show(kit::Amount::api(text.value_or(QStringLiteral("0"))));
}

kit::ServerError unknownItem(const QString &code) {
    return kit::ServerError(QStringLiteral("item.unknown"), {{QStringLiteral("code"), code}});
}

// Tells "no such item" from other failures, such as a lost connection, which must not lead on to a
// guess at another item.
bool isUnknownCode(const std::exception_ptr &error) {
    const auto *server = api::errorAs<kit::ServerError>(error);
    return server && (server->code == QLatin1StringView("notFound") ||
                      server->code == QLatin1StringView("item.unknown"));
}

} // namespace

ItemFinder::ItemFinder(std::shared_ptr<kit::CompanyBooks> openBooks, QObject *parent)
    : QObject(parent), popup(new ChoicePopup(this)), books(std::move(openBooks)) {
    pause.setSingleShot(true);
    pause.setInterval(searchPauseMs);
    connect(&pause, &QTimer::timeout, this, [this] {
        if (typedInto)
            search(typedInto, typedInto->text().trimmed(), run);
    });
}

// Raising run even for an emptied field keeps a reply still under way from reopening the popup. A
// click made before the edit no longer counts.
void ItemFinder::textChanged(QLineEdit *field) {
    ++run;
    pause.stop();
    isClicked = false;
    if (!field || field->text().trimmed().isEmpty()) {
        popup->hide();
        return;
    }
    if (!books)
        return;
    typedInto = field;
    pause.start();
}

// Takes its arguments by value, because they must outlive the call that started the coroutine.
QCoro::Task<void> ItemFinder::search(QPointer<QLineEdit> field, QString text, quint64 searchRun) {
    QPointer<ItemFinder> self(this);
    QList<S::ItemSummary> found;
    try {
        QString searched = text;
        found = co_await candidates(std::move(searched));
    } catch (...) {
        co_return; // a failed search shows nothing new; the next keystroke tries again
    }
    // If "pe" was sent as run 7 and typing "pen" made it run 8, the reply for "pe" stops here. The
    // field must also still exist, be visible and hold the same text.
    if (!self || run != searchRun || !field || !field->isVisible() || field->text().trimmed() != text)
        co_return;
    show(found, text, field);
}

QCoro::Task<QList<S::ItemSummary>> ItemFinder::candidates(QString text) {
    QPointer<ItemFinder> self(this);
    // This copy keeps the books alive through the waits even if the finder is destroyed; after
    // them, members are touched only behind self.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Stores are loaded once, by the first search that succeeds in it, and only for users who may
    // view stock; otherwise the stock columns are left out.
    if (!stores && open->can(QStringLiteral("stock.view"))) {
        try {
            const QList<S::StoreInfo> all = co_await open->stores();
            if (self) {
                QList<S::StoreInfo> active;
                for (const S::StoreInfo &store : all)
                    if (store.isActive)
                        active.append(store);
                stores = active;
            }
        } catch (...) {
            // Without stores the candidates show no stock; the next search asks again.
        }
    }
    kit::ItemSearch search{std::move(text)};
    const S::ItemPage page = co_await open->items(std::move(search), 1, candidatesPageSize);
    QList<S::ItemSummary> active;
    for (const S::ItemSummary &item : page.items)
        if (item.isActive)
            active.append(item);
    co_return active;
}

// The titles must follow the same order and conditions as the cells in choice(). With costs and 3
// stores that makes 9: unit, purchase price, average, sale, wholesale, three stores, available.
void ItemFinder::show(const QList<S::ItemSummary> &found, const QString &text, QLineEdit *field) {
    shownFor = text;
    const kit::Texts &t = kit::Texts::shared();
    QStringList titles{t(u"item.unit")};
    if (showsCost) {
        titles.append(t(u"item.purchasePrice"));
        if (stores)
            titles.append(t(u"item.average"));
    }
    titles << t(u"item.salePrice") << t(u"item.wholesalePrice");
    if (stores) {
        for (const S::StoreInfo &store : stores->mid(0, mostStoreColumns))
            titles.append(t.name(store.nameAr, store.nameEn));
        titles.append(t(u"stock.available"));
    }
    QList<Choice> choices;
    // No quantities are known yet, so the stock cells start blank and the list need not wait for
    // fillStock().
    for (const S::ItemSummary &item : found)
        choices.append(choice(item, {}));
    popup->show(choices, titles, field);
    if (stores && !found.isEmpty())
        fillStock(found, text, run);
}

QCoro::Task<void> ItemFinder::fillStock(QList<S::ItemSummary> found, QString text, quint64 stockRun) {
    QPointer<ItemFinder> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    QList<QString> ids;
    for (const S::ItemSummary &item : found)
        ids.append(item.id);
    QList<S::ItemQuantities> answered;
    try {
        answered = co_await open->itemQuantities(std::move(ids));
    } catch (...) {
        co_return; // the rows stay without stock
    }
    // The text is compared as well as the run, so that figures go only to the list they were asked
    // for.
    if (!self || run != stockRun || shownFor != text)
        co_return;
    QMap<QString, S::ItemQuantities> byItem;
    for (const S::ItemQuantities &entry : answered)
        if (!byItem.contains(entry.itemId))
            byItem.insert(entry.itemId, entry);
    // Rebuilds the same items in the same order as show() did, now with their quantities.
    QList<Choice> choices;
    for (const S::ItemSummary &item : found)
        choices.append(choice(item, byItem));
    popup->update(choices);
}

Choice ItemFinder::choice(const S::ItemSummary &item,
                          const QMap<QString, S::ItemQuantities> &quantities) const {
    // A null q means no figures for this item, and its stock cells stay blank; a zero would claim
    // that there is none in stock.
    const auto held = quantities.constFind(item.id);
    const S::ItemQuantities *q = held == quantities.constEnd() ? nullptr : &*held;
    QStringList more{item.unit.value_or(QString())};
    if (showsCost) {
        more.append(amountText(item.prices.purchase));
        if (stores)
            more.append(q && q->cost ? kit::Amount::show(kit::Amount::api(*q->cost)) : QString());
    }
    more << amountText(item.prices.sale) << amountText(item.prices.wholesale);
    if (stores) {
        // Stores past the tenth get no column, yet the available figure is the server's own and is
        // not summed from the columns shown.
        for (const S::StoreInfo &store : stores->mid(0, mostStoreColumns)) {
            QString quantity;
            if (q)
                for (const S::StoreQuantity &entry : q->stores)
                    if (entry.storeId == store.id) {
                        quantity = kit::Amount::show(kit::Amount::api(entry.quantity));
                        break;
                    }
            more.append(quantity);
        }
        more.append(q ? kit::Amount::show(kit::Amount::api(q->available)) : QString());
    }
    return {item.id, item.code, kit::Texts::shared().name(item.name, item.nameEn), more};
}

// Settles what the field stands for, or throws when that is not one item. The choice and isClicked
// are read before cancel(), which hides the popup and clears the flag.
QCoro::Task<S::ItemView> ItemFinder::lookUp(QPointer<QLineEdit> field, QString text) {
    ++run;
    pause.stop();
    const QString typed = text.trimmed();
    std::optional<Choice> chosen;
    // A list shown for earlier text must not decide for what is typed now.
    if (popup->isVisible() && shownFor == typed)
        chosen = popup->chosen();
    // With "12" typed and 120 as the first row, leaving that row selected still tries code 12
    // first; moving to the second row takes that row.
    const bool firstRow = chosen && !popup->items().isEmpty() && popup->items().first().id == chosen->id;
    // A click, or a row below the first, wins at once; the first row only when no item has the code.
    const bool wins = chosen && (isClicked || !firstRow);
    cancel();
    if (!books)
        throw unknownItem(typed);
    // Locals, not temporaries, in the awaited call (g++ 12).
    std::optional<Choice> winner = wins ? chosen : std::nullopt;
    std::optional<Choice> fallback = wins ? std::nullopt : chosen;
    S::ItemView item = co_await resolved(std::move(field), typed, std::move(winner), std::move(fallback));
    co_return item;
}

// Tries in turn the winner, the exact code, the first suggestion and a fresh search, and stops at
// the first that yields an item.
QCoro::Task<S::ItemView> ItemFinder::resolved(QPointer<QLineEdit> field, QString typed,
                                              std::optional<Choice> winner, std::optional<Choice> fallback) {
    QPointer<ItemFinder> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    if (winner) {
        QString id = winner->id;
        S::ItemView item = co_await open->item(std::move(id));
        co_return item;
    }
    // Tested after the winner, so a chosen row counts even with an empty field.
    if (typed.isEmpty())
        throw unknownItem(typed);
    // A code typed whole wins over the first suggestion.
    try {
        QString code = typed;
        S::ItemView item = co_await open->itemByCode(std::move(code));
        co_return item;
    } catch (...) {
        // Gone with its screen meanwhile, the finder asks nothing more: the refusal is the answer.
        if (!isUnknownCode(std::current_exception()) || !self)
            throw;
    }
    // Reached only when the server knows no item by this code; other failures were thrown on.
    if (fallback) {
        QString id = fallback->id;
        S::ItemView item = co_await open->item(std::move(id));
        co_return item;
    }
    QString text = typed;
    const QList<S::ItemSummary> found = co_await candidates(std::move(text));
    // A single active match is taken without asking the user.
    if (found.size() == 1) {
        QString id = found.first().id;
        S::ItemView item = co_await open->item(std::move(id));
        co_return item;
    }
    // Several matches are offered in the popup, but the call still throws: the caller gets no item
    // until the user chooses and a new lookup runs.
    if (found.size() > 1) {
        if (self && field && field->isVisible())
            show(found, typed, field);
        throw kit::ServerError(QStringLiteral("client.chooseItem"), {{QStringLiteral("code"), typed}});
    }
    throw unknownItem(typed);
}

void ItemFinder::cancel() {
    ++run;
    pause.stop();
    isClicked = false;
    popup->hide();
}

// Returns whether the key was used; with the popup hidden, none is.
bool ItemFinder::doCommand(int key) {
    if (!popup->isVisible())
        return false;
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return popup->handleKey(key);
}

void ItemFinder::picked() {
    // Set before onPick, so that a lookUp() made from it sees the click and lets even the first
    // row win.
    isClicked = true;
    if (onPick)
        onPick();
}

} // namespace ui
