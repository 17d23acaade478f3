// The item picture's replies and their cap, an import with row errors and the item records' reading rules.
#include "api/ItemsRows.h"

using namespace items_testing;

namespace {

// Only a 404 stands for "no picture", whatever it carries; a picture over the books' cap fails when read.
TEST_F(ItemsOperationsTest, PictureRepliesAndTheirCap) {
    // Each call builds a new request, and the reply has to be queued before that request is run,
    // which is why every use below follows an `enqueue`.
    const auto picture = [&] {
        return outputOf(client(), &api::Client::itemPicture, Ops::ItemPicture::Input{.path = item});
    };
    struct Row {
        const char *name;
        ScriptedReply reply;
        std::string outcome; // a case name, or "fails"
    };
    // A 200 with JSON fails because the picture is accepted only as an octet stream, whereas the
    // 404 rows give the same case with and without an error body.
    const std::vector<Row> rows = {
        {"octet stream", ScriptedReply::file("application/octet-stream", "\x89PNG"), "ok"},
        {"JSON", ScriptedReply::json(200, "{}"), "fails"},
        {"404 without a body", ScriptedReply::empty(404), "notFound"},
        {"404 with an error body", ScriptedReply::error(404, "notFound"), "notFound"},
        {"500", ScriptedReply::error(500, "server.error"), "internalServerError"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        server.enqueue(r.reply);
        const auto outcome = settle(picture());
        // "fails" means the call ended in an exception instead of a case, so the loop moves on
        // before `value` is touched.
        if (r.outcome == "fails") {
            EXPECT_TRUE(outcome->error);
            continue;
        }
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(outcome->value->caseName().toStdString(), r.outcome);
    }

    server.enqueue(
        ScriptedReply::file("application/octet-stream", std::string(api::items::pictureMaxBytes, 'p')));
    // Getting the case does not yet apply the cap; the limit is handed to `collect`. A body of
    // exactly `pictureMaxBytes` must come back whole.
    const api::ByteStream full = run(picture()).ok().body.binary;
    EXPECT_EQ(run(full.collect(api::items::pictureMaxBytes)).size(), api::items::pictureMaxBytes);
    server.enqueue(
        ScriptedReply::file("application/octet-stream", std::string(api::items::pictureMaxBytes + 1, 'p')));
    // One byte over the cap still gives the `ok` case. The refusal comes from `collect`, so a
    // caller that handles errors only around the request would miss it.
    const api::ByteStream over = run(picture()).ok().body.binary;
    const std::exception_ptr tooLong = failure(over.collect(api::items::pictureMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooLong), nullptr);
}

TEST_F(ItemsOperationsTest, AnImportReportsItsRowErrors) {
    server.enqueue(ScriptedReply::json(200, importJson));
    const S::ImportResult result =
        run(outputOf(client(), &api::Client::importItems,
                     Ops::ImportItems::Input{.path = company, .query = {true}, .body = {bytes("rows")}}))
            .ok()
            .body.json;
    EXPECT_FALSE(result.saved);
    // The JSON key is "new", a C++ keyword, hence the underscore in the member's name.
    EXPECT_EQ(result._new, 1);
    // An assertion that stops the test, because `first()` below needs a non-empty list.
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_EQ(result.errors.first().row, 3);
    // Two codes are in play: the error's own, "item.unknown", and the one inside its `args`, "Z9".
    // The members of `args` are looked up by name in `additionalProperties`.
    EXPECT_EQ(result.errors.first().args.additionalProperties.value(QStringLiteral("code")),
              QStringLiteral("Z9"));
    // An import answered with something other than JSON is no result.
    server.enqueue(ScriptedReply::file("text/csv", "saved"));
    EXPECT_TRUE(settle(outputOf(client(), &api::Client::importItems,
                                Ops::ImportItems::Input{.path = company, .body = {bytes("rows")}}))
                    ->error);
}

TEST_F(ItemsOperationsTest, RecordsReadByTheirRules) {
    struct Row {
        const char *name;
        std::function<void()> read;
        // The path the decoder must report, with dots between members and an index for list
        // entries, as in "codes[0].kind".
        std::optional<QString> failingAt; // absent: reads
    };
    // Replaces the first occurrence of `from` in `viewJson` when the row is run. `from` must occur
    // there: otherwise `replace` throws `std::out_of_range`, which the loop below does not catch.
    // An empty pair is found at position 0 and replaces nothing, which gives the view as sent.
    const auto view = [](const std::string &from, const std::string &to) {
        return [=] {
            std::string text = viewJson;
            text.replace(text.find(from), from.size(), to);
            api::decodeJson<S::ItemView>(QByteArray::fromStdString(text));
        };
    };
    const auto page = [](const char *text) { return [=] { api::decodeJson<S::ItemPage>(text); }; };
    // An optional kind may be null, but a text outside its set fails, even if only the letter case
    // differs; a required member fails when null or absent. The number rows use 2147483648, one
    // more than a signed 32-bit integer holds.
    const std::vector<Row> rows = {
        {"a view as sent", view("", ""), std::nullopt},
        {"a price sent as a number", view(R"("sale":"1.50")", R"("sale":1.5)"), "card.prices.sale"},
        {"a kind outside the four", view(R"("kind":"ready")", R"("kind":"finished")"), "card.kind"},
        {"a kind in other letter case", view(R"("kind":"ready")", R"("kind":"Ready")"), "card.kind"},
        {"a null kind", view(R"("kind":"ready")", R"("kind":null)"), std::nullopt},
        {"a measure with a capital", view(R"("kind":"ready")", R"("measure":"Piece")"), "card.measure"},
        {"a card without prices", view(R"("prices":{"sale":"1.50"},)", ""), "card.prices"},
        {"a code kind unknown", view(R"("kind":"barcode")", R"("kind":"qr")"), "codes[0].kind"},
        {"a view without its purchase with tax", view(R"(,"purchaseWithTax":"1.15")", ""), "purchaseWithTax"},
        {"a number past 32 bits", view(R"("number":7)", R"("number":2147483648)"), "number"},
        {"an empty page", page(R"({"totalCount":0,"items":[]})"), std::nullopt},
        {"a page without items", page(R"({"totalCount":0})"), "items"},
        {"a row without prices",
         page(R"({"totalCount":1,"items":[{"id":"i","version":1,"code":"c","name":"n","isActive":true}]})"),
         "items[0].prices"},
        {"a change count null", [] { api::decodeJson<S::ItemsChanged>(R"({"count":null})"); }, "count"},
        {"a next code without its code", [] { api::decodeJson<S::NextItemCode>(R"({"next":"A2"})"); },
         "code"},
        {"a label count past 32 bits",
         [] {
             api::decodeJson<S::LabelLine>(R"({"itemId":"i","code":"c","count":2147483648,"salePrice":"1"})");
         },
         "count"},
        {"an entry kind outside the seven",
         [] { api::decodeJson<S::ItemListInfo>(R"({"id":"e","kind":"size","name":"n"})"); }, "kind"},
        {"a store without its active flag",
         [] { api::decodeJson<S::StoreInfo>(R"({"id":"s","number":1,"nameAr":"n","branchId":"b"})"); },
         "isActive"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.read();
            // The streamed message is evaluated only when the expectation fails, that is when
            // `failingAt` holds a value, so dereferencing it here is valid.
            EXPECT_FALSE(r.failingAt) << "read, expected to fail at " << r.failingAt->toStdString();
        } catch (const api::DecodingError &e) {
            // Stops the test before the next line dereferences `failingAt`, should a row that was
            // meant to read throw instead.
            ASSERT_TRUE(r.failingAt) << e.what();
            EXPECT_EQ(e.path, *r.failingAt);
        }
    }
    // Optional keys without a value are left out of what is written; false is a value.
    EXPECT_EQ(api::toJson(S::LabelOrder{}).toObject(), api::parseJson(R"({"lines":[]})").toObject());
    // Both sides are compared as JSON objects, so the order of members plays no part here.
    EXPECT_EQ(api::toJson(S::ItemsChange{{QStringLiteral("i1")}, S::ItemsChangeOf::group}).toObject(),
              api::parseJson(R"({"itemIds":["i1"],"what":"group"})").toObject());
    EXPECT_EQ(api::toJson(S::ItemListInput{QStringLiteral("Box")}).toObject(),
              api::parseJson(R"({"name":"Box"})").toObject());
    // A null for an optional flag reads the same as a missing one.
    EXPECT_EQ(api::decodeJson<S::LabelOrder>(R"({"lines":[],"isSign":null})").isSign, std::nullopt);
    // A decimal text keeps its characters; notes absent and notes empty are two cards.
    const auto read = api::decodeJson<S::ItemView>(QByteArray::fromStdString(viewJson));
    EXPECT_EQ(read.card.prices.sale, QStringLiteral("1.50"));
    S::ItemCard empty = read.card;
    // This sets the optional to an empty text, while the card as read has no notes at all; the
    // inequality below rests on that difference.
    empty.notes = QString();
    EXPECT_NE(empty, read.card);
}

} // namespace
