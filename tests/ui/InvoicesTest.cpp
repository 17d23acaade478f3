// The invoice screen over the loopback server, typed with real keys: every kind built with its columns,
// head row and title; a sale typed by keyboard and saved; the cell and header rules; the credit-limit
// question asked once; a save answered after more typing; the held mark; held invoices that wrap and the
// counter's question before leaving; the fresh copy; lines read from a file; a quantity at hand read for a
// store the invoice left; a save that waits for what a customer, a sale button or a typed code still brings,
// only the last chosen customer's defaults, and the earlier lines of a line at the smallest window.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "support/HeldReplies.h"
#include "ui/FitSupport.h"
#include "ui/InvoiceSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>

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
// The defaults of two customers: the suppliers' account (2.1) is not subject to tax, buys on credit and has
// the cash account's holder (1.1) as its salesman; the bank (1.2) is zero rated and pays cash.
const std::string partyA = invoices + "/party/a21";
const std::string partyB = invoices + "/party/a12";

class InvoicesTest : public DocumentScreenTest<InvoiceController> {
protected:
    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
    }

    void open(K kind, bool quick = false, std::optional<S::InvoiceView> saved = std::nullopt,
              std::optional<kit::InvoiceDraft> draft = std::nullopt) {
        show(new InvoiceController(data().books, kind, quick, std::move(saved), std::move(draft)),
             {1280, 720});
    }
    // A line of the item with code A1 typed into the first row: code, then the quantity.
    void typeFirstLine(const QString &quantity) {
        QLineEdit *code = screen->textField(C::code, 0);
        ASSERT_TRUE(code);
        code->setFocus();
        typeAndPress(u"A1"_s);
        ASSERT_TRUE(reaches(*screen, C::quantity, 0));
        typeAndPress(quantity);
    }
    void saveByKey() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return !screen->isBusy; }, 5000);
        idle(*screen);
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const InvoiceController::Box &box : screen->boxes)
            texts.append(box.button->text());
        return texts;
    }
    // The two customers' defaults and the nails' card, each answer held back when the test asks.
    std::shared_ptr<testing_support::HeldReplies> holdingCustomers() {
        auto held = std::make_shared<testing_support::HeldReplies>();
        held->answer(partyA, R"({"tax":"notSubject","paysCash":false,"balance":"12.5","salesman":)"
                             R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"}})");
        held->answer(partyB, R"({"tax":"zeroRated","paysCash":true,"balance":"0"})");
        held->answer(stockBase + "/items/i1", stockItem("i1", "A1", "مسامير", "Nails"));
        company->answer(
            [held](const testing_support::RecordedRequest &request) { return held->reply(request); });
        data().reply("POST " + invoices, ScriptedReply::json(200, savedInvoice("n1", "sale", 27)));
        data().reply("GET " + stockBase + "/stock/serials/n1", ScriptedReply::json(200, "[]"));
        return held;
    }
    // The customer of the code typed into the party field, taken with the key.
    void chooseParty(const QString &code, Qt::Key key = Qt::Key_Return,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        screen->partyField->setFocus();
        ASSERT_TRUE(focusOn(screen->partyField));
        typeAndPress(code, key, modifiers);
    }
    QJsonObject sentInvoice() const { return company->body("POST", "/invoices"); }
    QStringList keysOf(const QStringList &keys) const {
        QStringList texts;
        for (const QString &key : keys)
            texts.append(screen->t(key));
        return texts;
    }
};
UI_BOTH_LANGUAGES(InvoicesTest);

TEST_P(InvoicesTest, EveryKindIsBuiltWithItsColumnsHeadRowAndTitle) {
    struct Case {
        K kind;
        bool quick;
        QString name;
        QList<C> columns;
        QList<C> editable;
        QString priceTitle;
        bool reference;
        int segments;
        QStringList boxes;
        S::PaymentMode payment;
    };
    const QList<Case> cases = {
        {K::purchase,
         false,
         u"purchase"_s,
         {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::price, C::priceWithTax, C::sale,
          C::discount, C::cost, C::tax, C::profit, C::total},
         {C::code, C::quantity, C::bonus, C::price, C::sale, C::discount, C::tax},
         u"item.purchasePrice"_s,
         true,
         2,
         {u"invoice.purchasePricesWithTax"_s, u"invoice.notTaxed"_s, u"invoice.held"_s},
         S::PaymentMode::credit},
        {K::purchaseReturn,
         false,
         u"purchaseReturn"_s,
         {C::line, C::code, C::name, C::quantity, C::bonus, C::price, C::sale, C::discount, C::tax, C::total},
         {C::code, C::quantity, C::bonus, C::price, C::discount},
         u"item.purchasePrice"_s,
         false,
         2,
         {u"invoice.pricesWithTax"_s, u"invoice.notTaxed"_s},
         S::PaymentMode::credit},
        {K::sale,
         false,
         u"sale"_s,
         {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::price, C::discount, C::tax, C::total},
         {C::code, C::quantity, C::bonus, C::price, C::discount},
         u"invoice.price"_s,
         true,
         3,
         {u"invoice.pricesWithTax"_s, u"invoice.rememberPrices"_s, u"invoice.wholesale"_s, u"invoice.held"_s},
         S::PaymentMode::cash},
        {K::saleReturn,
         false,
         u"saleReturn"_s,
         {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::price, C::discount, C::tax, C::total},
         {C::code, C::quantity, C::bonus, C::price, C::discount},
         u"invoice.price"_s,
         true,
         3,
         {u"invoice.pricesWithTax"_s, u"invoice.wholesaleReturn"_s},
         S::PaymentMode::cash},
        {K::sale,
         true,
         u"quickSale"_s,
         {C::line, C::code, C::name, C::quantity, C::price, C::discount, C::tax, C::total},
         {C::code, C::quantity, C::price, C::discount},
         u"item.salePrice"_s,
         false,
         3,
         {u"invoice.wholesale"_s},
         S::PaymentMode::cash},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        open(c.kind, c.quick);
        EXPECT_EQ(screen->columns(), c.columns);
        EXPECT_EQ(screen->editableColumns(), c.editable);
        EXPECT_EQ(screen->headerKey(C::price), c.priceTitle);
        EXPECT_EQ(screen->referenceField->isVisibleTo(screen), c.reference);
        EXPECT_EQ(screen->payment->values.size(), c.segments);
        EXPECT_EQ(boxTexts(), keysOf(c.boxes));
        // No invoice of the kind yet: a new one, on the first active store, with the kind's payment.
        EXPECT_TRUE(screen->isEditing);
        EXPECT_FALSE(screen->place());
        EXPECT_EQ(screen->screenTitle(), screen->t(InvoiceController::titleKey(c.kind, c.quick)));
        EXPECT_EQ(screen->status->text(), screen->t(u"journal.status.new"));
        EXPECT_EQ(screen->storeField->text(), u"1"_s);
        EXPECT_EQ(screen->draft.payment, c.payment);
        EXPECT_EQ(screen->payment->value(), c.payment);
        EXPECT_EQ(screen->author->text(), data().books->userName());
        EXPECT_TRUE(overlappingViews(screen).isEmpty()) << overlappingViews(screen).join(u", ").toStdString();
        saveScreenshot(screen, u"invoice-"_s + c.name + u"-new"_s);
        screen->close();
    }
}

