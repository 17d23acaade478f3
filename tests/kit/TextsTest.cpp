/*
 * Tests how Texts finds a sentence in the table of its language, fills its placeholders, chooses
 * plural forms and turns errors into readable text, and then checks the shipped tables against the
 * program's own sources. The lookup tests mostly run on small tables handed in through
 * TextsTestAccess, so their expectations do not move with the shipped wording. The key tests scan
 * the source folders with regular expressions, expand keys joined at run time through
 * runTimeKeys(), and look each result up in both tables under :/i18n/. Settings and
 * Texts::shared() outlive a single test, so the fixture clears the two settings around each of its
 * tests, and the test that switches the shared instance puts its language back.
 */
#include "AccountingKit/Texts.h"
#include "AccountingKit/ServerError.h"
#include "accounts/Records.h"
#include "assets/Records.h"
#include "core/Client.h"
#include "core/Coding.h"
#include "core/Http.h"
#include "core/Operation.h"
#include "employees/Records.h"
#include "items/Records.h"
#include "journals/Records.h"
#include "manufacturing/Records.h"
#include "orders/Records.h"
#include "plans/Records.h"
#include "records/Invoicing.h"
#include "records/Shared.h"
#include "records/Treasury.h"
#include "salesreports/Records.h"
#include "statements/Records.h"
#include "stock/Records.h"
#include "stockreports/Records.h"
#include "subscriptions/Records.h"
#include "workshop/Records.h"

#include "support/Printing.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using kit::Language;
using kit::ServerError;
using kit::Texts;

namespace kit {

// GoogleTest finds this function by argument-dependent lookup, so it has to stand in the namespace
// of Language. A failed comparison then prints the raw code, such as en, in place of gtest's
// fallback output.
inline void PrintTo(Language l, std::ostream *os) {
    *os << l.raw().toStdString();
}

// The tests reach the constructors of Texts and its static helpers through this struct alone.
// Objects are made with new and not std::make_unique, so that the constructor call itself stands
// inside this struct and has this struct's access.
struct TextsTestAccess {
    // The Arabic table comes first and the English second, the order of Language::allCases(). Both
    // parameters have the same type, so swapped arguments would compile and show up only as wrong
    // texts.
    static std::unique_ptr<Texts> make(Texts::Table ar, Texts::Table en, Language language) {
        return std::unique_ptr<Texts>(new Texts({std::move(ar), std::move(en)}, language));
    }
    static Language startLanguage() { return Texts::startLanguage(); }
    // Gives std::nullopt for anything but a flat JSON object of strings; an empty object is a
    // valid, empty table. Callers have to keep the two results apart.
    static std::optional<Texts::Table> readTable(const QByteArray &json) { return Texts::readTable(json); }
    // Ends the process when the table cannot be used, so it may be called only inside a death
    // test. The path says what is read, while the language decides which file name the message
    // gives.
    static void loadTable(Language language, const QString &path) { Texts::loadTable(language, path); }
    // A start's instance, as shared() makes it.
    static std::unique_ptr<Texts> start() { return std::unique_ptr<Texts>(new Texts()); }
};

} // namespace kit

using kit::TextsTestAccess;

namespace {

class TextsTest : public ::testing::Test {
protected:
    // Clearing before the test as well as after it matters: a run that was stopped halfway leaves
    // its settings behind, since TearDown never ran, and the next start would read them.
    void SetUp() override { clearDefaults(); }
    void TearDown() override { clearDefaults(); }
    // Removes the two settings that use() writes. It is static and can be called in the middle of
    // a test, which lets a test prove that a value found later was written after this call.
    static void clearDefaults() {
        QSettings settings;
        settings.remove(u"language"_s);
        settings.remove(u"AppleLanguages"_s);
    }

    // The two tables are uneven on purpose. "only.ar" is missing in English and "count" and "pair"
    // are missing in Arabic, so a fallback to the other language would show at once. The keys
    // error.client.unanswered and error.client.badReply are in neither table: a lookup then
    // returns the key itself, and the tests read from it which key was chosen.
    static std::unique_ptr<Texts> make(Language language) {
        return TextsTestAccess::make(
            {
                {u"greeting"_s, u"مرحبا {name}"_s},
                {u"only.ar"_s, u"عربي"_s},
                {u"error.import.row"_s, u"السطر {line}: قيمة غير صالحة"_s},
                {u"error.client.offline"_s, u"غير متصل"_s},
                {u"error.item.codeTaken"_s, u"الرمز {code} موجود في القائمة."_s},
            },
            {
                {u"greeting"_s, u"Hello {name}"_s},
                {u"count"_s, u"{n} of {n}"_s},
                {u"pair"_s, u"{a} and {b}"_s},
                {u"error.import.row"_s, u"Line {line}: invalid value"_s},
                {u"error.client.offline"_s, u"Offline"_s},
                {u"error.client.replyTooLarge"_s, u"Over {size} MB"_s},
                {u"error.unknown"_s, u"Refused."_s},
                {u"error.item.codeTaken"_s, u"The code {code} is already in the list."_s},
                {u"error.posting.unbalanced"_s, u"Debit {debit}, credit {credit}."_s},
                {u"error.odd"_s, u"{who} refused {} {not closed {x y}"_s},
            },
            language);
    }
};

// An exception that carries a ServerError as a member without being one. Texts::error() has to
// judge it by its own type and leave the inner refusal alone.
struct Wrapping : std::exception {
    ServerError inner{u"import.row"_s};
};

} // namespace

TEST_F(TextsTest, LanguageCases) {
    EXPECT_EQ(Language::fromRaw(u"ar"), Language(Language::ar));
    EXPECT_EQ(Language::fromRaw(u"en"), Language(Language::en));
    // The raw code is matched exactly: no case folding, no trimming, and the empty text is no
    // language.
    for (QStringView bad : {u"AR", u"En", u"", u"fr", u" en"})
        EXPECT_EQ(Language::fromRaw(bad), std::nullopt) << bad.toString().toStdString();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the template list and the braces.
    EXPECT_EQ(Language::allCases(), (std::array<Language, 2>{Language::ar, Language::en}));
    EXPECT_TRUE(Language(Language::ar).isRightToLeft());
    EXPECT_FALSE(Language(Language::en).isRightToLeft());
    EXPECT_EQ(Language(Language::ar).other(), Language::en);
    EXPECT_EQ(Language(Language::en).other(), Language::ar);
    // A Language hashes like its raw text under the same seed, here 7.
    EXPECT_EQ(qHash(Language(Language::en), 7), qHash(u"en"_s, 7));
}

