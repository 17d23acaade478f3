// A save the server refuses because another document has the number is said beside the number field on
// each kind of document screen, the number given the keys and brought into view from wherever the page was
// scrolled, not on the line at the page's foot.
#include "AccountingUI/framework/Beside.h"
#include "ui/DocumentKinds.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/SavedDocuments.h"
#include "ui/StockSupport.h"

#include <QScrollArea>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;
using Books = std::shared_ptr<kit::CompanyBooks>;

// Three documents already saved are opened in a scrolling page too short for them, given a number
// by hand and saved from a field further on, with the page scrolled away from the number. SetUp
// scripts a 409 for each of the three PUTs, so no save succeeds. The test then follows the refusal
// to the label beside the number, and sees it go when the number is typed over.
class NumberTakenTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(orderCompany());
        ReportBooks &data = company->data;
        data.reply("GET " + orders + "/next-number", ScriptedReply::json(200, "14"));
        data.reply("GET " + stockBase + "/invoices/next-number", ScriptedReply::json(200, "14"));
        // The three saves get the same 409, whose code document.numberTaken is what leads the
        // screen to the number field rather than to its message line.
        for (const std::string &path :
             {stockBase + "/stock/vouchers/v5", orders + "/o1", stockBase + "/invoices/n1"})
            data.reply("PUT " + path, ScriptedReply::error(409, "document.numberTaken"));
        for (const char *id : {"v5", "n1"})
            data.reply("GET " + stockBase + "/stock/serials/" + id, ScriptedReply::json(200, "[]"));
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
};
UI_BOTH_LANGUAGES(NumberTakenTest);

TEST_P(NumberTakenTest, ATakenNumberIsSaidBesideTheNumberBroughtIntoView) {
    struct Case {
        const char *name;
        ui::DocumentController *(*make)(const Books &);
        QLineEdit *(*number)(ui::DocumentController *);
        std::string put; // where the save goes
    };
    const QList<Case> cases = {
        {"count", savedCount, numberOf<ui::StockVoucherController>, "/stock/vouchers/v5"},
        {"quotation", savedQuotation, numberOf<ui::OrderController>, "/orders/o1"},
        {"sale", savedSale, numberOf<ui::InvoiceController>, "/invoices/n1"},
    };
    // The label's words are compared with the text in the language of this run.
    const QString reason = kit::Texts::shared()(u"error.document.numberTaken");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the screen because it comes to own it: setWidget hands the screen to
        // the scroll area.
        auto page = std::make_unique<QScrollArea>();
        ui::DocumentController *screen = c.make(company->data.books);
        screen->askConfirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        company->shell.push(screen);
        page->setWidgetResizable(true);
        page->setWidget(screen);
        // A window 260 high cannot show the whole page, which leaves room to scroll the number out
        // of view.
        showWindow(page.get(), {1280, 260});
        bindCommandKeys(*screen);
        settleScreen(*screen);
        runToEnd(*screen, u"edit"_s);
        ASSERT_TRUE(screen->isEditing);
        QLineEdit *number = c.number(screen);
        // The user types a number of their own, then wheels down the page towards the lines.
        number->setFocus();
        ASSERT_TRUE(focusOn(number));
        typeText(number, u"9"_s);
        // Tab leaves the number before the save, so that the focus found there afterwards was put
        // there by the refusal.
        QTest::keyClick(number, Qt::Key_Tab);
        turnWheel(page->viewport(), -20);
        settleLayout(page.get());
        ASSERT_FALSE(wholeInView(number)) << "the number is scrolled away";
        // The save is pressed where the keys went after Tab. Had they stayed in the number, its
        // having the focus later would prove nothing.
        QWidget *typing = QApplication::focusWidget();
        ASSERT_TRUE(typing && typing != number);
        QTest::keyClick(typing, Qt::Key_S, Qt::ControlModifier);
        // A PUT having arrived is not enough; the screen must also have finished with the answer,
        // or the label could be read too early.
        testing_support::spinUntil([&] { return company->count("PUT", c.put) > 0 && !screen->isBusy; }, 5000);
        settleLayout(page.get());
        ASSERT_EQ(company->count("PUT", c.put), 1) << screen->message->text().toStdString();
        EXPECT_TRUE(screen->isEditing) << "the draft stays to be mended";
        EXPECT_TRUE(number->hasFocus()) << "the number takes the keys";
        EXPECT_TRUE(wholeInView(number)) << "the number is brought into view";
        EXPECT_NE(screen->message->text(), reason) << "said once, beside the number";
        // The label is looked up from the field it stands beside, and refusal() tells whether it
        // holds a reason now.
        const ui::Beside *beside = ui::Beside::of(number);
        ASSERT_TRUE(beside && beside->refusal())
            << "said beside the number; the line at the foot says " << screen->message->text().toStdString();
        EXPECT_EQ(beside->label->text(), reason);
        EXPECT_TRUE(beside->label->isVisible());
        EXPECT_TRUE(textInView(beside->label));
        saveScreenshot(page.get(), u"number-taken-beside-"_s + QString::fromLatin1(c.name));
        // No save is needed to take the reason away: typing 31 over the refused 9 does it.
        typeText(number, u"31"_s);
        EXPECT_EQ(number->text(), u"31"_s) << "typed over the number";
        EXPECT_FALSE(beside->refusal()) << "the reason goes as the number is typed over";
        // This destroys the screen along with the page, so number and beside must not be used
        // after it.
        page.reset();
        settleEvents();
    }
}