TEST_P(InvoicesTest, ASaleIsTypedByKeyboardSavedAndShown) {
    data().reply("POST " + invoices, ScriptedReply::json(200, savedInvoice("n1", "sale", 27)));
    data().reply("GET " + stockBase + "/stock/serials/n1", ScriptedReply::json(200, "[]"));
    open(K::sale);
    typeFirstLine(u"5"_s);
    EXPECT_EQ(screen->text(C::name, 0), arabic() ? u"مسامير"_s : u"Nails"_s);
    EXPECT_EQ(screen->text(C::price, 0), u"3.000"_s) << "the item's sale price";
    EXPECT_EQ(screen->grandTotal->text(), u"17.400"_s) << "15 and the item's tax of 16%";
    EXPECT_EQ(screen->cashField->text(), u"17.400"_s) << "paid in cash: the grand total";
    EXPECT_TRUE(screen->cashField->isReadOnly());
    EXPECT_TRUE(screen->hasUnsavedChanges());
    saveScreenshot(screen, u"invoice-sale-typed"_s);

    saveByKey();
    const QJsonObject sent = company->body("POST", "/invoices");
    const QJsonObject line = sent.value(u"lines").toArray().at(0).toObject();
    EXPECT_EQ(line.value(u"itemId").toString(), u"i1"_s);
    EXPECT_EQ(line.value(u"quantity").toString(), u"5"_s);
    EXPECT_EQ(sent.value(u"storeId").toString(), u"s1"_s);
    EXPECT_EQ(sent.value(u"hold").toBool(true), false);
    EXPECT_FALSE(screen->isEditing);
    EXPECT_FALSE(screen->hasUnsavedChanges());
    EXPECT_EQ(screen->screenTitle(), screen->t(u"map.4.02") + u" 27"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"invoice.state.posted"));
    EXPECT_EQ(screen->author->text(), u"Sam Carter"_s);
    EXPECT_EQ(screen->grandTotal->text(), u"10.000"_s) << "the saved invoice's own figures";
    ASSERT_TRUE(screen->place());
    EXPECT_EQ(screen->place()->type, u"salesInvoice"_s);
    EXPECT_EQ(screen->place()->id, u"n1"_s);
    saveScreenshot(screen, u"invoice-sale-saved"_s);
}

TEST_P(InvoicesTest, CellValuesAreCheckedAsTheyAreTaken) {
    open(K::purchase);
    typeFirstLine(u"4"_s);
    struct Case {
        C column;
        QString typed;
        const char *error; // none: taken
        QString shown;
    };
    const QList<Case> cases = {
        {C::tax, u"100"_s, nullptr, u"100"_s},
        {C::tax, u"100.001"_s, "invoice.taxInvalid", u"100"_s},
        {C::price, u"abc"_s, "client.amountInvalid", u"2.000"_s},
        {C::quantity, u"4x"_s, "client.quantityInvalid", u"4.000"_s},
        {C::bonus, u"b"_s, "client.quantityInvalid", QString()},
        {C::discount, u"9"_s, "invoice.discountInvalid", QString()},
        {C::discount, u"10%"_s, nullptr, u"10%"_s},
        {C::sale, u"2"_s, "client.purchaseAboveSale", u"2.000"_s}, // a warning: the value stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit *cell = screen->textField(c.column, 0);
        ASSERT_TRUE(cell);
        cell->setFocus();
        typeAndPress(c.typed);
        EXPECT_EQ(screen->message->text(), c.error ? errorText(c.error) : QString());
        EXPECT_EQ(screen->text(c.column, 0), c.shown);
        screen->clearMessage();
    }
}

