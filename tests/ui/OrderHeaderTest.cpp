// The order header by keyboard over the loopback server: the rules of its fields as a table (numbers, the
// proposal, another year, a discount over the total, tax 100 and 100.5), each kind's keyboard order with
// and without cost centres, a quotation's customer bringing its defaults, a save that waits for them and
// for a typed code's item, Alt+D and Alt+T, the prices-with-tax box and the payment and treatment bars
// changing the totals.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "support/HeldReplies.h"
#include "ui/FitSupport.h"
#include "ui/OrdersSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Tests type into the screen's real fields and then look at the draft, the totals or what was
// sent. The helpers turn widgets into short names, so a wrong keyboard order fails as two readable
// lists instead of two pointers.
class OrderHeaderTest : public OrderScreenTest {
protected:
    // The saved quotation of one line (15, tax 16%) being edited.
    void editSavedQuotation() {
        // The order opens for reading; Ctrl+E on its table starts the editing. An ASSERT that
        // fails in here leaves this helper alone, and the calling test goes on.
        open(S::OrderKind::quotation, orderView(order("o1", "quotation", 7)));
        QTest::keyClick(screen->table, Qt::Key_E, Qt::ControlModifier);
        spinUntil([&] { return screen->isEditing; }, 3000);
        ASSERT_TRUE(screen->isEditing);
        ASSERT_TRUE(focusOn(screen->dateField));
    }
    // The names of the fields the keys go through from `from` on, up to the first that is not `expected`'s
    // next one (or the end of `expected`).
    QStringList walk(QWidget *from, const QList<QWidget *> &expected, Qt::Key key) {
        // The name of the widget that really has the focus is added before it is compared, so the
        // returned list ends with the first wrong field. The key is pressed on the last expected
        // field too, so after a full walk the focus is already one step past it.
        QStringList names;
        from->setFocus();
        // Without the focus to begin with, every later name would be misleading, so a single
        // marker is returned and the comparison fails on that.
        if (!focusOn(from))
            return {u"(no focus)"_s};
        for (qsizetype at = 0; at < expected.size(); ++at) {
            QWidget *now = QApplication::focusWidget();
            names.append(nameOf(now));
            if (now != expected[at])
                break;
            QTest::keyClick(now, key);
            settleEvents();
        }
        return names;
    }
    // Tries the header fields by address, then the table's cells, and last falls back to the
    // widget's class name, so a stray focus still says what it landed on. The list is built on
    // each call because opening another order can change `screen`.
    QString nameOf(QWidget *field) const {
        const QList<std::pair<QWidget *, QString>> names{{screen->dateField, u"date"_s},
                                                         {screen->numberField, u"number"_s},
                                                         {screen->storeField, u"store"_s},
                                                         {screen->partyField, u"party"_s},
                                                         {screen->salesmanField, u"salesman"_s},
                                                         {screen->centreField, u"centre"_s},
                                                         {screen->attentionField, u"attention"_s},
                                                         {screen->subjectField, u"subject"_s},
                                                         {screen->invoiceField, u"invoice"_s},
                                                         {screen->termsField, u"terms"_s},
                                                         {screen->deliveryField, u"delivery"_s},
                                                         {screen->validityField, u"validity"_s},
                                                         {screen->notesField, u"notes"_s},
                                                         {screen->discountField, u"discount"_s},
                                                         {screen->taxField, u"tax"_s}};
        for (const auto &[widget, name] : names)
            if (widget == field)
                return name;
        if (screen->cellPosition(field))
            return u"cell"_s;
        return field ? field->metaObject()->className() : u"(none)"_s;
    }
    QStringList namesOf(const QList<QWidget *> &fields) const {
        QStringList names;
        for (QWidget *field : fields)
            names.append(nameOf(field));
        return names;
    }
};
// Value-parameterised tests need an instantiation to run; this supplies it for the tests below.
UI_BOTH_LANGUAGES(OrderHeaderTest);

