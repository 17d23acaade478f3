/*
 * Turns typed text into items, accounts and table text for display. An item lookup asks for the
 * exact code first and falls back on a search page, which must leave a single active choice.
 * ItemConfirmation sits on top of that lookup and keeps a searched item between two calls, so the
 * refusal and the later acceptance must go through the same object. Account choices and cell texts
 * are worked out locally, with no server call.
 */
#include "AccountingUI/framework/Lookups.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/stock/ItemCards.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

constexpr qsizetype mostChoices = 8;

kit::ServerError itemError(const char *code, const QString &typed) {
    return kit::ServerError(QString::fromLatin1(code), {{u"code"_s, typed}});
}

bool isUnknownItem(const kit::ServerError &error) {
    return error.code == u"notFound" || error.code == u"item.unknown";
}

} // namespace

QCoro::Task<FoundItem> findItem(QString code, std::shared_ptr<kit::CompanyBooks> books) {
    if (code.isEmpty())
        throw itemError("item.unknown", code);
    try {
        S::ItemView item = co_await books->itemByCode(code);
        co_return FoundItem{std::move(item), true};
    } catch (const kit::ServerError &error) {
        // Only an unknown code falls back on the search.
        if (!isUnknownItem(error))
            throw;
    }
    // Reached only after an unknown code; the search stands outside the handler because co_await
    // is not allowed inside a catch block.
    const QList<Choice> choices = co_await itemsFirstPage(code, books);
    if (choices.isEmpty())
        throw itemError("item.unknown", code);
    if (choices.size() > 1)
        throw itemError("client.chooseItem", code);
    // A choice carries only id, code and names, so the full item is fetched by its id.
    S::ItemView item = co_await books->item(choices.front().id);
    co_return FoundItem{std::move(item), false};
}

QCoro::Task<S::ItemView> lookUpItem(QString code, std::shared_ptr<kit::CompanyBooks> books) {
    FoundItem found = co_await findItem(std::move(code), std::move(books));
    co_return std::move(found.item);
}

QCoro::Task<QList<Choice>> itemsFirstPage(QString text, std::shared_ptr<kit::CompanyBooks> books) {
    kit::ItemSearch search;
    search.text = std::move(text);
    const S::ItemPage page = co_await books->items(std::move(search), 1, mostChoices);
    const kit::Texts &texts = kit::Texts::shared();
    QList<Choice> choices;
    for (const S::ItemSummary &item : page.items) {
        // Inactive items are dropped after the page has come, and no further page is asked for: a
        // page of eight with three inactive gives five choices.
        if (!item.isActive)
            continue;
        choices.append({item.id, item.code, texts.name(item.name, item.nameEn), {}});
        if (choices.size() == mostChoices)
            break;
    }
    co_return choices;
}

QCoro::Task<S::ItemView> ItemConfirmation::take(QString code, std::shared_ptr<kit::CompanyBooks> books) {
    // Typing "bolt" that the search resolves to item B-10 is refused once; "bolt" again returns
    // the stored item without a call, and a third "bolt" searches anew because the store was
    // emptied.
    if (pending && pending->typed == code) {
        S::ItemView item = std::move(pending->item);
        pending.reset();
        co_return item;
    }
    // Emptied before the lookup, so a failing lookup leaves no earlier item to be confirmed.
    pending.reset();
    const QString typed = code;
    FoundItem found = co_await findItem(std::move(code), std::move(books));
    if (found.byCode)
        co_return std::move(found.item);
    const QString name = kit::Texts::shared().name(found.item.card.name, found.item.card.nameEn);
    // Name and code are copied out before the item is moved into the store; the error below still
    // needs them.
    const QString itemCode = found.item.card.code;
    pending = Pending{typed, std::move(found.item)};
    throw kit::ServerError(u"item.confirmFound"_s, {{u"code"_s, itemCode}, {u"name"_s, name}});
}

// The coroutine holds its own share of the confirmation, which keeps the object alive while take
// is suspended and still has to write to it.
QCoro::Task<S::ItemView> confirmedItem(std::shared_ptr<ItemConfirmation> confirmation, QString code,
                                       std::shared_ptr<kit::CompanyBooks> books) {
    S::ItemView item = co_await confirmation->take(std::move(code), std::move(books));
    co_return item;
}

QList<Choice> accountChoices(const QList<S::AccountInfo> &accounts, const QString &typed) {
    const QString search = kit::Digits::latin(typed).toLower();
    const kit::Texts &texts = kit::Texts::shared();
    QList<Choice> choices;
    for (const S::AccountInfo &account : accounts) {
        // An empty text matches every account, since each code starts with it, so the first eight
        // are offered.
        const bool matches = account.code.startsWith(search) || account.nameAr.contains(typed) ||
                             (account.nameEn && account.nameEn->toLower().contains(search));
        if (!matches)
            continue;
        choices.append({account.id, account.code, texts.name(account.nameAr, account.nameEn), {}});
        if (choices.size() == mostChoices)
            break;
    }
    return choices;
}

QString shownCell(S::CellKind kind, const QString &text) {
    switch (kind) {
    case S::CellKind::amount:
        return text.isEmpty() ? QString() : kit::Amount::show(kit::Amount::api(text));
    case S::CellKind::date: {
        const std::optional<kit::Day> day = kit::Day::fromIso(text);
        return day ? day->shown() : QString();
    }
    case S::CellKind::text:
    case S::CellKind::code:
        break;
    }
    return text;
}

QStringList shownCells(const QList<S::TableColumn> &columns, const QList<QString> &cells) {
    const qsizetype count = std::min(columns.size(), cells.size());
    QStringList shown;
    shown.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        shown.append(shownCell(columns[i].kind, cells[i]));
    return shown;
}

} // namespace ui