TEST_F(TextsTest, LookupWithArgumentsAndNoFallback) {
    struct Case {
        Language language;
        QString key;
        Texts::Args args;
        QString expected;
    };
    // The two "pair" rows catch replacing one argument after another, in either order. Filling a
    // first with "{b}" gives "{b} and {b}", and b would then turn both into "B and B"; the second
    // row fails in the same way when b is filled first. A key without a text stands in for its
    // text and is filled like one, so "missing {n}" becomes "missing 1". In "{{n}} {n" only the
    // inner closed pair is a placeholder, which gives "{1} {n".
    const Case cases[] = {
        {Language::en, u"greeting"_s, {{u"name"_s, u"Sara"_s}}, u"Hello Sara"_s},
        {Language::ar, u"greeting"_s, {{u"name"_s, u"سارة"_s}}, u"مرحبا سارة"_s},
        {Language::en, u"count"_s, {{u"n"_s, u"3"_s}}, u"3 of 3"_s},
        {Language::en, u"count"_s, {}, u"{n} of {n}"_s},
        {Language::en, u"count"_s, {{u"N"_s, u"3"_s}}, u"{n} of {n}"_s}, // names match case and all
        {Language::en, u"count"_s, {{u"x"_s, u"3"_s}}, u"{n} of {n}"_s},
        {Language::en, u"only.ar"_s, {}, u"only.ar"_s}, // never the other language's text
        {Language::ar, u"count"_s, {{u"n"_s, u"3"_s}}, u"count"_s},
        {Language::en, u"missing {n}"_s, {{u"n"_s, u"1"_s}}, u"missing 1"_s},
        // A value is inserted as it stands and never searched for placeholders again.
        {Language::en, u"pair"_s, {{u"a"_s, u"{b}"_s}, {u"b"_s, u"B"_s}}, u"{b} and B"_s},
        {Language::en, u"pair"_s, {{u"b"_s, u"{a}"_s}, {u"a"_s, u"A"_s}}, u"A and {a}"_s},
        {Language::en, u"greeting"_s, {{u"name"_s, u"<b>x</b> &amp;"_s}}, u"Hello <b>x</b> &amp;"_s},
        {Language::en, u"{{n}} {n"_s, {{u"n"_s, u"1"_s}}, u"{1} {n"_s},
    };
    for (const Case &c : cases) {
        const auto texts = make(c.language);
        EXPECT_EQ((*texts)(c.key, c.args), c.expected) << c.key.toStdString();
    }
}

// A count chooses its plural form by its language's rules; a form the table lacks, a count that is no whole
// number or a key without forms reads the key's own text.
TEST_F(TextsTest, ACountChoosesItsPluralForm) {
    // Arabic gets five forms and English only ".one", and neither table has an ".other" form,
    // because the key's own text plays that part. The "error.n" keys are there for error(), which
    // looks a refusal's code up behind "error.".
    const auto texts = [](Language language) {
        return TextsTestAccess::make({{u"n"_s, u"{count} ن"_s},
                                      {u"n.zero"_s, u"لا شيء"_s},
                                      {u"n.one"_s, u"واحد"_s},
                                      {u"n.two"_s, u"اثنان"_s},
                                      {u"n.few"_s, u"{count} قليل"_s},
                                      {u"n.many"_s, u"{count} كثير"_s},
                                      {u"error.n"_s, u"{count} ن"_s},
                                      {u"error.n.one"_s, u"خطأ واحد"_s}},
                                     {{u"n"_s, u"{count} things"_s},
                                      {u"n.one"_s, u"{count} thing"_s},
                                      {u"error.n"_s, u"{count} errors"_s},
                                      {u"error.n.one"_s, u"{count} error"_s},
                                      {u"plain"_s, u"{count} plain"_s}},
                                     language);
    };
    struct Case {
        // The fields ar and en hold the expected category, arText and enText the finished
        // sentence. Checking both separates a wrong rule from a wrong choice in the table.
        qint64 count;
        QStringView ar;
        QStringView en;
        QString arText;
        QString enText;
    };
    // From 3 on, Arabic goes by the last two digits: 103 ends in 03 and is few like 3, 1011 ends
    // in 11 and is many like 11. 100 and 101 are other, because one stands for the count 1 itself
    // and not for numbers ending in 01. For -1 the sign is ignored when the form is chosen, yet it
    // is still printed, as in "-1 thing".
    const Case cases[] = {
        {0, u"zero", u"other", u"لا شيء"_s, u"0 things"_s},
        {1, u"one", u"one", u"واحد"_s, u"1 thing"_s},
        {2, u"two", u"other", u"اثنان"_s, u"2 things"_s},
        {3, u"few", u"other", u"3 قليل"_s, u"3 things"_s},
        {11, u"many", u"other", u"11 كثير"_s, u"11 things"_s},
        {100, u"other", u"other", u"100 ن"_s, u"100 things"_s},
        {101, u"other", u"other", u"101 ن"_s, u"101 things"_s},
        {103, u"few", u"other", u"103 قليل"_s, u"103 things"_s},
        {1011, u"many", u"other", u"1011 كثير"_s, u"1011 things"_s},
        {-1, u"one", u"one", u"واحد"_s, u"-1 thing"_s},
    };
    const auto arabic = texts(Language::ar);
    const auto english = texts(Language::en);
    for (const Case &c : cases) {
        const Texts::Args args{{u"count"_s, QString::number(c.count)}};
        EXPECT_EQ(kit::pluralCategory(Language::ar, c.count), c.ar) << c.count;
        EXPECT_EQ(kit::pluralCategory(Language::en, c.count), c.en) << c.count;
        EXPECT_EQ((*arabic)(u"n", args), c.arText) << c.count;
        EXPECT_EQ((*english)(u"n", args), c.enText) << c.count;
    }
    // "1.0" equals one but is not written as a whole number, so it reads the key's own text and
    // gives "1.0 things". The next lines show that a word is no count either, that only an
    // argument named count chooses a form, and that a key without forms, or without any text,
    // still works with a count.
    EXPECT_EQ((*english)(u"n", {{u"count"_s, u"1.0"_s}}), u"1.0 things"_s);
    EXPECT_EQ((*english)(u"n", {{u"count"_s, u"one"_s}}), u"one things"_s);
    EXPECT_EQ((*english)(u"n", {{u"number"_s, u"1"_s}}), u"{count} things"_s);
    EXPECT_EQ((*english)(u"plain", {{u"count"_s, u"1"_s}}), u"1 plain"_s);
    EXPECT_EQ((*english)(u"missing", {{u"count"_s, u"1"_s}}), u"missing"_s);
    // This call takes no arguments, so there is no count to go by: it returns the key's own text
    // with its placeholder left in.
    EXPECT_EQ(english->text(u"n", Language::en), u"{count} things"_s);
    // A refusal's arguments choose its form too.
    EXPECT_EQ(english->error(ServerError(u"n"_s, {{u"count"_s, u"1"_s}})), u"1 error"_s);
    // The Arabic singular has no {count} in it. An argument the chosen form does not ask for is
    // simply not shown.
    EXPECT_EQ(arabic->error(ServerError(u"n"_s, {{u"count"_s, u"1"_s}})), u"خطأ واحد"_s);
    EXPECT_EQ(english->error(ServerError(u"n"_s, {{u"count"_s, u"5"_s}})), u"5 errors"_s);
}

