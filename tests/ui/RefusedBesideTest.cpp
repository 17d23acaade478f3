// A value refused in a document's date, number or amount field at the smallest window with the sidebar open:
// its reason stands beside the field, both in view, the focus stays in the field, and the page's message
// line says nothing of it; typed right, the reason goes.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QTest>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::string mainStore =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";

class RefusedBesideTest : public ShellFixture {
protected:
    RefusedBesideTest() : ShellFixture(u"refusedBeside"_s) {}

    void openNarrow() {
        server.companyReplies["/stores"] = mainStore;
        server.grant(everyPermission().insert(1, R"("stock.manage","sales.manage","purchases.manage",)"));
        openCompany();
        app->main->resize(900, 560);
        app->main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->main));
        QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(app->frame->state->isSidebarOpen());
        settleLayout(app->main);
    }

    // A document screen typed into: a new document once its lists are read.
    static void startTyping(ui::ScreenController *screen) {
        auto *lines = qobject_cast<ui::LinesController *>(screen);
        if (!lines)
            return;
        testing_support::spinUntil([&] { return !lines->isBusy; }, 5000);
        if (!lines->isEditing) {
            ASSERT_TRUE(ui::runCommand(lines->commands(), u"new"_s));
        }
        testing_support::spinUntil([&] { return lines->isEditing && !lines->isBusy; }, 3000);
        settleScreen(*lines);
        ASSERT_TRUE(lines->isEditing);
    }

    // The shown label, the message line aside, that says `reason`.
    static const QLabel *saying(const ui::ScreenController *screen, const QString &reason) {
        for (const QLabel *label : screen->findChildren<QLabel *>())
            if (label != screen->message && label->isVisible() && label->text() == reason)
                return label;
        return nullptr;
    }
};
UI_BOTH_LANGUAGES(RefusedBesideTest);

} // namespace

TEST_P(RefusedBesideTest, ARefusedDateNumberOrAmountIsSaidBesideItsFieldInView) {
    openNarrow();
    const auto reason = [](const char *code) {
        return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
    };
    using Field = std::function<QLineEdit *(ui::ScreenController *)>;
    const auto voucher = [](ui::ScreenController *s) { return qobject_cast<ui::VoucherController *>(s); };
    const auto deposit = [](ui::ScreenController *s) {
        return qobject_cast<ui::ChequeOperationController *>(s);
    };
    const auto invoice = [](ui::ScreenController *s) { return qobject_cast<ui::InvoiceController *>(s); };
    const auto order = [](ui::ScreenController *s) { return qobject_cast<ui::OrderController *>(s); };
    const auto stock = [](ui::ScreenController *s) { return qobject_cast<ui::StockVoucherController *>(s); };
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString wrong; // typed at the field's start, before what it shows
        QString right; // typed over the whole of it
        QString reason;
    };
    const QList<Case> cases{
        {"a receipt's total", ui::ScreenKind::receipts, [&](auto *s) { return voucher(s)->totalField; },
         u"3.1"_s, u"3.1"_s, reason("client.amountInvalid")},
        {"a payment's total", ui::ScreenKind::payments, [&](auto *s) { return voucher(s)->totalField; },
         u"3.1"_s, u"3.1"_s, reason("client.amountInvalid")},
        {"a receipt's cheques amount", ui::ScreenKind::receipts,
         [&](auto *s) { return voucher(s)->chequesField; }, u"5.5"_s, u"5.5"_s,
         reason("client.amountInvalid")},
        {"a receipt's date", ui::ScreenKind::receipts,
         [&](auto *s) { return static_cast<QLineEdit *>(voucher(s)->dateField); }, u"3213"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a deposit's date", ui::ScreenKind::deposit,
         [&](auto *s) { return static_cast<QLineEdit *>(deposit(s)->dateField); }, u"3213"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a sale's date", ui::ScreenKind::sales,
         [&](auto *s) { return static_cast<QLineEdit *>(invoice(s)->dateField); }, u"3213"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a sale's number", ui::ScreenKind::sales, [&](auto *s) { return invoice(s)->numberField; }, u"x"_s,
         u"7"_s, reason("invoice.numberInvalid")},
        {"a sale's discount", ui::ScreenKind::sales, [&](auto *s) { return invoice(s)->discountField; },
         u"1..2"_s, u"1"_s, reason("client.amountInvalid")},
        {"a quotation's date", ui::ScreenKind::quotations,
         [&](auto *s) { return static_cast<QLineEdit *>(order(s)->dateField); }, u"3213"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a quotation's number", ui::ScreenKind::quotations, [&](auto *s) { return order(s)->numberField; },
         u"x"_s, u"7"_s, reason("invoice.numberInvalid")},
        {"a stock in's date", ui::ScreenKind::stockIn,
         [&](auto *s) { return static_cast<QLineEdit *>(stock(s)->dateField); }, u"3213"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a stock in's number", ui::ScreenKind::stockIn, [&](auto *s) { return stock(s)->numberField; },
         u"x"_s, u"7"_s, reason("stock.numberInvalid")},
    };
    for (qsizetype at = 0; at < cases.size(); ++at) {
        const Case &c = cases[at];
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = openInOwnTab(*app, c.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        startTyping(screen);
        QLineEdit *field = c.field(screen);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->isVisible());
        // As the user does: a click leaves the caret before what the field shows, and the text goes in there.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        typeText(field, c.wrong);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        letRequestsLand();
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_TRUE(field->hasFocus()) << "a refused value keeps the focus";
        EXPECT_TRUE(wholeInView(field));
        saveScreenshot(app->main, u"refused-beside-"_s + QString::number(at));
        EXPECT_NE(screen->message->text(), c.reason) << "said once, beside the field";
        const QLabel *said = saying(screen, c.reason);
        EXPECT_TRUE(said) << "said beside the field; the message line says "
                          << screen->message->text().toStdString();
        if (!said)
            continue;
        // Next to it on its line, or on the line right under it from its side (a figure in a grid), its
        // text in view.
        EXPECT_TRUE(standsBeside(said, field));
        EXPECT_TRUE(textInView(said));
        // Read whole: cut short with an ellipsis, or in fewer lines than its words take, it says nothing.
        const auto *line = qobject_cast<const ui::ElidedLabel *>(said);
        EXPECT_TRUE(line ? line->shownText() == said->text()
                         : said->height() >= said->heightForWidth(said->width()))
            << "cut to " << (line ? line->shownText() : said->text()).toStdString();
        // Typed right, the value passes and the reason goes.
        field->selectAll();
        typeText(field, c.right);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        EXPECT_FALSE(field->hasFocus()) << "a value that passes moves on";
        EXPECT_FALSE(saying(screen, c.reason));
        EXPECT_NE(screen->message->text(), c.reason);
    }
}
