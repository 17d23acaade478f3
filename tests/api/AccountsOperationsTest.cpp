// The twenty-five chart of accounts operations over the loopback server: the request each one sends and
// the case each reply becomes, then the file downloads and the imports in detail.
#include "accounts/Operations.h"
#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class AccountsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/2")};
const QString account = QStringLiteral("a#3");
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F2";

const std::string accountJson =
    R"({"id":"a1","code":"1","nameAr":"Assets","type":"general","class":"assets",)"
    R"("isGroup":true,"isActive":true})";
const std::string costCentreJson = R"({"id":"cc1","code":"C1","nameAr":"Main","isActive":true})";
const std::string entryJson = R"({"id":"e1","kind":"area","name":"Giza","governorateId":"g1"})";
const std::string importJson = R"({"saved":true,"rows":2,"new":1,"unchanged":1,"errors":[]})";

const RowsUnder row(prefix);

TEST_F(AccountsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Ops::AccountPath onAccount{company.workspaceId, company.companyId, account};
    const Call listAccounts = [](api::Client c) {
        return caseOf(c, &api::Client::listAccounts, Ops::ListAccounts::Input{.path = company});
    };
    const Call createAccount = [](api::Client c) {
        S::AccountInput input{QStringLiteral("1.1"),
                              QStringLiteral("Cash"),
                              S::AccountType::general,
                              false,
                              {},
                              {},
                              {},
                              {},
                              {}};
        return caseOf(c, &api::Client::createAccount,
                      Ops::CreateAccount::Input{.path = company, .body = {input}});
    };
    const Call addReadyChart = [](api::Client c) {
        return caseOf(c, &api::Client::addReadyChart, Ops::AddReadyChart::Input{.path = company});
    };
    const Call updateAccount = [onAccount](api::Client c) {
        S::AccountDetailsInfo details;
        details.city = QStringLiteral("Cairo");
        details.visit1 = S::DayOfWeek::null;
        S::AccountChange change{QStringLiteral("Client"),
                                S::AccountType::customer,
                                true,
                                QStringLiteral("Client EN"),
                                {},
                                details,
                                S::IfrsLine::receivables};
        return caseOf(c, &api::Client::updateAccount,
                      Ops::UpdateAccount::Input{.path = onAccount, .body = {change}});
    };
    const Call deleteAccount = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::deleteAccount, Ops::DeleteAccount::Input{.path = onAccount});
    };
    const Call accountDetails = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountDetails, Ops::AccountDetails::Input{.path = onAccount});
    };
    const Call accountBalance = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountBalance, Ops::AccountBalance::Input{.path = onAccount});
    };
    const Call listBranches = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::listPartyBranches, Ops::ListPartyBranches::Input{.path = onAccount});
    };
    const Call addBranch = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::addPartyBranch,
                      Ops::AddPartyBranch::Input{.path = onAccount, .body = {{QStringLiteral("North"), {}}}});
    };
    const Call deleteBranch = [](api::Client c) {
        const Ops::PartyBranchPath path{company.workspaceId, company.companyId, account,
                                        QStringLiteral("b?4")};
        return caseOf(c, &api::Client::deletePartyBranch, Ops::DeletePartyBranch::Input{.path = path});
    };
    const Call merge = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::mergeAccount,
                      Ops::MergeAccount::Input{.path = onAccount, .body = {{QStringLiteral("a 9")}}});
    };
    const Call listAllLists = [](api::Client c) {
        return caseOf(c, &api::Client::listAccountLists, Ops::ListAccountLists::Input{.path = company});
    };
    const Call listStatuses = [](api::Client c) {
        return caseOf(
            c, &api::Client::listAccountLists,
            Ops::ListAccountLists::Input{.path = company, .query = {S::AccountListKind::balanceStatus}});
    };
    const Call createEntry = [](api::Client c) {
        return caseOf(c, &api::Client::createAccountListEntry,
                      Ops::CreateAccountListEntry::Input{.path = company,
                                                         .query = {S::AccountListKind::accountGroup},
                                                         .body = {{QStringLiteral("VIP"), {}, {}}}});
    };
    const Ops::AccountListEntryPath onEntry{company.workspaceId, company.companyId, QStringLiteral("e&5")};
    const Call updateEntry = [onEntry](api::Client c) {
        const S::AccountListInput input{QStringLiteral("Giza"), QStringLiteral("Giza EN"),
                                        QStringLiteral("g1")};
        return caseOf(c, &api::Client::updateAccountListEntry,
                      Ops::UpdateAccountListEntry::Input{.path = onEntry, .body = {input}});
    };
    const Call deleteEntry = [onEntry](api::Client c) {
        return caseOf(c, &api::Client::deleteAccountListEntry,
                      Ops::DeleteAccountListEntry::Input{.path = onEntry});
    };
    const Call places = [](api::Client c) {
        return caseOf(c, &api::Client::listPlaces, Ops::ListPlaces::Input{.path = company});
    };
    const Call exportChart = [](api::Client c) {
        return caseOf(c, &api::Client::exportAccounts,
                      Ops::ExportAccounts::Input{.path = company,
                                                 .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call importChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .body = {bytes("code,name\n1,Assets\n")}});
    };
    const Call checkChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .query = {false}, .body = {bytes("x")}});
    };
    const Call listCostCentres = [](api::Client c) {
        return caseOf(c, &api::Client::listCostCentres, Ops::ListCostCentres::Input{.path = company});
    };
    const Call createCostCentre = [](api::Client c) {
        return caseOf(c, &api::Client::createCostCentre,
                      Ops::CreateCostCentre::Input{
                          .path = company, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, {}}}});
    };
    const Call costCentresFile = [](api::Client c) {
        return caseOf(c, &api::Client::costCentresFile,
                      Ops::CostCentresFile::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    const Call checkCostCentres = [](api::Client c) {
        return caseOf(
            c, &api::Client::importCostCentres,
            Ops::ImportCostCentres::Input{.path = company, .query = {true}, .body = {bytes("C1;Main")}});
    };
    const Call updateCostCentre = [](api::Client c) {
        const Ops::CostCentrePath path{company.workspaceId, company.companyId, QStringLiteral("cc%6")};
        return caseOf(c, &api::Client::updateCostCentre,
                      Ops::UpdateCostCentre::Input{
                          .path = path, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, false}}});
    };
    const Call listLinks = [](api::Client c) {
        return caseOf(c, &api::Client::listDefaultAccounts, Ops::ListDefaultAccounts::Input{.path = company});
    };
    const Call setLinks = [](api::Client c) {
        const QList<S::DefaultAccountInfo> links{
            {S::DefaultAccountKey::mainCash, {}},
            {S::DefaultAccountKey::purchaseReturnsImport, QStringLiteral("a7")}};
        return caseOf(c, &api::Client::setDefaultAccounts,
                      Ops::SetDefaultAccounts::Input{.path = company, .body = {links}});
    };
    const Call clearLinks = [](api::Client c) {
        return caseOf(c, &api::Client::setDefaultAccounts, Ops::SetDefaultAccounts::Input{.path = company});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const std::string oneAccount = "/accounts/a%233";
    const std::string entry = "/account-lists/e%265";
    checkOperations({
        row("list accounts", listAccounts, "GET", "/accounts", std::nullopt,
            ScriptedReply::json(200, "[" + accountJson + "]"), "ok"),
        row("list no accounts", listAccounts, "GET", "/accounts", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("create account", createAccount, "POST", "/accounts",
            R"({"code":"1.1","nameAr":"Cash","type":"general","isGroup":false})",
            ScriptedReply::json(200, accountJson), "ok"),
        row("create account answered 201", createAccount, "POST", "/accounts",
            R"({"code":"1.1","nameAr":"Cash","type":"general","isGroup":false})",
            ScriptedReply::json(201, accountJson), "undocumented"),
        row("ready chart", addReadyChart, "POST", "/accounts/ready-chart", std::nullopt, none, "noContent"),
        row("update account", updateAccount, "PUT", oneAccount,
            R"({"nameAr":"Client","type":"customer","isActive":true,"nameEn":"Client EN",)"
            R"("details":{"city":"Cairo","visit1":"null"},"ifrsLine":"receivables"})",
            ScriptedReply::json(200, accountJson), "ok"),
        row("delete account", deleteAccount, "DELETE", oneAccount, std::nullopt, none, "noContent"),
        row("delete account answered 200", deleteAccount, "DELETE", oneAccount, std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("account details", accountDetails, "GET", oneAccount + "/details", std::nullopt,
            ScriptedReply::json(200, "{}"), "ok"),
        row("account balance", accountBalance, "GET", oneAccount + "/balance", std::nullopt,
            ScriptedReply::json(200, R"({"balance":"0"})"), "ok"),
        row("balance of an unknown account", accountBalance, "GET", oneAccount + "/balance", std::nullopt,
            ScriptedReply::error(404, "account.notFound"), "notFound"),
        row("party branches", listBranches, "GET", oneAccount + "/branches", std::nullopt,
            ScriptedReply::json(200, R"([{"id":"b1","name":"North"}])"), "ok"),
        row("add party branch", addBranch, "POST", oneAccount + "/branches", R"({"name":"North"})",
            ScriptedReply::json(200, R"({"id":"b1","name":"North"})"), "ok"),
        row("delete party branch", deleteBranch, "DELETE", oneAccount + "/branches/b%3F4", std::nullopt, none,
            "noContent"),
        row("merge account", merge, "POST", oneAccount + "/merge", R"({"intoAccountId":"a 9"})",
            ScriptedReply::json(200, R"({"documents":4})"), "ok"),
        row("merge answered 204", merge, "POST", oneAccount + "/merge", R"({"intoAccountId":"a 9"})", none,
            "undocumented"),
        row("every account list", listAllLists, "GET", "/account-lists", std::nullopt,
            ScriptedReply::json(200, "[" + entryJson + "]"), "ok"),
        row("one account list", listStatuses, "GET", "/account-lists?kind=balanceStatus", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("create list entry", createEntry, "POST", "/account-lists?kind=accountGroup", R"({"name":"VIP"})",
            ScriptedReply::json(200, entryJson), "ok"),
        row("update list entry", updateEntry, "PUT", entry,
            R"({"name":"Giza","nameEn":"Giza EN","governorateId":"g1"})", ScriptedReply::json(200, entryJson),
            "ok"),
        row("delete list entry", deleteEntry, "DELETE", entry, std::nullopt, none, "noContent"),
        row("delete list entry answered 200", deleteEntry, "DELETE", entry, std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("places", places, "GET", "/accounts/places", std::nullopt,
            ScriptedReply::json(200, R"({"cities":["Cairo"],"governorates":[]})"), "ok"),
        accepting(row("export chart", exportChart, "GET", "/accounts/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::file(api::xlsxType, "PK"), "ok"),
                  fileAccept),
        accepting(row("export chart refused", exportChart, "GET", "/accounts/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::error(404, "company.notFound"), "notFound"),
                  fileAccept),
        uploading(row("import chart", importChart, "POST", "/accounts/import", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "code,name\n1,Assets\n"),
        uploading(row("check chart", checkChart, "POST", "/accounts/import?checkOnly=false", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "x"),
        row("cost centres", listCostCentres, "GET", "/cost-centres", std::nullopt,
            ScriptedReply::json(200, "[" + costCentreJson + "]"), "ok"),
        row("create cost centre", createCostCentre, "POST", "/cost-centres",
            R"({"code":"C1","nameAr":"Main"})", ScriptedReply::json(200, costCentreJson), "ok"),
        accepting(row("cost centres file", costCentresFile, "GET", "/cost-centres/file?language=ar",
                      std::nullopt, ScriptedReply::file(api::csvType, "C1,Main\n"), "ok"),
                  fileAccept),
        uploading(row("check cost centres", checkCostCentres, "POST", "/cost-centres/import?checkOnly=true",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  "C1;Main"),
        row("update cost centre", updateCostCentre, "PUT", "/cost-centres/cc%256",
            R"({"code":"C1","nameAr":"Main","isActive":false})", ScriptedReply::json(200, costCentreJson),
            "ok"),
        row("default accounts", listLinks, "GET", "/default-accounts", std::nullopt,
            ScriptedReply::json(200, R"([{"key":"salesTax"},{"key":"mainCash","accountId":"a1"}])"), "ok"),
        row("set default accounts", setLinks, "PUT", "/default-accounts",
            R"([{"key":"mainCash"},{"key":"purchaseReturnsImport","accountId":"a7"}])", none, "noContent"),
        row("set no default accounts", clearLinks, "PUT", "/default-accounts", "[]", none, "noContent"),
        row("set default accounts answered 200", clearLinks, "PUT", "/default-accounts", "[]",
            ScriptedReply::json(200, "{}"), "undocumented"),
    });
}

QCoro::Task<Ops::ExportAccounts::Output> exportAs(api::Client client, S::ReportFormat format) {
    const Ops::ExportAccounts::Input input{.path = company, .query = {format, S::FileLanguage::ar}};
    co_return co_await client.exportAccounts(input);
}

QCoro::Task<Ops::CostCentresFile::Output> costCentresFile(api::Client client) {
    const Ops::CostCentresFile::Input input{.path = company, .query = {S::FileLanguage::en}};
    co_return co_await client.costCentresFile(input);
}

TEST_F(AccountsOperationsTest, TheReplyContentTypeChoosesTheFileCase) {
    using Kind = api::FileBody::Kind;
    struct Row {
        std::optional<std::string> contentType;
        std::optional<Kind> kind; // absent: the call fails
    };
    const std::vector<Row> rows = {
        {"text/csv", Kind::csv},
        {"TEXT/CSV; charset=utf-8", Kind::csv},
        {api::xlsxType, Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {api::pdfType, Kind::pdf},
        {std::nullopt, Kind::pdf},
        {"text/html", std::nullopt},
        {"application/json", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.contentType.value_or("(none)"));
        // The chart is asked for as a PDF: the reply, not the request, decides.
        ScriptedReply reply = ScriptedReply::file(row.contentType.value_or(""), "file bytes");
        reply.contentType = row.contentType;
        server.enqueue(reply);
        server.enqueue(reply);
        const auto exported = settle(exportAs(client(), S::ReportFormat::pdf));
        const auto costCentres = settle(costCentresFile(client()));
        if (!row.kind) {
            for (const std::exception_ptr &error : {exported->error, costCentres->error}) {
                const auto *clientError = api::errorAs<api::ClientError>(error);
                ASSERT_NE(clientError, nullptr);
                EXPECT_EQ(clientError->stage, api::ClientError::Stage::deserializer);
                EXPECT_NE(api::errorAs<api::UnacceptableContentType>(clientError->underlying), nullptr);
            }
            continue;
        }
        ASSERT_FALSE(exported->error);
        ASSERT_FALSE(costCentres->error);
        const api::FileBody &body = exported->value->ok().body;
        EXPECT_EQ(body.kind(), *row.kind);
        EXPECT_EQ(costCentres->value->ok().body.kind(), *row.kind);
        EXPECT_EQ(run(body.stream().collect()), QByteArray("file bytes"));
    }
}

TEST_F(AccountsOperationsTest, AFileAccessorOfAnotherCaseNamesItsContentType) {
    server.enqueue(ScriptedReply::file(api::csvType, "a,b\n"));
    const auto out = run(exportAs(client(), S::ReportFormat::pdf));
    const api::FileBody &body = out.ok().body;
    EXPECT_EQ(body.csv(), body.stream());
    try {
        body.pdf();
        ADD_FAILURE() << "pdf() of a CSV body returned";
    } catch (const api::UnexpectedResponseBody &e) {
        EXPECT_EQ(e.expectedContentType, QString::fromLatin1(api::pdfType));
    }
    EXPECT_THROW(body.applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet(),
                 api::UnexpectedResponseBody);
}

QCoro::Task<Ops::ImportAccounts::Output> importChart(api::Client client, std::optional<bool> checkOnly,
                                                     QByteArray file) {
    const Ops::ImportAccounts::Input input{
        .path = company, .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    co_return co_await client.importAccounts(input);
}

TEST_F(AccountsOperationsTest, ImportsSendTheFileAsItIsAndCheckOnlyOnlyWhenSet) {
    struct Row {
        std::optional<bool> checkOnly;
        std::string target;
    };
    const QByteArray file("\x00\xff;\xd9\x86\r\n", 7);
    const std::vector<Row> rows = {
        {std::nullopt, prefix + "/accounts/import"},
        {false, prefix + "/accounts/import?checkOnly=false"},
        {true, prefix + "/accounts/import?checkOnly=true"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.target);
        server.enqueue(ScriptedReply::json(
            200,
            R"({"saved":false,"rows":1,"new":0,"unchanged":0,"errors":[{"row":1,"code":"x","args":{}}]})"));
        const auto out = run(importChart(client(), row.checkOnly, file));
        EXPECT_FALSE(out.ok().body.json.saved);
        EXPECT_EQ(out.ok().body.json.errors.size(), 1);
        const RecordedRequest request = server.lastRequest();
        EXPECT_EQ(request.target, row.target);
        EXPECT_EQ(request.body, file.toStdString());
        EXPECT_EQ(request.header("Content-Type"), std::string("application/octet-stream"));
        EXPECT_EQ(request.header("Content-Length"), std::string("7"));
    }
    // Unset and false are different inputs.
    EXPECT_NE(Ops::ImportCostCentres::Input::Query{}, Ops::ImportCostCentres::Input::Query{false});

    // An empty file still says its length.
    server.enqueue(ScriptedReply::json(200, R"({"saved":true,"rows":0,"new":0,"unchanged":0,"errors":[]})"));
    run(importChart(client(), std::nullopt, {}));
    EXPECT_EQ(server.lastRequest().header("Content-Length"), std::string("0"));
}

// A stream that does not know its length.
class UnsizedSource final : public api::ByteSource {
public:
    QCoro::Task<std::optional<QByteArray>> next() override {
        std::optional<QByteArray> chunk;
        if (!done)
            chunk = QByteArray("C1;Main");
        done = true;
        co_return chunk;
    }
    std::optional<qint64> length() const override { return std::nullopt; }

private:
    bool done = false;
};

TEST_F(AccountsOperationsTest, AnUploadOfUnknownLengthIsWrittenWithoutContentLength) {
    const Ops::ImportCostCentres::Input input{.path = company,
                                              .body = {api::ByteStream(std::make_shared<UnsizedSource>())}};
    api::HttpRequest request;
    std::optional<api::ByteStream> body;
    api::serialize(Ops::ImportCostCentres::route, input, client(), request, body);
    EXPECT_EQ(request.path, QByteArray::fromStdString(prefix + "/cost-centres/import"));
    EXPECT_EQ(request.headers.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(request.headers.value("Content-Length"), std::nullopt);
    EXPECT_EQ(body, input.body.binary);
}

} // namespace
