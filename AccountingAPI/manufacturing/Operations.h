// Manufacturing operations: productions (the next number of a day, step, read, create, update, approve,
// void, print), the recipes of products with one material's line, their file and import, material sheets
// (their frame, step, read, create, update, delete), stock sheets (step, read, create, update, delete,
// print) and the four manufacturing reports as tables and files.
//
// Files are handed over unread; the books collect them under their limits.
#pragma once

#include "accounts/Operations.h"
#include "core/Operation.h"
#include "journals/Operations.h"
#include "manufacturing/Records.h"
#include "records/ReportFiles.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct ProductionPath {
    QString workspaceId;
    QString companyId;
    QString productionId;
    API_FIELDS(ProductionPath, workspaceId, companyId, productionId)
};

// A product's recipe, or one material's recipe line: the item either way.
struct RecipeItemPath {
    QString workspaceId;
    QString companyId;
    QString itemId;
    API_FIELDS(RecipeItemPath, workspaceId, companyId, itemId)
};

// Material and stock sheets alike.
struct ManufacturingSheetPath {
    QString workspaceId;
    QString companyId;
    QString sheetId;
    API_FIELDS(ManufacturingSheetPath, workspaceId, companyId, sheetId)
};

struct ManufacturingReportPath {
    QString workspaceId;
    QString companyId;
    S::ManufacturingReport report{};
    API_FIELDS(ManufacturingReportPath, workspaceId, companyId, report)
};

struct NextProductionNumberQuery {
    QString date;
    API_FIELDS(NextProductionNumberQuery, date)
};

// Productions, material sheets and stock sheets step alike; `from` is left out while nothing is shown.
struct ManufacturingStepQuery {
    S::ManufacturingStep go{};
    std::optional<QString> from = std::nullopt;
    API_FIELDS(ManufacturingStepQuery, go, from)
};

// No format: the server picks the printed page's file type and the reply names it.
using ManufacturingPrintQuery = OpeningSheetQuery;
using RecipesFileQuery = JournalFileQuery;
using ImportRecipesQuery = ChartImportQuery;

// The filter of the manufacturing reports, in the order the items are sent.
struct ManufacturingReportCriteria {
    std::optional<qint32> numberFrom = std::nullopt;
    std::optional<qint32> numberTo = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> author = std::nullopt;
    std::optional<QString> itemId = std::nullopt;
    std::optional<QString> materialStoreId = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<S::ProductionSort> sort = std::nullopt;
    API_FIELDS(ManufacturingReportCriteria, numberFrom, numberTo, from, to, author, itemId, materialStoreId,
               storeId, sort)
};

struct ManufacturingReportQuery {
    ManufacturingReportCriteria criteria{};
    S::FileLanguage language{};
    API_FIELDS(ManufacturingReportQuery, criteria, language)
};

using ManufacturingReportFileQuery = ReportFileQuery<ManufacturingReportCriteria>;

} // namespace Operations

// Productions
API_OPERATION(NextProductionNumber, "nextProductionNumber", get,
              "/api/v1/workspaces/{}/companies/{}/productions/next-number", CompanyPath,
              NextProductionNumberQuery, NoBody, JsonOk<qint32>)
API_OPERATION(StepProduction, "stepProduction", get, "/api/v1/workspaces/{}/companies/{}/productions/step",
              CompanyPath, ManufacturingStepQuery, NoBody, JsonOk<S::ProductionView>)
API_OPERATION(GetProduction, "getProduction", get, "/api/v1/workspaces/{}/companies/{}/productions/{}",
              ProductionPath, NoQuery, NoBody, JsonOk<S::ProductionView>)
API_OPERATION(PrintProduction, "printProduction", get,
              "/api/v1/workspaces/{}/companies/{}/productions/{}/file", ProductionPath,
              ManufacturingPrintQuery, NoBody, FileOk)
API_OPERATION(UpdateProduction, "updateProduction", put, "/api/v1/workspaces/{}/companies/{}/productions/{}",
              ProductionPath, NoQuery, JsonBody<S::ProductionUpdate>, JsonOk<S::ProductionView>)
API_OPERATION(CreateProduction, "createProduction", post, "/api/v1/workspaces/{}/companies/{}/productions",
              CompanyPath, NoQuery, JsonBody<S::ProductionInput>, JsonOk<S::ProductionView>)
API_OPERATION(ApproveProduction, "approveProduction", post,
              "/api/v1/workspaces/{}/companies/{}/productions/{}/approve", ProductionPath, NoQuery,
              JsonBody<S::ProductionApproval>, JsonOk<S::ProductionView>)
API_OPERATION(VoidProduction, "voidProduction", post,
              "/api/v1/workspaces/{}/companies/{}/productions/{}/void", ProductionPath, NoQuery,
              JsonBody<S::ProductionVoid>, JsonOk<S::ProductionView>)

