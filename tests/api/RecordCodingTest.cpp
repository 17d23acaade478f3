// The rules every record and enumeration follows on the wire.
#include "core/Coding.h"
#include "records/Identity.h"
#include "records/Shared.h"
#include "records/Tables.h"
#include "support/Printing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace S = Components::Schemas;
using api::DecodingError;

namespace {

// The field is optional so that two inputs can be told apart: the text "null", which names a case
// of the enumeration, and JSON null, which leaves the field empty.
struct LineProbe {
    std::optional<S::IfrsLine> line;
    API_FIELDS(LineProbe, line)
};

// A record nested inside TextsProbe, so that a repeated text also turns up one level down, in a
// field with the same name as its parent's.
struct PartProbe {
    QString a;
    API_FIELDS(PartProbe, a)
};

// Holds a required text, an optional one and a list of nested records: the places where a repeated
// text can sit in a large body.
struct TextsProbe {
    QString a;
    std::optional<QString> b;
    QList<PartProbe> parts;
    API_FIELDS(TextsProbe, a, b, parts)
};

// The order of the fields matters. The required ones, a and d, stand first and last with two
// optional ones between them, so a body can skip the middle and must still reach d. The long name
// quantityText leaves room for near misses such as quantityTexts and quantityTexT.
struct LookupProbe {
    QString a;
    std::optional<qint32> b;
    std::optional<QString> quantityText;
    // The default never stands in for a missing member: a body without d is expected to fail with
    // keyMissing, not to read as 0.
    qint32 d = 0;
    API_FIELDS(LookupProbe, a, b, quantityText, d)
};

// Pairs a 32-bit with a 64-bit integer, to check that each is held to its own range.
struct WidthProbe {
    qint32 small = 0;
    std::optional<qint64> big;
    API_FIELDS(WidthProbe, small, big)
};

API_ENUM(ProbeStatus, draft, posted)

// One field of every kind whose reading the strict reader decides.
struct StrictProbe {
    // Takes the 32-bit number rows. A number fails by its spelling as well as its value: 1.0, 1e2
    // and -0.0 are refused although each equals a whole number, while -0 reads as 0.
    std::optional<qint32> version;
    // Takes the 64-bit rows. A double has no room for the half in 4503599627370497.5, so a reader
    // going through doubles would see a whole number there and accept it.
    std::optional<qint64> size;
    std::optional<QString> text;
    // A byte-order mark inside the quotes belongs to the text, so a marked "posted" matches no
    // case and gives unknownEnum. The same mark ahead of the whole body gives notJson.
    std::optional<ProbeStatus> status;
    // The failing dates are well formed, but their UTC moment leaves the years 1 to 9999.
    // 9999-12-31T23:59:59.999 at -23:59 lands in year 10000, and midnight of 0001-01-01 at +00:01
    // lands a minute before year 1.
    std::optional<QDateTime> at;
    std::optional<QList<WidthProbe>> rows;
    std::optional<api::ArgsPayload> args;
    API_FIELDS(StrictProbe, version, size, text, status, at, rows, args)
};

// The body ends at the first NUL, because QByteArray measures a plain char pointer that way. A
// body with a raw NUL inside has to go to api::decodeJson with its length, as
// RepliesAreReadStrictly does.
template <class T> T decode(const char *json) {
    return api::decodeJson<T>(QByteArray(json));
}

// Meant for records alone: toObject() turns any other JSON value into an empty object, in which no
// key is found.
template <class T> QJsonObject encoded(const T &value) {
    return api::toJson(value).toObject();
}

// Hands the error back so that the caller can check both its kind and its path. An exception of
// another type passes through and fails the test in GoogleTest.
template <class T> DecodingError decodingFailure(const char *json) {
    try {
        decode<T>(json);
    } catch (const DecodingError &e) {
        return e;
    }
    // ADD_FAILURE records the failure and carries on. FAIL() would not compile here, since it
    // returns without a value.
    ADD_FAILURE() << "decoded: " << json;
    // Only gives the caller something to compare. The test has already failed by now, even if the
    // row expects notJson with an empty path.
    return DecodingError(DecodingError::Kind::notJson, {});
}

TEST(RecordCoding, ApiErrorArgsAreAnObjectOfTexts) {
    const auto empty = decode<S::ApiError>(R"({"code":"notFound","args":{}})");
    EXPECT_EQ(empty.code, QStringLiteral("notFound"));
    EXPECT_TRUE(empty.args.additionalProperties.isEmpty());
    // QJsonObject keeps its keys sorted, so args comes before code whatever order the record
    // declares.
    EXPECT_EQ(QJsonDocument(encoded(empty)).toJson(QJsonDocument::Compact),
              QByteArray(R"({"args":{},"code":"notFound"})"));

    const auto two = decode<S::ApiError>(R"({"code":"x","args":{"max":"3","line":"2"},"message":"ignored"})");
    // The braces open the args record, then its map, then each pair. The pairs stand in the
    // opposite order to the JSON, which makes no difference to a map sorted by key.
    const S::ApiError built{
        QStringLiteral("x"),
        {{{QStringLiteral("line"), QStringLiteral("2")}, {QStringLiteral("max"), QStringLiteral("3")}}}};
    EXPECT_EQ(two, built);
    EXPECT_EQ(qHash(two, 0), qHash(built, 0));
    // A member that no field reads is dropped on decoding, so it cannot come back when the record
    // is encoded.
    EXPECT_FALSE(encoded(two).contains(QStringLiteral("message")));

    struct Row {
        const char *json;
        DecodingError::Kind kind;
        // The place of the fault, with a dot between levels. It is empty when the body as a whole
        // is at fault: an array where an object belongs is a typeMismatch at the root, a body cut
        // short is notJson.
        const char *path;
    };
    const std::vector<Row> rows = {
        {R"({"code":"x","args":{"max":3}})", DecodingError::Kind::typeMismatch, "args.max"},
        {R"({"code":"x"})", DecodingError::Kind::keyMissing, "args"},
        {R"({"code":null,"args":{}})", DecodingError::Kind::valueNull, "code"},
        {R"({"code":1,"args":{}})", DecodingError::Kind::typeMismatch, "code"},
        {R"(["code"])", DecodingError::Kind::typeMismatch, ""},
        {R"({"code":)", DecodingError::Kind::notJson, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        const DecodingError e = decodingFailure<S::ApiError>(row.json);
        EXPECT_EQ(e.kind, row.kind);
        EXPECT_EQ(e.path, QString::fromLatin1(row.path));
    }
}

TEST(RecordCoding, OptionalFieldsAreLeftOutAndNullReadsAsAbsent) {
    const auto company = decode<S::CompanyInfo>(
        R"({"id":"c1","code":"C","nameAr":"شركة","nameEn":null,"baseCurrency":"JOD","requireApproval":true,"permissions":[]})");
    EXPECT_FALSE(company.nameEn);
    EXPECT_FALSE(company.cashByDefault);
    EXPECT_EQ(company.nameAr, QStringLiteral("شركة"));
    const QJsonObject back = encoded(company);
    // Seven members came in and six go out: nameEn was null and is left out, while the empty
    // permissions list is still written.
    EXPECT_EQ(back.size(), 6);
    EXPECT_FALSE(back.contains(QStringLiteral("nameEn")));
    EXPECT_TRUE(back.value(QStringLiteral("permissions")).isArray());

    S::DeleteMyAccountRequest request{QStringLiteral("pw"), {}, std::nullopt};
    EXPECT_FALSE(encoded(request).contains(QStringLiteral("transfers")));
    EXPECT_TRUE(encoded(request).contains(QStringLiteral("closeWorkspaces")));
    // An empty list is a value and is sent as [], unlike std::nullopt, which leaves the key out
    // altogether.
    request.transfers = QList<S::AdminTransfer>{};
    EXPECT_EQ(encoded(request).value(QStringLiteral("transfers")), QJsonValue(QJsonArray()));

    const auto table = decode<S::TableView>(
        R"({"title":"t","columns":[],"rows":[{"cells":[],"isStrong":false,"link":null}],"totals":null})");
    EXPECT_FALSE(table.totals);
    EXPECT_FALSE(table.rows.first().link);
}

TEST(RecordCoding, ReservedWordsTravelUnderThePlainWord) {
    const S::RowLink link{QStringLiteral("journal"), QStringLiteral("j1")};
    EXPECT_EQ(QJsonDocument(encoded(link)).toJson(QJsonDocument::Compact),
              QByteArray(R"({"id":"j1","type":"journal"})"));
    EXPECT_EQ(decode<S::RowLink>(R"({"type":"journal","id":"j1"})"), link);
    // The underscore exists only in C++. On the wire "_type" is just an unknown member, so the
    // required "type" counts as missing, and the error gives the wire name.
    const DecodingError e = decodingFailure<S::RowLink>(R"({"_type":"journal","id":"j1"})");
    EXPECT_EQ(e.kind, DecodingError::Kind::keyMissing);
    EXPECT_EQ(e.path, QStringLiteral("type"));

    const auto result = decode<S::ImportResult>(
        R"({"saved":false,"rows":3,"new":1,"unchanged":0,"completed":null,)"
        R"("errors":[{"row":2,"code":"a","args":{}},{"row":2,"code":"b","args":{}}]})");
    EXPECT_EQ(result._new, 1);
    EXPECT_FALSE(result.completed);
    // ASSERT rather than EXPECT, because at(1) below needs the second element. Both errors name
    // row 2, so the list must keep entries of the same row apart and in order.
    ASSERT_EQ(result.errors.size(), 2);
    EXPECT_EQ(result.errors.at(1).code, QStringLiteral("b"));
    EXPECT_TRUE(encoded(result).contains(QStringLiteral("new")));
    EXPECT_FALSE(encoded(result).contains(QStringLiteral("completed")));
}

TEST(RecordCoding, EnumerationsAreClosedAndExact) {
    EXPECT_EQ(api::wire(S::ItemListKind::_type), QStringLiteral("type"));
    EXPECT_EQ(api::fromWire<S::ItemListKind>(u"type"), S::ItemListKind::_type);
    // Matching is exact: a capital letter or a shortened word gives no case. fromWire reports that
    // with an empty optional, whereas decoding a record throws unknownEnum.
    EXPECT_EQ(api::fromWire<S::CellKind>(u"Amount"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::ReportFormat>(u"xls"), std::nullopt);
    // The list is compared in order, so moving a case breaks this line as surely as adding one.
    EXPECT_EQ(api::allCases<S::ReportFormat>(),
              (QList<S::ReportFormat>{S::ReportFormat::pdf, S::ReportFormat::xlsx, S::ReportFormat::csv}));
    // Adding or removing a case of IfrsLine means changing this count.
    EXPECT_EQ(api::allCases<S::IfrsLine>().size(), 30);
    EXPECT_EQ(api::wire(S::IfrsLine::null), QStringLiteral("null"));

    // "null" the text is a value; JSON null in an optional field is no value.
    EXPECT_EQ(decode<LineProbe>(R"({"line":"null"})").line, S::IfrsLine::null);
    EXPECT_EQ(decode<LineProbe>(R"({"line":null})").line, std::nullopt);
    // An optional field does not soften an unknown word: it fails instead of reading as absent.
    const DecodingError unknown = decodingFailure<LineProbe>(R"({"line":"Cash"})");
    EXPECT_EQ(unknown.kind, DecodingError::Kind::unknownEnum);
    EXPECT_EQ(unknown.path, QStringLiteral("line"));

    // The path counts list elements from zero, so the first column's kind is columns[0].kind.
    EXPECT_EQ(decodingFailure<S::TableView>(
                  R"({"title":"t","columns":[{"title":"a","kind":"Amount","width":3}],"rows":[]})")
                  .path,
              QStringLiteral("columns[0].kind"));
}

// A record's fields are found in any order, beside members no field reads and after fields left out; the
// first member of a name counts, before and after a field that is not where the order puts it.
TEST(RecordCoding, FieldsAreFoundInAnyOrderFirstOfANameCounting) {
    struct Row {
        const char *json;
        LookupProbe expected;
    };
    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    // Where a name repeats, the later values are ignored: with b as 1 then 3 and d as 2 then 4,
    // the record holds 1 and 2. A null counts as the first too, so "b":null followed by "b":5
    // leaves b empty.
    const std::vector<Row> rows = {
        {R"({"a":"x","b":1,"quantityText":"y","d":2})", {x, 1, y, 2}},
        {R"({"d":2,"quantityText":"y","b":1,"a":"x"})", {x, 1, y, 2}},
        {R"({"a":"x","d":2})", {x, {}, {}, 2}},
        {R"({"a":"x","quantityText":"y","d":2})", {x, {}, y, 2}},
        {R"({"zz":1,"a":"x","aa":"no","quantityTexts":"no","quantityTexT":"no","d":2,"quantityText":"y"})",
         {x, {}, y, 2}},
        {R"({"a":"x","a":"w","d":2,"b":1,"b":3,"d":4})", {x, 1, {}, 2}},
        {R"({"b":null,"a":"x","b":5,"d":2})", {x, {}, {}, 2}},
        {R"({"quantityText":"y","a":"x","quantityText":"w","d":2,"a":"v"})", {x, {}, y, 2}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        const LookupProbe read = api::decodeJson<LookupProbe>(QByteArray(row.json));
        // Compared field by field, so that a failure names the field that was misread.
        EXPECT_EQ(read.a, row.expected.a);
        EXPECT_EQ(read.b, row.expected.b);
        EXPECT_EQ(read.quantityText, row.expected.quantityText);
        EXPECT_EQ(read.d, row.expected.d);
    }
    // Each of these fails at d, the last field: it is absent, null, or present only as the longer
    // name dd.
    const std::vector<std::pair<const char *, DecodingError::Kind>> failing = {
        {R"({"a":"x","b":1})", DecodingError::Kind::keyMissing},
        {R"({"b":1,"a":"x","d":null})", DecodingError::Kind::valueNull},
        {R"({"b":1,"a":"x","dd":2})", DecodingError::Kind::keyMissing},
    };
    for (const auto &[json, kind] : failing) {
        SCOPED_TRACE(json);
        try {
            api::decodeJson<LookupProbe>(QByteArray(json));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.kind, kind) << e.what();
            EXPECT_EQ(e.path, QStringLiteral("d"));
        }
    }
}

TEST(RecordCoding, IntegersMustFitTheirWidth) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Read through a
    // double it would come out as 9007199254740992.
    EXPECT_EQ(decode<WidthProbe>(R"({"small":2147483647,"big":9007199254740993})").big, 9007199254740993LL);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // apply only after the literal has its type.
    EXPECT_EQ(decode<WidthProbe>(R"({"small":-2147483648})").small, -2147483647 - 1);
    // In turn: one past the 32-bit maximum, a fraction, a number in quotes, and a size beyond 64
    // bits. The last sits in an optional field and must still fail rather than read as absent.
    for (const char *json :
         {R"({"small":2147483648})", R"({"small":1.5})", R"({"small":"1"})", R"({"small":0,"big":1e30})"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(decodingFailure<WidthProbe>(json).kind, DecodingError::Kind::typeMismatch);
    }
}

// Every value is read as written: what Qt's parser would round, trim or let through fails, naming its place.
TEST(RecordCoding, RepliesAreReadStrictly) {
    struct Row {
        // A std::string and not a char pointer, because one row carries a raw NUL in the middle of
        // its body.
        std::string json;
        DecodingError::Kind kind;
        const char *path;
    };
    using K = DecodingError::Kind;
    // The first two numbers would pass if rounded: as doubles they become exactly 2147483647 and
    // 1. The row with the \x01 byte splits its literal because a hex escape takes every hex digit
    // after it, and the b that follows is one. The "unread" row shows that a member no field reads
    // must still be valid JSON.
    const std::vector<Row> rows = {
        {R"({"version":2147483646.99999999999})", K::typeMismatch, "version"},
        {R"({"version":0.99999999999999999})", K::typeMismatch, "version"},
        {R"({"version":2147483648})", K::typeMismatch, "version"},
        {R"({"version":1.0})", K::typeMismatch, "version"},
        {R"({"version":1e2})", K::typeMismatch, "version"},
        {R"({"version":-0.0})", K::typeMismatch, "version"},
        {R"({"size":4503599627370497.5})", K::typeMismatch, "size"},
        {R"({"size":9223372036854775808})", K::typeMismatch, "size"},
        {R"({"size":-9223372036854775809})", K::typeMismatch, "size"},
        {R"({"rows":[{"small":1},{"small":1,"big":123456789012345678901234567890}]})", K::typeMismatch,
         "rows[1].big"},
        {R"({"text":"a","size":1e400})", K::typeMismatch, "size"},
        {R"({"version":1.})", K::notJson, ""},
        {R"({"version":.5})", K::notJson, ""},
        {R"({"version":01})", K::notJson, ""},
        {std::string(R"({"text":"a)") + '\0' + R"(b"})", K::notJson, ""},
        {"{\"text\":\"a\x01"
         "b\"}",
         K::notJson, ""},
        {R"({"text":"a\qb"})", K::notJson, ""},
        {"{\"text\":\"a\\\xff\"}", K::notJson, ""},
        {"{\"text\":\"a\xc3\"}", K::notJson, ""},
        {R"({"text":"\ud800"})", K::notJson, ""},
        {R"({"text":"a"} {})", K::notJson, ""},
        {R"({"text":"a",})", K::notJson, ""},
        {R"({"text":"a","unread":[1,tru]})", K::notJson, ""},
        {"", K::notJson, ""},
        {"\xef\xbb\xbf{\"status\":\"posted\"}", K::notJson, ""},
        {"{\"status\":\"\xef\xbb\xbfposted\"}", K::unknownEnum, "status"},
        {R"({"status":"\ufeffposted"})", K::unknownEnum, "status"},
        {R"({"at":"9999-12-31T23:59:59.999-23:59"})", K::typeMismatch, "at"},
        {R"({"at":"0001-01-01T00:00:00+00:01"})", K::typeMismatch, "at"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        try {
            // fromStdString keeps the full length, so the bytes after the raw NUL reach the reader
            // too.
            api::decodeJson<StrictProbe>(QByteArray::fromStdString(row.json));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.kind, row.kind) << e.what();
            EXPECT_EQ(e.path, QString::fromLatin1(row.path)) << e.what();
        }
    }

    // Texts and keys keep every code point, a leading byte-order mark and an escaped NUL included.
    const QChar mark(0xFEFF);
    // The literal breaks before the a so that \xbf does not swallow it as a hex digit. The NUL is
    // escaped within the JSON, so the body holds no raw NUL and can go through decode.
    const auto kept =
        decode<StrictProbe>("{\"text\":\"\xef\xbb\xbf\xef\xbb\xbf"
                            "a\\u0000\\ud83d\\ude00\",\"args\":"
                            "{\"\xef\xbb\xbfline\":\"2\",\"line\":\"3\"},\"version\":-0,"
                            "\"size\":-9223372036854775808,\"at\":\"9999-12-31T23:59:59.999Z\"}");
    // Six UTF-16 units: two marks, the letter, the NUL and the surrogate pair of U+1F600. Neither
    // mark may be taken for a byte-order mark and dropped.
    EXPECT_EQ(kept.text, QString(2, mark) + QLatin1Char('a') + QChar(0) + QString::fromUtf16(u"\U0001F600"));
    // The marked key and the plain one are different keys, so neither replaces the other.
    EXPECT_EQ(kept.args->additionalProperties,
              (QMap<QString, QString>{{mark + QStringLiteral("line"), QStringLiteral("2")},
                                      {QStringLiteral("line"), QStringLiteral("3")}}));
    EXPECT_EQ(kept.version, 0);
    EXPECT_EQ(kept.size, std::numeric_limits<qint64>::min());
    EXPECT_EQ(api::toJson(kept).toObject().value(QStringLiteral("at")).toString(),
              QStringLiteral("9999-12-31T23:59:59.999Z"));

    // A free-form value is read by the same reader.
    EXPECT_EQ(
        api::parseJson(R"({"n":[9007199254740993,1.5,true,null],"t":"\ufeffx"})"),
        QJsonValue(QJsonObject{{QStringLiteral("n"), QJsonArray{9007199254740993LL, 1.5, true, QJsonValue()}},
                               {QStringLiteral("t"), mark + QStringLiteral("x")}}));
    EXPECT_THROW(api::parseJson("[1,]"), DecodingError);
}

TEST(RecordCoding, DateTimesUseTheServerForm) {
    using namespace Qt::StringLiterals;
    const api::ServerDates dates;
    const QDateTime moment(QDate(2024, 3, 1), QTime(9, 5, 7, 120), Qt::UTC);
    EXPECT_EQ(dates.encode(moment), QStringLiteral("2024-03-01T09:05:07.120Z"));
    // The same moment at three hours' offset shows 12:05:07 on its own clock, yet is written in
    // UTC.
    EXPECT_EQ(dates.encode(moment.toOffsetFromUtc(3 * 3600)), QStringLiteral("2024-03-01T09:05:07.120Z"));
    // The fraction is read by place, so .12 is 120 milliseconds and not 12.
    EXPECT_EQ(dates.decode(QStringLiteral("2024-03-01T09:05:07.12Z")), moment);
    EXPECT_EQ(dates.decode(QStringLiteral("2024-03-01T12:05:07.120+03:00")), moment);
    EXPECT_EQ(dates.decode(QStringLiteral("2024-03-01T09:05:07Z")), moment.addMSecs(-120));
    // Digits past the third are cut off, not rounded: .9999 gives 999 ms, where rounding would
    // move the moment into 1 March. Lower-case t and z are accepted.
    EXPECT_EQ(dates.decode(QStringLiteral("2024-02-29t23:59:59.9999z")),
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC));
    EXPECT_EQ(dates.decode(QStringLiteral("2025-01-01T00:30:00+01:00")),
              QDateTime(QDate(2024, 12, 31), QTime(23, 30), Qt::UTC));
    // Every field within its range: nothing rolls over into the next minute, day or month.
    const QList<QString> bad = {
        u"2024-03-01"_s,
        u"2024-03-01T09:05:07.Z"_s,
        u"yesterday"_s,
        u"2024-13-01T09:05:07Z"_s,
        u"2024-00-10T09:05:07Z"_s,
        u"2024-01-00T09:05:07Z"_s,
        u"2023-02-29T09:05:07Z"_s,
        u"2024-04-31T09:05:07Z"_s,
        u"2024-12-31T24:00:00Z"_s,
        u"2024-12-31T23:60:00Z"_s,
        u"2024-12-31T23:59:60Z"_s,
        u"2024-12-31T23:59:59+24:00"_s,
        u"2024-12-31T23:59:59+03:60"_s,
        u"0000-01-01T00:00:00Z"_s,
        u"2024-1-01T09:05:07Z"_s,
        u"2024-01-01 09:05:07Z"_s,
        u"2024-01-01T09:05:07"_s,
        u"2024-01-01T09:05:07Zx"_s,
        u"2024-01-01T09:05:07+0300"_s,
        u"٢٠٢٤-01-01T09:05:07Z"_s,
        u" 2024-01-01T09:05:07Z"_s,
    };
    // Among these, 2023 has no 29 February, April has no 31st, and hour 24 and second 60 are
    // refused. The Arabic-Indic year shows that only ASCII digits count, and the space and the
    // trailing x that the whole text must match.
    for (const QString &text : bad) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(dates.decode(text), DecodingError);
    }
    // A reply carrying one fails like any other malformed value.
    EXPECT_THROW(decode<S::LoginResult>(
                     R"({"accessToken":"a","expiresAt":"2024-12-31T24:00:00Z","refreshToken":"r"})"),
                 DecodingError);
    const auto result = decode<S::LoginResult>(
        R"({"accessToken":"a","expiresAt":"2024-03-01T09:05:07Z","refreshToken":"r"})");
    // Read without a fraction but written with one: the encoder puts out three digits even for
    // zero milliseconds.
    EXPECT_EQ(encoded(result).value(QStringLiteral("expiresAt")).toString(),
              QStringLiteral("2024-03-01T09:05:07.000Z"));
}

// The thread reads with one parser: a reading still open, a body that fails and a large body leave each
// other whole.
TEST(RecordCoding, ReadingsOnOneThreadLeaveEachOtherWhole) {
    // Stays open to the end of the test, while a failed reading, a second open one and a 5 MiB one
    // come and go on the same thread.
    const api::JsonReading outer(R"({"a":"x"})");
    EXPECT_THROW(api::JsonReading("[1,"), DecodingError);
    const api::JsonReading inner(R"({"a":"y"})");
    const QByteArray large = "[\"" + QByteArray(5 * 1024 * 1024, 'z') + "\"]";
    EXPECT_EQ(api::parseJson(large).toArray().at(0).toString().size(), 5 * 1024 * 1024);
    // Read only after the others, because a reading that had lost its data to a later one would
    // show it here.
    EXPECT_EQ(outer.root().member("a")->toText(), QStringLiteral("x"));
    EXPECT_EQ(inner.root().member("a")->toText(), QStringLiteral("y"));
    EXPECT_EQ(api::parseJson(R"({"b":1})"), QJsonValue(QJsonObject{{QStringLiteral("b"), 1}}));
}

// A large body's repeated texts each read as written, after texts that differ from them only in one
// character or in their length, short and long, ASCII or not.
TEST(RecordCoding, LargeBodiesReadRepeatedTextsExactly) {
    QStringList texts;
    for (int i = 0; i < 40000; ++i) {
        // Starts over at 3000, so that numbered texts come round again after many different ones
        // have passed.
        const int n = i % 3000;
        // The first test that matches decides, so the multiples of 7 alternate between JOD and
        // JOd, which differ only in the case of one letter. The multiples of 11 that remain get
        // runs of 39 to 42 equal letters, differing in length or letter.
        if (i % 7 == 0)
            texts.append(i % 14 == 0 ? QStringLiteral("JOD") : QStringLiteral("JOd"));
        else if (i % 11 == 0)
            texts.append(QString(39 + i % 4, QLatin1Char('a' + char(n % 3))));
        else if (i % 13 == 0)
            texts.append(QStringLiteral("حساب %1").arg(n));
        else
            texts.append(QStringLiteral("acc-%1").arg(n));
    }
    const QByteArray body = QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
    // Guards the premise: with a smaller body the test would say nothing about large ones.
    ASSERT_GT(body.size(), 256 * 1024);
    EXPECT_EQ(api::decodeJson<QList<QString>>(body), QList<QString>(texts));
}

// A text that a field repeats from one record of a large body to the next reads as written, after a text
// that differs from it in one character, in its length or past its first eight bytes, in a nested record's
// field and after a missing one included.
TEST(RecordCoding, LargeBodiesReadRepeatedFieldTextsExactly) {
    // The order is the point, as each text follows one it could be mistaken for. The run of 39
    // letters and the one ending in b have the same length and differ only in the last character;
    // the equal neighbours are the true repeats.
    const QList<QString> runs{QStringLiteral("JOD"),
                              QStringLiteral("JOD"),
                              QStringLiteral("JOd"),
                              QStringLiteral("JODX"),
                              QString(39, QLatin1Char('a')),
                              QString(38, QLatin1Char('a')) + QLatin1Char('b'),
                              QString(40, QLatin1Char('a')),
                              QString(41, QLatin1Char('a')),
                              QString(41, QLatin1Char('a')),
                              QStringLiteral("حساب"),
                              QStringLiteral("حساب"),
                              QString(),
                              QString(),
                              QStringLiteral("acc-10"),
                              QStringLiteral("acc-11"),
                              QStringLiteral("acc-11")};
    QList<TextsProbe> records;
    for (int i = 0; i < 6000; ++i) {
        // The reference holds only for this pass, since the next emplaceBack may move the list's
        // storage.
        TextsProbe &record = records.emplaceBack();
        record.a = runs.at(i % runs.size());
        // Every fifth record has no b, so a repeat must survive a gap. Halving the index gives the
        // same text to two records in a row: 2 and 3 both take entry 1.
        if (i % 5 != 0)
            record.b = runs.at((i / 2) % runs.size());
        // Zero, one or two parts by turns. Record 5 gets two, holding entries 5 and 6, so the
        // nested field has a sequence of its own.
        for (int part = 0; part < i % 3; ++part)
            record.parts.append({runs.at((i + part) % runs.size())});
    }
    const QByteArray body = api::encodeJson(records);
    ASSERT_GT(body.size(), 256 * 1024);
    EXPECT_EQ(api::decodeJson<QList<TextsProbe>>(body), records);
}

TEST(RecordCoding, EqualRecordsHashAlike) {
    const S::AuditInfo a{1,
                         QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC),
                         std::nullopt,
                         QStringLiteral("u"),
                         QStringLiteral("journal.created"),
                         QStringLiteral("journal"),
                         QStringLiteral("j1"),
                         {},
                         {},
                         {},
                         {},
                         {},
                         {},
                         {},
                         {{QStringLiteral("date"), {}, 2, {}, {}}}};
    // The copy has its own list of changes, so the edit below leaves a as it was.
    S::AuditInfo b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    // One number inside a nested record is enough to make the two unequal. Their hashes are not
    // compared after this, since unequal records may share a hash.
    b.changes[0].line = 3;
    EXPECT_NE(a, b);
    // Three go in and two stay, because the second a equals the first.
    QSet<S::AuditInfo> set{a, b, a};
    EXPECT_EQ(set.size(), 2);
}

} // namespace
