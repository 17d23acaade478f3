// The open company's setup calls: the logo (none only for a 404), the capped downloads, the audit file's
// query, users' defaults and the reload they cause, the exchange rate's typed text and the movement lock.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "company/Operations.h"
#include "core/Coding.h"
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "kit/BooksFixture.h"
#include "support/ApiFixture.h"

#include <QTimeZone>

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

// The common start of the request targets checked below. sent() and the reply routing in
// OwnDefaultsReloadTheBooks cut off exactly this many characters, so the text must match the
// workspace and company that books() opens. For example, a target of base + "/logo" becomes
// "/logo".
const std::string base = "/api/v1/workspaces/w1/companies/c1";

using Books = std::shared_ptr<kit::CompanyBooks>;

// Like the wrappers that follow, this takes its arguments by value: a coroutine keeps its
// parameters in its own frame, so the shared pointer lives until the awaited call ends. With a
// reference parameter, the temporary from books() could be gone while the coroutine is still
// suspended.
QCoro::Task<std::optional<QByteArray>> logoOf(Books books) {
    std::optional<QByteArray> logo = co_await books->logo();
    co_return logo;
}
QCoro::Task<void> savedLogo(Books books, std::optional<QByteArray> logo) {
    co_await books->saveLogo(std::move(logo));
}
QCoro::Task<QByteArray> logFileOf(Books books, kit::LogFilter filter, S::ReportFormat format) {
    QByteArray file = co_await books->logFile(std::move(filter), format);
    co_return file;
}
QCoro::Task<QByteArray> attachmentOf(Books books, QString id) {
    QByteArray file = co_await books->archivedAttachment(std::move(id));
    co_return file;
}
QCoro::Task<void> defaultsSet(Books books, QString user, std::optional<QString> store,
                              std::optional<QString> cash) {
    co_await books->setDefaults(std::move(user), std::move(store), std::move(cash));
}
QCoro::Task<void> rateSaved(Books books, QString typed) {
    // Currency and day are fixed, so the rate text is what varies between calls, and the expected
    // bodies in the exchange rate test repeat these two values. fromIso gives an optional; it is
    // dereferenced unchecked, which holds because the literal is a real day.
    co_await books->saveExchangeRate(QStringLiteral("USD"), *kit::Day::fromIso(u"2024-03-01"),
                                     std::move(typed));
}
QCoro::Task<std::optional<kit::Day>> lockOf(Books books) {
    std::optional<kit::Day> day = co_await books->closedUntil();
    co_return day;
}
// An absent day removes the lock; the request then carries an empty object.
QCoro::Task<void> closedUpTo(Books books, std::optional<kit::Day> until) {
    co_await books->closeUntil(std::move(until));
}

QCoro::Task<S::CompanyCard> cardOf(Books books) {
    S::CompanyCard card = co_await books->card();
    co_return card;
}
QCoro::Task<S::CompanyCard> cardSaved(Books books, S::CompanyCard card) {
    S::CompanyCard saved = co_await books->save(std::move(card));
    co_return saved;
}
QCoro::Task<QMap<QString, QList<QString>>> membersOf(Books books) {
    QMap<QString, QList<QString>> members = co_await books->members();
    co_return members;
}
QCoro::Task<void> rolesSet(Books books, QList<QString> roles, QString user) {
    co_await books->setRoles(std::move(roles), std::move(user));
}
QCoro::Task<void> reportingSet(Books books, std::optional<QString> currency) {
    co_await books->setReportingCurrency(std::move(currency));
}
QCoro::Task<void> lockSet(Books books, bool locked, QString year, std::optional<QString> period) {
    co_await books->setLock(locked, std::move(year), std::move(period));
}

// Tests script a reply with answer(), run one of the wrappers above through run(), settle() or
// failure(), then read what reached the server. The reply has to be in place before the call
// starts. Recorded requests pile up across calls until server.clear(), so a test that compares
// sent() or a count has to clear first or allow for the earlier ones.
class CompanySetupBooksTest : public BooksFixture {
protected:
    // Every request below the company gets `reply`.
    void answer(ScriptedReply reply) {
        // The reply is captured by copy because the handler runs after answer() has returned. A
        // later answer() replaces it for the requests that follow.
        auth.onAuthorised([reply](const RecordedRequest &) { return reply; });
    }

