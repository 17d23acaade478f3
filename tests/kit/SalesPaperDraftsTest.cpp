// The drafts of the sales papers: an exchange's checks and the record it sends, a page of sale buttons and
// its record, and the button made for an item from a typed code with its two prices.
#include "AccountingKit/trade/ButtonPageDraft.h"
#include "AccountingKit/trade/ExchangeDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::ButtonPageDraft;
using kit::ExchangeDraft;

namespace {

// Code and names are derived from the id, which makes it plain if one of them slips into the sent
// record in place of the id.
S::ExchangeLineView line(const char *itemId, const char *quantity) {
    const QString id = QString::fromLatin1(itemId);
    return {id, id.toUpper(), u"صنف "_s + id, u"Item "_s + id, QString::fromLatin1(quantity)};
}

// The field is called _new because new is a C++ keyword.
S::ExchangeView savedExchange() {
    S::ExchangeView view;
    view.id = u"x1"_s;
    view.version = 2;
    view.number = 15;
    view.date = u"2024-05-02"_s;
    view.customerId = u"c1"_s;
    view.salesmanId = u"s7"_s;
    view.old = {line("i1", "2"), line("i2", "1.500")};
    view._new = {line("i3", "-1")};
    return view;
}

TEST(ExchangeDraftTest, InputChecksTheCustomerFirstThenTheSalesman) {
    struct Row {
        const char *name;
        std::optional<QString> customer;
        std::optional<QString> salesman;
        const char *raised; // none: an input is made
    };
    // The first row lacks both and must name the customer, so the salesman is looked at only once
    // a customer is present.
    const std::vector<Row> rows = {
        {"neither", std::nullopt, std::nullopt, "invoice.customerRequired"},
        {"a salesman alone", std::nullopt, u"s7"_s, "invoice.customerRequired"},
        {"a customer alone", u"c1"_s, std::nullopt, "invoice.salesmanRequired"},
        // Present but empty is the server's to judge.
        {"both, empty", QString(), QString(), nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ExchangeDraft draft(day("2024-05-02"));
        draft.customerId = r.customer;
        draft.salesmanId = r.salesman;
        // Kept to show that a refused input() leaves the draft as it was, so the user can add what
        // is missing and try again.
        const ExchangeDraft before = draft;
        if (r.raised) {
            EXPECT_EQ(raised([&] { draft.input(); }), kit::ServerError(QString::fromLatin1(r.raised)));
            EXPECT_EQ(draft, before);
        } else {
            const S::ExchangeInput sent = draft.input();
            // An empty text passes both checks, because they ask whether a value is present and
            // not what it holds. The last field is the number, absent in a new exchange.
            EXPECT_EQ(sent, (S::ExchangeInput{u"2024-05-02"_s, QString(), QString(), {}, {}, std::nullopt}));
        }
    }
}

TEST(ExchangeDraftTest, SavedExchangeSendsItsNumberAndLinesAsTheyStand) {
    const ExchangeDraft draft(savedExchange());
    EXPECT_EQ(draft.date, u"2024-05-02"_s);
    EXPECT_EQ(draft.number, 15);
    // Two drafts of one saved exchange are equal, so no identifier of their own takes part in the
    // comparison.
    EXPECT_EQ(draft, ExchangeDraft(savedExchange()));

    const S::ExchangeInput sent = draft.input();
    EXPECT_EQ(sent.number, 15);
    EXPECT_EQ(sent.customerId, u"c1"_s);
    EXPECT_EQ(sent.salesmanId, u"s7"_s);
    // Codes and names stay behind; quantity texts go as typed, trailing zeros and signs included.
    EXPECT_EQ(sent.old, (QList<S::ExchangeLineInput>{{u"i1"_s, u"2"_s}, {u"i2"_s, u"1.500"_s}}));
    EXPECT_EQ(sent._new, (QList<S::ExchangeLineInput>{{u"i3"_s, u"-1"_s}}));

    ExchangeDraft changed = draft;
    // Quantities are compared as text: 1.500 and 1.5 are the same number but make the draft count
    // as changed.
    changed.old[1].quantity = u"1.5"_s;
    EXPECT_NE(changed, draft);
}

TEST(ButtonPageDraftTest, InputCarriesEachButtonsItemCodeAndCaption) {
    // A page never filled in still makes a record, with an empty name and no buttons; there is no
    // check here like the exchange's.
    EXPECT_EQ(ButtonPageDraft().input(), (S::ButtonPageInput{QString(), {}}));

    S::ButtonPageView view;
    view.id = u"p1"_s;
    view.version = 3;
    view.name = u"المشروبات"_s;
    view.buttons = {
        {u"i1"_s, u"123"_s, u"ماء"_s, u"Water"_s, u"0.250"_s, u"0.2"_s, u"ماء صغير"_s},
        {u"i2"_s, QString(), u"عصير"_s, std::nullopt, u"1"_s, u"0.9"_s, std::nullopt},
    };
    const ButtonPageDraft draft(view);
    EXPECT_EQ(draft.name, view.name);
    // The draft keeps each button whole, with names and prices, though input() sends just the
    // item, the code and the caption. A caption that is absent stays absent and is not filled from
    // the item's name.
    EXPECT_EQ(draft.buttons, view.buttons);
    EXPECT_EQ(draft.input(), (S::ButtonPageInput{u"المشروبات"_s,
                                                 {{u"i1"_s, u"123"_s, u"ماء صغير"_s},
                                                  // An empty code is still sent.
                                                  {u"i2"_s, QString(), std::nullopt}}}));
}

// Prices left out mean that the code has none of its own, and the button then takes the card's.
S::ItemCodeInfo code(S::ItemCodeKind kind, const char *text, std::optional<QString> quantity = std::nullopt,
                     std::optional<QString> sale = std::nullopt,
                     std::optional<QString> wholesale = std::nullopt) {
    S::ItemCodeInfo info;
    info.kind = kind;
    info.code = QString::fromLatin1(text);
    info.quantity = std::move(quantity);
    info.salePrice = std::move(sale);
    info.wholesalePrice = std::move(wholesale);
    return info;
}

S::ItemView item(std::optional<QString> sale, std::optional<QString> wholesale) {
    using enum S::ItemCodeKind;
    S::ItemView item;
    item.id = u"i1"_s;
    item.card.code = u"1001"_s;
    item.card.name = u"ماء"_s;
    item.card.nameEn = u"Water"_s;
    item.card.prices.sale = std::move(sale);
    item.card.prices.wholesale = std::move(wholesale);
    // The barcodes differ in quantity and own prices so that each result points to one code. The
    // two 777 entries hold 2 and 3 pieces, which shows which of them was taken.
    item.codes = {
        code(main, "1001"),
        code(original, "556"),
        code(barcode, "123", u"12"_s),
        code(barcode, "124", u"12"_s, u"0"_s, u"0.000"_s),
        code(barcode, "125", u"12"_s, u"55.50"_s, u"50"_s),
        code(barcode, "126", u"0.5"_s),
        code(barcode, "777", u"2"_s),
        code(barcode, "777", u"3"_s),
    };
    return item;
}

// A typed text that matches a barcode gives the button that barcode and, unless it has prices of
// its own, the card's prices times its quantity: 5 × 12 = 60 and 4.5 × 12 = 54. Anything else
// falls back to the card's code with the card's prices once.
TEST(SaleButtonTest, TheTypedCodePicksTheButtonsCodeAndPrices) {
    struct Row {
        const char *name;
        S::ItemView item;
        QString typed;
        const char *code;
        const char *sale;
        const char *wholesale;
    };
    const S::ItemView priced = item(u"5"_s, u"4.5"_s);
    // The first 777 gives 2 × 5 = 10, where the second would give 15. An absent card price counts
    // as 0, so half a piece costs 0.5 × 3 = 1.5 in sale and 0 in wholesale. A barcode's own price
    // is passed on as text, so 55.50 keeps its last zero.
    const std::vector<Row> rows = {
        {"a barcode of 12 without prices of its own", priced, u"123"_s, "123", "60", "54"},
        {"its own zero prices count as none", priced, u"124"_s, "124", "60", "54"},
        {"its own prices, as written", priced, u"125"_s, "125", "55.50", "50"},
        {"half a piece", item(u"3"_s, std::nullopt), u"126"_s, "126", "1.5", "0"},
        {"Arabic digits and blanks around", priced, u"\t١٢٣ "_s, "123", "60", "54"},
        {"the first of two equal barcodes", priced, u"777"_s, "777", "10", "9"},
        {"an original number is no barcode", priced, u"556"_s, "1001", "5", "4.5"},
        // The main code matches no barcode: the card's code and prices once.
        {"the main code", priced, u"1001"_s, "1001", "5", "4.5"},
        {"a code that matches nothing", priced, u"999"_s, "1001", "5", "4.5"},
        {"no card prices", item(std::nullopt, std::nullopt), u"999"_s, "1001", "0", "0"},
        {"card prices round to 3 decimals, halves away from zero", item(u"1.2345"_s, u"-1.2345"_s), u"999"_s,
         "1001", "1.235", "-1.235"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The caption is passed through as given and plays no part in choosing the code or the
        // prices.
        const S::SaleButtonView button = kit::saleButton(r.item, r.typed, u"Small"_s);
        EXPECT_EQ(button, (S::SaleButtonView{u"i1"_s, QString::fromLatin1(r.code), u"ماء"_s, u"Water"_s,
                                             QString::fromLatin1(r.sale), QString::fromLatin1(r.wholesale),
                                             u"Small"_s}));
    }
    // Without a caption the button has none; the item's name is not put in its place.
    EXPECT_EQ(kit::saleButton(priced, u"123", std::nullopt).displayName, std::nullopt);
}

} // namespace
