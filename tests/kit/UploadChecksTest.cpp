// What the books refuse before anything is sent: pictures that would remove the stored one or could never be
// read back, and numbers that 32 bits cannot carry.
#include "AccountingKit/admin/Attachments.h"
#include "company/Operations.h"
#include "items/Operations.h"
#include "kit/BooksRows.h"

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

using Save = std::function<QCoro::Task<void>(Books, std::optional<QByteArray>)>;

// One row of the table: save wraps a single books method, with std::nullopt standing for the
// removal of the stored picture, and target is the path expected after base.
struct Picture {
    const char *name;
    Save save;
    qint64 cap; // the most bytes the books read back
    std::string target;
};

class UploadChecksTest : public BooksRowsFixture {};

} // namespace

TEST_F(UploadChecksTest, APictureIsSentOnlyWhenItCanBeReadBackAndOnlyNoneRemovesIt) {
    const std::vector<Picture> pictures = {
        {"item picture",
         [](Books b, std::optional<QByteArray> p) { return b->savePicture(std::move(p), u"i1"_s); },
         api::items::pictureMaxBytes, "/items/i1/picture"},
        {"company logo", [](Books b, std::optional<QByteArray> p) { return b->saveLogo(std::move(p)); },
         api::company::logoMaxBytes, "/logo"},
        {"agreement picture",
         [](Books b, std::optional<QByteArray> p) {
             // Both arguments have to come out in the path: g1 and 1 give
             // /agreements/g1/pictures/1.
             return b->saveAgreementPicture(u"g1"_s, 1, std::move(p));
         },
         4 * 1024 * 1024, "/agreements/g1/pictures/1"},
    };
    // Set once for the whole loop. Because 204 is a success, a refused picture that went out after
    // all would raise no error, and the ASSERT on the error would catch it.
    answer(ScriptedReply::empty(204));
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name);
        struct Refused {
            const char *name;
            QByteArray bytes;
            QString code;
        };
        // r.bytes is a QByteArray, so even the empty one reaches save as an optional that holds a
        // value. That is what tells a file that read as nothing from the std::nullopt of a
        // removal.
        const std::vector<Refused> refused = {
            {"a file that read as nothing", QByteArray(), u"client.fileUnreadable"_s},
            {"one byte past the cap", QByteArray(picture.cap + 1, 'p'), u"client.fileTooLarge"_s},
        };
        for (const Refused &r : refused) {
            SCOPED_TRACE(r.name);
            server.clear();
            const std::optional<kit::ServerError> error =
                serverError(failure(picture.save(books(), r.bytes)));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, r.code);
            EXPECT_EQ(server.requestCount(), 0u) << "nothing is sent";
        }
        // Drops what earlier calls recorded, so that sent[0] is the save at the cap and sent[1]
        // the removal.
        server.clear();
        run(picture.save(books(), QByteArray(picture.cap, 'p')));
        run(picture.save(books(), std::nullopt));
        const std::vector<RecordedRequest> sent = server.requests();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].target, base + picture.target);
        EXPECT_EQ(qint64(sent[0].body.size()), picture.cap) << "a picture at the cap goes whole";
        EXPECT_EQ(sent[1].body, "") << "only an explicit removal sends an empty body";
    }
}

TEST_F(UploadChecksTest, NumbersPast32BitsAreRefusedNeverWrapped) {
    const std::vector<std::function<QCoro::Task<void>(Books, qint64)>> calls = {
        [](Books b, qint64 n) {
            return done(b->archive(kit::AttachmentFilter(std::nullopt, std::nullopt), n));
        },
        [](Books b, qint64 n) { return done(b->setBackupPlan(n)); },
    };
    // A number that gets past the check still raises an error, the server's own 403, so the code
    // and the request count are what tell a refusal from a sent number.
    answer(ScriptedReply::error(403, "auth.forbidden"));
    for (size_t i = 0; i < calls.size(); ++i) {
        // Cut to 32 bits these would turn into believable numbers: 2^32 + 1 into 1, 2^31 into
        // -2147483648, and -2^31 - 1 into 2147483647.
        for (const qint64 number : {(qint64(1) << 32) + 1, qint64(1) << 31, -(qint64(1) << 31) - 1}) {
            SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(number));
            server.clear();
            const std::optional<kit::ServerError> error = serverError(failure(calls[i](books(), number)));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, u"client.numberTooLarge"_s);
            EXPECT_EQ(server.requestCount(), 0u);
        }
        server.clear();
        // 2147483647 passes the check; the failure expected here is the server's 403, after one
        // request.
        EXPECT_TRUE(failure(calls[i](books(), (qint64(1) << 31) - 1)));
        EXPECT_EQ(server.requestCount(), 1u) << "the largest 32-bit number is sent";
    }
}
