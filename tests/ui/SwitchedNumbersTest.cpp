// A new document's fresh copy, made by a live language switch from the keyboard, shows the number the
// server proposed for it, at once and after its own work is done: the journal entry, the treasury
// vouchers, an invoice, a quotation, a stock voucher and a cheque deposit.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/ShellSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;

namespace {

// Reads the number from an editable field. A screen of another class makes qobject_cast give null,
// and the text returned then can't equal "27", so the check fails with a readable message instead
// of a crash.
template <class Screen> QString fieldText(ui::ScreenController *screen) {
    auto *own = qobject_cast<Screen *>(screen);
    return own ? own->numberField->text() : u"not the kind's screen"_s;
}

// The same reading for the kinds that show their number in a label and not in a field.
template <class Screen> QString labelText(ui::ScreenController *screen) {
    auto *own = qobject_cast<Screen *>(screen);
    return own ? own->numberLabel->text() : u"not the kind's screen"_s;
}

// One row of the table: the kind to open, the path that proposes its number and the reader for its
// class. The reader is a plain function pointer, which each template instance above fits.
struct Case {
    ui::ScreenKind kind;
    std::string nextNumber; // the path below the company
    QString (*shown)(ui::ScreenController *);
};

// Built once, on the first call. The fixture takes its replies from this list and the test its
// loop, so a row added here is both answered and checked.
const std::vector<Case> &cases() {
    using K = ui::ScreenKind;
    static const std::vector<Case> all = {
        {K::journal, "/journals/next-number", fieldText<ui::JournalEntryController>},
        {K::receipts, "/vouchers/next-number", labelText<ui::VoucherController>},
        {K::payments, "/vouchers/next-number", labelText<ui::VoucherController>},
        {K::sales, "/invoices/next-number", fieldText<ui::InvoiceController>},
        {K::quotations, "/orders/next-number", fieldText<ui::OrderController>},
        {K::stockIn, "/stock/vouchers/next-number", fieldText<ui::StockVoucherController>},
        {K::deposit, "/cheque-operations/next-number", labelText<ui::ChequeOperationController>},
    };
    return all;
}

} // namespace

class SwitchedNumbersTest : public ShellFixture {
protected:
    SwitchedNumbersTest() : ShellFixture(u"switchedNumbers"_s) {
        server.grant(
            R"(["journals.view","journals.edit","treasury.view","treasury.vouchers","treasury.cheques",)"
            R"("sales.view","sales.manage","stock.view","stock.manage","items.view","accounts.view",)"
            R"("reports.view"])");
        // Receipts and payments share one path, so its reply is set twice, to the same value.
        for (const Case &each : cases())
            server.companyReplies[each.nextNumber] = "27";
    }

};

TEST_P(SwitchedNumbersTest, ANewDocumentsFreshCopyShowsItsProposedNumber) {
    openCompany();
    app->main->resize(1240, 780);
    for (const Case &each : cases()) {
        SCOPED_TRACE(ui::rawValue(each.kind).toStdString());
        // The first kind uses the tab already there if it is empty; later ones get a new tab,
        // leaving the earlier screens in theirs.
        if (!app->tab->trail.isEmpty())
            press(Qt::Key_T, Qt::ControlModifier);
        app->makeScreen(each.kind);
        ui::ScreenController *screen = app->topScreen();
        ASSERT_TRUE(screen);
        spinUntil([&] { return each.shown(screen) == u"27"; }, 5000);
        ASSERT_EQ(each.shown(screen), u"27"_s) << "the new document shows its proposed number";
        letRequestsLand();

        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        ui::ScreenController *copy = app->topScreen();
        // The old pointer is only compared by address; after the switch the test reads from the
        // copy.
        ASSERT_NE(copy, screen) << "the screen in view is made again";
        EXPECT_EQ(copy->layoutDirection(), ui::interfaceDirection());
        // No wait comes before this check, so a number that arrived only with the copy's later
        // work would fail it.
        EXPECT_EQ(each.shown(copy), u"27"_s) << "the copy carries the number";
        spinUntil([&] { return !copy->isBusy; }, 5000);
        letRequestsLand();
        EXPECT_EQ(each.shown(copy), u"27"_s) << "and keeps it once its work is done";
        saveScreenshot(app->main, u"switched-number-"_s + ui::rawValue(each.kind));
        // Back to the language the test runs in, for the next kind.
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        // The top screen is asked for anew at each turn, since switching back replaces the copy as
        // well.
        spinUntil([&] { return !app->topScreen()->isBusy; }, 5000);
        letRequestsLand();
    }
}

UI_BOTH_LANGUAGES(SwitchedNumbersTest);
