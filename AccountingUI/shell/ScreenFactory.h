// Which screen each kind and each document kind text becomes. One table per road: a kind or a document
// kind missing from its table is a screen still to come, refused with the beep like an unknown one.
#pragma once

#include "AccountingKit/ReportFilter.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "accounts/Records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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

// The kinds whose screens exist, with their makers.
const QHash<ScreenKind, ScreenMaker> &screenMakers();
// The kinds whose screens read the server before they are built.
const QHash<ScreenKind, ReadingMaker> &readingMakers();
// The sheets that shared fields open from screen families (the new-account form of F7), and the screens
// of the first steps' checklist.
void installSheetOpeners();
// What a kind does once its screen is on top of its tab, whether just made or brought forward: the backup
// kinds make a backup.
void startOpened(ScreenKind kind, ScreenController *top);
// Every kind of the catalogue without a maker of either sort yet, in catalogue order.
QList<ScreenKind> kindsToCome();
// The screens the item card, invoices and stock vouchers open through the shell: a list of every item (and
// whether a screen is one), and the labels sheet with the lines handed over.
ScreenController *itemListScreen(const std::shared_ptr<kit::CompanyBooks> &books);
bool isItemList(const ScreenController *screen);
// The special prices of one party account, and whether a screen shows that account's.
ScreenController *customerPricesScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                                       const Components::Schemas::AccountInfo &account);
bool isCustomerPricesOf(const ScreenController *screen, const QString &accountId);
// The offers of one item, and whether a screen keeps that item's.
ScreenController *offersScreen(const std::shared_ptr<kit::CompanyBooks> &books, const QString &itemId);
bool isOffersOf(const ScreenController *screen, const QString &itemId);
ScreenController *labelsScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                               const QList<LabelSheetLine> &lines);
// The statement of an account hit or a remembered statement.
const StatementMaker &statementMaker();

// Every document kind text a record can be opened by ("staff." stands for any text that begins so).
const QStringList &documentKinds();
// The document kind's row of the table, "staff." for any staff action; empty for an unknown text.
QString documentRow(const QString &kind);
// The rows whose screens exist, with their loaders.
const QHash<QString, DocumentLoader> &documentLoaders();
QStringList documentKindsToCome();

} // namespace ui