TEST_P(InvoicesTest, HeaderFieldsAreCheckedAsTheyAreTaken) {
    open(K::sale);
    typeFirstLine(u"2"_s); // a total of 6
    struct Case {
        QLineEdit *field;
        QString typed;
        const char *error;
        std::function<bool()> taken;
    };
    InvoiceController *s = screen;
    const QList<Case> cases = {
        {s->numberField, u"0"_s, "invoice.numberInvalid", [s] { return !s->draft.number; }},
        {s->numberField, u"12345678"_s, "invoice.numberInvalid", [s] { return !s->draft.number; }},
        {s->numberField, u"0000007"_s, nullptr, [s] { return s->draft.number == 7; }},
        {s->discountField, u"7"_s, "invoice.discountInvalid",
         [s] { return s->draft.discount.value.isZero(); }},
        {s->discountField, u"6"_s, nullptr, [s] { return s->draft.discount.value == kit::Decimal(6); }},
        {s->discountField, QString(), nullptr, [s] { return s->draft.discount.value.isZero(); }},
        {s->taxField, u"% 16 "_s, nullptr, [s] { return s->draft.taxPercent == kit::Decimal(16); }},
        {s->taxField, u"101"_s, "invoice.taxInvalid",
         [s] { return s->draft.taxPercent == kit::Decimal(16); }},
        {s->taxField, QString(), nullptr, [s] { return !s->draft.taxPercent; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.field->setFocus();
        ASSERT_TRUE(focusOn(c.field));
        typeAndPress(c.typed);
        // A refusal is said beside its field, not on the message line.
        EXPECT_EQ(saidBeside(c.field), c.error ? errorText(c.error) : QString());
        EXPECT_EQ(screen->message->text(), QString());
        EXPECT_TRUE(c.taken());
        screen->clearMessage();
    }
    // Credit: the cash paid is typed and may not pass the grand total.
    QTest::mouseClick(screen->payment->segment(1), Qt::LeftButton);
    EXPECT_EQ(screen->draft.payment, S::PaymentMode::credit);
    EXPECT_FALSE(screen->cashField->isReadOnly());
    screen->cashField->setFocus();
    typeAndPress(u"6.961"_s); // 6 and its tax of 16%
    EXPECT_EQ(saidBeside(screen->cashField), errorText("invoice.cashInvalid"));
    screen->cashField->setFocus();
    typeAndPress(u"6.96"_s);
    EXPECT_EQ(screen->draft.cash, kit::Amount::api(u"6.96"));

    // A five-figure amount stands clear of the frame of each figure field.
    for (QLineEdit *field : {screen->discountField, screen->taxField, screen->cashField}) {
        field->setText(u"12,345.678"_s);
        const QRect inside = field->rect().adjusted(2, 2, -2, -2);
        const QRect ink = inkBounds(field->grab().toImage(), inside);
        EXPECT_GE(ink.left() - inside.left(), 3);
        EXPECT_GE(inside.right() - ink.right(), 3);
    }
    saveScreenshot(screen, u"invoice-sale-figures"_s);
}

// A code no account has, typed into a header account field and left with Tab: the reason stands beside the
// field where its name does (also where no customer shows a name), the message line says nothing, and the
// field keeps the focus.
TEST_P(InvoicesTest, ARefusedHeaderAccountCodeIsSaidBesideItsField) {
    open(K::sale);
    for (AccountField *field : {screen->partyField, screen->salesmanField, screen->cashAccountField}) {
        SCOPED_TRACE(field == screen->partyField      ? "customer"
                     : field == screen->salesmanField ? "salesman"
                                                      : "cash");
        field->setFocus();
        ASSERT_TRUE(focusOn(field));
        typeAndPress(u"9.9.9"_s);
        EXPECT_EQ(field->nameLabel->text(), errorText("account.unknown"));
        EXPECT_TRUE(field->nameLabel->isVisible());
        EXPECT_EQ(screen->message->text(), QString()) << "said once, beside the field";
        EXPECT_TRUE(field->hasFocus()) << "a refused code keeps the focus";
        saveScreenshot(screen, u"invoice-refused-beside"_s);
        field->clear();
        typeAndPress(QString());
    }
}

TEST_P(InvoicesTest, TheCreditLimitQuestionIsAskedOnceASave) {
    std::atomic<int> posts = 0;
    std::atomic<bool> refuseAgain = true;
    company->answer([&](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.method != "POST" || request.path != invoices)
            return std::nullopt;
        ++posts;
        if (posts == 1 || refuseAgain)
            return ScriptedReply::error(422, "invoice.overCreditLimit");
        return ScriptedReply::json(200, savedInvoice("n2", "sale", 3));
    });
    open(K::sale);
    typeFirstLine(u"1"_s);
    // Declined: the refusal is reported and nothing more is sent.
    answers = {false};
    saveByKey();
    EXPECT_EQ(questions, QStringList{errorText("invoice.overCreditLimit")});
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(screen->message->text(), errorText("invoice.overCreditLimit"));
    EXPECT_TRUE(screen->isEditing);
    // Confirmed and refused again: reported, never asked twice.
    questions.clear();
    answers = {true};
    saveByKey();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(posts, 3);
    EXPECT_TRUE(company->body("POST", "/invoices").value(u"allowOverLimit").toBool());
    EXPECT_EQ(screen->message->text(), errorText("invoice.overCreditLimit"));
    // Confirmed and taken.
    refuseAgain = false;
    questions.clear();
    answers = {true};
    posts = 0;
    saveByKey();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(posts, 2);
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->saved->id, u"n2"_s);
    company->answer(nullptr);
}

// Typing while the create is on its way meets the saved invoice once it is in, read only; an edit of it then
// updates it rather than making it again.
TEST_P(InvoicesTest, TypingDuringASaveMeetsTheSavedInvoiceAndItsEditUpdates) {
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    std::atomic<bool> arrived = false;
    ScriptedReply late = ScriptedReply::json(200, savedInvoice("n3", "sale", 4));
    late.held = [&arrived, gate] {
        arrived = true;
        gate->pass();
    };
    data().reply("POST " + invoices, late);
    data().reply("PUT " + invoices + "/n3",
                 ScriptedReply::json(200, savedInvoice("n3", "sale", 4, "posted", 2)));
    open(K::sale);
    typeFirstLine(u"1"_s);
    auto saving = start(screen->saveDocument(false));
    spinUntil([&] { return bool(arrived); }, 5000);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    typeText(screen->notesField, u"call first"_s);
    EXPECT_TRUE(screen->notesField->text().isEmpty()) << "nothing goes into the draft being saved";
    gate->open();
    saving.result();
    spinUntil([&] { return !ui::InputGate::keeps(*screen); }, 5000);
    idle(*screen);
    EXPECT_FALSE(screen->isEditing) << "the saved invoice";
    EXPECT_TRUE(screen->notesField->text().isEmpty()) << "nothing typed into it";
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"n3"_s);
    run(u"edit"_s);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    typeText(screen->notesField, u"call first"_s);
    const QString first = company->body("POST", "/invoices").value(u"clientRequestId").toString();
    run(u"save"_s);
    const QJsonObject update = company->body("PUT", "/invoices/n3");
    EXPECT_EQ(update.value(u"version").toInt(), 1);
    EXPECT_EQ(update.value(u"invoice").toObject().value(u"notes").toString(), u"call first"_s);
    EXPECT_NE(update.value(u"invoice").toObject().value(u"clientRequestId").toString(), first)
        << "no replay of the create";
}