    // Gives the requests in the order they arrived, as method and target below the company, such
    // as "PUT /card". It suits requests under base only: substr throws std::out_of_range for a
    // target shorter than base, and cuts a longer foreign one at the wrong place.
    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        for (const RecordedRequest &r : server.requests())
            lines.push_back(r.method + " " + r.target.substr(base.size()));
        return lines;
    }
};

// A copy, so that it outlives the error it came from, which is often a temporary.
std::optional<kit::ServerError> serverError(const std::exception_ptr &error) {
    const kit::ServerError *found = api::errorAs<kit::ServerError>(error);
    // An error of another type gives nullopt, so a test can also assert that a failure did not
    // come from a server answer, as with the dropped connection below.
    return found ? std::optional<kit::ServerError>(*found) : std::nullopt;
}

// Each row scripts one reply and expects either a value or a ServerError. The status decides
// whether a logo is missing: a 404 means none whatever its body, even an HTML page. For the other
// failures, the code comes from the error record when there is one, and is "server.error" when the
// body is empty or a page.
TEST_F(CompanySetupBooksTest, OnlyA404MeansNoLogo) {
    struct Row {
        const char *name;
        ScriptedReply reply;
        std::optional<QByteArray> logo;   // when the call succeeds
        std::optional<const char *> code; // the ServerError raised, if one is
    };
    ScriptedReply proxyPage = ScriptedReply::file("text/html", "<html>Bad gateway</html>");
    proxyPage.status = 502;
    ScriptedReply htmlMissing = ScriptedReply::file("text/html", "<html>missing</html>");
    htmlMissing.status = 404;
    // In "\x89PNG" the hex escape stops at P, which is no hex digit, so the text is four bytes,
    // the first of them not valid UTF-8 by itself. A logo decoded as text on the way would not
    // compare equal.
    const std::vector<Row> rows = {
        {"a logo", ScriptedReply::file("application/octet-stream", "\x89PNG"), QByteArray("\x89PNG"), {}},
        {"404 without a body", ScriptedReply::empty(404), std::nullopt, {}},
        {"404 with the error record", ScriptedReply::error(404, "notFound"), std::nullopt, {}},
        {"404 with a page", htmlMissing, std::nullopt, {}},
        {"500 without a body", ScriptedReply::empty(500), std::nullopt, "server.error"},
        {"500 with the error record", ScriptedReply::error(500, "server.busy"), std::nullopt, "server.busy"},
        {"a proxy's page", proxyPage, std::nullopt, "server.error"},
        {"403", ScriptedReply::error(403, "auth.forbidden"), std::nullopt, "auth.forbidden"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        answer(r.reply);
        const auto outcome = settle(logoOf(books()));
        // A row with a code expects a failure. The loop moves on after checking it, because a
        // failed call has no value to compare.
        if (r.code) {
            const auto error = serverError(outcome->error);
            // ASSERT ends the whole test, not just this row, but without it the next line would
            // dereference an empty optional.
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, QString::fromLatin1(*r.code));
            continue;
        }
        ASSERT_FALSE(outcome->error);
        // Two layers of optional meet here: the dereference takes off the one that says the call
        // gave a value, and what is left is the logo itself, where nullopt means the company has
        // none.
        EXPECT_EQ(*outcome->value, r.logo);
    }

    // A logo that is not an octet stream, and a connection cut mid-body, are failures too.
    answer(ScriptedReply::file("image/png", "\x89PNG"));
    EXPECT_TRUE(failure(logoOf(books())));
    ScriptedReply cut = ScriptedReply::file("application/octet-stream", std::string(4096, 'x'));
    // The body is 4096 bytes long and the connection drops after 100, so the client sees a
    // transfer that ends early. That has to surface as an error, not as a short logo.
    cut.dropAfter = 100;
    answer(cut);
    const std::exception_ptr dropped = failure(logoOf(books()));
    EXPECT_TRUE(dropped);
    // No complete answer arrived, so there is no server code to report; the transport error itself
    // reaches the caller.
    EXPECT_FALSE(serverError(dropped));
    EXPECT_NE(api::errorAs<api::TransportError>(dropped), nullptr) << "the client's wrapper is taken off";
}

