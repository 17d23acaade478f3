// Manufacturing of the open company: productions and the recipes of products. Material and stock sheets and
// the manufacturing reports are in ManufacturingSheets.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "manufacturing/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

// Used by the requests that address one production by its id; the others take the company path as
// it is.
Ops::ProductionPath productionPath(const api::CompanyPath &open, QString productionId) {
    return {open.workspaceId, open.companyId, std::move(productionId)};
}

} // namespace

// ---- Productions

QCoro::Task<qint32> CompanyBooks::nextProductionNumber(QString day) const {
    // The day arrives as text and is sent as it stands; it is neither parsed nor checked here.
    Ops::NextProductionNumber::Input input{.path = path(), .query = {std::move(day)}};
    return askOk(owner->client, &api::Client::nextProductionNumber, std::move(input));
}

// Fetches by id, while the overload below finds its production by a step from another one.
QCoro::Task<S::ProductionView> CompanyBooks::production(QString productionId) const {
    Ops::GetProduction::Input input{.path = productionPath(path(), std::move(productionId))};
    return askOk(owner->client, &api::Client::getProduction, std::move(input));
}

// An absent `from` is passed on as absent, leaving the starting point of the step to the server.
QCoro::Task<S::ProductionView> CompanyBooks::production(S::ManufacturingStep go,
                                                        std::optional<QString> from) const {
    Ops::StepProduction::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepProduction, std::move(input));
}

// Hands saveRecord both the create and the update call together with `over`, so the two must stay
// in this order and belong to the same kind of record.
QCoro::Task<S::ProductionView> CompanyBooks::save(S::ProductionInput input,
                                                  std::optional<S::ProductionView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createProduction, &api::Client::updateProduction));
}

// The id and version are taken from the view passed in and not read again, so the approval refers
// to the state the caller holds.
QCoro::Task<S::ProductionView> CompanyBooks::approve(S::ProductionView production) const {
    Ops::ApproveProduction::Input input{.path = productionPath(path(), production.id),
                                        .body = {{production.version}}};
    return askOk(owner->client, &api::Client::approveProduction, std::move(input));
}

// Sends the version along with the reason, as approving does with the version alone. The reason is
// not checked here, so an empty one is sent too.
QCoro::Task<S::ProductionView> CompanyBooks::voidProduction(S::ProductionView production,
                                                            QString reason) const {
    Ops::VoidProduction::Input input{.path = productionPath(path(), production.id),
                                     .body = {{production.version, std::move(reason)}}};
    return askOk(owner->client, &api::Client::voidProduction, std::move(input));
}

// The caller does not choose a format; only the file language is sent, and the result is a
// TypedFile, not bare bytes.
QCoro::Task<TypedFile> CompanyBooks::productionPage(QString productionId) const {
    Ops::PrintProduction::Input input{.path = productionPath(path(), std::move(productionId)),
                                      .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printProduction, std::move(input)));
}

// ---- Recipes

QCoro::Task<QList<S::RecipeLineView>> CompanyBooks::recipe(QString itemId) const {
    // The id in this path is that of the product, not of a recipe: a recipe is addressed through
    // its item.
    const api::CompanyPath open = path();
    Ops::GetRecipe::Input input{.path = {open.workspaceId, open.companyId, std::move(itemId)}};
    return askOk(owner->client, &api::Client::getRecipe, std::move(input));
}

// Answers a single line view for one item, in the same type as the lines of recipe(), so it can
// stand beside them in a list.
QCoro::Task<S::RecipeLineView> CompanyBooks::recipeMaterial(QString itemId) const {
    const api::CompanyPath open = path();
    Ops::GetRecipeMaterial::Input input{.path = {open.workspaceId, open.companyId, std::move(itemId)}};
    return askOk(owner->client, &api::Client::getRecipeMaterial, std::move(input));
}

// The whole list of lines is sent in one request under the product's id, with no version. The
// views returned are the server's answer, not an echo of the lines passed in.
QCoro::Task<QList<S::RecipeLineView>> CompanyBooks::saveRecipe(QString itemId,
                                                               QList<S::RecipeLineInput> lines) const {
    const api::CompanyPath open = path();
    Ops::SaveRecipe::Input input{.path = {open.workspaceId, open.companyId, std::move(itemId)},
                                 .body = {std::move(lines)}};
    return askOk(owner->client, &api::Client::saveRecipe, std::move(input));
}

// The format is fixed to xlsx here, and no item is named in the request.
QCoro::Task<TypedFile> CompanyBooks::recipesFile() const {
    Ops::RecipesFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::recipesFile, std::move(input)));
}

// The file is handed over as bytes without being read here, so mistakes in its content can only
// come back from the server, in the result or as a failure.
QCoro::Task<S::ImportResult> CompanyBooks::importRecipes(QByteArray file, bool checkOnly) const {
    Ops::ImportRecipes::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importRecipes, std::move(input));
}

} // namespace kit
