// What the user gives a screen while it opens, its reads held at the gate: the clicks and keys land where
// the user put them once it has opened, over the new document and its defaults, and the focus stays where
// the user clicked, not where the screen puts its first focus. A new sale reads its next number once.
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"

#include <QHeaderView>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace {

const char *const links =
    R"([{"key":"mainCash","accountId":"a11"},{"key":"chequesInSafe","accountId":"a12"},)"
    R"({"key":"postDatedCheques","accountId":"a12"}])";

class OpeningInputTest : public BothLanguages {};
UI_BOTH_LANGUAGES(OpeningInputTest);

// A press and a release in the middle of the rectangle of the widget, the whole widget by default.
void click(QWidget *widget, QRect within = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, (within.isNull() ? widget->rect() : within).center());
}

// Typed key by key at whatever has the focus, as the keyboard types.
void type(const QString &text) {
    QTest::keyClicks(nullptr, text);
}
void press(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}

// Where the first line's code cell stands on the table, whether or not the line shows yet.
QRect firstCodeCell(ui::InvoiceController &sale) {
    const int column = int(sale.columns().indexOf(C::code));
    const QHeaderView *header = sale.table->horizontalHeader();
    return {header->sectionViewportPosition(column), 0, header->sectionSize(column),
            sale.table->verticalHeader()->defaultSectionSize()};
}

// The sale pushed on the shell, its account links held at the gate until the test lets them go.
ui::InvoiceController *openHeld(LockedShell &shell, ui::InvoiceController *screen) {
    shell.answer("GET", "/default-accounts", {ScriptedReply::json(200, links)});
    shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
    shell.hold("GET", "/default-accounts");
    QApplication::setActiveWindow(shell.app->main);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the opening reads";
    return screen;
}

struct SaleOpening {
    const char *name;
    void (*give)(ui::InvoiceController &); // while the sale opens
    bool (*landed)(ui::InvoiceController &);
};

const SaleOpening saleOpenings[] = {
    {"customer",
     [](ui::InvoiceController &sale) {
         click(sale.partyField);
         type(u"3.1"_s);
     },
     [](ui::InvoiceController &sale) {
         return sale.partyField->text() == u"3.1" && QApplication::focusWidget() == sale.partyField;
     }},
    {"creditAndLine",
     [](ui::InvoiceController &sale) {
         click(sale.payment->segment(1));
         click(sale.table->viewport(), firstCodeCell(sale));
         type(u"A1"_s);
         press(Qt::Key_Tab);
         type(u"50"_s);
         press(Qt::Key_Tab);
     },
     [](ui::InvoiceController &sale) {
         const std::optional<ui::CellPosition> at = focusedCell(sale);
         return sale.draft.payment == S::PaymentMode::credit && !sale.draft.lines.isEmpty() &&
                sale.draft.lines.front().code == u"A1" &&
                sale.draft.lines.front().quantity == kit::Decimal(50) && at && at->row == 0 &&
                at->column != C::code && at->column != C::quantity;
     }},
};

} // namespace

TEST_P(OpeningInputTest, WhatIsGivenASaleWhileItOpensLandsWhereTheUserPutIt) {
    for (const SaleOpening &each : saleOpenings) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        auto *sale =
            openHeld(shell, new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false));
        each.give(*sale);
        shell.gate.open();
        spinUntil([&] { return each.landed(*sale); }, 5000);
        EXPECT_TRUE(each.landed(*sale))
            << "payment " << int(sale->draft.payment) << ", party " << sale->partyField->text().toStdString()
            << ", focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        EXPECT_TRUE(sale->isEditing);
        spinUntil([&] { return sale->suggested.has_value(); }, 3000);
        EXPECT_EQ(shell.sent("GET", "/invoices/next-number"), 1) << "a new sale reads its number once";
        saveScreenshot(shell.app->main, u"opening-input-sale-"_s + QString::fromLatin1(each.name));
    }
}

TEST_P(OpeningInputTest, WhatIsTypedIntoAStockInWhileItOpensLandsWhereTheUserClicked) {
    LockedShell shell;
    shell.answer("GET", "/stock/vouchers/step", {ScriptedReply::error(404, "notFound")});
    shell.hold("GET", "/stock/vouchers/step");
    auto *stockIn = new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in);
    QApplication::setActiveWindow(shell.app->main);
    shell.app->push(stockIn, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the opening reads";
    click(stockIn->notesField);
    type(u"Shelf 4"_s);
    shell.gate.open();
    spinUntil([&] { return stockIn->isEditing && stockIn->notesField->text() == u"Shelf 4"; }, 5000);
    EXPECT_EQ(stockIn->notesField->text(), u"Shelf 4"_s);
    EXPECT_TRUE(focusOn(stockIn->notesField)) << "the focus where the user clicked";
    saveScreenshot(shell.app->main, u"opening-input-stock-in"_s);
}