TEST_F(CompanySetupBooksTest, SavingNoLogoSendsZeroBytes) {
    answer(ScriptedReply::empty(204));
    run(savedLogo(books(), std::nullopt));
    run(savedLogo(books(), QByteArray("\x89PNG")));
    const std::vector<RecordedRequest> requests = server.requests();
    // The count is asserted first because the checks below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    for (const RecordedRequest &r : requests) {
        EXPECT_EQ(r.method, "PUT");
        EXPECT_EQ(r.target, base + "/logo");
        EXPECT_EQ(r.header("Content-Type"), std::string("application/octet-stream"));
    }
    EXPECT_EQ(requests[0].body, "");
    // An explicit length of zero shows that the removal goes out as a real, empty body, with the
    // same method, target and content type as an upload.
    EXPECT_EQ(requests[0].header("Content-Length"), std::string("0"));
    EXPECT_EQ(requests[1].body, "\x89PNG");

    // Any other success is no sure save: the logo may have been stored.
    answer(ScriptedReply::json(200, "{}"));
    // The call counts 204 as its success, so a 200 with a body is reported as "client.unanswered"
    // instead of being taken as saved.
    const std::exception_ptr refused = failure(savedLogo(books(), std::nullopt));
    const auto *status = api::errorAs<kit::ServerError>(refused);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, QStringLiteral("client.unanswered"));
}

// Each download is read under its cap: exactly the cap arrives, one byte more is refused with an error the
// user can read, as soon as the declared length shows it.
TEST_F(CompanySetupBooksTest, DownloadsAreCapped) {
    // Shared by the audit file row below, which needs some filter but does not look at the query
    // it makes.
    const kit::LogFilter everything(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    struct Row {
        const char *name;
        const char *contentType;
        qint64 cap;
        const char *size; // the cap as the error shows it
        // Lets one loop drive three calls with different arguments. The audit row's lambda
        // captures the filter, but it is a plain function that copies it into logFileOf's
        // parameter before returning, so the running coroutine does not depend on the closure.
        std::function<QCoro::Task<QByteArray>(Books)> read;
        // Sending the whole cap means building a string of that length in memory. The audit file,
        // with the largest cap shown, leaves this out and checks the refusal alone.
        bool wholeCapSent; // a body of exactly the cap is sent and read back
    };
    const std::vector<Row> rows = {
        {"logo", "application/octet-stream", api::company::logoMaxBytes, "2",
         [](Books b) -> QCoro::Task<QByteArray> {
             // The logo call gives an optional, while the rows share a plain byte array. A missing
             // logo turns into an empty array, whose size of 0 would fail the comparison with the
             // cap.
             std::optional<QByteArray> logo = co_await b->logo();
             co_return logo.value_or(QByteArray());
         },
         true},
        {"archived attachment", "application/octet-stream", api::journals::attachmentDownloadMaxBytes, "20",
         [](Books b) { return attachmentOf(b, QStringLiteral("at1")); }, true},
        {"audit file", "application/pdf", api::journals::renderedFileMaxBytes, "200",
         [everything](Books b) { return logFileOf(b, everything, S::ReportFormat::pdf); }, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.wholeCapSent) {
            answer(ScriptedReply::file(r.contentType, std::string(size_t(r.cap), 'a')));
            EXPECT_EQ(run(r.read(books())).size(), r.cap);
        }
        ScriptedReply tooLong = ScriptedReply::file(r.contentType, "");
        // The body is empty and only the declared length is over the cap, by one byte. The refusal
        // therefore has to come from the header, before any content is read.
        tooLong.declaredLength = size_t(r.cap + 1);
        answer(tooLong);
        const std::exception_ptr refused = failure(r.read(books()));
        const auto error = serverError(refused);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, QStringLiteral("client.fileTooLarge"));
        // The error carries the cap as display text, such as "20" for the attachment, not as a
        // number of bytes.
        EXPECT_EQ(error->args.value(QStringLiteral("size")), QString::fromLatin1(r.size));
    }
    // Nothing is cleared between rows, so positions follow from the table: the logo row sends two
    // requests (0 and 1), the attachment row two more (2 and 3), and the audit row one (4). Index
    // 2 is thus the first attachment download.
    const std::vector<std::string> targets = sent();
    EXPECT_EQ(targets.front(), "GET /logo");
    EXPECT_EQ(targets[2], "GET /attachments/at1/file");
}