TEST_P(InvoicesTest, HoldMarksOnlyTheCopyItSaves) {
    data().reply("POST " + invoices, ScriptedReply::error(500, "server.failed"));
    open(K::sale);
    // A refused check: nothing sent, the draft unmarked.
    run(u"hold"_s);
    EXPECT_EQ(screen->message->text(), errorText("invoice.noLines"));
    EXPECT_FALSE(screen->draft.isHeld);
    EXPECT_EQ(company->count("POST", "/invoices"), 0);
    // A failed save: the mark went with the copy only.
    typeFirstLine(u"1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    spinUntil([&] { return company->count("POST", "/invoices") == 1 && !screen->isBusy; }, 5000);
    idle(*screen);
    EXPECT_TRUE(company->body("POST", "/invoices").value(u"hold").toBool());
    EXPECT_FALSE(screen->draft.isHeld);
    EXPECT_TRUE(screen->isEditing);
}

TEST_P(InvoicesTest, ARecalledHeldSaleIsCompletedAtTheCounter) {
    const std::string held = savedInvoice("h1", "sale", 8, "held", 1, R"("received":"20",)");
    company->answer([&](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path == invoices + "/step" && request.query.find("status=held") != std::string::npos) {
            // One held invoice: the next after it is none, the first is it.
            if (request.query.find("go=next") != std::string::npos)
                return ScriptedReply::error(404, "notFound");
            return ScriptedReply::json(200, held);
        }
        return std::nullopt;
    });
    data().reply("PUT " + invoices + "/h1",
                 ScriptedReply::json(200, savedInvoice("h1", "sale", 8, "posted", 2)));
    data().reply("GET " + stockBase + "/stock/serials/h1", ScriptedReply::json(200, "[]"));
    open(K::sale, true);
    spinUntil([&] { return screen->hasHeld; }, 3000);
    EXPECT_TRUE(screen->hasHeld);
    // Leaving asks while held invoices wait.
    answers = {false};
    auto leaving = start(screen->mayLeave());
    EXPECT_FALSE(leaving.result());
    EXPECT_EQ(questions, QStringList{screen->t(u"invoice.heldWaiting")});
    // Next held from a new sale, and again from the held one: it wraps to the first.
    run(u"nextHeld"_s);
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"h1"_s);
    EXPECT_TRUE(screen->draft.isHeld);
    EXPECT_EQ(screen->status->text(), screen->t(u"invoice.state.held"));
    EXPECT_EQ(screen->change->text(), u"0.000"_s);
    saveScreenshot(screen, u"invoice-quickSale-held"_s);
    run(u"nextHeld"_s);
    EXPECT_EQ(screen->saved->id, u"h1"_s);
    EXPECT_TRUE(screen->message->text().isEmpty());
    // Saved at the counter without the held box: no mark goes, so the sale is completed.
    run(u"edit"_s);
    screen->finalQuestion =
        [](InvoiceController *,
           kit::InvoiceDraft draft) -> QCoro::Task<std::optional<InvoiceController::FinalAnswer>> {
        co_return InvoiceController::FinalAnswer{draft.discount, kit::Decimal(20)};
    };
    run(u"save"_s);
    const QJsonObject sent = company->body("PUT", "/invoices/h1").value(u"invoice").toObject();
    EXPECT_FALSE(sent.value(u"hold").toBool(true));
    EXPECT_EQ(sent.value(u"received").toString(), u"20"_s);
    EXPECT_FALSE(screen->isEditing);
    company->answer(nullptr);
}

TEST_P(InvoicesTest, SteppingPastTheEndSaysSoAndEscapeLeavesAnEmptyInvoice) {
    open(K::purchase);
    run(u"next"_s);
    EXPECT_EQ(screen->message->text(), errorText("client.noMoreInvoices"));
    EXPECT_TRUE(screen->isEditing) << "the new invoice stays";
    // An empty new invoice: Escape goes back at once.
    screen->dateField->setFocus();
    screen->cancelOperation();
    EXPECT_EQ(company->shell.backs, 1);
    // A typed one: Escape cancels, after the question.
    typeFirstLine(u"1"_s);
    answers = {true};
    screen->cancelOperation();
    spinUntil([&] { return !questions.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    EXPECT_EQ(questions, QStringList{screen->t(u"invoice.unsaved")});
    EXPECT_EQ(company->shell.backs, 1);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_TRUE(screen->draft.isEmpty()) << "a fresh invoice: the kind has none";
}

// Stores that cannot be read stay said, at the counter too: no invoice starts over them, F5 reads again.
TEST_P(InvoicesTest, AFailedLoadOfTheStoresStaysShownUntilF5ReadsThemAgain) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "counter" : "sale");
        checkAFailedListsLoadStaysUntilF5(
            new InvoiceController(data().books, K::sale, quick, std::nullopt, std::nullopt), {1280, 720},
            quick ? u"counter-lists-failed"_s : u"invoice-lists-failed"_s);
        company = std::make_unique<StockBooks>(tradingCompany());
    }
}

