// The item operations: so far the scale items file.
#include "items/Operations.h"
#include "support/ApiFixture.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class ItemsOperationsTest : public ApiFixture {};

TEST_F(ItemsOperationsTest, TheScaleFileIsAskedForByFormatAndLanguage) {
    const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
    const std::string target =
        "/api/v1/workspaces/w%201/companies/c%2F1/items/scale-file?format=csv&language=en";
    const std::string fileAccept =
        "application/json, application/pdf, "
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, text/csv";
    const OperationCall scale = [company](api::Client c) {
        return caseOf(c, &api::Client::scaleItemsFile,
                      Ops::ScaleItemsFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::en}});
    };
    checkOperations({
        accepting(operationRow("scale file", scale, "GET", target, std::nullopt,
                               ScriptedReply::file("text/csv", "1,Bread"), "ok"),
                  fileAccept),
        accepting(operationRow("scale file of no company", scale, "GET", target, std::nullopt,
                               ScriptedReply::error(404, "company.notFound"), "notFound"),
                  fileAccept),
    });
}

} // namespace