TEST_F(CompanySetupBooksTest, AuditFileNamesTheZoneFormatAndLanguage) {
    kit::Texts &texts = kit::Texts::shared();
    // The language lives in an object shared by the whole process. It is put back at the end so
    // that other tests do not inherit Arabic; the checks in between are EXPECTs, so a failed one
    // still reaches that line.
    const kit::Language before = texts.language();
    answer(ScriptedReply::file("text/csv", "a,b"));
    // The dates as this machine's zone gives them, written by the client's date coding.
    const auto start = [](int y, int m, int d) {
        return api::escape(api::ServerDates::shared().encode(
                               QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::systemTimeZone())))
            .toStdString();
    };
    // Taken from the machine running the test and escaped like the query, so the expected text
    // holds in whatever zone the test runs.
    const std::string zone = api::escape(QString::fromUtf8(QTimeZone::systemTimeZoneId())).toStdString();

    // The range ends on 2024-12-31 and the query's "to" is the start of 2025-01-01. The space in
    // "u 1" shows that values are escaped: it is expected as "u%201".
    kit::LogFilter filter(kit::Day::fromIso(u"2024-03-01"), kit::Day::fromIso(u"2024-12-31"),
                          QStringLiteral("u 1"), QStringLiteral("j1"), true);
    filter.verb = QStringLiteral("posted");
    texts.use(kit::Language::en);
    // The scripted reply stays CSV while a spreadsheet is asked for: the bytes come back
    // untouched, and the reply's type is not matched against the requested format.
    EXPECT_EQ(run(logFileOf(books(), filter, S::ReportFormat::xlsx)), QByteArray("a,b"));
    // The file is always the company's log; the last day is whole, up to the start of the next year.
    EXPECT_EQ(server.lastRequest().target,
              base + "/audit/file?entityId=j1&userId=u%201&verb=posted&from=" + start(2024, 3, 1) +
                  "&to=" + start(2025, 1, 1) + "&zone=" + zone + "&format=xlsx&language=en");
    // The Accept header lists the file types together with JSON, although this call asks for one
    // format; the format itself travels in the query.
    EXPECT_EQ(server.lastRequest().header("Accept"),
              std::string("application/json, application/pdf, "
                          "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, text/csv"));

    // An empty text is left out, a blank one sent; Arabic is every other language's file language.
    texts.use(kit::Language::ar);
    // With nothing to filter by, the query shrinks to zone, format and language, which go out
    // regardless.
    kit::LogFilter plain(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    run(logFileOf(books(), plain, S::ReportFormat::pdf));
    EXPECT_EQ(server.lastRequest().query, "zone=" + zone + "&format=pdf&language=ar");
    plain.text = QStringLiteral(" ");
    run(logFileOf(books(), plain, S::ReportFormat::csv));
    EXPECT_EQ(server.lastRequest().query, "text=%20&zone=" + zone + "&format=csv&language=ar");
    texts.use(before);
}