TEST_P(InvoicesTest, AFreshCopyCarriesTheTypingAndAConvertedDraftStartsEditing) {
    kit::InvoiceDraft converted(K::saleReturn, kit::Day::fromIso(u"2026-03-15"_s), std::nullopt);
    converted.lines = {kit::InvoiceDraft::Line(invoiceView(savedInvoice("x", "sale", 1)).lines[0])};
    open(K::saleReturn, false, std::nullopt, converted);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_TRUE(screen->isChanged);
    EXPECT_EQ(screen->lineCount(), 2) << "one empty line more";
    QLineEdit *quantity = screen->textField(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    quantity->clear();
    typeText(quantity, u"8"_s);
    auto *copy = static_cast<InvoiceController *>(screen->freshCopy());
    EXPECT_EQ(copy->draft.lines[0].quantity, kit::Decimal(8)) << "the cell being typed is taken";
    EXPECT_TRUE(copy->isRebuilt);
    EXPECT_TRUE(copy->isEditing);
    EXPECT_EQ(copy->kind, K::saleReturn);
    delete copy;
    // A saved invoice opened at the counter reopens on the counter.
    InvoiceController counter(data().books, K::sale, true, invoiceView(savedInvoice("q1", "sale", 5)));
    ASSERT_TRUE(counter.place());
    EXPECT_EQ(counter.place()->type, u"quickSale"_s);
    EXPECT_EQ(counter.place()->id, u"q1"_s);
    EXPECT_EQ(counter.screenTitle(), counter.t(u"map.4.03") + u" 5"_s);
}

TEST_P(InvoicesTest, ARefusedRowOfAFileChangesNoLine) {
    data().reply(
        "POST " + invoices + "/read-lines",
        ScriptedReply::json(200, R"({"lines":[],"errors":[{"row":2,"code":"item.unknown","args":{}}]})"));
    open(K::sale);
    typeFirstLine(u"1"_s);
    QLineEdit *typing = screen->textField(C::quantity, 0);
    typing->setFocus();
    typing->clear();
    typeText(typing, u"3"_s);
    auto reading = start(screen->importLines(QByteArray("code,quantity\nZZ,1\n")));
    reading.result();
    idle(*screen);
    EXPECT_EQ(screen->draft.lines[0].quantity, kit::Decimal(3)) << "the field typed into counts first";
    EXPECT_EQ(screen->lineCount(), 1);
    EXPECT_TRUE(presentsSheet(screen));
    dismissAllSheets(screen);
}

TEST_P(InvoicesTest, TheCounterPricesItsLinesByQuantityOffers) {
    data().reply("GET " + invoices + "/item/i1",
                 ScriptedReply::json(
                     200, R"({"available":"50","discount":"0","discountIsPercent":false,)"
                          R"("offers":[{"quantity":"10","price":"2.5"},{"quantity":"5","price":"2.8"}]})"));
    open(K::sale, true);
    ASSERT_TRUE(reaches(*screen, C::code, 0)) << "a new sale at the counter starts in the code cell";
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    EXPECT_EQ(screen->text(C::quantity, 0), u"1.000"_s) << "one of a picked item";
    EXPECT_EQ(screen->text(C::price, 0), u"3.000"_s);
    spinUntil([&] { return !screen->available->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->available->text(), u"50.000"_s);
    QLineEdit *quantity = screen->textField(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    typeAndPress(u"12"_s);
    EXPECT_EQ(screen->text(C::price, 0), u"2.500"_s) << "the largest offer reached";
    EXPECT_EQ(screen->large->text(), u"34.800"_s) << "30 and its tax of 16%";
    quantity = screen->textField(C::quantity, 0);
    quantity->setFocus();
    typeAndPress(u"6"_s);
    EXPECT_EQ(screen->text(C::price, 0), u"2.800"_s);
    saveScreenshot(screen, u"invoice-quickSale-typed"_s);
}

// A language switch makes the screen again: the copy keeps the chosen line and shows its quantity at hand
// at once, with no click on the line.
TEST_P(InvoicesTest, TheQuantityAtHandStaysShownThroughALanguageSwitch) {
    data().reply("GET " + invoices + "/item/i1",
                 ScriptedReply::json(200, R"({"available":"50","discount":"0","discountIsPercent":false,)"
                                          R"("offers":[]})"));
    open(K::sale);
    typeFirstLine(u"2"_s);
    QLineEdit *quantity = screen->textField(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    spinUntil([&] { return screen->available->text() == u"50.000"; }, 3000);
    ASSERT_EQ(screen->available->text(), u"50.000"_s);
    useLanguage(arabic() ? kit::Language::en : kit::Language::ar);
    auto *copy = qobject_cast<InvoiceController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    delete screen;
    show(copy, {1280, 720});
    spinUntil([&] { return !screen->isBusy && screen->available->text() == u"50.000"; }, 3000);
    idle(*screen);
    EXPECT_EQ(screen->available->text(), u"50.000"_s);
    EXPECT_EQ(screen->currentLine(), 0) << "on the line it is the quantity of";
    saveScreenshot(screen, u"invoice-sale-switched"_s);
    useLanguage(GetParam());
}

TEST_P(InvoicesTest, AQuantityAtHandReadForTheStoreTheInvoiceLeftIsDropped) {
    // The main store has 50 nails, the second 3; the main store's answer is held back.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    company->answer([gate](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path != invoices + "/item/i1")
            return std::nullopt;
        const bool main = request.query.find("storeId=s1") != std::string::npos;
        ScriptedReply reply =
            ScriptedReply::json(200, std::string(R"({"available":")") + (main ? "50" : "3") +
                                         R"(","discount":"0","discountIsPercent":false,"offers":[]})");
        if (main)
            reply.held = [gate] { gate->pass(); };
        return reply;
    });
    open(K::sale);
    QLineEdit *code = screen->textField(C::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    typeAndPress(u"A1"_s);
    spinUntil([&] { return sentWith(data(), "GET /invoices/item/i1", "storeId=s1") == 1; }, 3000);
    // The store chosen while the main store's figure is on its way: a click and the store's number, given
    // once the line has its figure.
    QTest::mouseClick(screen->storeField, Qt::LeftButton);
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    typeAndPress(u"2"_s);
    gate->open();
    spinUntil([&] { return screen->draft.lines[0].itemId && screen->available->text() == u"3.000"; }, 3000);
    EXPECT_EQ(screen->available->text(), u"3.000"_s) << "the second store's, not the main store's 50";
    saveScreenshot(screen, u"invoice-sale-store-changed"_s);
}

TEST_P(InvoicesTest, TheFirstDraftPaysAsTheCompanySells) {
    struct Case {
        std::optional<bool> cashByDefault;
        bool quick;
        S::PaymentMode payment;
    };
    const QList<Case> cases = {{false, false, S::PaymentMode::credit},
                               {true, false, S::PaymentMode::cash},
                               {std::nullopt, false, S::PaymentMode::cash},
                               {false, true, S::PaymentMode::cash}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quick);
        StockBooks books(tradingCompany(c.cashByDefault));
        const InvoiceController made(books.data.books, K::sale, c.quick);
        EXPECT_EQ(made.draft.payment, c.payment);
        EXPECT_FALSE(made.isEditing);
        EXPECT_FALSE(made.hasUnsavedChanges());
    }
}

TEST_P(InvoicesTest, SaleButtonsPutOneItemALineAtTheCounter) {
    data().reply("GET " + stockBase + "/button-pages",
                 ScriptedReply::json(200, R"([{"id":"p1","version":1,"name":"Hardware","buttons":[)"
                                          R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                                          R"("salePrice":"3","wholesalePrice":"2.5"},)"
                                          R"({"itemId":"i2","code":"B2","name":"براغي","nameEn":"Screws",)"
                                          R"("salePrice":"3","wholesalePrice":"2.5"}]}])"));
    data().reply("GET " + stockBase + "/items/i1",
                 ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails")));
    data().reply("GET " + stockBase + "/items/i2",
                 ScriptedReply::json(200, stockItem("i2", "B2", "براغي", "Screws")));
    open(K::sale, true);
    spinUntil([&] { return screen->saleButtons->buttons().size() == 2; }, 3000);
    ASSERT_EQ(screen->saleButtons->buttons().size(), 2);
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(screen->saleButtons->buttons()[press], Qt::LeftButton);
        spinUntil([&] { return screen->lineCount() == press + 2; }, 3000);
    }
    ASSERT_EQ(screen->lineCount(), 3) << "two lines filled and an empty one for the next";
    EXPECT_EQ(screen->text(C::code, 0), u"A1"_s);
    EXPECT_EQ(screen->text(C::code, 1), u"B2"_s);
    EXPECT_EQ(screen->text(C::quantity, 1), u"1.000"_s);
    EXPECT_TRUE(reaches(*screen, C::code, 2));
    EXPECT_TRUE(screen->isChanged);
    saveScreenshot(screen, u"invoice-quickSale-buttons"_s);
}

TEST_P(InvoicesTest, ASaveWaitsForWhatACustomerASaleButtonOrATypedCodeStillBrings) {
    data().reply("GET " + stockBase + "/button-pages",
                 ScriptedReply::json(200, R"([{"id":"p1","version":1,"name":"Hardware","buttons":[)"
                                          R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                                          R"("salePrice":"3","wholesalePrice":"2.5"}]}])"));
    const std::shared_ptr<testing_support::HeldReplies> held = holdingCustomers();
    const std::string byCode = stockBase + "/items/by-code";
    enum class Start {
        customer, // the customer 2.1 typed, and Ctrl+S pressed in its field
        button,   // the sale button pressed, then Ctrl+S
        code,     // the screws' code typed into the next line, the discount clicked, then Ctrl+S
    };
    struct Case {
        QString name;
        bool quick;
        Start start;
        std::string path; // whose answer is held back
        QString tax, payment, salesman, party;
        QStringList items;
    };
    const QList<Case> cases = {
        {u"sale"_s,
         false,
         Start::customer,
         partyA,
         u"notSubject"_s,
         u"credit"_s,
         u"a11"_s,
         u"a21"_s,
         {u"i1"_s}},
        // The counter takes the customer's tax and salesman, never its payment.
        {u"quickSale"_s,
         true,
         Start::customer,
         partyA,
         u"notSubject"_s,
         u"cash"_s,
         u"a11"_s,
         u"a21"_s,
         {u"i1"_s}},
        {u"quickSale-button"_s,
         true,
         Start::button,
         stockBase + "/items/i1",
         u"taxed"_s,
         u"cash"_s,
         {},
         {},
         {u"i1"_s}},
        // The counter sells one of an item whose quantity is not typed.
        {u"quickSale-code"_s, true, Start::code, byCode, u"taxed"_s, u"cash"_s, {}, {}, {u"i1"_s, u"i2"_s}},
    };
    int saves = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        open(K::sale, c.quick);
        // The counter's final question answered at once: paid exactly.
        screen->finalQuestion =
            [](InvoiceController *,
               kit::InvoiceDraft draft) -> QCoro::Task<std::optional<InvoiceController::FinalAnswer>> {
            co_return InvoiceController::FinalAnswer{draft.discount, std::nullopt};
        };
        const std::shared_ptr<testing_support::HeldReplies::Gate> gate = held->hold(c.path);
        switch (c.start) {
        case Start::customer:
            typeFirstLine(u"5"_s);
            chooseParty(u"2.1"_s, Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return bool(gate->reached); }, 3000);
            break;
        case Start::button: {
            spinUntil([&] { return screen->saleButtons->buttons().size() == 1; }, 3000);
            ASSERT_EQ(screen->saleButtons->buttons().size(), 1);
            QTest::mouseClick(screen->saleButtons->buttons()[0], Qt::LeftButton);
            spinUntil([&] { return bool(gate->reached); }, 3000);
            QWidget *keys = QApplication::focusWidget();
            QTest::keyClick(keys ? keys : screen->table, Qt::Key_S, Qt::ControlModifier);
            break;
        }
        case Start::code:
            typeFirstLine(u"5"_s);
            tabIntoCell(*screen, {C::code, 1});
            held->answer(byCode, stockItem("i2", "B2", "براغي", "Screws"));
            typeText(focusedField(), u"B2"_s);
            QTest::mouseClick(screen->discountField, Qt::LeftButton);
            QTest::keyClick(screen->discountField, Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return bool(gate->reached); }, 3000);
            break;
        }
        ASSERT_TRUE(gate->reached);
        // Ctrl+S pressed while a customer's defaults, a sale button's item or a code's item comes waits its
        // turn, kept by the screen behind the read (the one its own key started, after a customer or a code).
        EXPECT_TRUE(screen->isReadingForDraft());
        EXPECT_TRUE(!screen->isBusy && ui::InputGate::holdsInput(*screen)) << "the save's key waits its turn";
        EXPECT_EQ(company->count("POST", "/invoices"), saves)
            << "nothing sent while the answer is on its way";
        saveScreenshot(screen, u"invoice-"_s + c.name + u"-save-waiting"_s);
        gate->open();
        spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
        idle(*screen);
        ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
        ASSERT_EQ(company->count("POST", "/invoices"), ++saves);
        const QJsonObject sent = sentInvoice();
        EXPECT_EQ(sent.value(u"tax").toString(), c.tax);
        EXPECT_EQ(sent.value(u"paymentMode").toString(), c.payment);
        EXPECT_EQ(sent.value(u"salesmanId").toString(), c.salesman);
        EXPECT_EQ(sent.value(u"partyAccountId").toString(), c.party);
        QStringList items;
        for (const QJsonValue &line : sent.value(u"lines").toArray())
            items.append(line.toObject().value(u"itemId").toString());
        EXPECT_EQ(items, c.items);
        screen->close();
    }
}