// The shipped count lines read right at every count in both languages.
TEST_F(TextsTest, TheShippedCountLinesTakeTheirPluralForms) {
    struct Case {
        qint64 count;
        QString ar;
        QString en;
    };
    // The count alone decides the form, while the total stays at 9 in every row. The Arabic forms
    // for 1 and 2 say the number in the noun itself and show no figure; 0, 100 and 101 share the
    // wording of the key's own text.
    const Case cases[] = {
        {0, u"0 سند، المجموع 9"_s, u"0 vouchers, total 9"_s},
        {1, u"سند واحد، المجموع 9"_s, u"1 voucher, total 9"_s},
        {2, u"سندان، المجموع 9"_s, u"2 vouchers, total 9"_s},
        {3, u"3 سندات، المجموع 9"_s, u"3 vouchers, total 9"_s},
        {11, u"11 سنداً، المجموع 9"_s, u"11 vouchers, total 9"_s},
        {100, u"100 سند، المجموع 9"_s, u"100 vouchers, total 9"_s},
        {101, u"101 سند، المجموع 9"_s, u"101 vouchers, total 9"_s},
    };
    // This is the instance the whole process shares, so its language is remembered here and set
    // again after the loop. Without that, tests running later would start in whatever language the
    // last row used.
    auto &shared = Texts::shared();
    const Language before = shared.language();
    for (const Case &c : cases) {
        const Texts::Args args{{u"count"_s, QString::number(c.count)}, {u"total"_s, u"9"_s}};
        shared.use(Language::ar);
        EXPECT_EQ(shared(u"voucher.listCount", args), c.ar) << c.count;
        shared.use(Language::en);
        EXPECT_EQ(shared(u"voucher.listCount", args), c.en) << c.count;
    }
    // The loop above uses EXPECT and not ASSERT, so this line is reached even after a mismatch.
    shared.use(before);
    // Every English text that counts a noun in the plural has its singular.
    static const QRegularExpression countedNoun(u"\\{count\\} (\\w+ )?\\w+s\\b"_s);
    QFile file(u":/i18n/en.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Texts::Table en = TextsTestAccess::readTable(file.readAll()).value_or(Texts::Table());
    // The pattern allows one word between the count and a word ending in s, so it finds "{count}
    // vouchers" as well as a counted noun with an adjective before it. A match under
    // voucher.listCount demands voucher.listCount.one. Keys ending in ".one" are passed over, or
    // each would need a ".one.one" of its own.
    for (auto it = en.cbegin(); it != en.cend(); ++it)
        if (countedNoun.match(it.value()).hasMatch() && !it.key().endsWith(u".one"_s)) {
            EXPECT_TRUE(en.contains(it.key() + u".one"_s))
                << it.key().toStdString() << ": " << it.value().toStdString();
        }
}

TEST_F(TextsTest, TextInFindAndName) {
    // The current language is English throughout this part, yet text() with a language argument
    // reads the table of that language. A missing key comes back as itself from text() but as
    // std::nullopt from find(), so find() is the call for code that has to know whether a text
    // exists.
    const auto texts = make(Language::en);
    EXPECT_EQ(texts->text(u"only.ar", Language::ar), u"عربي"_s);
    EXPECT_EQ(texts->text(u"only.ar", Language::en), u"only.ar"_s);
    EXPECT_EQ(texts->text(u"count", Language::en), u"{n} of {n}"_s);
    EXPECT_EQ(texts->find(u"greeting"), u"Hello {name}"_s);
    EXPECT_EQ(texts->find(u"only.ar"), std::nullopt);

    // name() takes the Arabic name and an optional English one. In English it falls back to the
    // Arabic name only when the other is absent; in Arabic it takes the first and does not look at
    // the second.
    EXPECT_EQ(texts->name(u"حساب"_s, u"Account"_s), u"Account"_s);
    EXPECT_EQ(texts->name(u"حساب"_s, std::nullopt), u"حساب"_s);
    EXPECT_EQ(texts->name(u"حساب"_s, u""_s), u""_s); // present, though empty
    const auto arabic = make(Language::ar);
    EXPECT_EQ(arabic->name(u"حساب"_s, u"Account"_s), u"حساب"_s);
    EXPECT_EQ(arabic->name(u"حساب"_s, u""_s), u"حساب"_s);
}

TEST_F(TextsTest, ErrorTexts) {
    const auto texts = make(Language::en);
    const ServerError row(u"import.row"_s, {{u"line"_s, u"7"_s}});
    EXPECT_EQ(texts->error(row), u"Line 7: invalid value"_s);
    // The same error wrapped in an exception_ptr has to give the same sentence, since both
    // overloads serve callers that hold the error in different ways.
    EXPECT_EQ(texts->error(std::make_exception_ptr(row)), u"Line 7: invalid value"_s);
    // A code without a text: the general sentence and the code, never the bare key.
    EXPECT_EQ(texts->error(ServerError(u"notFound"_s)), u"Refused. (\u2066notFound\u2069)"_s);
    // The exception's own message does not reach the text: "connection refused" is nowhere in the
    // result. An error of a type that error() does not know reads as a connection problem.
    EXPECT_EQ(texts->error(std::runtime_error("connection refused")), u"Offline"_s);
    EXPECT_EQ(texts->error(Wrapping()), u"Offline"_s); // only the error itself is looked at
    // A thrown int is no std::exception, so the overload for exception_ptr also has to cope with
    // types that have no what().
    EXPECT_EQ(texts->error(std::make_exception_ptr(42)), u"Offline"_s);
    using Transport = api::TransportError;
    // The fixture's table has no text for this key, so the key comes back and proves which one was
    // chosen. The two badReply checks below work the same way.
    EXPECT_EQ(texts->error(Transport(Transport::Kind::unanswered, u"closed"_s)),
              u"error.client.unanswered"_s);
    EXPECT_EQ(texts->error(Transport(Transport::Kind::connection, u"refused"_s)), u"Offline"_s);
    // A null pointer holds nothing to rethrow, and std::rethrow_exception must not be called with
    // one, so it has to be caught before that and gives the offline text.
    EXPECT_EQ(texts->error(std::exception_ptr()), u"Offline"_s);
    // A server that answered outside its documentation is no connection problem.
    EXPECT_EQ(texts->error(api::UnexpectedResponseStatus(u"ok"_s, u"undocumented"_s, {})),
              u"error.client.badReply"_s);
    EXPECT_EQ(texts->error(api::DecodingError(api::DecodingError::Kind::keyMissing, u"id"_s)),
              u"error.client.badReply"_s);
    // A reply past the client's cap has a text of its own, naming the cap.
    EXPECT_EQ(texts->error(api::ReplyTooLarge(api::jsonReplyMaxBytes)), u"Over 256 MB"_s);
    EXPECT_EQ(make(Language::ar)->error(row), u"السطر 7: قيمة غير صالحة"_s);
}

// A refusal whose arguments leave a placeholder unfilled (the server named one otherwise) never shows it:
// a word between blanks is left out with its blank, one against a sign or an end becomes an ellipsis.
TEST_F(TextsTest, ARefusalNeverShowsAPlaceholderNoArgumentFills) {
    struct Case {
        Language language;
        QString code;
        Texts::Args args;
        QString expected;
    };
    // In "The code {code} is already in the list." the placeholder stands between two blanks, so
    // it goes together with one of them. In "Debit {debit}, credit {credit}." a comma and a full
    // stop follow, and each unfilled one becomes an ellipsis, as does {who} at the very start of
    // the last row. "{x y}" holds a blank and "{}" holds nothing, so both stay as written. Plain
    // lookup differs: there an unfilled placeholder remains visible.
    const Case cases[] = {
        {Language::en, u"item.codeTaken"_s, {{u"kind"_s, u"771"_s}}, u"The code is already in the list."_s},
        {Language::en, u"item.codeTaken"_s, {}, u"The code is already in the list."_s},
        {Language::ar, u"item.codeTaken"_s, {{u"kind"_s, u"771"_s}}, u"الرمز موجود في القائمة."_s},
        {Language::en,
         u"item.codeTaken"_s,
         {{u"code"_s, u"771"_s}},
         u"The code 771 is already in the list."_s},
        // A value stands as it came, though it looks like a placeholder.
        {Language::en,
         u"item.codeTaken"_s,
         {{u"code"_s, u"{x}"_s}},
         u"The code {x} is already in the list."_s},
        {Language::en, u"posting.unbalanced"_s, {{u"debit"_s, u"5"_s}}, u"Debit 5, credit \u2026."_s},
        {Language::en, u"posting.unbalanced"_s, {}, u"Debit \u2026, credit \u2026."_s},
        {Language::en, u"import.row"_s, {{u"row"_s, u"7"_s}}, u"Line \u2026: invalid value"_s},
        {Language::ar, u"import.row"_s, {}, u"السطر \u2026: قيمة غير صالحة"_s},
        // Braces that hold no name are no placeholder.
        {Language::en, u"odd"_s, {}, u"\u2026 refused {} {not closed {x y}"_s},
    };
    for (const Case &c : cases) {
        const auto texts = make(c.language);
        EXPECT_EQ(texts->error(ServerError(c.code, c.args)), c.expected) << c.code.toStdString();
    }
}

TEST_F(TextsTest, UseSwitchesNotifiesOnChangeAndAlwaysWritesTheDefaults) {
    const auto texts = make(Language::ar);
    QList<Language> seen;
    // The signal is recorded in a list and not as a flag, so the test sees the number of
    // notifications and their order as well.
    QObject::connect(texts.get(), &Texts::languageChanged, [&seen](Language l) { seen.append(l); });

    texts->use(Language::en);
    EXPECT_EQ(texts->language(), Language::en);
    EXPECT_EQ((*texts)(u"greeting", {{u"name"_s, u"Sara"_s}}), u"Hello Sara"_s);
    // The second use() names the language already in force. Clearing the settings between the two
    // calls proves that it writes them again by itself, while the list of seen signals shows that
    // it notified only once.
    clearDefaults();
    texts->use(Language::en);
    EXPECT_EQ(seen, QList<Language>{Language::en});
    QSettings settings;
    EXPECT_EQ(settings.value(u"language"_s).toString(), u"en"_s);
    EXPECT_EQ(settings.value(u"AppleLanguages"_s).toStringList(), QStringList{u"en"_s});

    // The settings object opened above serves for the checks after this call too: QSettings
    // objects on the same store within one process see each other's changes at once.
    texts->use(Language::ar);
    EXPECT_EQ(seen, (QList<Language>{Language::en, Language::ar}));
    EXPECT_EQ(settings.value(u"language"_s).toString(), u"ar"_s);
    EXPECT_EQ(settings.value(u"AppleLanguages"_s).toStringList(), QStringList{u"ar"_s});
}

TEST_F(TextsTest, StartLanguageReadsOnlyTheLanguageDefault) {
    struct Case {
        std::optional<QVariant> stored;
        Language expected;
    };
    // Only the exact texts ar and en count; unset, wrongly cased and unknown values start in
    // Arabic. The last row stores a list with the single entry "en". QVariant::toString() would
    // turn such a list into "en", so the expected Arabic shows that the type of the stored value
    // matters and not just its text.
    const Case cases[] = {
        {std::nullopt, Language::ar},      {QVariant(u"en"_s), Language::en},
        {QVariant(u"ar"_s), Language::ar}, {QVariant(u"EN"_s), Language::ar},
        {QVariant(u"fr"_s), Language::ar}, {QVariant(QStringList{u"en"_s}), Language::ar},
    };
    for (const Case &c : cases) {
        clearDefaults();
        QSettings settings;
        if (c.stored)
            settings.setValue(u"language"_s, *c.stored);
        // English stands in this second setting for every row, so each row that expects Arabic
        // also proves that the setting had no influence.
        settings.setValue(u"AppleLanguages"_s, QStringList{u"en"_s}); // never read
        EXPECT_EQ(TextsTestAccess::startLanguage(), c.expected)
            << (c.stored ? c.stored->toString().toStdString() : "unset");
        // Reading the start language must not write: the list has to be just as it was stored
        // before the call.
        EXPECT_EQ(settings.value(u"AppleLanguages"_s).toStringList(), QStringList{u"en"_s});
    }
}

TEST_F(TextsTest, TablesMustBeFlatObjectsOfTexts) {
    // A dot in a key has no meaning to the reader: "b.c" is one flat key, whereas a nested object
    // is refused below.
    EXPECT_EQ(TextsTestAccess::readTable(R"({"a": "A", "b.c": "{x}"})"),
              (Texts::Table{{u"a"_s, u"A"_s}, {u"b.c"_s, u"{x}"_s}}));
    EXPECT_EQ(TextsTestAccess::readTable("{}"), Texts::Table());
    // One bad value spoils the whole table, even beside good ones, as in the row with "a" as a
    // text and "b" as null. No partial table is returned, so a mistake cannot hide as a few
    // missing keys.
    for (const char *bad : {R"({"a": 1})", R"({"a": "A", "b": null})", R"({"a": true})", R"({"a": ["A"]})",
                            R"({"a": {"b": "B"}})", R"(["a"])", R"("a")", "", "{", "not json"})
        EXPECT_EQ(TextsTestAccess::readTable(bad), std::nullopt) << bad;
}

TEST_F(TextsTest, AMissingOrBadTableStopsTheProgram) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, and does not go on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message names the file after the language and not after the path that was tried. The
    // second check relies on this: it reads a temporary file, yet expects the same wording for
    // Arabic.
    EXPECT_DEATH(TextsTestAccess::loadTable(Language::en, u":/i18n/none.json"_s),
                 "contracts/i18n/en\\.json is missing from the app");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile bad(dir.filePath(u"ar.json"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"a": 1})");
    // Closing writes the buffered text to disk. The file is then readable JSON with a number for a
    // value, so the program stops over its content and not because the file is absent.
    bad.close();
    EXPECT_DEATH(TextsTestAccess::loadTable(Language::ar, bad.fileName()),
                 "contracts/i18n/ar\\.json is missing from the app");
}

