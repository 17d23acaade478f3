// The lookups the workshop and manufacturing screens share: the item a typed code stands for, the first
// page of item choices for a typed text, the account choices for a typed text, and the display text of a
// server table's cell by its column's kind.
#pragma once

#include "AccountingUI/framework/ChoicePopup.h"
#include "accounts/Records.h"
#include "items/Records.h"
#include "records/Tables.h"

#include <QFrame> // the popup's frame, held by pointer in the choices header
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kit {
class CompanyBooks;
}

namespace ui {

// The item and how it was found: by its code (or another code of it), or as the one active item a search
// for the typed text offered.
struct FoundItem {
    Components::Schemas::ItemView item;
    bool byCode = true;
};

// The item the typed code stands for: the item of that code, else the one active item the first page of
// the search offers. "item.unknown" (an empty code, no match) or "client.chooseItem" (several matches),
// both with the argument `code`; any other failure of the calls as it comes, with no search after it.
QCoro::Task<FoundItem> findItem(QString code, std::shared_ptr<kit::CompanyBooks> books);
QCoro::Task<Components::Schemas::ItemView> lookUpItem(QString code, std::shared_ptr<kit::CompanyBooks> books);

// Up to eight active items of the first page the search offers for the text, in the server's order,
// named in the interface language.
QCoro::Task<QList<Choice>> itemsFirstPage(QString text, std::shared_ptr<kit::CompanyBooks> books);

// A line's item, where an item found only by the search is not taken silently: the first time it is
// refused with "item.confirmFound" naming it (its code and name), and the same typed code given again
// takes it. A code the server knows is taken at once.
class ItemConfirmation {
public:
    QCoro::Task<Components::Schemas::ItemView> take(QString code, std::shared_ptr<kit::CompanyBooks> books);
    // The item waiting for the user's confirmation, with the code typed for it.
    struct Pending {
        QString typed;
        Components::Schemas::ItemView item;
    };
    std::optional<Pending> pending;
};
QCoro::Task<Components::Schemas::ItemView> confirmedItem(std::shared_ptr<ItemConfirmation> confirmation,
                                                         QString code,
                                                         std::shared_ptr<kit::CompanyBooks> books);

// Up to eight of the accounts whose code begins with the text (digits made Latin, lower case), whose
// Arabic name holds the text as typed, or whose English name holds it in lower case; in the list's order.
QList<Choice> accountChoices(const QList<Components::Schemas::AccountInfo> &accounts, const QString &typed);

// A server cell as shown: amounts in the display form (empty stays empty), days as DD/MM/YYYY (a text that
// is no day shows nothing), texts and codes as sent.
QString shownCell(Components::Schemas::CellKind kind, const QString &text);
// A row's cells paired with the columns as far as both go.
QStringList shownCells(const QList<Components::Schemas::TableColumn> &columns, const QList<QString> &cells);

} // namespace ui
