// The header fields an invoice fills while the keys are in them, typed with real keys over the loopback
// server: a field the keys only moved into shows what the screen sets there, selected to be typed over,
// and leaving it keeps that for the save; what the user typed there stays. A customer code that names no
// account shows no party's line.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "support/HeldReplies.h"
#include "ui/AnswerSupport.h"
#include "ui/InvoiceSupport.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using K = S::InvoiceKind;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

const std::string invoices = stockBase + "/invoices";
// The suppliers' account (2.1) buys on credit and has the cash account's holder (1.1) as its salesman.
const std::string party = invoices + "/party/a21";
const std::string nextNumber = invoices + "/next-number";

class InvoiceHeaderFillsTest : public DocumentScreenTest<InvoiceController> {
protected:
    std::shared_ptr<testing_support::HeldReplies> held = std::make_shared<testing_support::HeldReplies>();

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
        held->answer(party, R"({"tax":"notSubject","paysCash":false,"balance":"12.5","salesman":)"
                            R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"}})");
        held->answer(stockBase + "/items/i1", stockItem("i1", "A1", "مسامير", "Nails"));
        company->answer(
            [this](const testing_support::RecordedRequest &request) { return held->reply(request); });
        data().reply("POST " + invoices, ScriptedReply::json(200, savedInvoice("n1", "sale", 27)));
        data().reply("GET " + stockBase + "/stock/serials/n1", ScriptedReply::json(200, "[]"));
    }
    void TearDown() override {
        company->answer(nullptr);
        DocumentScreenTest::TearDown();
    }
};
UI_BOTH_LANGUAGES(InvoiceHeaderFillsTest);

TEST_P(InvoiceHeaderFillsTest, AFieldTheKeysOnlyMovedIntoTakesWhatTheScreenSetsThere) {
    struct Case {
        QString name;
        bool salesman; // Tab from the customer into the salesman, else from the date into the number
        QString typedFrom;
        QString typedInto; // typed into the field before the answer lands
        QString shown;     // what the field shows once the answer landed
        QString key, sent; // what the save sends (none: the key is left out)
    };
    const QList<Case> cases = {
        // The customer's salesman, the payment and the party line come from one answer.
        {u"salesman"_s, true, u"2.1"_s, {}, u"1.1"_s, u"salesmanId"_s, u"a11"_s},
        {u"salesman-typed"_s, true, u"2.1"_s, u"1.2"_s, u"1.2"_s, u"salesmanId"_s, u"a12"_s},
        // A day of another year: the server proposes its number, and gives it when the invoice is saved.
        {u"number"_s, false, u"15032025"_s, {}, u"3"_s, u"number"_s, {}},
        {u"number-typed"_s, false, u"15032025"_s, u"9"_s, u"9"_s, u"number"_s, u"9"_s},
    };
    int saves = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const bool salesman = c.salesman;
        show(new InvoiceController(data().books, K::sale, false, std::nullopt, std::nullopt), {1280, 720});
        QLineEdit *code = screen->textField(C::code, 0);
        ASSERT_TRUE(code);
        code->setFocus();
        typeAndPress(u"A1"_s);
        ASSERT_TRUE(reaches(*screen, C::quantity, 0));
        typeAndPress(u"5"_s);
        QLineEdit *from = salesman ? static_cast<QLineEdit *>(screen->partyField) : screen->dateField;
        QLineEdit *into = salesman ? static_cast<QLineEdit *>(screen->salesmanField) : screen->numberField;
        if (!salesman)
            held->answer(nextNumber, "3");
        const std::shared_ptr<testing_support::HeldReplies::Gate> gate =
            held->hold(salesman ? party : nextNumber);
        from->setFocus();
        ASSERT_TRUE(focusOn(from));
        typeAndPress(c.typedFrom, Qt::Key_Tab);
        ASSERT_TRUE(focusOn(into)) << "Tab goes on to the field the answer fills";
        spinUntil([&] { return bool(gate->reached); }, 3000);
        ASSERT_TRUE(gate->reached);
        if (!c.typedInto.isEmpty())
            typeText(into, c.typedInto);
        gate->open();
        spinUntil([&] { return gate->sent && !screen->isReadingForDraft() && !screen->isBusy; }, 3000);
        if (salesman)
            spinUntil([&] { return screen->draft.payment == S::PaymentMode::credit; }, 3000);
        else
            spinUntil([&] { return screen->suggested == 3; }, 3000);
        idle(*screen);
        ASSERT_TRUE(focusOn(into));
        EXPECT_EQ(into->text(), c.shown);
        if (c.typedInto.isEmpty()) {
            EXPECT_EQ(into->selectedText(), c.shown) << "selected, to be typed over";
        }
        saveScreenshot(screen, u"invoice-header-fills-"_s + c.name);
        QTest::keyClick(into, Qt::Key_Tab);
        EXPECT_FALSE(into->hasFocus());
        EXPECT_EQ(into->text(), c.shown) << "leaving the field keeps it";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
        idle(*screen);
        ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
        ASSERT_EQ(company->count("POST", "/invoices"), ++saves);
        const QJsonObject sent = company->body("POST", "/invoices");
        if (c.sent.isEmpty()) {
            EXPECT_FALSE(sent.contains(c.key)) << "the server gives it";
        } else {
            EXPECT_EQ(sent.value(c.key).toVariant().toString(), c.sent);
        }
        if (salesman) {
            EXPECT_EQ(sent.value(u"paymentMode").toString(), u"credit"_s);
        }
        screen->close();
        screen = nullptr;
    }
}

