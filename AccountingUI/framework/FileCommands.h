// The commands that preview or export a file the server renders, as the screens list them: one builder
// for each kind, and one row per screen whose books call exists. A screen passes what only it knows (its
// enabling test, the record or filter it shows); the file is asked for when the command runs.
#pragma once

#include "AccountingKit/LogFilter.h"
#include "AccountingKit/ReportFilter.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Screen.h"
#include "items/Records.h"
#include "plans/Records.h"
#include "salespapers/Records.h"
#include "stockreports/Records.h"
#include "workshop/Records.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace kit {
class CompanyBooks;
class JournalStore;
struct TypedFile;
} // namespace kit

namespace ui {

class ReportController;

using FileFunction = std::function<QCoro::Task<QByteArray>()>;
// A step before the file: false ends the command (the step reports its own failure).
using FileStep = std::function<QCoro::Task<bool>()>;

struct FileCommand {
    QString id{};
    QString icon{};
    QString key{};
    Modifiers flags = noModifier;
    bool inToolbar = true;
};

// The preview of a PDF: the step, then the preview routine of the screen with the file.
Command previewCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                       FileFunction file, FileStep before = {});
// The print of a PDF: the step, then the screen's print routine with the file.
Command printCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                     FileFunction file, FileStep before = {});
// The export of a file: the step, then the save panel and the export routine of the screen.
Command exportCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                      FileFunction file, FileStep before = {}, FileType type = FileType::spreadsheet,
                      bool open = true);

// The file commands of a file the server renders with its type: the preview takes only a PDF, the export
// is written under the type the server sent.
using TypedFileFunction = std::function<QCoro::Task<kit::TypedFile>()>;
Command servedPreviewCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                             TypedFileFunction file, FileStep before = {});
Command servedExportCommand(ScreenController *screen, FileCommand shape, std::function<bool()> enabled,
                            TypedFileFunction file, FileStep before = {},
                            FileType proposed = FileType::spreadsheet, bool open = true);
// The PDF of a served file, for the preview or the printer.
FileFunction pdfOf(TypedFileFunction file);

// A rendered file for the preview or the printer: its bytes when the server sent a PDF, else the user is told
// ("client.notPdf") rather than shown or printed something else.
QByteArray pdfBytes(const kit::TypedFile &file);

// The rows of the screens.

// The chart of accounts: "preview" (F8) and "excel" (F7), always enabled.
Command accountsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books);
Command accountsExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books);

// A journal entry through its store, for the saved entry's id; enabled as the card says (not busy, not
// editing, an entry saved). The spreadsheet has no top-bar button.
Command journalPreview(ScreenController *screen, std::shared_ptr<const kit::JournalStore> store,
                       std::function<QString()> savedId, std::function<bool()> enabled);
Command journalExcel(ScreenController *screen, std::shared_ptr<const kit::JournalStore> store,
                     std::function<QString()> savedId, std::function<bool()> enabled);

// The journal entry's "emptySheet": the empty opening-balances sheet, no key, no top-bar button.
Command journalEmptySheet(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<bool()> enabled);

// The audit log for the filter the screen shows; enabled as the log screen says.
Command logPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                   std::function<kit::LogFilter()> filter, std::function<bool()> enabled);
Command logExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                 std::function<kit::LogFilter()> filter, std::function<bool()> enabled);
Command logPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                 std::function<kit::LogFilter()> filter, std::function<bool()> enabled);

// The party balances' "allStatements": a period sheet, then the statements of every party listed for
// the report's filter over that period. Nothing while another sheet is shown.
Command allStatements(ReportController *screen, std::function<kit::PartyOptions()> options,
                      std::function<bool()> enabled);

// An instalment plan's printed page for the saved plan's id: "preview" (F8) and "print" (F9), which take
// only a PDF; enabled as the card says.
Command planPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled);
Command planPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                  std::function<QString()> savedId, std::function<bool()> enabled);

// The plans report's "plansFile": the spreadsheet of every plan of the kind, opened once saved.
Command plansFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                  Components::Schemas::PlanKind kind, std::function<bool()> enabled);

// The file of every item of the company, whatever the screen lists: "preview" (F8), "print" (F9) and
// "excel" (F7, opened once saved), always enabled.
Command itemsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books);
Command itemsPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books);
Command itemsExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books);

// One customer's saved prices as the server renders them: "excel" (F7, opened once saved), "preview" (F8,
// menu only) and "print" (F9, on the printer's paper), enabled as the screen says.
Command customerPricesExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            QString accountId, std::function<bool()> enabled);
Command customerPricesPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                              QString accountId, std::function<bool()> enabled);
Command customerPricesPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            QString accountId, std::function<bool()> enabled);