// A table read ahead is the stored language's, whole, and taken once: the instance made after it has the
// texts it would have read itself, and one made later reads its own.
TEST_F(TextsTest, ATableReadAheadIsTheStoredLanguagesShippedTable) {
    // Reads a shipped table directly, without an instance, as the measure for what the instance
    // holds. Any failure gives an empty table, which is why the test asserts below that its own
    // table is not empty: the loop over it would otherwise pass without checking anything.
    const auto shipped = [](Language language) {
        QFile file(u":/i18n/"_s + language.raw() + u".json"_s);
        return file.open(QIODevice::ReadOnly)
                   ? TextsTestAccess::readTable(file.readAll()).value_or(Texts::Table())
                   : Texts::Table();
    };
    const QString key = u"error.client.offline"_s;
    for (const Language stored : Language::allCases()) {
        SCOPED_TRACE(stored.raw().toStdString());
        clearDefaults();
        // The order of the next steps is the point of the test: store a language, begin the read,
        // then store the other one. An instance that looked at the setting again would come up in
        // the second language and fail the comparison below.
        QSettings().setValue(u"language"_s, stored.raw());
        Texts::readAhead();
        // The setting changed after the read began: the start keeps the language it began with.
        QSettings().setValue(u"language"_s, stored.other().raw());
        const std::unique_ptr<Texts> texts = TextsTestAccess::start();
        EXPECT_EQ(texts->language(), stored);
        const Texts::Table own = shipped(stored), other = shipped(stored.other());
        ASSERT_FALSE(own.isEmpty());
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            ASSERT_EQ(texts->text(it.key(), stored), it.value()) << it.key().toStdString();
        // Only the stored language was read ahead, so this checks that the other table can still
        // be reached from the same instance.
        EXPECT_EQ(texts->text(key, stored.other()), other.value(key));
        // Taken: the next instance reads the language stored now.
        EXPECT_EQ(TextsTestAccess::start()->language(), stored.other());
    }
}