// The tax field clicked and a 7 typed while the customer's record is on its way: the record, of a customer
// not subject to tax, makes the field read-only before the gate gives them, so the 7 is not applied, and the
// screen beeps and says so rather than losing it unseen. Typed into a field that stays open, it lands.
TEST_P(InvoiceHeaderFillsTest, AKeyForAFieldTheCustomersRecordMadeReadOnlyIsSaidNotApplied) {
    for (const bool subject : {false, true}) {
        SCOPED_TRACE(subject ? "a customer subject to tax" : "a customer not subject to tax");
        held->answer(party, subject ? R"({"tax":"taxed","paysCash":false,"balance":"12.5"})"
                                    : R"({"tax":"notSubject","paysCash":false,"balance":"12.5"})");
        show(new InvoiceController(data().books, K::sale, false, std::nullopt, std::nullopt), {1280, 720});
        ASSERT_FALSE(screen->taxField->isReadOnly());
        const QString before = screen->taxField->text();
        const std::shared_ptr<testing_support::HeldReplies::Gate> gate = held->hold(party);
        screen->partyField->setFocus();
        ASSERT_TRUE(focusOn(screen->partyField));
        typeAndPress(u"2.1"_s, Qt::Key_Tab);
        spinUntil([&] { return bool(gate->reached); }, 3000);
        ASSERT_TRUE(gate->reached);
        QTest::mouseClick(screen->taxField, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        gate->open();
        spinUntil([&] { return gate->sent && !screen->isReadingForDraft() && !InputGate::keeps(*screen); },
                  3000);
        idle(*screen);
        ASSERT_TRUE(focusOn(screen->taxField)) << "the click went where it was given";
        const QString word = errorText("client.typedReadOnly");
        if (subject) {
            EXPECT_FALSE(screen->taxField->isReadOnly());
            EXPECT_TRUE(screen->taxField->text().contains(u'7')) << "the 7 lands in the open field";
            EXPECT_FALSE(screen->message->text().contains(word));
        } else {
            EXPECT_TRUE(screen->taxField->isReadOnly()) << "the customer is not subject to tax";
            EXPECT_EQ(screen->taxField->text(), before);
            EXPECT_TRUE(screen->message->text().contains(word)) << screen->message->text().toStdString();
            saveScreenshot(screen, u"invoice-typed-into-read-only-tax"_s);
        }
        screen->close();
        screen = nullptr;
    }
}

// Under a customer code that names no account no earlier customer's balance shows, as under no customer; a
// click away, which shows the customer again, shows its line again.
TEST_P(InvoiceHeaderFillsTest, ARefusedCustomerCodeShowsNoPartyLine) {
    show(new InvoiceController(data().books, K::sale, false, std::nullopt, std::nullopt), {1280, 720});
    screen->partyField->setFocus();
    ASSERT_TRUE(focusOn(screen->partyField));
    typeAndPress(u"2.1"_s, Qt::Key_Tab);
    spinUntil([&] { return !screen->partyInfo->text().isEmpty() && !screen->isReadingForDraft(); }, 3000);
    idle(*screen);
    const QString line = screen->partyInfo->text();
    ASSERT_FALSE(line.isEmpty());

    screen->partyField->setFocus();
    ASSERT_TRUE(focusOn(screen->partyField));
    typeAndPress(u"9.9.9"_s, Qt::Key_Tab);
    idle(*screen);
    EXPECT_TRUE(screen->partyField->hasFocus()) << "the code stays to be mended";
    EXPECT_TRUE(screen->partyField->isRefused());
    EXPECT_EQ(screen->partyInfo->text(), QString()) << "no earlier customer's balance under it";
    saveScreenshot(screen, u"invoice-customer-refused"_s);

    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    idle(*screen);
    EXPECT_EQ(screen->partyField->text(), u"2.1"_s);
    EXPECT_EQ(screen->partyInfo->text(), line) << "the customer shown again, with its line";
}

} // namespace