// Recipes: a product's recipe travels whole, as an array of its lines
API_OPERATION(RecipesFile, "recipesFile", get, "/api/v1/workspaces/{}/companies/{}/recipes/file", CompanyPath,
              RecipesFileQuery, NoBody, FileOk)
API_OPERATION(ImportRecipes, "importRecipes", post, "/api/v1/workspaces/{}/companies/{}/recipes/import",
              CompanyPath, ImportRecipesQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(GetRecipeMaterial, "getRecipeMaterial", get,
              "/api/v1/workspaces/{}/companies/{}/recipes/materials/{}", RecipeItemPath, NoQuery, NoBody,
              JsonOk<S::RecipeLineView>)
API_OPERATION(GetRecipe, "getRecipe", get, "/api/v1/workspaces/{}/companies/{}/recipes/{}", RecipeItemPath,
              NoQuery, NoBody, JsonOk<QList<S::RecipeLineView>>)
API_OPERATION(SaveRecipe, "saveRecipe", put, "/api/v1/workspaces/{}/companies/{}/recipes/{}", RecipeItemPath,
              NoQuery, JsonBody<QList<S::RecipeLineInput>>, JsonOk<QList<S::RecipeLineView>>)

// Material sheets
API_OPERATION(MaterialSheetFrame, "materialSheetFrame", get,
              "/api/v1/workspaces/{}/companies/{}/material-sheets/frame", CompanyPath, NoQuery, NoBody,
              JsonOk<S::MaterialSheetFrame>)
API_OPERATION(StepMaterialSheet, "stepMaterialSheet", get,
              "/api/v1/workspaces/{}/companies/{}/material-sheets/step", CompanyPath, ManufacturingStepQuery,
              NoBody, JsonOk<S::MaterialSheetView>)
API_OPERATION(GetMaterialSheet, "getMaterialSheet", get,
              "/api/v1/workspaces/{}/companies/{}/material-sheets/{}", ManufacturingSheetPath, NoQuery,
              NoBody, JsonOk<S::MaterialSheetView>)
API_OPERATION(UpdateMaterialSheet, "updateMaterialSheet", put,
              "/api/v1/workspaces/{}/companies/{}/material-sheets/{}", ManufacturingSheetPath, NoQuery,
              JsonBody<S::MaterialSheetUpdate>, JsonOk<S::MaterialSheetView>)
API_OPERATION(DeleteMaterialSheet, "deleteMaterialSheet", delete_,
              "/api/v1/workspaces/{}/companies/{}/material-sheets/{}", ManufacturingSheetPath, NoQuery,
              NoBody, NoContentReply)
API_OPERATION(CreateMaterialSheet, "createMaterialSheet", post,
              "/api/v1/workspaces/{}/companies/{}/material-sheets", CompanyPath, NoQuery,
              JsonBody<S::MaterialSheetInput>, JsonOk<S::MaterialSheetView>)

// Stock sheets
API_OPERATION(StepStockSheet, "stepStockSheet", get, "/api/v1/workspaces/{}/companies/{}/stock-sheets/step",
              CompanyPath, ManufacturingStepQuery, NoBody, JsonOk<S::StockSheetView>)
API_OPERATION(GetStockSheet, "getStockSheet", get, "/api/v1/workspaces/{}/companies/{}/stock-sheets/{}",
              ManufacturingSheetPath, NoQuery, NoBody, JsonOk<S::StockSheetView>)
API_OPERATION(UpdateStockSheet, "updateStockSheet", put, "/api/v1/workspaces/{}/companies/{}/stock-sheets/{}",
              ManufacturingSheetPath, NoQuery, JsonBody<S::StockSheetUpdate>, JsonOk<S::StockSheetView>)
API_OPERATION(DeleteStockSheet, "deleteStockSheet", delete_,
              "/api/v1/workspaces/{}/companies/{}/stock-sheets/{}", ManufacturingSheetPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(PrintStockSheet, "printStockSheet", get,
              "/api/v1/workspaces/{}/companies/{}/stock-sheets/{}/file", ManufacturingSheetPath,
              ManufacturingPrintQuery, NoBody, FileOk)
API_OPERATION(CreateStockSheet, "createStockSheet", post, "/api/v1/workspaces/{}/companies/{}/stock-sheets",
              CompanyPath, NoQuery, JsonBody<S::StockSheetInput>, JsonOk<S::StockSheetView>)

// Manufacturing reports: the kind in the path, the same filter for the table and the file
API_OPERATION(ManufacturingReport, "manufacturingReport", get,
              "/api/v1/workspaces/{}/companies/{}/manufacturing-reports/{}", ManufacturingReportPath,
              ManufacturingReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(ManufacturingReportFile, "manufacturingReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/manufacturing-reports/{}/file", ManufacturingReportPath,
              ManufacturingReportFileQuery, NoBody, FileOk)