TEST_F(TextsTest, SharedInstanceUsesTheShippedTables) {
    Texts &texts = Texts::shared();
    EXPECT_EQ(&texts, &Texts::shared());
    // The free function kit::text() is a short form for the shared instance in its current
    // language, so both calls have to agree whichever language that is.
    EXPECT_EQ(kit::text(u"error.client.offline"), texts.text(u"error.client.offline", texts.language()));
    // A missing text would come back as its key, so a result unlike the key proves that the table
    // has an entry, without fixing the wording here.
    EXPECT_NE(texts.text(u"error.client.offline", Language::ar), u"error.client.offline"_s);
    EXPECT_NE(texts.text(u"error.client.offline", Language::en), u"error.client.offline"_s);
}

// --- Every key the program looks up is in both tables -------------------------------------------------

namespace {

// Source text without comments, so that examples in comments are not taken for lookups.
QString withoutComments(const QString &source) {
    QString out;
    out.reserve(source.size());
    enum { code, string, character, line, block } state = code;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // At the last character there is no next one; the null QChar equals none of the characters
        // it is compared with, so no bounds check is needed further down.
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        switch (state) {
        case code:
            if (c == u'/' && next == u'/') {
                state = line;
                continue;
            }
            if (c == u'/' && next == u'*') {
                state = block;
                ++i;
                continue;
            }
            if (c == u'"')
                state = string;
            else if (c == u'\'')
                state = character;
            break;
        case string:
        case character:
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the literal. Without this the states would be reversed from there on, with
            // code taken for text and text for code.
            if (c == u'\\') {
                out += c;
                out += next;
                ++i;
                continue;
            }
            if ((state == string && c == u'"') || (state == character && c == u'\''))
                state = code;
            break;
        // The newline that ends a line comment is kept, so the code before and after it stays on
        // separate lines.
        case line:
            if (c != u'\n')
                continue;
            state = code;
            break;
        case block:
            if (c == u'*' && next == u'/') {
                state = code;
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

// The keys a source text looks up, in the forms Texts.h asks for.
QSet<QString> keysUsedIn(const QString &source) {
    // A match needs a known call, perhaps a wrapper such as QStringLiteral, and then a literal; a
    // lookup by variable, as in text(key), is not found. The groups close and joined record what
    // follows the literal, which decides below whether it is a whole key or just a beginning.
    static const QRegularExpression use(
        uR"re((?<call>\bServerError\s*[({]|\btext\(|\bt\(|Texts::shared\(\)\())re"
        uR"re(\s*(?<wrap>QStringLiteral\(|QLatin1String(?:View)?\(|QStringView\()?\s*(?:u8|u|L)?"(?<key>[^"\\\n]*)")re"_s
        uR"re((?:_s)?(?<close>\))?\s*(?<joined>\+)?)re"_s);
    QSet<QString> keys;
    for (auto it = use.globalMatch(withoutComments(source)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A refusal carries its code without the prefix, and error() looks it up behind "error.",
        // so ServerError with "b.five" stands for the key error.b.five.
        const bool code = m.captured(u"call").startsWith(u"ServerError");
        // A literal joined with more text is the start of keys made at run time.
        // (a closing parenthesis before the + must be the wrapper's, not the lookup's own)
        const bool joined = m.hasCaptured(u"joined") && (!m.hasCaptured(u"close") || m.hasCaptured(u"wrap"));
        // The star marks a prefix for tableHas() and for the expansion in the key test, which cuts
        // it off again.
        const QString suffix = joined ? u"*"_s : QString();
        keys.insert((code ? u"error."_s : QString()) + m.captured(u"key") + suffix);
    }
    return keys;
}

// The permission keys a source text asks for by name (`books->can(u"journals.post"_s)`).
QSet<QString> permissionsAskedIn(const QString &source) {
    // The pattern wants letters after the dot, so a prefix such as "sales." that is joined with
    // more text at run time is not found. Keys made that way are listed by hand in the permission
    // test.
    static const QRegularExpression asked(
        uR"re(\bcan\(\s*(?:QStringLiteral\()?\s*u?"(?<key>[a-z]+\.[a-zA-Z]+)")re"_s);
    QSet<QString> keys;
    for (auto it = asked.globalMatch(withoutComments(source)); it.hasNext();)
        keys.insert(it.next().captured(u"key"));
    return keys;
}

// The program's sources, by their path under the source folder.
QMap<QString, QString> programSources() {
    QMap<QString, QString> sources;
    const QDir root(QStringLiteral(ACCOUNTING_SOURCE_DIR));
    for (const QString &folder : {u"AccountingKit"_s, u"AccountingUI"_s, u"app"_s}) {
        // A folder that has moved has to fail here. An empty scan would find no keys and the tests
        // built on it would pass without having checked its sources.
        EXPECT_TRUE(root.exists(folder)) << root.filePath(folder).toStdString();
        QDirIterator files(root.filePath(folder), {u"*.h"_s, u"*.cpp"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            // The path serves as the key so that a failure can say in which source a missing text
            // is used.
            sources.insert(root.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
        }
    }
    return sources;
}

// A key ending in a star is satisfied by a single entry that begins with the part before it, so
// "map.*" holds as soon as one "map." key exists. That is a weak check, which is why the key test
// also puts in the single values wherever it knows them.
bool tableHas(const Texts::Table &table, const QString &key) {
    if (!key.endsWith(u'*'))
        return table.contains(key);
    const QString start = key.chopped(1);
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.key().startsWith(start))
            return true;
    return false;
}

// Unlike the quiet reader in the test of the table read ahead, this one records a failure itself.
// It still returns an empty table after one, and the caller goes on with that.
Texts::Table shippedTable(const QString &code) {
    QFile file(u":/i18n/"_s + code + u".json"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    const std::optional<Texts::Table> table = TextsTestAccess::readTable(file.readAll());
    EXPECT_TRUE(table.has_value()) << code.toStdString();
    return table.value_or(Texts::Table());
}

// The key whose plural form `key` is ("key.<category>" of a key the table holds); none for any other key.
std::optional<QString> pluralBase(const Texts::Table &table, const QString &key) {
    // The first group is greedy and reaches to the last dot, so voucher.listCount.one yields
    // voucher.listCount. The ending alone proves nothing: a key such as "a.other" is an ordinary
    // key unless the table also holds "a".
    static const QRegularExpression form(u"^(.+)\\.(zero|one|two|few|many|other)$"_s);
    const QRegularExpressionMatch match = form.match(key);
    if (!match.hasMatch() || !table.contains(match.captured(1)))
        return std::nullopt;
    return match.captured(1);
}

// Returns a set, so a name used twice counts once: "{n} of {n}" gives just n. This lets two
// languages repeat or reorder their placeholders and still compare equal.
QSet<QString> placeholders(const QString &text) {
    static const QRegularExpression placeholder(u"\\{([^{}]*)\\}"_s);
    QSet<QString> names;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// The wire values of an enumeration that name something shown: "null" is no choice and has no text.
template <class E> QStringList shownWires(std::initializer_list<const char16_t *> except = {}) {
    // The values come from the enumeration's own table, so a value added there demands a text
    // without a change in this file. Exceptions are compared as text through QStringView, since
    // comparing the bare pointers would compare addresses.
    QStringList wires;
    for (const QString &wire : api::tableOf<E>().wires)
        if (wire != u"null" && std::none_of(except.begin(), except.end(),
                                            [&](const char16_t *e) { return wire == QStringView(e); }))
            wires.append(wire);
    return wires;
}

// What fills each key the sources make at run time from a prefix and a value ("dashboard." and a kind),
// where the values are this program's or the server's: a prefix alone would pass with any one key under it.
QMap<QString, QStringList> runTimeKeys() {
    namespace S = Components::Schemas;
    // Splits at each single blank, so a doubled blank would give an empty word and with it the
    // bare prefix as a wanted key. Where a list runs over two literals, the blank at the end of
    // the first one keeps two words from growing together.
    const auto words = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
    const QStringList orderKinds = shownWires<S::OrderKind>();
    // Each entry is found by the exact prefix the scan reports without its star, final dot
    // included: "dashboard.*" in the sources looks up "dashboard." here. Two kinds of values come
    // together, those of the schema enumerations and words written out by hand; the latter have to
    // be kept in step with the sources. For cheques the bare "open" is taken out and replaced by
    // "issued.open" and "received.open", because its text depends on the side.
    return {
        {u"accountType."_s, shownWires<S::AccountType>()},
        {u"action.change."_s, shownWires<S::ItemsChangeOf>()},
        {u"action.discount."_s, shownWires<S::ItemListKind>()},
        {u"assetSort."_s, shownWires<S::AssetSort>()},
        {u"cheque.column."_s, words("number dueDate amount customer drawnOn bank note")},
        {u"cheque.state."_s, shownWires<S::ChequeState>({u"open"}) + words("issued.open received.open")},
        {u"cheque.work."_s, words("deposit endorsement return collection stop")},
        {u"comparePeriod."_s, words("1 3 6 12")},
        {u"costMethod."_s, shownWires<S::CostMethod>()},
        {u"dashboard."_s,
         shownWires<S::InvoiceKind>() + shownWires<S::ReportedPaper>() +
             words("papers invoiceCount paperCount total discount tax largest ofDay ofMonth ofYear")},
        {u"details.rate."_s, words("cash days30 days60 days90 days120 later")},
        {u"electronic.state."_s, shownWires<S::ElectronicState>() + words("none")},
        {u"employeeReport."_s, shownWires<S::EmployeeReport>()},
        {u"employeeReportSort."_s, shownWires<S::EmployeeReportSort>()},
        {u"ifrsLine."_s, shownWires<S::IfrsLine>()},
        {u"ifrsTitle."_s, shownWires<S::IfrsTitle>()},
        {u"invoice.state."_s, shownWires<S::InvoiceStatus>()},
        // Net sales is titled in detail.
        {u"invoiceReport."_s,
         shownWires<S::InvoiceReport>({u"netSales"}) +
             words("netSalesDetailed hasNotes hasDiscount withoutCostCentre held taxExempt hasLineDiscount "
                   "withoutTaxedBySale")},
        {u"invoiceReportSort."_s, shownWires<S::InvoiceReportSort>()},
        {u"item."_s, shownWires<S::ItemListKind>() +
                         words("code name hasSerials isActive isMiscellaneous isTaxExempt taxBySalePrice")},
        {u"itemCodeKind."_s, shownWires<S::ItemCodeKind>()},
        {u"itemKind."_s, shownWires<S::ItemKind>()},
        {u"jobType."_s, shownWires<S::JobType>()},
        {u"journal.state."_s, shownWires<S::JournalStatus>()},
        {u"link."_s, shownWires<S::DefaultAccountKey>()},
        {u"logValue."_s, shownWires<S::PaymentMode>() + shownWires<S::TaxTreatment>()},
        {u"maintenanceReport."_s, shownWires<S::MaintenanceReport>()},
        {u"order.date."_s, orderKinds},
        {u"order.number."_s, orderKinds},
        {u"order.state."_s, orderKinds},
        {u"order.unsaved."_s, orderKinds},
        {u"planReport."_s, shownWires<S::PlanReport>()},
        {u"planReportSort."_s, shownWires<S::PlanReportSort>()},
        {u"productionSort."_s, shownWires<S::ProductionSort>()},
        {u"report.cheques."_s, words("all collected notCollected returned stopped")},
        {u"report.movementOrder."_s, words("date number type")},
        {u"riderLevel."_s, shownWires<S::RiderLevel>()},
        {u"serialShow."_s, shownWires<S::SerialShow>()},
        {u"staffAction."_s, shownWires<S::StaffActionKind>()},
        {u"stock.unsaved."_s, shownWires<S::StockVoucherKind>()},
        {u"stockMove."_s, shownWires<S::StockMove>()},
        {u"stockOption."_s,
         words("onlyActive belowCost reorderReached zeroCost hasMoreCodes isScale hasDiscount")},
        {u"stockShow."_s, shownWires<S::StockShow>()},
        {u"stockSort."_s, shownWires<S::StockSort>()},
        {u"subscriptionReport."_s, shownWires<S::SubscriptionReport>()},
        {u"voucher.sort."_s, words("number reference date amount party")},
        {u"voucher.state."_s,
         shownWires<S::TreasuryStatus>() + shownWires<S::StockStatus>() + shownWires<S::ProductionStatus>()},
        {u"weekday."_s, shownWires<S::DayOfWeek>()},
    };
}

// Made from values the widget tests check in both tables: the document kinds a record is named by and the
// screen kinds (CommandKeysTest), the menu's codes (CatalogueTest); the age bands are as many as the server
// sends.
const QStringList keysCheckedElsewhere = {u"documentType."_s, u"screen."_s, u"map."_s, u"report.age"_s};

} // namespace

// Each placeholder of a refusal's text takes the argument of its own name, in both languages of the shipped
// texts; an argument named otherwise fills nothing, however near its name, and the placeholder is left out.
TEST(ServerRefusalTextsTest, EachPlaceholderTakesTheArgumentOfItsName) {
    struct Case {
        QString code;
        Texts::Args args;
        QStringList shows; // what the text must show
        QStringList hides; // what it must not
    };
    // The rows with an empty list of shown figures still test something: the text must come out
    // without any brace. In the row with both line and lineNumber, 3 has to appear and 9 must not,
    // so the argument with the similar name neither fills the gap nor pushes out the right one.
    const Case cases[] = {
        {u"item.codeTaken"_s, {{u"code"_s, u"01001"_s}}, {u"01001"_s}, {}},
        {u"item.unknown"_s, {{u"code"_s, u"Z9"_s}}, {u"Z9"_s}, {}},
        {u"stock.converted"_s, {{u"number"_s, u"1207"_s}}, {u"1207"_s}, {}},
        {u"invoice.tooManyRows"_s, {{u"max"_s, u"1000"_s}}, {u"1000"_s}, {}},
        {u"cheque.bankRequired"_s, {{u"cheque"_s, u"C-77"_s}}, {u"C-77"_s}, {}},
        {u"posting.unbalanced"_s,
         {{u"debit"_s, u"100.000"_s}, {u"credit"_s, u"99.999"_s}, {u"difference"_s, u"0.001"_s}},
         {u"100.000"_s, u"99.999"_s, u"0.001"_s},
         {}},
        // Named otherwise, an argument fills no placeholder, not even the one it seems to name.
        {u"item.unknown"_s, {{u"itemCode"_s, u"Z9"_s}}, {}, {u"Z9"_s}},
        {u"posting.lineAmount"_s, {{u"lineNumber"_s, u"9"_s}}, {}, {u"9"_s}},
        {u"item.unknown"_s, {{u"itemCode"_s, u"A1"_s}, {u"barCode"_s, u"B2"_s}}, {}, {u"A1"_s, u"B2"_s}},
        // Its own argument beside another: the own one fills it.
        {u"posting.lineAmount"_s, {{u"line"_s, u"3"_s}, {u"lineNumber"_s, u"9"_s}}, {u"3"_s}, {u"9"_s}},
        {u"item.unknown"_s, {}, {}, {}},
    };
    // The shipped tables are read once and handed to instances made for this test, so the shared
    // instance and its language stay untouched.
    const Texts::Table ar = shippedTable(u"ar"_s);
    const Texts::Table en = shippedTable(u"en"_s);
    for (const Language language : Language::allCases()) {
        const auto texts = TextsTestAccess::make(ar, en, language);
        for (const Case &c : cases) {
            const QString shown = texts->error(ServerError(c.code, c.args));
            SCOPED_TRACE(c.code.toStdString() + " " + language.raw().toStdString() + ": " +
                         shown.toStdString());
            // None of the values passed in contains a brace, so one in the result can only be a
            // placeholder left unfilled.
            EXPECT_FALSE(shown.contains(u'{')) << "no bare placeholder";
            for (const QString &figure : c.shows)
                EXPECT_TRUE(shown.contains(figure)) << figure.toStdString();
            for (const QString &figure : c.hides)
                EXPECT_FALSE(shown.contains(figure)) << figure.toStdString();
        }
    }
    // The parts and the total each in its own place, whatever the order of the text's placeholders.
    const auto english = TextsTestAccess::make(ar, en, Language::en);
    // The arguments are given in the opposite order to the sentence. Comparing the full text shows
    // that 90.000 lands at the parts and 60.000 at the total, which a mere search for both figures
    // would not reveal.
    EXPECT_EQ(english->error(ServerError(u"treasury.totalMismatch"_s,
                                         {{u"total"_s, u"60.000"_s}, {u"parts"_s, u"90.000"_s}})),
              u"Cash, other means and cheques add up to 90.000, not the total 60.000."_s);
}

TEST(TextKeysTest, TheScanFindsEveryLookupForm) {
    // The sample is a raw string holding each form the scan knows beside forms it must pass over:
    // lookups inside both kinds of comment, a lookup by variable and a call to find(). The address
    // before "a.seven" checks that slashes within a literal do not hide the rest of the line.
    const QString source = uR"(
        label->setText(kit::text(u"a.one", {{u"n"_s, n}}));
        title = texts.text(u"a.two", Language::en) + t(QStringLiteral("a.three"));
        auto x = Texts::shared()(
            u"a.four");
        throw ServerError(QStringLiteral("b.five"));
        throw ServerError{u"b.six", {}};
        // text(u"not.this")
        /* t(u"nor.this") */
        auto y = text(key); find(u"built.from.data");
        auto url = "http://host/"; t("a.seven");
        menu->addMenu(t(u"map."_s + code)); t(QStringLiteral("kind.") + kind); t(u"a.eight") + x;
    )"_s;
    EXPECT_EQ(keysUsedIn(source),
              (QSet<QString>{u"a.one"_s, u"a.two"_s, u"a.three"_s, u"a.four"_s, u"error.b.five"_s,
                             u"error.b.six"_s, u"a.seven"_s, u"map.*"_s, u"kind.*"_s, u"a.eight"_s}));
}

TEST(TextKeysTest, EveryKeyUsedIsInBothTablesAndTheTablesAgree) {
    const Texts::Table ar = shippedTable(u"ar"_s);
    const Texts::Table en = shippedTable(u"en"_s);

    // The texts every error path can end in, and the server's refusals a user meets on the built screens.
    QMap<QString, QString> used; // key -> where it is used
    for (const char16_t *key :
         {u"error.server.error", u"error.client.offline", u"error.auth.sessionExpired", u"error.unknown",
          u"error.auth.invalidCredentials", u"error.auth.wrongPassword", u"error.auth.forbidden",
          u"error.forbidden", u"error.unauthorized", u"error.notFound", u"error.cheque.repeated",
          u"error.year.locked", u"error.document.numberTaken", u"error.einvoice.printNeedsCode"})
        used.insert(QString::fromUtf16(key), u"error handling"_s);

    const QMap<QString, QString> sources = programSources();
    // A key used in several sources keeps only the last path inserted, so a failure names one
    // place of use and not all of them.
    for (auto file = sources.cbegin(); file != sources.cend(); ++file)
        for (const QString &key : keysUsedIn(file.value()))
            used.insert(key, file.key());
    // A key made at run time stands for every value that fills it.
    const QMap<QString, QStringList> filled = runTimeKeys();
    // keys() returns a copy of the list, which the loop needs because its body inserts new entries
    // into the same map.
    for (const QString &key : used.keys()) {
        if (!key.endsWith(u'*'))
            continue;
        const QString prefix = key.chopped(1);
        if (keysCheckedElsewhere.contains(prefix))
            continue;
        // A prefix that neither list knows is a failure, so a new kind of joined key cannot slip
        // through on the strength of one matching entry. Whoever adds one has to name its values
        // in runTimeKeys().
        EXPECT_TRUE(filled.contains(prefix)) << prefix.toStdString() << " (" << used.value(key).toStdString()
                                             << ") is made at run time from values this test does not name";
        for (const QString &value : filled.value(prefix))
            used.insert(prefix + value, used.value(key));
    }
    // The starred keys are still in the map beside the keys made from them, so the lookup goes
    // through tableHas() and not through a plain contains().
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        EXPECT_TRUE(tableHas(ar, it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is missing from ar.json";
        EXPECT_TRUE(tableHas(en, it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is missing from en.json";
    }

    // Plural forms are each language's own; every other key is in both tables. A form belongs to a key of
    // both tables, in a category its language has ("other" is the key itself), and asks no argument the
    // key lacks.
    const auto plainKeys = [](const Texts::Table &table, Language language) {
        // Collects the keys that are no plural forms, and checks each form it meets on the way.
        // Only the plain keys are returned, since Arabic rightly has more forms than English.
        QSet<QString> plain;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const std::optional<QString> base = pluralBase(table, it.key());
            if (!base) {
                plain.insert(it.key());
                continue;
            }
            // For voucher.listCount.one the base is 17 characters long, so the text from position
            // 18 on is "one"; the added 1 steps over the dot.
            const QString category = it.key().mid(base->size() + 1);
            EXPECT_NE(category, u"other"_s) << it.key().toStdString();
            bool known = false;
            // These six counts reach the six Arabic categories in turn, from zero to other, and in
            // English one and other. A ".two" in the English table therefore matches none of them
            // and is reported, for it could never be chosen.
            for (const qint64 count : {0, 1, 2, 3, 11, 100})
                known = known || kit::pluralCategory(language, count) == category;
            EXPECT_TRUE(known) << it.key().toStdString() << " is no plural form of "
                               << language.raw().toStdString();
            // A form may ask for less than its key, as the Arabic singular does without the
            // figure, but for nothing beyond the key's own placeholders and count. Callers pass
            // the arguments of the key and do not know which form will be chosen.
            EXPECT_TRUE(
                placeholders(table.value(*base)).unite({u"count"_s}).contains(placeholders(it.value())))
                << it.key().toStdString() << " asks an argument its key lacks";
        }
        return plain;
    };
    // Once both sets are equal, the loop below can walk the Arabic table alone and still cover
    // every plain English key.
    EXPECT_EQ(plainKeys(ar, Language::ar), plainKeys(en, Language::en));
    // One letter from this range is enough, so figures, signs and Latin words may stand beside it.
    // The check catches a text left untranslated, not one translated in part.
    static const QRegularExpression arabicLetter(u"[\\x{0621}-\\x{064A}]"_s);
    for (auto it = ar.cbegin(); it != ar.cend(); ++it) {
        EXPECT_TRUE(arabicLetter.match(it.value()).hasMatch())
            << it.key().toStdString() << " is not in Arabic";
        // English need not have the same form, and en.value() would give an empty text for it, so
        // both comparisons below would fail without cause.
        if (pluralBase(ar, it.key()))
            continue;
        EXPECT_FALSE(en.value(it.key()).trimmed().isEmpty())
            << it.key().toStdString() << " is empty in English";
        EXPECT_EQ(placeholders(it.value()), placeholders(en.value(it.key())))
            << it.key().toStdString() << " has different arguments in the two tables";
    }
}

// Keys the program makes from a value: "permission." and a permission key (the roles list and the role form
// show every key the server lists), the state names of documents under their prefixes, the dashboard's row
// titles, and the server's refusals.
TEST(TextKeysTest, EveryPermissionAndStateNameHasItsTextInBothTables) {
    const Texts::Table ar = shippedTable(u"ar"_s);
    const Texts::Table en = shippedTable(u"en"_s);
    // The value tells the reader of a failure why a key is wanted. A key wanted for several
    // reasons stands here once, with the reason inserted last.
    QMap<QString, QString> wanted; // key -> why

    // Every key the screens' rules name, those joined at run time among them ("sales." or "purchases."
    // with "manage" or "void"), and the editing keys the server's catalogue lists beside them.
    for (const char16_t *key : {u"accounts.manage",
                                u"accounts.view",
                                u"assets.manage",
                                u"assets.view",
                                u"attachments.view",
                                u"audit.view",
                                u"company.settings",
                                u"employees.manage",
                                u"employees.view",
                                u"fiscal.close",
                                u"fiscal.manage",
                                u"instalments.manage",
                                u"instalments.view",
                                u"invoices.approve",
                                u"invoices.profit",
                                u"invoices.register",
                                u"items.manage",
                                u"items.view",
                                u"journals.approve",
                                u"journals.edit",
                                u"journals.post",
                                u"journals.view",
                                u"journals.void",
                                u"maintenance.manage",
                                u"maintenance.view",
                                u"manufacturing.approve",
                                u"manufacturing.manage",
                                u"manufacturing.view",
                                u"manufacturing.void",
                                u"purchases.manage",
                                u"purchases.view",
                                u"purchases.void",
                                u"reports.view",
                                u"sales.edit",
                                u"sales.manage",
                                u"sales.view",
                                u"sales.void",
                                u"scheduling.manage",
                                u"scheduling.view",
                                u"stock.manage",
                                u"stock.serials",
                                u"stock.view",
                                u"stock.void",
                                u"subscriptions.manage",
                                u"subscriptions.view",
                                u"treasury.approve",
                                u"treasury.cheques",
                                u"treasury.view",
                                u"treasury.void",
                                u"treasury.vouchers",
                                u"treasury.edit",
                                u"purchases.edit",
                                u"stock.edit"})
        wanted.insert(u"permission."_s + QString::fromUtf16(key), u"the permission keys"_s);
    const QMap<QString, QString> sources = programSources();
    for (auto file = sources.cbegin(); file != sources.cend(); ++file)
        for (const QString &key : permissionsAskedIn(file.value()))
            wanted.insert(u"permission."_s + key, file.key());

    namespace S = Components::Schemas;
    // Adds one key for each value of an enumeration. The three kinds of voucher below share one
    // prefix, so a state they have in common needs a single text that suits them all.
    const auto states = [&](const QString &prefix, const api::EnumTable &table) {
        for (const QString &wire : table.wires)
            if (prefix != u"cheque.state." || wire != u"open") // named after its side, below
                wanted.insert(prefix + wire, prefix + u"*"_s);
    };
    states(u"journal.state."_s, api::tableOf<S::JournalStatus>());
    states(u"invoice.state."_s, api::tableOf<S::InvoiceStatus>());
    states(u"voucher.state."_s, api::tableOf<S::TreasuryStatus>());
    states(u"voucher.state."_s, api::tableOf<S::StockStatus>());
    states(u"voucher.state."_s, api::tableOf<S::ProductionStatus>());
    states(u"cheque.state."_s, api::tableOf<S::ChequeState>());
    states(u"electronic.state."_s, api::tableOf<S::ElectronicState>());
    wanted.insert(u"cheque.state.issued.open"_s, u"an issued cheque still open"_s);
    wanted.insert(u"cheque.state.received.open"_s, u"a received cheque still open"_s);
    wanted.insert(u"electronic.state.none"_s, u"an invoice never sent"_s);
    // The dashboard titles a row "dashboard." and the kind of documents it sums: an invoice kind, or for
    // the other papers a document kind the server reports.
    for (const QString &wire : api::tableOf<S::InvoiceKind>().wires)
        wanted.insert(u"dashboard."_s + wire, u"the dashboard's invoice tables"_s);
    for (const QString &wire : api::tableOf<S::ReportedPaper>().wires)
        if (wire != u"null")
            wanted.insert(u"dashboard."_s + wire, u"the dashboard's papers"_s);
    // Refusals of the server a user meets on the built screens, whose codes no source names.
    for (const char16_t *code : {u"store.nameRequired", u"itemList.nameTaken", u"cheque.wrongState"})
        wanted.insert(u"error."_s + QString::fromUtf16(code), u"a refusal of the server"_s);

    // Every key gathered here is complete, so the tables are asked for it exactly and the prefix
    // rule of tableHas() plays no part.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        EXPECT_TRUE(ar.contains(it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is missing from ar.json";
        EXPECT_TRUE(en.contains(it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is missing from en.json";
    }
}

// An item is a "صنف" throughout the Arabic texts; "مادة" is left to manufacturing's materials.
TEST(TextKeysTest, ArabicNamesAnItemWithOneWord) {
    const Texts::Table ar = shippedTable(u"ar"_s);
    // The third spelling covers the singular with an ending attached, where the last letter of the
    // word changes. The pattern is not tied to word limits, so the word is found behind an article
    // or another prefix as well.
    static const QRegularExpression material(u"مواد|مادة|مادت"_s);
    // The exceptions are whole keys and not prefixes. A new text about manufacturing materials
    // fails this test until its key is added here, which keeps the word from spreading unnoticed.
    const QSet<QString> materials = {u"action.rawMaterials"_s, u"itemKind.rawMaterial"_s,
                                     u"production.materialStore"_s, u"production.materials"_s,
                                     u"production.materialsTotal"_s};
    for (auto it = ar.cbegin(); it != ar.cend(); ++it) {
        if (!materials.contains(it.key())) {
            EXPECT_FALSE(material.match(it.value()).hasMatch()) << it.key().toStdString();
        }
    }
}