TEST_F(CompanySetupBooksTest, OwnDefaultsReloadTheBooks) {
    const std::string mineJson = R"({"userId":"u1","storeId":"st9"})";
    // Routes by path because one save can set off several requests that need different bodies. The
    // JSON is captured by copy for use after this statement.
    auth.onAuthorised([mineJson](const RecordedRequest &request) {
        const std::string below = request.path.substr(base.size());
        // The prefix ends in "u" so that it matches the users u1 and u2 but not "mine", which has
        // its own reply below.
        if (below.starts_with("/user-defaults/u"))
            return ScriptedReply::empty(204);
        if (below == "/user-defaults/mine")
            return ScriptedReply::json(200, mineJson);
        if (below == "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        // The remaining reads of the reload expect lists, and an empty one is enough for them.
        return ScriptedReply::json(200, "[]");
    });

    // Another user's defaults change nothing the books hold.
    const Books opened = books();
    run(defaultsSet(opened, QStringLiteral("u2"), std::nullopt, std::nullopt));
    EXPECT_EQ(sent(), std::vector<std::string>{"PUT /user-defaults/u2"});
    // Both defaults are absent and are left out of the body, which makes it an empty object.
    EXPECT_TRUE(sameJson(server.lastRequest().body, "{}"));
    // No reload has run on this instance yet, so it holds no defaults of its own.
    EXPECT_FALSE(opened->mine());

    // The signed-in user's own ("u1") are read back with the rest of the reference data.
    server.clear();
    run(defaultsSet(opened, QStringLiteral("u1"), QStringLiteral("st9"), std::nullopt));
    // The comparison fixes the order too: the save goes first, then the five reads. Reading before
    // the save was answered could bring back the old defaults.
    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT /user-defaults/u1", "GET /accounts", "GET /branches",
                                                "GET /cost-centres", "GET /user-defaults/mine",
                                                "GET /currency-settings"}));
    // The save is the first request here, since the reads follow it. The absent cash default does
    // not appear in its body.
    EXPECT_TRUE(sameJson(server.requests().front().body, R"({"storeId":"st9"})"));
    // Asserted because the next line reads through it. The value comes from the reply to
    // "/user-defaults/mine".
    ASSERT_TRUE(opened->mine());
    EXPECT_EQ(opened->mine()->storeId, QStringLiteral("st9"));

    // A refused save reloads nothing.
    server.clear();
    // Replaces the routing above, so a reload, if one were started, would be refused as well and
    // show up in the count.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(403, "auth.forbidden"); });
    const std::exception_ptr refused =
        failure(defaultsSet(opened, QStringLiteral("u1"), std::nullopt, std::nullopt));
    ASSERT_TRUE(serverError(refused));
    // The single request is the refused save; no read came after it.
    EXPECT_EQ(server.requestCount(), 1u);
}