TEST_P(InvoicesTest, OnlyTheLastChosenCustomersDefaultsLand) {
    const std::shared_ptr<testing_support::HeldReplies> held = holdingCustomers();
    open(K::sale);
    typeFirstLine(u"5"_s);

    // A second customer chosen while the first one's answer is on its way waits for it, and so does the save
    // asked after it: the save goes with the customer chosen last and its defaults.
    const auto first = held->hold(partyA);
    const auto second = held->hold(partyB);
    chooseParty(u"2.1"_s);
    spinUntil([&] { return bool(first->reached); }, 3000);
    ASSERT_TRUE(first->reached);
    // As a user chooses another: a click on the customer, its code selected and typed over.
    QTest::mouseClick(screen->partyField, Qt::LeftButton);
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    typeAndPress(u"1.2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(second->reached) << "the second customer waits for the first one's answer";
    first->open();
    spinUntil([&] { return bool(second->reached); }, 3000);
    EXPECT_EQ(company->count("POST", "/invoices"), 0) << "nothing sent while the bank's answer is held";
    second->open();
    spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 3000);
    idle(*screen);
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    QJsonObject sent = sentInvoice();
    EXPECT_EQ(sent.value(u"partyAccountId").toString(), u"a12"_s);
    EXPECT_EQ(sent.value(u"tax").toString(), u"zeroRated"_s) << "the bank's tax, chosen last";
    EXPECT_EQ(sent.value(u"paymentMode").toString(), u"cash"_s);

    // The suppliers, then a salesman typed at once: the suppliers' answer, landing after it, leaves alone the
    // salesman typed.
    run(u"new"_s);
    typeFirstLine(u"5"_s);
    const auto stale = held->hold(partyA);
    chooseParty(u"2.1"_s);
    spinUntil([&] { return bool(stale->reached); }, 3000);
    // As a user types over a field's text: a click on it, the text selected by the keys, typed over.
    QTest::mouseClick(screen->salesmanField, Qt::LeftButton);
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    typeText(QApplication::focusWidget(), u"1.2"_s);
    press(Qt::Key_Return);
    stale->open();
    spinUntil([&] { return stale->sent && !screen->isReadingForDraft() && !InputGate::keeps(*screen); },
              3000);
    idle(*screen);
    ASSERT_TRUE(screen->draft.salesman);
    EXPECT_EQ(screen->draft.salesman->id, u"a12"_s) << "the salesman typed stays";
    saveByKey();
    ASSERT_FALSE(screen->isEditing) << screen->message->text().toStdString();
    sent = sentInvoice();
    EXPECT_EQ(sent.value(u"salesmanId").toString(), u"a12"_s);
    EXPECT_EQ(sent.value(u"tax").toString(), u"notSubject"_s);

    // A copy made while the defaults are on their way (a language switch) asks them again.
    run(u"new"_s);
    typeFirstLine(u"5"_s);
    const auto copied = held->hold(partyA);
    chooseParty(u"2.1"_s);
    spinUntil([&] { return bool(copied->reached); }, 3000);
    auto *copy = qobject_cast<InvoiceController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    delete screen;
    copied->open();
    show(copy, {1280, 720});
    spinUntil(
        [&] {
            return screen->draft.payment == S::PaymentMode::credit && !screen->isReadingForDraft() &&
                   !screen->partyInfo->text().isEmpty();
        },
        3000);
    idle(*screen);
    EXPECT_EQ(screen->draft.treatment, S::TaxTreatment::notSubject);
    ASSERT_TRUE(screen->draft.salesman);
    EXPECT_EQ(screen->draft.salesman->id, u"a11"_s);
    saveScreenshot(screen, u"invoice-sale-defaults-copied"_s);
}

