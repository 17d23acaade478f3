// The lookups the workshop and manufacturing screens share, over the loopback server's small shop: the
// item a typed code stands for, the confirmation of an item found only by search, the item and account
// choices, and the display of a server table's cells.
#include "AccountingUI/framework/Lookups.h"
#include "AccountingKit/ServerError.h"
#include "ui/WorkshopSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
namespace S = Components::Schemas;

namespace {

// The state each test of the suite works on: one small shop behind a loopback server, built anew
// for every test, so requests recorded by one test never count in another.
class LookupsTest : public BothLanguages {
protected:
    // A pointer rather than a plain member, so the books are built only after the base's set-up
    // has run and can be dropped before its tear-down.
    std::unique_ptr<ReportBooks> data;
    void SetUp() override {
        BothLanguages::SetUp();
        data = std::make_unique<ReportBooks>();
        data->onRequest(shopReply);
    }
    // The reverse order of SetUp: the books go first, while what the base set up still stands.
    void TearDown() override {
        data.reset();
        BothLanguages::TearDown();
    }
    // Turns a stored failure into a value the tests can compare. A null pointer gives nullopt; an
    // exception of another type is not caught here and fails the test.
    std::optional<kit::ServerError> errorOf(std::exception_ptr failure) {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const kit::ServerError &error) {
            return error;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_P(LookupsTest, ATypedCodeBecomesItsItemOrTheOneActiveMatchOrSaysWhyNot) {
    // A null error marks a row that must find an item; otherwise the item stays empty and the row
    // names the refusal's code.
    struct Case {
        QString typed;
        QString item;      // the item found, when one is
        bool byCode;       // found by a code the server knows
        const char *error; // else the refusal
        bool searched;     // whether the search was asked
    };
    const QList<Case> cases = {
        {u"100"_s, u"i1"_s, true, nullptr, false},
        {u"A-100"_s, u"i1"_s, true, nullptr, false}, // another code of the item
        {u"brk"_s, u"i2"_s, false, nullptr, true},   // one active match, the inactive one left out
        {u"oil"_s, QString(), false, "client.chooseItem", true},
        {u"dead"_s, QString(), false, "item.unknown", true},
        {u"secret"_s, QString(), false, "auth.forbidden", false}, // no search after another refusal
        {QString(), QString(), false, "item.unknown", false},
    };
    for (const Case &c : cases) {
        // The requests are forgotten before each code, so the count below belongs to this row
        // alone.
        data->server.clear();
        auto outcome = testing_support::settle(findItem(c.typed, data->books));
        const std::string name = c.typed.toStdString();
        int searches = 0;
        // The whole path is compared, so a longer one such as a look-up by code is not counted as
        // a search.
        for (const testing_support::RecordedRequest &request : data->server.requests())
            searches += request.path == ReportBooks::base + "/items";
        EXPECT_EQ(searches, c.searched ? 1 : 0) << name;
        if (c.typed.isEmpty()) {
            EXPECT_TRUE(data->server.requests().empty()) << "an empty code asks nothing";
        }
        if (!c.error) {
            ASSERT_FALSE(outcome->error) << name;
            EXPECT_EQ(outcome->value->item.id, c.item) << name;
            EXPECT_EQ(outcome->value->byCode, c.byCode) << name;
            continue;
        }
        const std::optional<kit::ServerError> error = errorOf(outcome->error);
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code, QString::fromLatin1(c.error)) << name;
        // Refusals about the code itself carry it as typed; the forbidden one comes from elsewhere
        // and is not held to that.
        if (error->code != u"auth.forbidden") {
            EXPECT_EQ(error->args.value(u"code"_s), c.typed) << name;
        }
    }
}

TEST_P(LookupsTest, AnItemFoundOnlyBySearchIsTakenOnceTheSameCodeIsGivenAgain) {
    // One confirmation is shared by all the calls below and carries the state between them: the
    // first "brk" is refused and remembered, the second takes i2, and the last is asked about
    // anew.
    auto confirmation = std::make_shared<ItemConfirmation>();
    const std::optional<kit::ServerError> asked =
        errorOf(testing_support::failure(confirmedItem(confirmation, u"brk"_s, data->books)));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->code, u"item.confirmFound"_s);
    EXPECT_EQ(asked->args.value(u"code"_s), u"200"_s) << "the form names the item's own code";
    EXPECT_EQ(asked->args.value(u"name"_s), kit::Texts::shared().name(u"فحمات"_s, u"فحمات EN"_s));
    // Leaves only the second call's requests to be checked, since the first had to ask the server.
    data->server.clear();
    const S::ItemView taken = testing_support::run(confirmedItem(confirmation, u"brk"_s, data->books));
    EXPECT_EQ(taken.id, u"i2"_s);
    EXPECT_TRUE(data->server.requests().empty()) << "the confirmed item is not fetched again";
    EXPECT_EQ(testing_support::run(confirmedItem(confirmation, u"100"_s, data->books)).id, u"i1"_s)
        << "a code the server knows is taken at once";
    EXPECT_TRUE(errorOf(testing_support::failure(confirmedItem(confirmation, u"brk"_s, data->books))))
        << "a confirmation is good for one taking";
}

TEST_P(LookupsTest, ChoicesComeFromTheActiveItemsAndTheMatchingAccounts) {
    const QList<Choice> items = testing_support::run(itemsFirstPage(u"brk"_s, data->books));
    ASSERT_EQ(items.size(), 1) << "inactive items are never offered";
    EXPECT_EQ(items[0].code, u"200"_s);
    EXPECT_EQ(items[0].name, u"صنف 200"_s) << "an item without an English name shows its Arabic one";
    EXPECT_NE(lastSentQuery(*data, ReportBooks::base + "/items").find("pageSize=8"), std::string::npos);

    struct Case {
        QString typed;
        QStringList codes;
    };
    // The order is compared too. A typed 1 gives 1, 1.1 and 1.2 but not 2.1, so a code matches
    // from its start, not anywhere inside it.
    const QList<Case> cases = {
        {u"١"_s, {u"1"_s, u"1.1"_s, u"1.2"_s}}, // Arabic-Indic digits match Latin codes
        {QString(), {u"1"_s, u"1.1"_s, u"1.2"_s, u"2"_s, u"2.1"_s}},
        {u"BANK"_s, {u"1.2"_s}},   // English names in any case
        {u"العربي"_s, {u"1.2"_s}}, // Arabic names as typed
        {u"zzz"_s, {}},
    };
    for (const Case &c : cases) {
        QStringList codes;
        for (const Choice &choice : accountChoices(data->books->accounts(), c.typed))
            codes.append(choice.code);
        EXPECT_EQ(codes, c.codes) << c.typed.toStdString();
    }
    // Twelve accounts with codes 50 to 59, 510 and 511 all match a typed 5, yet only eight are
    // offered.
    QList<S::AccountInfo> many;
    for (int i = 0; i < 12; ++i) {
        S::AccountInfo account;
        account.id = QString::number(i);
        account.code = u"5"_s + QString::number(i);
        many.append(account);
    }
    EXPECT_EQ(accountChoices(many, u"5"_s).size(), 8);
}

TEST_P(LookupsTest, ServerCellsShowByTheirColumnsKind) {
    struct Case {
        S::CellKind kind;
        QString sent;
        QString shown;
    };
    // Empty cells stay blank, while an amount that can't be read shows as zero. A date that
    // doesn't exist, such as 30 February, shows blank, and a code keeps its mixed digits
    // untouched.
    const QList<Case> cases = {
        {S::CellKind::amount, u"12.5"_s, kit::Amount::show(kit::Amount::api(u"12.5"))},
        {S::CellKind::amount, QString(), QString()},
        {S::CellKind::amount, u"abc"_s, kit::Amount::show(kit::Decimal())},
        {S::CellKind::date, u"2024-03-05"_s, u"05/03/2024"_s},
        {S::CellKind::date, u"2024-02-30"_s, QString()},
        {S::CellKind::date, QString(), QString()},
        {S::CellKind::code, u"00١7"_s, u"00١7"_s},
        {S::CellKind::text, u"Alpha"_s, u"Alpha"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownCell(c.kind, c.sent), c.shown) << c.sent.toStdString();
    const QList<S::TableColumn> columns = {{u"A"_s, S::CellKind::text, 5, {}},
                                           {u"B"_s, S::CellKind::date, 5, {}}};
    // Cells pair with columns by position: the third has no column and is dropped.
    EXPECT_EQ(shownCells(columns, {u"x"_s, u"2024-03-05"_s, u"extra"_s}),
              (QStringList{u"x"_s, u"05/03/2024"_s}));
    // A row shorter than the columns gives just the cells it has, without padding.
    EXPECT_EQ(shownCells(columns, {u"x"_s}), QStringList{u"x"_s});
}

// GoogleTest runs no TEST_P body until its suite is instantiated, so the tests above depend on
// this line.
UI_BOTH_LANGUAGES(LookupsTest);