// The rate goes out as typed, with Latin digits and decimal point; the server judges the rest.
TEST_F(CompanySetupBooksTest, ExchangeRateIsSentAsTypedWithLatinDigits) {
    // The answer is the same for each row whatever was typed, since this test looks at the request
    // and not at the stored rate.
    answer(ScriptedReply::json(200, R"({"id":"r1","currency":"USD","date":"2024-03-01","rate":"0.709"})"));
    struct Row {
        const char *name;
        QString typed;
        std::string sent;
    };
    // Digits of either Arabic set and the Arabic decimal separator are replaced one for one, and
    // nothing is parsed or rounded. "٣٫٧٥٢٠" becomes "3.7520" with its last zero, and "1e3" is not
    // expanded to 1000.
    const std::vector<Row> rows = {
        {"Latin", QStringLiteral("0.709"), "0.709"},
        {"Arabic-Indic digits, trailing zero kept", QStringLiteral("٣.٧٥٢٠"), "3.7520"},
        {"Eastern digits", QStringLiteral("۱۲۳۴.۵"), "1234.5"},
        {"the Arabic decimal separator", QStringLiteral("٣٫٧٥٢٠"), "3.7520"},
        {"many decimals", QStringLiteral("0.000123456789"), "0.000123456789"},
        {"anything else as typed", QStringLiteral("1e3"), "1e3"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Clearing before each row makes the count of one request hold for that row alone.
        server.clear();
        const std::exception_ptr error = failure(rateSaved(books(), r.typed));
        ASSERT_FALSE(error);
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(sent(), std::vector<std::string>{"PUT /exchange-rates"});
        // The rate is a JSON string, not a number: "3.7520" keeps its trailing zero and no digits
        // pass through floating point. The two raw literals supply the quotes on either side of
        // the rate.
        EXPECT_TRUE(sameJson(server.lastRequest().body,
                             R"({"currency":"USD","date":"2024-03-01","rate":")" + r.sent + R"("})"))
            << server.lastRequest().body;
    }
}

TEST_F(CompanySetupBooksTest, MovementLockReadsADayOrFails) {
    struct Row {
        const char *reply;
        std::optional<const char *> day; // absent: no lock
        bool fails;
    };
    // A missing key and an explicit null both mean no lock, and unknown keys are ignored. A
    // present text must be a real ISO day: "2024-02-30" has the right shape, but February 2024
    // ends on the 29th, so it fails like the empty text and the slashed date.
    const std::vector<Row> rows = {
        {"{}", std::nullopt, false},
        {R"({"closedUntil":null,"other":1})", std::nullopt, false},
        {R"({"closedUntil":"2024-03-31"})", "2024-03-31", false},
        {R"({"closedUntil":"2024-02-30"})", std::nullopt, true},
        {R"({"closedUntil":""})", std::nullopt, true},
        {R"({"closedUntil":"31/03/2024"})", std::nullopt, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.reply);
        answer(ScriptedReply::json(200, r.reply));
        const auto outcome = settle(lockOf(books()));
        if (r.fails) {
            const auto *error = api::errorAs<api::DecodingError>(outcome->error);
            ASSERT_TRUE(error) << "a malformed day is not read as no lock";
            // The error names the field at fault, so the failure can be traced to the key in the
            // reply.
            EXPECT_EQ(error->path, QStringLiteral("closedUntil"));
            continue;
        }
        ASSERT_FALSE(outcome->error);
        // Both sides are optional days, so one comparison covers the rows with a lock and those
        // without.
        EXPECT_EQ(*outcome->value, r.day ? kit::Day::fromIso(QString::fromLatin1(*r.day)) : std::nullopt);
    }

    answer(ScriptedReply::empty(204));
    run(closedUpTo(books(), kit::Day::fromIso(u"2024-03-31")));
    EXPECT_TRUE(sameJson(server.lastRequest().body, R"({"closedUntil":"2024-03-31"})"));
    run(closedUpTo(books(), std::nullopt));
    // Opening the books again sends an object without the key, not an empty text, which the
    // reading side above would refuse.
    EXPECT_TRUE(sameJson(server.lastRequest().body, "{}"));
    EXPECT_EQ(server.lastRequest().method, "PUT");
    EXPECT_EQ(server.lastRequest().target, base + "/movement-lock");
}

TEST_F(CompanySetupBooksTest, SavedCardUpdatesTheOpenCompany) {
    // Serves as the answer to both the read and the save. Since it stays the same whatever is
    // sent, the test can tell the stored card from the edited one.
    const std::string cardJson =
        R"({"nameAr":"جديد","nameEn":"New","requireApproval":true,"letterheadAr":[],"letterheadEn":[],)"
        R"("cashByDefault":false,"defaultTaxPercent":"5","printsAddress":false,"printsTime":true,"hasLogo":true})";
    answer(ScriptedReply::json(200, cardJson));
    // The right is given at opening so that the check after the save can show that updating the
    // company leaves rights alone.
    const Books opened = books(std::nullopt, {QStringLiteral("company.edit")});
    const S::CompanyCard card = run(cardOf(opened));
    EXPECT_EQ(sent(), std::vector<std::string>{"GET /card"});
    EXPECT_EQ(card.hasLogo, true);

    // The card as the server stored it, not as sent, is what the company takes.
    S::CompanyCard edited = card;
    // This name appears only in the request. If the books kept what was sent, it would show up in
    // the checks below in place of the server's name.
    edited.nameAr = QStringLiteral("مسودة");
    server.clear();
    const S::CompanyCard saved = run(cardSaved(opened, edited));
    EXPECT_EQ(saved, card);
    EXPECT_EQ(server.lastRequest().method, "PUT");
    EXPECT_EQ(server.lastRequest().target, base + "/card");
    const S::CompanyInfo company = opened->company();
    // The card carries no id, so this one must survive from the company as it was opened while the
    // card's fields are written over it.
    EXPECT_EQ(company.id, QStringLiteral("c1"));
    EXPECT_EQ(company.nameAr, QStringLiteral("جديد"));
    EXPECT_EQ(company.nameEn, QStringLiteral("New"));
    EXPECT_TRUE(company.requireApproval);
    EXPECT_EQ(company.cashByDefault, false);
    EXPECT_EQ(company.defaultTaxPercent, QStringLiteral("5"));
    EXPECT_TRUE(opened->can(QStringLiteral("company.edit"))) << "the rights stay as opened";

    // A save answered otherwise than 200 changes nothing here, and says it may have been saved.
    answer(ScriptedReply::empty(204));
    // The card sent here is a blank one, so taking it over without the expected answer would wipe
    // the name checked at the end.
    const std::exception_ptr refused = failure(cardSaved(opened, S::CompanyCard{}));
    const auto *status = api::errorAs<kit::ServerError>(refused);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, QStringLiteral("client.unanswered"));
    EXPECT_EQ(opened->company().nameAr, QStringLiteral("جديد"));
}