// A copy (a language switch, the unlock) shows the party's line as its screen showed it, the balance and the
// credit limit in the language in use, as it comes, and reads the party no more.
TEST_P(InvoicesTest, ACopyShowsThePartysLineAsItsScreenShowedIt) {
    const std::shared_ptr<testing_support::HeldReplies> held = holdingCustomers();
    held->answer(partyB, R"({"tax":"zeroRated","paysCash":true,"balance":"250","creditLimit":"300"})");
    open(K::sale);
    typeFirstLine(u"5"_s);
    chooseParty(u"1.2"_s);
    spinUntil([&] { return !screen->isReadingForDraft() && !screen->partyInfo->text().isEmpty(); }, 3000);
    idle(*screen);
    const QString line = screen->partyInfo->text();
    ASSERT_TRUE(line.contains(screen->t(u"invoice.creditLimit"))) << line.toStdString();

    const QString balanceWord = screen->t(u"stock.balance");
    const QString limitWord = screen->t(u"invoice.creditLimit");

    const auto again = held->hold(partyB);
    useLanguage(arabic() ? kit::Language::en : kit::Language::ar);
    auto *copy = qobject_cast<InvoiceController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    delete screen;
    show(copy, {1280, 720});
    const QString worded = QString(line)
                               .replace(balanceWord, copy->t(u"stock.balance"))
                               .replace(limitWord, copy->t(u"invoice.creditLimit"));
    EXPECT_EQ(screen->partyInfo->text(), worded) << "shown as the copy comes";
    idle(*screen);
    spinUntil([&] { return bool(again->reached); }, 1000);
    EXPECT_FALSE(again->reached) << "the copy reads the party no more";
    again->open();
    EXPECT_EQ(screen->partyInfo->text(), worded);
    saveScreenshot(screen, u"invoice-sale-party-copied"_s);
    useLanguage(GetParam());
}

