// Fixed-asset operations: the register as a table and as a file, the depreciation entry of the selected
// assets, and the cards: creating, importing, stepping, reading, changing and deleting one.
#pragma once

#include "assets/Records.h"
#include "core/Operation.h"
#include "records/ReportFiles.h"
#include "records/Tables.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Reading a card is a get on `.../assets/{}`, the same shape as the fixed `file`, `journal` and
// `step` routes. assetId therefore has to be an id the server gave: the value "step" would spell
// StepAsset's route.
struct AssetPath {
    QString workspaceId;
    QString companyId;
    QString assetId;
    API_FIELDS(AssetPath, workspaceId, companyId, assetId)
};

// The register's filter, its order and the day of its figures, in the order the items are sent.
struct AssetRegisterQuery {
    // Each end of a range is an optional of its own, so codeFrom may be sent without codeTo; the
    // purchase days work the same way.
    std::optional<QString> codeFrom = std::nullopt;
    std::optional<QString> codeTo = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> supplier = std::nullopt;
    std::optional<QString> employee = std::nullopt;
    std::optional<bool> isSold = std::nullopt; // absent: sold and held alike
    std::optional<QString> boughtFrom = std::nullopt;
    std::optional<QString> boughtTo = std::nullopt;
    // nullopt sends no order, while AssetSort::null is a value and goes out as "null". To clear
    // the choice, reset the optional instead of assigning that case.
    std::optional<S::AssetSort> sort = std::nullopt;
    // Required, unlike the filters above. The table, the file and the journal all take this
    // record, so handing the same one to each keeps their figures on the same day.
    QString day;
    API_FIELDS(AssetRegisterQuery, codeFrom, codeTo, name, supplier, employee, isSold, boughtFrom, boughtTo,
               sort, day)
};

// Creating and updating need a day too, although the card is in the body: both answer with an
// AssetView, whose depreciation is reckoned up to a day.
struct AssetDayQuery {
    QString day;
    API_FIELDS(AssetDayQuery, day)
};

struct AssetStepQuery {
    S::AssetStep go{};
    // Optional because first and last need no starting point, whereas previous and next are
    // relative to one.
    std::optional<QString> from = std::nullopt;
    QString day;
    API_FIELDS(AssetStepQuery, go, from, day)
};

struct AssetImportQuery {
    std::optional<bool> checkOnly = std::nullopt;
    API_FIELDS(AssetImportQuery, checkOnly)
};

} // namespace Operations

// The register
API_OPERATION(AssetReport, "assetReport", get, "/api/v1/workspaces/{}/companies/{}/assets", CompanyPath,
              AssetRegisterQuery, NoBody, JsonOk<S::AssetReport>)
API_OPERATION(AssetReportFile, "assetReportFile", get, "/api/v1/workspaces/{}/companies/{}/assets/file",
              CompanyPath, ReportFileQuery<AssetRegisterQuery>, NoBody, FileOk)
API_OPERATION(AssetJournal, "assetJournal", get, "/api/v1/workspaces/{}/companies/{}/assets/journal",
              CompanyPath, AssetRegisterQuery, NoBody, JsonOk<S::Depreciation>)

// The cards
API_OPERATION(CreateAsset, "createAsset", post, "/api/v1/workspaces/{}/companies/{}/assets", CompanyPath,
              AssetDayQuery, JsonBody<S::AssetCard>, JsonOk<S::AssetView>)
API_OPERATION(ImportAssets, "importAssets", post, "/api/v1/workspaces/{}/companies/{}/assets/import",
              CompanyPath, AssetImportQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(StepAsset, "stepAsset", get, "/api/v1/workspaces/{}/companies/{}/assets/step", CompanyPath,
              AssetStepQuery, NoBody, JsonOk<S::AssetView>)
API_OPERATION(GetAsset, "getAsset", get, "/api/v1/workspaces/{}/companies/{}/assets/{}", AssetPath,
              AssetDayQuery, NoBody, JsonOk<S::AssetView>)
API_OPERATION(UpdateAsset, "updateAsset", put, "/api/v1/workspaces/{}/companies/{}/assets/{}", AssetPath,
              AssetDayQuery, JsonBody<S::AssetUpdate>, JsonOk<S::AssetView>)
API_OPERATION(DeleteAsset, "deleteAsset", delete_, "/api/v1/workspaces/{}/companies/{}/assets/{}", AssetPath,
              NoQuery, NoBody, NoContentReply)