TEST_F(CompanySetupBooksTest, MembersReportingCurrencyAndLocks) {
    const Books opened = books();
    answer(
        ScriptedReply::json(200, R"([{"userId":"u1","roleIds":["r1","r2"]},{"userId":"u2","roleIds":[]}])"));
    const QMap<QString, QList<QString>> members = run(membersOf(opened));
    // A member without roles keeps an entry with an empty list, so having no roles stays distinct
    // from not being a member.
    EXPECT_EQ(members, (QMap<QString, QList<QString>>{
                           {QStringLiteral("u1"), {QStringLiteral("r1"), QStringLiteral("r2")}},
                           {QStringLiteral("u2"), {}}}));

    // The reporting currency kept is the one the server answers.
    answer(ScriptedReply::json(200, R"({"baseCurrency":"JOD","reportingCurrency":"USD"})"));
    // The request asks for no reporting currency while the scripted answer names USD. The two
    // differ so that the check below shows which one is kept.
    run(reportingSet(opened, std::nullopt));
    EXPECT_TRUE(sameJson(server.lastRequest().body, "{}"));
    EXPECT_EQ(opened->reportingCurrency(), QStringLiteral("USD"));

    answer(ScriptedReply::empty(204));
    // Drops the two earlier requests, so that sent() and the indexes below start at the role
    // change.
    server.clear();
    // An empty list takes away the member's roles and is still sent as "roleIds":[]. The space in
    // "u 2" becomes %20 inside the path, which gives "u%202".
    run(rolesSet(opened, {}, QStringLiteral("u 2")));
    // The period decides the target: without one the whole year is addressed, with one the path
    // goes on to that period. Unlocking uses the same PUT, with false written out in the body.
    run(lockSet(opened, false, QStringLiteral("y1"), std::nullopt));
    run(lockSet(opened, true, QStringLiteral("y1"), QStringLiteral("p2")));
    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT /members/u%202", "PUT /fiscal-years/y1/lock",
                                                "PUT /fiscal-years/y1/periods/p2/lock"}));
    const std::vector<RecordedRequest> requests = server.requests();
    EXPECT_TRUE(sameJson(requests[0].body, R"({"roleIds":[]})"));
    EXPECT_TRUE(sameJson(requests[1].body, R"({"locked":false})"));
    EXPECT_TRUE(sameJson(requests[2].body, R"({"locked":true})"));
}

} // namespace
