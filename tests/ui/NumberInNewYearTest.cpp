// A saved document whose date the user moves into the next year is saved without the number it had in
// its old year and without the number proposed for the new one taken as typed, on each kind of document
// screen: the number field, which the keys reach right after the date, no longer shows the old number.
#include "ui/DocumentKinds.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/SavedDocuments.h"
#include "ui/StockSupport.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;
using Books = std::shared_ptr<kit::CompanyBooks>;

// Three documents already saved are opened one after another in the same company, put into
// editing, given a day in 2027 and saved, all with keys, and the body the server received is then
// read back. SetUp scripts the next-number reads and the PUT answers before a screen exists. Each
// case names how to build the screen, where its date and number fields are, and the path and body
// member its save uses, so one body of steps serves the three kinds.
class NumberInNewYearTest : public BothLanguages {
protected:
    // Made after the base's SetUp and dropped before its TearDown, which is why it is a pointer
    // and not a plain member.
    std::unique_ptr<StockBooks> company;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(orderCompany());
        ReportBooks &data = company->data;
        // Orders and invoices both propose 14, and the answers to the PUTs carry 14 too, as if the
        // server had given that number itself.
        data.reply("GET " + orders + "/next-number", ScriptedReply::json(200, "14"));
        data.reply("GET " + stockBase + "/invoices/next-number", ScriptedReply::json(200, "14"));
        data.reply("PUT " + stockBase + "/stock/vouchers/v5",
                   ScriptedReply::json(200, stockVoucher("v5", "count", 14, "posted", savedCountLines(), 2)));
        data.reply("PUT " + orders + "/o1",
                   ScriptedReply::json(200, order("o1", "quotation", 14, "open", "", 2)));
        data.reply("PUT " + stockBase + "/invoices/n1",
                   ScriptedReply::json(200, savedInvoice("n1", "sale", 14, "posted", 2)));
        for (const char *id : {"v5", "n1"})
            data.reply("GET " + stockBase + "/stock/serials/" + id, ScriptedReply::json(200, "[]"));
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
};
UI_BOTH_LANGUAGES(NumberInNewYearTest);

TEST_P(NumberInNewYearTest, ASavedDocumentMovedIntoTheNextYearGoesWithoutANumber) {
    struct Case {
        const char *name;
        ui::DocumentController *(*make)(const Books &);
        QLineEdit *(*date)(ui::DocumentController *);
        QLineEdit *(*number)(ui::DocumentController *);
        std::string put;     // where the save goes
        const char *wrapper; // the body's member holding the document
        QString nextYear;    // a day of the next year, as typed
    };
    // The count's date is typed as bare digits, 16032027 for 16 March 2027, and the other two with
    // slashes, 02/01/2027 for 2 January, so both ways of typing lead on to the number.
    const QList<Case> cases = {
        {"count", savedCount, dateOf<ui::StockVoucherController>, numberOf<ui::StockVoucherController>,
         "/stock/vouchers/v5", "voucher", u"16032027"_s},
        {"quotation", savedQuotation, dateOf<ui::OrderController>, numberOf<ui::OrderController>,
         "/orders/o1", "order", u"02/01/2027"_s},
        {"sale", savedSale, dateOf<ui::InvoiceController>, numberOf<ui::InvoiceController>, "/invoices/n1",
         "invoice", u"02/01/2027"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DocumentController *screen = c.make(company->data.books);
        // A question asked on the way is answered yes, so that none holds up the run.
        screen->askConfirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        company->shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1280, 720});
        settleScreen(*screen);
        runToEnd(*screen, u"edit"_s);
        ASSERT_TRUE(screen->isEditing);
        QLineEdit *date = c.date(screen);
        QLineEdit *number = c.number(screen);
        date->setFocus();
        ASSERT_TRUE(focusOn(date));
        // Both are read before the date is typed: the old number to compare with, and the count of
        // proposals already asked for, which the wait below must see exceeded.
        const QString before = number->text();
        const int asked = company->count("GET", "/next-number");
        typeAndPress(c.nextYear);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(number))
            << "the keys go on to the number";
        // The count rises when the request arrives, not when its answer is shown, so the screen is
        // settled before the number is read.
        testing_support::spinUntil([&] { return company->count("GET", "/next-number") > asked; }, 3000);
        settleScreen(*screen);
        EXPECT_NE(number->text(), before) << "no number of the year the document left";
        saveScreenshot(screen, u"number-in-new-year-"_s + QString::fromLatin1(c.name));
        // The save is pressed in the number field itself, where a proposal stands that the user
        // never typed.
        QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
        testing_support::spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
        settleScreen(*screen);
        ASSERT_EQ(company->count("PUT", c.put), 1) << screen->message->text().toStdString();
        const QJsonObject sent = company->body("PUT", c.put).value(QString::fromLatin1(c.wrapper)).toObject();
        // The member must be absent altogether; a number sent as null would fail here as well.
        EXPECT_FALSE(sent.contains(u"number"_s))
            << sent.value(u"number"_s).toVariant().toString().toStdString();
        // The screen goes before the next case pushes its own on the same stack.
        delete screen;
        settleEvents();
    }
}