// The offers of one item, or of every item, as the server renders them: "excel" (F6, opened once saved),
// "preview" (F8, menu only) and "print" (F9, on the printer's paper), enabled as the screen says.
Command offersExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    kit::OfferFilter filter, std::function<bool()> enabled);
Command offersPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      kit::OfferFilter filter, std::function<bool()> enabled);
Command offersPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    kit::OfferFilter filter, std::function<bool()> enabled);

// The order-by-sales report's reorder file for the order the screen gives when the command runs (a refusal
// of it is the command's failure): "excel" (F7, opened once saved), "preview" (F8) and "print" (F9), each
// after the step.
using ReorderFunction = std::function<Components::Schemas::OrderBySales()>;
Command reorderExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     ReorderFunction order, std::function<bool()> enabled, FileStep before);
Command reorderPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                       ReorderFunction order, std::function<bool()> enabled, FileStep before);
Command reorderPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     ReorderFunction order, std::function<bool()> enabled, FileStep before);

// A labels sheet's file for the order the sheet gives once the step has passed (isSign as asked): "labels"
// prints the labels (F10, also F9), "preview" shows them (F8), "signs" shows the signs.
using LabelOrderFunction = std::function<Components::Schemas::LabelOrder(bool isSign)>;
Command labelsPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    LabelOrderFunction order, std::function<bool()> enabled, FileStep before);
Command labelsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      LabelOrderFunction order, std::function<bool()> enabled, FileStep before);
Command signsPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     LabelOrderFunction order, std::function<bool()> enabled, FileStep before);

// The work schedule's lists: "excel", the schedule sheet under the type the server sent, no key.
Command scheduleSheetExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                           std::function<bool()> enabled);

// The riding school: a saved subscription's or daily sheet's printed page, "preview" (F8) and "print" (F9),
// which take only a PDF; the daily sheet's for the whole sheet. The courses' "excel" and the report's
// "subscriptionsFile" are written under the type the server sent.
Command subscriptionPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            std::function<QString()> savedId, std::function<bool()> enabled);
Command subscriptionPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled);
Command dailySheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled);
Command dailySheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled);
Command coursesExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     std::function<bool()> enabled);
Command subscriptionsFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<bool()> enabled);

// The workshop, for the saved record's id, enabled as the card says; every paper takes only a PDF. A job
// card's papers: "preview" (F8) and "print" (F9) of the card, "printParts" and "printReceipt" (outside the
// top bar) of its parts list and receipt. A service sheet's page: "preview" and "print". A recall's file:
// "preview", "print" and "excel" (its spreadsheet, under the type the server sent). The customers
// report's "customersFile": the spreadsheet of every workshop customer, opened once saved.
Command jobCardPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                       std::function<QString()> savedId, std::function<bool()> enabled);
Command jobCardPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                     std::function<QString()> savedId, Components::Schemas::JobPaper paper,
                     std::function<bool()> enabled);
Command serviceSheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            std::function<QString()> savedId, std::function<bool()> enabled);
Command serviceSheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled);
Command recallPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                      std::function<QString()> savedId, std::function<bool()> enabled);
Command recallPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled);
Command recallExcel(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<QString()> savedId, std::function<bool()> enabled);
Command workshopCustomersFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                              std::function<bool()> enabled);

// A sales paper (a route, an exchange or a sale-button page) for the saved record's id: "preview" (F8),
// "print" (F9) and "excel" (no key, the spreadsheet opened once saved), in that order, enabled as the card
// says.
CommandList salesPaperFiles(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                            Components::Schemas::SalesPaper paper, std::function<QString()> savedId,
                            std::function<bool()> enabled);

// Manufacturing, for the saved record's id, enabled as the card says. A production order's page: "preview"
// (F8) and "print" (F9), which take only a PDF.
Command productionPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled);
Command productionPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled);

// The recipe screen's "recipesFile": the spreadsheet of every product's recipe, under the type the server
// sent, opened once saved.
Command recipesFile(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                    std::function<bool()> enabled);

// A saved stock sheet's page as the server renders it: "preview" (F8) and "print" (F9), which take only a
// PDF; enabled as the card says.
Command stockSheetPreview(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                          std::function<QString()> savedId, std::function<bool()> enabled);
Command stockSheetPrint(ScreenController *screen, std::shared_ptr<kit::CompanyBooks> books,
                        std::function<QString()> savedId, std::function<bool()> enabled);

} // namespace ui
