// Manufacturing's material and stock sheets, and the manufacturing reports.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "manufacturing/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

// Both report calls, the table and the file, build their criteria here, so the same options select
// the same way in either.
Ops::ManufacturingReportCriteria criteriaOf(const ManufacturingOptions &options) {
    Ops::ManufacturingReportCriteria criteria;
    criteria.numberFrom = options.numberFrom;
    criteria.numberTo = options.numberTo;
    // Each end of the period is set on its own, so a report may be open at the start, at the end
    // or at both.
    if (options.from)
        criteria.from = options.from->iso();
    if (options.to)
        criteria.to = options.to->iso();
    // The author alone passes through drafts::nonEmpty; the ids, numbers and sort order are
    // carried over unchanged.
    criteria.author = drafts::nonEmpty(options.author);
    criteria.itemId = options.itemId;
    criteria.materialStoreId = options.materialStoreId;
    criteria.storeId = options.storeId;
    criteria.sort = options.sort;
    return criteria;
}

// Fills the input by position: date, cells, number. Nothing is parsed or checked on the way, so
// the cells travel as the draft holds them.
S::MaterialSheetInput sheetOf(const MaterialSheetDraft &draft) {
    return {draft.date, draft.cells, draft.number};
}

// One path type serves material and stock sheets alike, so the compiler will not notice a sheet id
// of the wrong kind; the method called decides which kind is meant.
Ops::ManufacturingSheetPath sheetPath(const api::CompanyPath &open, QString sheetId) {
    return {open.workspaceId, open.companyId, std::move(sheetId)};
}

} // namespace

// ---- Material sheets

QCoro::Task<S::MaterialSheetFrame> CompanyBooks::materialSheetFrame() const {
    // Needs no sheet id: the frame is asked for the company as a whole.
    Ops::MaterialSheetFrame::Input input{.path = path()};
    return askOk(owner->client, &api::Client::materialSheetFrame, std::move(input));
}

QCoro::Task<S::MaterialSheetView> CompanyBooks::materialSheet(QString sheetId) const {
    Ops::GetMaterialSheet::Input input{.path = sheetPath(path(), std::move(sheetId))};
    return askOk(owner->client, &api::Client::getMaterialSheet, std::move(input));
}

// An absent `from` is passed on as absent; the server decides where the step begins.
QCoro::Task<S::MaterialSheetView> CompanyBooks::materialSheet(S::ManufacturingStep go,
                                                              std::optional<QString> from) const {
    Ops::StepMaterialSheet::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepMaterialSheet, std::move(input));
}

// The draft is converted at once, before the task exists. That suits sheetOf(), which only copies
// fields; a conversion that can refuse a figure has to be deferred, as it is for stock sheets.
QCoro::Task<S::MaterialSheetView> CompanyBooks::save(MaterialSheetDraft draft,
                                                     std::optional<S::MaterialSheetView> over) const {
    return calling(saveRecord(owner->client, path(), sheetOf(draft), std::move(over),
                              &api::Client::createMaterialSheet, &api::Client::updateMaterialSheet));
}

// Takes the id alone, with no version, and the task carries no value: success is simply that it
// finishes without an exception.
QCoro::Task<void> CompanyBooks::deleteMaterialSheet(QString sheetId) const {
    Ops::DeleteMaterialSheet::Input input{.path = sheetPath(path(), std::move(sheetId))};
    return askNoContent(owner->client, &api::Client::deleteMaterialSheet, std::move(input));
}

// ---- Stock sheets

QCoro::Task<S::StockSheetView> CompanyBooks::stockSheet(QString sheetId) const {
    Ops::GetStockSheet::Input input{.path = sheetPath(path(), std::move(sheetId))};
    return askOk(owner->client, &api::Client::getStockSheet, std::move(input));
}

// Same stepping as for material sheets, but `from` has to be the id of a stock sheet.
QCoro::Task<S::StockSheetView> CompanyBooks::stockSheet(S::ManufacturingStep go,
                                                        std::optional<QString> from) const {
    Ops::StepStockSheet::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepStockSheet, std::move(input));
}

// This function is not a coroutine, so an exception thrown straight from its body would leave the
// call itself, and a caller that handles errors only where it awaits the task would miss it.
QCoro::Task<S::StockSheetView> CompanyBooks::save(StockSheetDraft draft,
                                                  std::optional<S::StockSheetView> over) const {
    // A figure that does not read fails the returned task, before anything is sent.
    return deferred<S::StockSheetView>([client = owner->client, open = path(), draft, over] {
        // The lambda holds its own copies of client, path, draft and `over` and does not capture
        // `this`, so it depends on neither the books object nor the caller's variables when it
        // runs. draft.input() must stay inside it, since that is the step that can throw.
        return calling(saveRecord(client, open, draft.input(), over, &api::Client::createStockSheet,
                                  &api::Client::updateStockSheet));
    });
}

QCoro::Task<void> CompanyBooks::deleteStockSheet(QString sheetId) const {
    Ops::DeleteStockSheet::Input input{.path = sheetPath(path(), std::move(sheetId))};
    return askNoContent(owner->client, &api::Client::deleteStockSheet, std::move(input));
}

// The format is not a parameter here; the language comes from fileLanguage().
QCoro::Task<TypedFile> CompanyBooks::stockSheetPage(QString sheetId) const {
    Ops::PrintStockSheet::Input input{.path = sheetPath(path(), std::move(sheetId)),
                                      .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printStockSheet, std::move(input)));
}

// ---- Manufacturing reports

QCoro::Task<S::TableView> CompanyBooks::manufacturingReport(S::ManufacturingReport report,
                                                            ManufacturingOptions options) const {
    // The report itself is part of the path, next to the company, while the options go into the
    // query.
    const api::CompanyPath open = path();
    Ops::ManufacturingReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                          .query = {criteriaOf(options), fileLanguage()}};
    return askOk(owner->client, &api::Client::manufacturingReport, std::move(input));
}

// Differs from manufacturingReport() in the added format and in answering with a file. The
// criteria come from the same helper, so the file matches a table asked for with equal options.
QCoro::Task<TypedFile> CompanyBooks::manufacturingReportFile(S::ManufacturingReport report,
                                                             ManufacturingOptions options,
                                                             S::ReportFormat format) const {
    const api::CompanyPath open = path();
    Ops::ManufacturingReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                              .query = {criteriaOf(options), format, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::manufacturingReportFile, std::move(input)));
}

} // namespace kit