// The cases share one draft and run in order, so each starts from what the one before left. A
// refused entry must leave the earlier value: after 0 and after 12345678 the number is still 7.
TEST_P(OrderHeaderTest, HeaderFieldsAreCheckedAsTheyAreTaken) {
    editSavedQuotation();
    // A local copy of the pointer, so that the lambdas below can capture it by value.
    OrderController *s = screen;
    // One entry typed and what must follow. `taken` looks at the draft, and in a refused case it
    // checks that the old value is still there. A null `shown` means the text is not checked,
    // which differs from an empty one.
    struct Case {
        QLineEdit *field;
        QString typed;
        const char *error; // none: taken
        std::function<bool()> taken;
        QString shown; // the field's text afterwards, when it matters
    };
    // Seven digits are the most a number takes, and Arabic digits with leading zeros are read as
    // 12. A date in the same year keeps the number, while one in 2027 drops it and shows that
    // year's proposal, 14. The quotation comes to 15, so a discount of 16 is over it; "10 %" is
    // taken as a percent and shown without the space. A tax of exactly 100 is the upper limit, and
    // an empty field removes the order's own percent.
    const QList<Case> cases = {
        {s->numberField, u"0"_s, "invoice.numberInvalid", [s] { return s->draft.goods.number == 7; }, {}},
        {s->numberField,
         u"12345678"_s,
         "invoice.numberInvalid",
         [s] { return s->draft.goods.number == 7; },
         {}},
        {s->numberField, u"٠٠٠٠٠١٢"_s, nullptr, [s] { return s->draft.goods.number == 12; }, {}},
        {s->numberField, u"1234567"_s, nullptr, [s] { return s->draft.goods.number == 1234567; }, {}},
        {s->dateField, u"31/12/2026"_s, nullptr, [s] { return s->draft.goods.number == 1234567; }, {}},
        {s->dateField,
         u"02/01/2027"_s,
         nullptr,
         [s] { return !s->draft.goods.number && s->numberField->text() == u"14"; },
         {}},
        {s->dateField,
         u"31/02/2027"_s,
         "client.dateInvalid",
         [s] { return s->draft.goods.date == kit::Day::fromIso(u"2027-01-02"); },
         {}},
        {s->discountField,
         u"16"_s,
         "invoice.discountInvalid",
         [s] { return s->draft.goods.discount.value.isZero(); },
         {}},
        {s->discountField, u"10 %"_s, nullptr,
         [s] { return s->draft.goods.discount == kit::Discount(kit::Decimal(10), true); }, u"10%"_s},
        {s->discountField,
         u"abc"_s,
         "client.amountInvalid",
         [s] { return s->draft.goods.discount.isPercent; },
         {}},
        {s->taxField, u"100"_s, nullptr, [s] { return s->draft.goods.taxPercent == kit::Decimal(100); }, {}},
        {s->taxField,
         u"100.5"_s,
         "invoice.taxInvalid",
         [s] { return s->draft.goods.taxPercent == kit::Decimal(100); },
         {}},
        {s->taxField, u"15 ٪"_s, nullptr, [s] { return s->draft.goods.taxPercent == kit::Decimal(15); }, {}},
        {s->taxField, QString(), nullptr, [s] { return !s->draft.goods.taxPercent; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.field->setFocus();
        ASSERT_TRUE(focusOn(c.field));
        typeAndPress(c.typed);
        // A change that takes a moment, such as the new year's proposal arriving in the number
        // field, is given time here. In the refused cases the old value meets the condition at
        // once.
        spinUntil([&] { return c.taken(); }, 2000);
        // A refusal is said beside its field, not on the message line.
        EXPECT_EQ(saidBeside(c.field), c.error ? errorText(c.error) : QString());
        EXPECT_EQ(screen->message->text(), QString());
        EXPECT_TRUE(c.taken());
        // The field may be rewritten after the value is taken, as "10 %" becomes "10%", so the
        // text gets a wait of its own.
        if (!c.shown.isNull()) {
            spinUntil([&] { return c.field->text() == c.shown; }, 2000);
            EXPECT_EQ(c.field->text(), c.shown);
        }
        // Each case must start with an empty message line, or it would answer for the one before.
        screen->clearMessage();
    }
    // The tax column shows the order's own percent once one is typed, the line's again without.
    EXPECT_EQ(screen->text(C::tax, 0), u"16"_s);

    // A new order: the proposal shows in the number field but is not the order's number.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    spinUntil([&] { return screen->numberField->text() == u"14"; }, 3000);
    // Typing 14, the proposal itself, does not make it the order's number; typing 9 does, and
    // emptying the field brings the proposal back. The discount of 500 is taken because a new
    // order has no goods yet to measure it against, unlike the 16 refused above.
    const QList<Case> fresh = {
        {s->numberField, u"14"_s, nullptr, [s] { return !s->draft.goods.number; }, u"14"_s},
        {s->numberField, u"9"_s, nullptr, [s] { return s->draft.goods.number == 9; }, {}},
        {s->numberField, QString(), nullptr, [s] { return !s->draft.goods.number; }, u"14"_s},
        {s->dateField, u"01/02/2030"_s, nullptr, [s] { return !s->draft.goods.number; }, {}},
        {s->discountField,
         u"500"_s,
         nullptr,
         [s] { return s->draft.goods.discount.value == kit::Decimal(500); },
         {}},
    };
    for (const Case &c : fresh) {
        SCOPED_TRACE("new order: " + c.typed.toStdString());
        c.field->setFocus();
        ASSERT_TRUE(focusOn(c.field));
        typeAndPress(c.typed);
        // There is no wait in this loop: what is typed must be in the draft by the time
        // `typeAndPress` returns.
        EXPECT_EQ(screen->message->text(), c.error ? errorText(c.error) : QString());
        EXPECT_TRUE(c.taken());
        if (!c.shown.isNull()) {
            EXPECT_EQ(c.field->text(), c.shown);
        }
    }
}

// As in the table above, the cases build on each other: both refused store codes must leave s1 in
// place before 2 changes it to s2.
TEST_P(OrderHeaderTest, ADeliveryPicksOnlyActiveStoresAndCentres) {
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    open(S::OrderKind::delivery);
    // Tested first because the next line and the cases below look inside the optional.
    ASSERT_TRUE(screen->draft.goods.store);
    EXPECT_EQ(screen->draft.goods.store->id, u"s1"_s) << "the user's own store";
    OrderController *s = screen;
    struct Case {
        QLineEdit *field;
        QString typed;
        const char *error;
        std::function<bool()> taken;
    };
    // Codes 99 and 3 get the same error. The invoice number is free text and is kept as typed,
    // with the spaces around the 12.
    const QList<Case> cases = {
        {s->storeField, u"99"_s, "invoice.storeUnknown", [s] { return s->draft.goods.store->id == u"s1"; }},
        {s->storeField, u"3"_s, "invoice.storeUnknown", [s] { return s->draft.goods.store->id == u"s1"; }},
        {s->storeField, u"2"_s, nullptr, [s] { return s->draft.goods.store->id == u"s2"; }},
        {s->centreField, u"77"_s, "invoice.costCentreUnknown", [s] { return !s->draft.goods.costCentre; }},
        {s->centreField, u"9"_s, nullptr, [s] { return s->draft.goods.costCentre->id == u"c9"; }},
        {s->invoiceField, u" 12 "_s, nullptr, [s] { return s->draft.invoiceNumber == u" 12 "; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.field->setFocus();
        ASSERT_TRUE(focusOn(c.field));
        typeAndPress(c.typed);
        // A refused code is said beside its field, in place of the name.
        if (c.error) {
            // `Beside` is the label next to a field. It normally shows the name that belongs to
            // the code, so while an error is there no name is, and a later good code must put the
            // name back.
            const ui::Beside *beside = ui::Beside::of(c.field);
            ASSERT_TRUE(beside);
            EXPECT_EQ(beside->label->text(), errorText(c.error));
        }
        EXPECT_EQ(screen->message->text(), QString());
        EXPECT_TRUE(c.taken());
        screen->clearMessage();
    }
    // The last store taken was s2, so its name, in the language of this run, has replaced the two
    // errors.
    EXPECT_EQ(screen->storeField->nameLabel->text(), arabic() ? u"مخزن إربد"_s : u"Irbid store"_s);
}

// `above` is the order of the fields before the table and `below` that of the fields under it. The
// kinds differ in more than length: a quotation has its terms below and a supplier order has them
// above, and a delivery has a store and an invoice but no discount or tax. The centre appears just
// where the company uses cost centres.
TEST_P(OrderHeaderTest, EachKindIsTypedThroughInItsOwnOrder) {
    struct Case {
        S::OrderKind kind;
        bool centres;
        QStringList above;
        QStringList below;
    };
    const QList<Case> cases = {
        {S::OrderKind::quotation,
         true,
         {u"date"_s, u"number"_s, u"party"_s, u"salesman"_s, u"attention"_s, u"subject"_s, u"centre"_s},
         {u"terms"_s, u"delivery"_s, u"validity"_s, u"notes"_s, u"discount"_s, u"tax"_s}},
        {S::OrderKind::supplierOrder,
         false,
         {u"date"_s, u"number"_s, u"party"_s, u"salesman"_s, u"attention"_s, u"subject"_s, u"terms"_s},
         {u"notes"_s, u"discount"_s, u"tax"_s}},
        {S::OrderKind::supplierOrder,
         true,
         {u"date"_s, u"number"_s, u"party"_s, u"salesman"_s, u"attention"_s, u"subject"_s, u"terms"_s,
          u"centre"_s},
         {u"notes"_s, u"discount"_s, u"tax"_s}},
        {S::OrderKind::delivery,
         true,
         {u"date"_s, u"number"_s, u"store"_s, u"party"_s, u"attention"_s, u"invoice"_s, u"centre"_s,
          u"salesman"_s},
         {u"notes"_s}},
        {S::OrderKind::delivery,
         false,
         {u"date"_s, u"number"_s, u"store"_s, u"party"_s, u"attention"_s, u"invoice"_s, u"salesman"_s},
         {u"notes"_s}},
    };
    for (const Case &c : cases) {
        const std::string name = api::wire(c.kind).toStdString() + (c.centres ? " with centres" : "");
        SCOPED_TRACE(name);
        // Whether there are cost centres is the company's setting, so each case gets a company of
        // its own. It has to be in use before the reply is set and the order opened.
        useCompany(orderCompany(true, c.centres));
        data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
        open(c.kind);
        ASSERT_TRUE(screen->isEditing);
        // The lists are compared with the table first and then walked below, so the test tells a
        // wrong list from keys that do not follow a right one.
        EXPECT_EQ(namesOf(screen->headerFields()), c.above);
        EXPECT_EQ(namesOf(screen->extraHeaderFields()), c.below);
        // Tab goes through the header into the first line, Return through the fields under the table.
        EXPECT_EQ(walk(screen->dateField, screen->headerFields(), Qt::Key_Tab), c.above);
        // This relies on the walk having pressed Tab on the last header field as well.
        EXPECT_TRUE(reaches(*screen, screen->firstColumn(), 0)) << "after the header, the first line";
        const QList<QWidget *> below = screen->extraHeaderFields();
        // Notes are there for every kind, so the list has a first field to start from.
        EXPECT_EQ(walk(below.front(), below, Qt::Key_Return), c.below);
        // A delivery has no tax field below its table, so there is nothing to pass by.
        if (c.kind != S::OrderKind::delivery) {
            // Untaxed, the tax field takes no typing and the keys pass it by.
            QTest::mouseClick(screen->treatment->segment(1), Qt::LeftButton);
            EXPECT_EQ(screen->draft.goods.treatment, S::TaxTreatment::notSubject);
            EXPECT_TRUE(screen->taxField->isReadOnly());
            // The list is asked for again because it depends on the treatment; `below` was taken
            // before the click and still holds the tax field.
            EXPECT_FALSE(screen->extraHeaderFields().contains(screen->taxField));
        }
        const QString shot = u"order-header-"_s + api::wire(c.kind) + (c.centres ? u"-centres"_s : u""_s);
        saveScreenshot(screen, shot);
        screen->close();
    }
}

// Taking a customer goes in two steps: the key puts the party in the draft, and the server's
// answer about that party then sets the salesman and the tax treatment.
TEST_P(OrderHeaderTest, AQuotationCustomerBringsItsTaxAndSalesman) {
    const std::string salesman =
        R"({"id":"a12","code":"1.2","nameAr":"البنك العربي","nameEn":"Arab Bank","type":"general",)"
        R"("class":"assets","isGroup":false,"isActive":true})";
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    data().reply(
        "GET " + stockBase + "/invoices/party/a21",
        ScriptedReply::json(200, R"({"tax":"notSubject","salesman":)" + salesman + R"(,"balance":"0"})"));
    open(S::OrderKind::quotation);
    ASSERT_TRUE(focusOn(screen->dateField));
    // From the date, past the number, to the party: the order a quotation is typed in.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusOn(screen->partyField));
    typeAndPress(u"2.1"_s, Qt::Key_Return);
    // The salesman comes with the answer and not with the key, so it is the sign that the defaults
    // have arrived.
    spinUntil([&] { return screen->draft.goods.salesman.has_value(); }, 3000);
    ASSERT_TRUE(screen->draft.goods.party);
    EXPECT_EQ(screen->draft.goods.party->id, u"a21"_s);
    ASSERT_TRUE(screen->draft.goods.salesman);
    EXPECT_EQ(screen->draft.goods.salesman->id, u"a12"_s) << "the customer's salesman";
    // The field shows the account's code, 1.2, while the draft keeps the whole account.
    EXPECT_EQ(screen->salesmanField->text(), u"1.2"_s);
    EXPECT_EQ(screen->draft.goods.treatment, S::TaxTreatment::notSubject) << "the customer's tax kind";
    EXPECT_EQ(screen->treatment->value(), S::TaxTreatment::notSubject);
    EXPECT_TRUE(screen->taxField->isReadOnly());
    saveScreenshot(screen, u"order-header-customer"_s);

    // The same customer again asks nothing; a cleared one neither.
    const int asked = company->count("GET", "/invoices/party/a21");
    screen->partyField->setFocus();
    ASSERT_TRUE(focusOn(screen->partyField));
    typeAndPress(u"2.1"_s, Qt::Key_Return);
    screen->partyField->setFocus();
    ASSERT_TRUE(focusOn(screen->partyField));
    typeAndPress(QString(), Qt::Key_Return);
    // Events are run before counting, so that a request started by the last key has a chance to be
    // seen.
    settleEvents();
    EXPECT_FALSE(screen->draft.goods.party);
    EXPECT_EQ(company->count("GET", "/invoices/party/a21"), asked);
}

// The server's answer is held back so the test can look at the screen between Ctrl+S and the save.
// The save must neither go out with the old values nor be lost: once the answer is let through, it
// runs by itself or is refused.
TEST_P(OrderHeaderTest, AQuotationsSaveWaitsForItsCustomersDefaultsAndATypedCodesItem) {
    const std::string party = stockBase + "/invoices/party/a12";
    const std::string byCode = stockBase + "/items/by-code";
    // Shared with the company's handler, which keeps its own copy of the pointer, so the replies
    // last as long as the handler does.
    auto held = std::make_shared<testing_support::HeldReplies>();
    held->answer(party, R"({"tax":"notSubject","balance":"0","salesman":)"
                        R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"}})");
    held->answer(byCode, stockItem("i2", "B2", "براغي", "Screws"));
    company->answer([held](const testing_support::RecordedRequest &request) { return held->reply(request); });
    data().reply("PUT " + orders + "/o1",
                 ScriptedReply::json(200, order("o1", "quotation", 7, "open", "", 2)));
    struct Case {
        QString name;
        // It also tells the loop below which of the two ways of typing to use.
        std::string path; // whose answer is held back
        bool refused;
        QString party, tax, salesman;
    };
    const QList<Case> cases = {
        // Another customer typed, and Ctrl+S pressed in its field at once: its tax kind and salesman go.
        {u"customer"_s, party, false, u"a12"_s, u"notSubject"_s, u"a11"_s},
        // The screws' code typed into the empty line, the notes clicked and Ctrl+S pressed at once: the
        // screws come in first, and the save asks for their quantity instead of going without them.
        {u"code"_s, byCode, true, {}, {}, {}},
    };
    // How many saves should have reached the server so far. It carries over from one case to the
    // next, so the second case also shows that nothing more was sent.
    int saves = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        editSavedQuotation();
        // Held before anything is typed: the request starts with the key itself, and a later hold
        // could miss it.
        const std::shared_ptr<testing_support::HeldReplies::Gate> gate = held->hold(c.path);
        if (c.path == party) {
            screen->partyField->setFocus();
            ASSERT_TRUE(focusOn(screen->partyField));
            // Ctrl+S is the key that leaves the field here, with no Return or Tab first, so the
            // same press both starts the read of the customer's defaults and asks for the save.
            typeAndPress(u"1.2"_s, Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return bool(gate->reached); }, 3000);
        } else {
            // The quotation has one line, so row 1 is the empty one after it.
            QLineEdit *code = screen->textField(C::code, 1);
            ASSERT_TRUE(code);
            code->setFocus();
            ASSERT_TRUE(focusOn(code));
            typeText(code, u"B2"_s);
            // The click takes the focus from the cell, which starts the look-up of the code; the
            // save is then pressed in another field while that is running.
            QTest::mouseClick(screen->notesField, Qt::LeftButton);
            QTest::keyClick(screen->notesField, Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return bool(gate->reached); }, 3000);
        }
        // `spinUntil` also ends when its time is up, so whether the request arrived has to be
        // checked separately.
        ASSERT_TRUE(gate->reached);
        // The save waits its turn behind the read its key started, as a command kept by the screen.
        EXPECT_TRUE(screen->isReadingDefaults() || screen->isLookingUp());
        // Not busy means no save is running yet, while the gate holding input means the key has
        // been kept for later.
        EXPECT_TRUE(!screen->isBusy && ui::InputGate::holdsInput(*screen)) << "the save waits for the answer";
        EXPECT_EQ(company->count("PUT", "/orders/o1"), saves)
            << "nothing sent while the answer is on its way";
        saveScreenshot(screen, u"order-header-"_s + c.name + u"-save-waiting"_s);
        // From here the held answer goes out, and the waiting save follows without another key.
        gate->open();
        if (c.refused) {
            // A refusal shows as a message with the editing still on, so the wait is for the text
            // and not for the end of editing.
            spinUntil([&] { return !screen->isBusy && !screen->message->text().isEmpty(); }, 5000);
            idle(*screen);
            EXPECT_EQ(screen->message->text(), errorText("invoice.quantityInvalid", {{u"line"_s, u"2"_s}}));
            EXPECT_EQ(company->count("PUT", "/orders/o1"), saves) << "refused, not sent without the screws";
            EXPECT_TRUE(screen->isEditing);
            ASSERT_GE(screen->lineCount(), 2);
            EXPECT_EQ(screen->draft.goods.lines[1].itemId, u"i2"_s);
            screen->close();
            continue;
        }
        // A save that succeeds ends the editing, so both conditions together mark its end; on
        // failure the assertion prints the screen's own message.
        spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
        idle(*screen);
        ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
        ASSERT_EQ(company->count("PUT", "/orders/o1"), ++saves);
        // The body as sent is what counts: party a12 with the tax and salesman from the answer
        // shows that the save was put together after the defaults came in.
        const QJsonObject sent = company->body("PUT", "/orders/o1").value(u"order").toObject();
        EXPECT_EQ(sent.value(u"partyAccountId").toString(), c.party);
        EXPECT_EQ(sent.value(u"tax").toString(), c.tax);
        EXPECT_EQ(sent.value(u"salesmanId").toString(), c.salesman);
        screen->close();
    }
}

// One line of 15 is followed through each setting in turn, and every step keeps what the earlier
// ones set. The order therefore matters: the figures after the discount all start from 13.5.
TEST_P(OrderHeaderTest, AltKeysReachDiscountAndTaxAndTheBoxesChangeTheTotals) {
    editSavedQuotation();
    EXPECT_EQ(screen->grandTotal->text(), u"17.400"_s) << "15 and the line's tax of 16%";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(focusOn(screen->discountField));
    typeAndPress(u"10%"_s, Qt::Key_Return);
    // 10% of 15 is 1.5, which leaves 13.5 net; the tax is then worked out on the net.
    EXPECT_EQ(screen->discount->text(), u"1.500"_s);
    EXPECT_EQ(screen->net->text(), u"13.500"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(focusOn(screen->taxField));
    typeAndPress(u"10"_s, Qt::Key_Return);
    // The order's own 10% takes the place of the line's 16%: 13.5 × 0.1 = 1.35 and 13.5 + 1.35 =
    // 14.85. The row's tax column changes with it.
    EXPECT_EQ(screen->tax->text(), u"1.350"_s);
    EXPECT_EQ(screen->grandTotal->text(), u"14.850"_s);
    EXPECT_EQ(screen->text(C::tax, 0), u"10"_s);

    // Prices with tax: the 13.5 already hold the tax.
    QTest::mouseClick(screen->includeTax, Qt::LeftButton);
    // The grand total drops back to the 13.5 itself and the tax is taken out of it: 13.5 ÷ 1.1 =
    // 12.2727, which leaves 1.2273, shown as 1.227.
    EXPECT_TRUE(screen->draft.goods.pricesIncludeTax);
    EXPECT_TRUE(screen->isChanged);
    EXPECT_EQ(screen->grandTotal->text(), u"13.500"_s);
    EXPECT_EQ(screen->tax->text(), u"1.227"_s);

    // Credit, then no tax at all.
    QTest::mouseClick(screen->payment->segment(1), Qt::LeftButton);
    EXPECT_EQ(screen->draft.goods.payment, S::PaymentMode::credit);
    QTest::mouseClick(screen->treatment->segment(2), Qt::LeftButton);
    EXPECT_EQ(screen->draft.goods.treatment, S::TaxTreatment::zeroRated);
    // The 10% typed before no longer has a say: zero-rated goods bring the tax to 0, in the totals
    // and in the row.
    EXPECT_EQ(screen->tax->text(), u"0.000"_s);
    EXPECT_EQ(screen->text(C::tax, 0), u"0"_s) << "every row follows the treatment";
    saveScreenshot(screen, u"order-header-totals"_s);

    // Nothing of it while only shown; a payment no segment offers selects none.
    S::OrderView card = orderView(order("o2", "quotation", 8));
    // The bar offers no segment for a card, so it must show no choice instead of a wrong one such
    // as cash or credit.
    card.paymentMode = S::PaymentMode::card;
    screen->show(card);
    screen->showAll();
    // `value()` is empty when no segment is selected. The boxes, the field and the command are
    // checked one by one because each is switched off in its own way: disabled, or read-only.
    EXPECT_FALSE(screen->payment->value());
    EXPECT_FALSE(screen->payment->isEnabled());
    EXPECT_FALSE(screen->includeTax->isEnabled());
    EXPECT_TRUE(screen->discountField->isReadOnly());
    EXPECT_FALSE(command(*screen, u"discount"_s)->isEnabled());
}

} // namespace
