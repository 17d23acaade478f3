// What each screen family gives the shell's screen factory: how its kinds and document kinds become screens,
// and the few screens the shell opens for other families. Each family defines its part in its Makers.cpp,
// so that the factory compiles without any screen's class.
#pragma once

#include "AccountingKit/ReportFilter.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "accounts/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kit {
class CompanyBooks;
}

namespace ui {

class ScreenController;
struct LabelSheetLine;

// Builds the screen of a kind for the books; it loads itself once shown.
using ScreenMaker = std::function<ScreenController *(const std::shared_ptr<kit::CompanyBooks> &, ScreenKind)>;
// Reads what the screen is built from, then builds it; a failure opens nothing.
using ReadingMaker =
    std::function<QCoro::Task<ScreenController *>(std::shared_ptr<kit::CompanyBooks>, ScreenKind)>;
// Loads the record and builds its screen.
using DocumentLoader = std::function<QCoro::Task<ScreenController *>(std::shared_ptr<kit::CompanyBooks>,
                                                                     QString kind, QString id)>;
// Builds the account statement of one account over a period; it loads itself once shown and then takes
// the keys in its table.
using StatementMaker =
    std::function<ScreenController *(const std::shared_ptr<kit::CompanyBooks> &,
                                     const Components::Schemas::AccountInfo &, const kit::ReportFilter &)>;

struct Makers {
    QHash<ScreenKind, ScreenMaker> screens;
    QHash<ScreenKind, ReadingMaker> reading;
    // By the document kind's row (`documentRow`).
    QHash<QString, DocumentLoader> documents;
    // What a kind does once its screen is on top of its tab, whether just made or brought forward.
    QHash<ScreenKind, std::function<void(ScreenController *top)>> opened;
};

// A screen made from the books alone, whatever the kind it is opened for.
template <class Screen>
ScreenController *screenOf(const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) {
    return new Screen(books);
}

// A saved record, read by the books' `read`, opened in its card.
template <class Card, class View, QCoro::Task<View> (kit::CompanyBooks::*read)(QString) const>
QCoro::Task<ScreenController *> openSaved(std::shared_ptr<kit::CompanyBooks> books, QString, QString id) {
    View view = co_await ((*books).*read)(std::move(id));
    co_return new Card(books, std::move(view));
}

// A saved document opened in the screen of its own kind, whatever the text it was opened by.
template <class Screen, class View, QCoro::Task<View> (kit::CompanyBooks::*read)(QString) const>
QCoro::Task<ScreenController *> openOwnKind(std::shared_ptr<kit::CompanyBooks> books, QString, QString id) {
    View view = co_await ((*books).*read)(std::move(id));
    const auto kind = view.kind;
    co_return new Screen(books, kind, std::move(view));
}

// Each family adds its kinds.
void addAccountsMakers(Makers &makers);
void addAdminMakers(Makers &makers);
void addAssetsMakers(Makers &makers);
void addChequesMakers(Makers &makers);
void addCompanyMakers(Makers &makers);
void addHrMakers(Makers &makers);
void addInvoicesMakers(Makers &makers);
void addItemsMakers(Makers &makers);
void addJournalsMakers(Makers &makers);
void addManufacturingMakers(Makers &makers);
void addOrdersMakers(Makers &makers);
void addPlansMakers(Makers &makers);
void addReportsMakers(Makers &makers);
void addSalesMakers(Makers &makers);
void addSalesReportsMakers(Makers &makers);
void addSchedulingMakers(Makers &makers);
void addStockMakers(Makers &makers);
void addStockReportsMakers(Makers &makers);
void addSubscriptionsMakers(Makers &makers);
void addTreasuryMakers(Makers &makers);
void addWorkshopMakers(Makers &makers);

// The sheets that shared fields open from screen families: the new-account form of F7, a document's
// attachments and audit log, and a document's movements.
void installAccountOpeners();
void installAdminOpeners();
void installReportOpeners();

// The screens the item card, invoices and stock vouchers open through the shell: a list of every item (and
// whether a screen is one), and the labels sheet with the lines handed over.
ScreenController *itemListScreen(const std::shared_ptr<kit::CompanyBooks> &books);
bool isItemList(const ScreenController *screen);
ScreenController *labelsScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                               const QList<LabelSheetLine> &lines);
// The special prices of one party account, and whether a screen shows that account's.
ScreenController *customerPricesScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                                       const Components::Schemas::AccountInfo &account);
bool isCustomerPricesOf(const ScreenController *screen, const QString &accountId);
// The offers of one item, and whether a screen keeps that item's.
ScreenController *offersScreen(const std::shared_ptr<kit::CompanyBooks> &books, const QString &itemId);
bool isOffersOf(const ScreenController *screen, const QString &itemId);
// The statement of an account hit or a remembered statement.
const StatementMaker &statementMaker();
// The first steps' opening entry, opening stock count and opening cheques' receipt.
ScreenController *openingEntry(const std::shared_ptr<kit::CompanyBooks> &books);
ScreenController *openingCount(const std::shared_ptr<kit::CompanyBooks> &books);
ScreenController *openingReceipt(const std::shared_ptr<kit::CompanyBooks> &books);

} // namespace ui