// F1 on a typed line of a sale at the smallest window opens the item's earlier lines within the window: the
// sheet no wider than it, its grid whole in it (scrolling sideways within itself), the title, the two
// switches and the close button in view; the close button takes it away.
TEST_P(InvoicesTest, TheEarlierLinesOfALineFitTheSmallestWindow) {
    data().reply(
        "GET " + stockBase + "/invoice-reports/itemLines",
        ScriptedReply::json(
            200,
            R"({"title":"","columns":[{"title":"Date","kind":"date","width":10},)"
            R"({"title":"Number","kind":"code","width":6},{"title":"Party","kind":"text","width":30},)"
            R"({"title":"Store","kind":"text","width":20},{"title":"Salesman","kind":"text","width":20},)"
            R"({"title":"Quantity","kind":"amount","width":10,"group":"Sold"},)"
            R"({"title":"Bonus","kind":"amount","width":10,"group":"Sold"},)"
            R"({"title":"Price","kind":"amount","width":10,"group":"Sold"},)"
            R"({"title":"Discount","kind":"amount","width":10,"group":"Sold"},)"
            R"({"title":"Total","kind":"amount","width":10,"group":"Sold"}],"rows":[)"
            R"({"cells":["2025-03-02","17","Nour Market and Sons for Trading","Main store","Sam Carter",)"
            R"("2","0","4.5","0.250","8.750"],"isStrong":false}],)"
            R"("totals":["","","","","","2","0","","0.250","8.750"]})"));
    show(new InvoiceController(data().books, K::sale, false), {900, 560});
    QLineEdit *code = screen->textField(C::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto *sheet = shownChild<EarlierLinesController>(
        *screen, [](EarlierLinesController *shown) { return !shown->grid.rows.isEmpty(); });
    ASSERT_TRUE(sheet);
    settleLayout(sheet);
    const auto fits = [&] {
        return sheetPastWindow(sheet, {sheet->heading(), sheet->onlyAccount, sheet->lastYear,
                                       sheet->closeButton(), sheet->grid.scroll()});
    };
    spinUntil([&] { return fits().isEmpty(); }, 2000);
    EXPECT_EQ(fits(), QStringList());
    EXPECT_LE(sheet->heading()->sizeHint().width(), sheet->heading()->width()) << "the title whole";
    saveScreenshot(sheet, u"earlier-lines-smallest-window"_s);
    QPointer<EarlierLinesController> gone(sheet);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    spinUntil([&] { return !gone; }, 2000);
    EXPECT_FALSE(gone);
}

} // namespace

// A saved sale edited, its customer changed, then its quantity typed while the server is slow: the line's
// item, its quantity at hand on its way, is read once, not again by each cell the keys move through.
TEST_P(InvoicesTest, AnItemWhoseQuantityAtHandIsOnItsWayIsReadOnce) {
    const std::shared_ptr<testing_support::HeldReplies> held = holdingCustomers();
    held->answer(invoices + "/item/i1",
                 R"({"available":"50","discount":"0","discountIsPercent":false,"offers":[]})");
    const auto slow = held->hold(invoices + "/item/i1");
    open(K::sale, false, invoiceView(savedInvoice("n1", "sale", 27)));
    run(u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    chooseParty(u"2.1"_s);
    QLineEdit *quantity = screen->textField(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    spinUntil([&] { return bool(slow->reached); }, 3000);
    ASSERT_TRUE(slow->reached) << "the quantity at hand is asked";
    quantity->selectAll();
    typeAndPress(u"7"_s);
    settleEvents();
    slow->open();
    spinUntil([&] { return screen->available->text() == u"50.000"; }, 3000);
    idle(*screen);
    EXPECT_EQ(company->count("GET", "/invoices/item/i1"), 1) << "read once";
    EXPECT_EQ(screen->available->text(), u"50.000"_s);
    saveScreenshot(screen, u"invoice-sale-read-once"_s);
}
