// New over a document whose lines left a warning on the message line (the sale's stock left below the
// reorder level, the same item on two lines): once the document is discarded, the new, empty one starts
// with no word about the lines that went with it, on each kind of document screen.
#include "ui/DocumentKinds.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/StockSupport.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;
using C = ui::LineColumn;
using Books = std::shared_ptr<kit::CompanyBooks>;

namespace {

// The nails, five of them, left as the warning after the quantity.
void fiveNails(ui::DocumentController *screen) {
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"5"_s);
}

// The nails on the first line and again on the second, the warning after the second's code.
void nailsTwice(ui::DocumentController *screen) {
    fiveNails(screen);
    tabIntoCell(*screen, {C::code, 1});
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 1));
}

struct Case {
    const char *name;
    ui::DocumentController *(*make)(const Books &);
    void (*intoCode)(ui::DocumentController *);
    void (*type)(ui::DocumentController *);
    const char *warning;
    QMap<QString, QString> args;
};

} // namespace

class NewAfterDiscardTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    QStringList questions;
    QList<bool> answers;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
        // Twelve nails at hand, ten the reorder level.
        company->items["A1"] = R"({"id":"i1","number":1,"version":1,"card":{"code":"A1","name":"مسامير",)"
                               R"("nameEn":"Nails","kind":"ready","unitId":"u1","prices":{"purchase":"2",)"
                               R"("sale":"3","taxPercent":"16","reorderLevel":"10"}},"codes":[],)"
                               R"("purchaseWithTax":"2.32"})";
        company->data.reply("GET " + stockBase + "/invoices/item/i1",
                            ScriptedReply::json(200, R"({"available":"12","discount":"0",)"
                                                     R"("discountIsPercent":false,"offers":[]})"));
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
};
UI_BOTH_LANGUAGES(NewAfterDiscardTest);

TEST_P(NewAfterDiscardTest, TheNewDocumentShowsNoWarningOfTheDiscardedOnesLines) {
    const QList<Case> cases = {
        {"sale-stock", newSale, intoFirstCode, fiveNails, "client.belowMinimum", {{u"left"_s, u"7.000"_s}}},
        {"sale-twice", newSale, intoFirstCode, nailsTwice, "client.itemTwice", {{u"line"_s, u"1"_s}}},
        {"quotation", newQuotation, intoFirstCode, nailsTwice, "client.itemTwice", {{u"line"_s, u"1"_s}}},
        {"transfer", newTransfer, intoTransferCode, nailsTwice, "stock.itemTwice", {{u"line"_s, u"1"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DocumentController *screen = c.make(company->data.books);
        screen->askConfirm = keptQuestions(questions, answers);
        company->shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1280, 720});
        settleScreen(*screen);
        c.intoCode(screen);
        c.type(screen);
        ASSERT_EQ(screen->message->text(), errorText(c.warning, c.args));
        questions.clear();
        answers = {true};
        runToEnd(*screen, u"new"_s);
        settleScreen(*screen);
        EXPECT_EQ(questions.size(), 1) << "the discard was asked";
        EXPECT_TRUE(screen->isEditing);
        EXPECT_FALSE(screen->lineID(0).itemId) << "a new, empty document";
        EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
        saveScreenshot(screen, u"new-after-discard-"_s + QString::fromLatin1(c.name));
        delete screen;
    }
}
