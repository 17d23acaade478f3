// The order screen's lines over the loopback server: a quotation typed by keyboard with the customer's
// price, the figures a picked item brings on each kind, the rules of the typed cells, a supplier order
// filled with its supplier's items, the shown order read again on reappearing, lines read from a file and
// the columns with and without cost centres.
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Drives the order screen with key presses against a scripted loopback server, then compares the
// cells, the draft behind them and the requests the server recorded. A test scripts its replies
// first, opens the screen through openNew() or open(), types through the helpers and lets the
// event loop run until the screen is idle; a reply scripted after the step that asks for it comes
// too late. The helpers share the base fixture's screen and company. The waits end by themselves
// after a few seconds, so it is the expectation after a wait that fails.
class OrderLinesTest : public OrderScreenTest {
protected:
    // A new order of the kind, the server holding none yet.
    void openNew(S::OrderKind kind) {
        // The 404 has to be in place before open(): with no order to show, the screen comes up
        // editing, as the assertion below demands.
        data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
        open(kind);
        // A failed ASSERT in a helper leaves that helper and not the test, so a caller still runs
        // its next steps after this fails.
        ASSERT_TRUE(screen->isEditing);
    }
    // Types the code into the line's code cell and waits for the item on it.
    void typeItem(int row, const QString &code) {
        QLineEdit *cell = screen->textField(C::code, row);
        ASSERT_TRUE(cell);
        cell->setFocus();
        typeAndPress(code);
        // The code alone is not enough to wait for, since the cell holds it as soon as it is
        // typed; the item's figures may still be on their way while the screen is busy. A timeout
        // is not reported here and shows in the caller's next check.
        spinUntil([&] { return screen->text(C::code, row) == code && !screen->isBusy; }, 3000);
        settleEvents();
    }
    // Types into the cell without leaving it.
    QLineEdit *typeInto(C column, int row, const QString &text) {
        QLineEdit *cell = screen->textField(column, row);
        if (!cell)
            return nullptr;
        cell->setFocus();
        // The old text is selected and erased by key, so the field sees an edit as from a user,
        // and an empty text argument leaves an empty cell instead of the old value. Nothing is
        // committed until the caller moves the focus or runs a command.
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Backspace);
        typeText(cell, text);
        return cell;
    }
    // The totals row, kept as running sums, against the order's sums counted whole.
    void expectWholeSums() {
        // The draft adds its lines up afresh here, while the labels hold what the screen carried
        // along edit by edit. An edit that adds a line's new amount without taking off the old one
        // makes the two differ.
        const kit::InvoiceDraft::Sums whole = screen->draft.goods.sums();
        EXPECT_EQ(screen->total->text(), kit::Amount::show(whole.total));
        EXPECT_EQ(screen->tax->text(), kit::Amount::show(whole.tax));
        EXPECT_EQ(screen->grandTotal->text(), kit::Amount::show(whole.grandTotal()));
    }
    // Looks the requests up by the end of their path, so callers need not spell out the company's
    // base path.
    std::string sentQuery(const std::string &ending) const {
        std::string query = "-";
        // The loop does not stop at a match, so the latest request with this ending wins. The size
        // is compared first because the subtraction is unsigned: a path shorter than the ending
        // would wrap round to a huge position, and compare() throws on that.
        for (const testing_support::RecordedRequest &request : company->data.server.requests())
            if (request.path.size() >= ending.size() &&
                request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
                query = request.query;
        // Still "-" when no request matched, which tells a request never made from one made with
        // an empty query.
        return query;
    }
};
// The tests are parameterised by language. Item and account names differ between the runs and are
// chosen with arabic(), while codes, amounts and dates are expected as the same text in both.
UI_BOTH_LANGUAGES(OrderLinesTest);

TEST_P(OrderLinesTest, AQuotationTypedByKeyboardTakesTheCustomersPriceAndSavesAnItemTwice) {
    // The reply carries 40 at hand as well as the price, so that the check further down can tell a
    // figure left out by the screen from one the server never gave.
    data().reply("GET " + stockBase + "/invoices/item/i1",
                 ScriptedReply::json(200, R"({"price":"2.75","discount":"0","discountIsPercent":false,)"
                                          R"("available":"40","offers":[]})"));
    data().reply("POST " + orders, ScriptedReply::json(200, order("o5", "quotation", 15)));
    openNew(S::OrderKind::quotation);
    ASSERT_TRUE(focusOn(screen->dateField));
    // Tab through the header into the first code cell, naming the customer on the way.
    for (int i = 0; i < 30 && focusedCell(*screen) != CellPosition{C::code, 0}; ++i) {
        // The customer's code is typed when the focus happens to arrive at the field, so the test
        // does not depend on how many header fields come before it. The limit of 30 rounds ends
        // the loop if the first code cell is never reached, and the assertion after it reports
        // that.
        if (QApplication::focusWidget() == screen->partyField) {
            typeAndPress(u"2.1"_s);
        } else {
            press(Qt::Key_Tab);
            // Focus changes may follow from queued events, and the loop's condition reads the
            // focused cell right after this.
            settleEvents();
        }
        // The keys after the customer are given once its record came.
        spinUntil([&] { return !ui::InputGate::keeps(*screen); }, 3000);
    }
    ASSERT_TRUE(reaches(*screen, C::code, 0));
    // The code 2.1 has to have become an account on the draft by now, because the item's request
    // below is expected to carry that account's id.
    ASSERT_TRUE(screen->draft.goods.party);
    typeAndPress(u"A1"_s);
    // Leaving the code cell skips the name and the unit and lands on the quantity, so the 4 typed
    // next goes there.
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    EXPECT_EQ(screen->text(C::name, 0), arabic() ? u"مسامير"_s : u"Nails"_s);
    EXPECT_EQ(screen->text(C::price, 0), u"2.750"_s) << "the customer's own price";
    // The price can be the customer's own because the request names the account: code 2.1 stands
    // for the id a21.
    EXPECT_NE(sentQuery("/invoices/item/i1").find("accountId=a21"), std::string::npos)
        << sentQuery("/invoices/item/i1");
    EXPECT_FALSE(screen->draft.goods.lines[0].available) << "a quotation shows no quantity at hand";
    typeAndPress(u"4"_s);
    // 4 × 2.75 = 11.000, and 16% of that is 1.760, which gives the grand total of 12.760 below.
    EXPECT_EQ(screen->text(C::total, 0), u"11.000"_s);
    EXPECT_EQ(screen->total->text(), u"11.000"_s);
    EXPECT_EQ(screen->grandTotal->text(), u"12.760"_s) << "16% tax";

    // The same item on the next line is named, not refused, and the order saves with both.
    for (int i = 0; i < 6 && focusedCell(*screen) != CellPosition{C::code, 1}; ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(*screen, C::code, 1));
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 1));
    // The message names the earlier line counted from one, so row 0 is line "1".
    EXPECT_EQ(screen->message->text(), errorText("client.itemTwice", {{u"line"_s, u"1"_s}}));
    typeAndPress(u"1"_s);
    // The second line adds 1 × 2.75 to the 11.000 of the first.
    EXPECT_EQ(screen->total->text(), u"13.750"_s);
    saveScreenshot(screen, u"order-quotation-typed"_s);

    press(Qt::Key_S, Qt::ControlModifier);
    // Editing ends and the request finishes at their own times, so both are awaited before the
    // sent body is read.
    spinUntil([&] { return !screen->isEditing && !screen->isBusy; }, 5000);
    idle(*screen);
    EXPECT_FALSE(screen->isEditing);
    const QJsonArray lines = company->body("POST", "/orders").value(u"lines").toArray();
    ASSERT_EQ(lines.size(), 2) << "the empty line is not sent";
    EXPECT_EQ(lines.at(0).toObject().value(u"itemId").toString(), u"i1"_s);
    EXPECT_EQ(lines.at(0).toObject().value(u"quantity").toString(), u"4"_s);
    // The cell shows three decimals, 2.750, but the body carries the number as it came, without
    // the padding zero.
    EXPECT_EQ(lines.at(0).toObject().value(u"price").toString(), u"2.75"_s);
    EXPECT_EQ(lines.at(1).toObject().value(u"itemId").toString(), u"i1"_s);
}

TEST_P(OrderLinesTest, APickedItemBringsTheKindsFiguresAndKeepsWhatWasTypedOnItsLine) {
    // The handler computes its reply from the path: 50 at hand for i1 and 7 for the other item.
    // The two figures let the test see whose quantity a line shows after its item is replaced.
    company->answer([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        const std::string available = request.path.ends_with("/i1") ? "50" : "7";
        if (request.path.find("/invoices/item/") != std::string::npos)
            return ScriptedReply::json(200, R"({"available":")" + available +
                                                R"(","price":"9","discount":"0","discountIsPercent":false,)"
                                                R"("offers":[]})");
        // An empty answer leaves the request to the replies scripted elsewhere.
        return std::nullopt;
    });
    // A supplier order shows the quantity at hand and keeps the card's purchase price.
    openNew(S::OrderKind::supplierOrder);
    typeItem(0, u"A1"_s);
    EXPECT_EQ(screen->text(C::available, 0), u"50.000"_s);
    // The server offered 9 in its reply, so 2.000 shows that the item's purchase price was not
    // overwritten by it.
    EXPECT_EQ(screen->text(C::price, 0), u"2.000"_s);
    EXPECT_EQ(sentQuery("/invoices/item/i1").find("accountId"), std::string::npos)
        << "a supplier order names no customer";
    // Eight digits without separators are read as day, month and year; the cell shows 31/12/2027
    // further down.
    typeInto(C::expires, 0, u"31122027"_s);
    // From the expiry date Tab goes on to the quantity, so the 3 and the 1 typed next become the
    // quantity and the bonus.
    press(Qt::Key_Tab);
    typeAndPress(u"3"_s);
    typeAndPress(u"1"_s);
    // Another item on the line keeps the figures typed there.
    typeItem(0, u"B2"_s);
    // A reference into the draft's list, good for these checks alone: adding a line, replacing the
    // draft or closing the screen may leave it dangling.
    const kit::InvoiceDraft::Line &line = screen->draft.goods.lines[0];
    EXPECT_EQ(line.itemId, u"i2"_s);
    EXPECT_EQ(line.quantity, kit::Decimal(3));
    EXPECT_EQ(line.bonus, kit::Decimal(1));
    EXPECT_EQ(screen->text(C::expires, 0), u"31/12/2027"_s);
    // The quantity at hand belongs to the item and changes with it, unlike the typed quantity,
    // bonus and expiry date.
    EXPECT_EQ(screen->text(C::available, 0), u"7.000"_s);
    saveScreenshot(screen, u"order-supplierOrder-typed"_s);
    screen->close();

    // A delivery order asks the server nothing and carries no price.
    const int asked = company->count("GET", "/invoices/item/i1");
    openNew(S::OrderKind::delivery);
    typeItem(0, u"A1"_s);
    EXPECT_EQ(screen->text(C::name, 0), arabic() ? u"مسامير"_s : u"Nails"_s);
    EXPECT_EQ(screen->draft.goods.lines[0].price, kit::Decimal(0));
    // Compared with the count taken before the delivery order was opened, since the supplier order
    // has already asked for i1.
    EXPECT_EQ(company->count("GET", "/invoices/item/i1"), asked);
}

// Each case types into one cell of a freshly built line and leaves it with Tab. A refusal must
// show its message and leave the line untouched, and an accepted value must show in the cell's own
// format.
TEST_P(OrderLinesTest, TypedCellsFollowTheirRules) {
    struct Case {
        S::OrderKind kind;
        C column;
        QString typed;
        const char *error; // none: taken
        QString shown;     // the cell's text afterwards
        // Changes the fresh draft before the table is reloaded. On a tax case it also marks that
        // the shown percent comes from the order, so the line's own 16 is checked afterwards.
        std::function<void(kit::OrderDraft &)> setUp{};
    };
    // The inner lambda keeps the pointer and not a copy of the text, which holds as long as the
    // rates are string literals.
    const auto taxPercent = [](const char *rate) {
        return [rate](kit::OrderDraft &order) {
            order.goods.taxPercent = kit::Amount::api(QString::fromLatin1(rate));
        };
    };
    const auto notTaxed = [](kit::OrderDraft &order) { order.goods.treatment = S::TaxTreatment::notSubject; };
    // Cases of one kind stand together because a change of kind opens a new screen. Zero is
    // treated by column: a quantity of 0 empties the cell, a price of 0 stays as 0.000. The tax
    // limit of 100 is itself accepted and 100.5 is not, blanks clear an expiry date, and notes
    // keep their leading spaces. Arabic digits are taken like Latin ones, so ٢٫٥ shows as 2.500.
    const QList<Case> cases = {
        {S::OrderKind::quotation, C::quantity, u"abc"_s, "client.quantityInvalid", u"abc"_s},
        {S::OrderKind::quotation, C::quantity, u"0"_s, nullptr, u""_s},
        {S::OrderKind::quotation, C::bonus, u"-1"_s, "client.quantityInvalid", u"-1"_s},
        {S::OrderKind::quotation, C::price, u"0"_s, nullptr, u"0.000"_s},
        {S::OrderKind::quotation, C::price, u"٢٫٥"_s, nullptr, u"2.500"_s},
        {S::OrderKind::quotation, C::tax, u"100"_s, nullptr, u"100"_s},
        {S::OrderKind::quotation, C::tax, u"100.5"_s, "invoice.taxInvalid", u"100.5"_s},
        // The order's percent shows in every line; typing it again leaves the line's own.
        {S::OrderKind::quotation, C::tax, u"10"_s, nullptr, u"10"_s, taxPercent("10")},
        {S::OrderKind::quotation, C::tax, u"0"_s, nullptr, u"0"_s, notTaxed},
        {S::OrderKind::supplierOrder, C::expires, u"31/12/2027"_s, nullptr, u"31/12/2027"_s},
        {S::OrderKind::supplierOrder, C::expires, u"31/13/2027"_s, "client.dateInvalid", u"31/13/2027"_s},
        {S::OrderKind::supplierOrder, C::expires, u"  "_s, nullptr, u""_s},
        {S::OrderKind::delivery, C::notes, u"  by the back door"_s, nullptr, u"  by the back door"_s},
    };
    std::optional<S::OrderKind> shown;
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.column).toStdString() + " " + c.typed.toStdString());
        // An empty optional differs from every kind, so the first case opens a screen too.
        if (shown != c.kind) {
            // Before the first case there may be no screen to close.
            if (screen)
                screen->close();
            openNew(c.kind);
            shown = c.kind;
        }
        // One line of 2 × 3 at 16%, typed before the case.
        kit::InvoiceDraft::Line line;
        line.itemId = u"i1"_s;
        line.code = u"A1"_s;
        line.name = u"مسامير"_s;
        line.quantity = kit::Decimal(2);
        line.price = kit::Decimal(3);
        line.taxPercent = kit::Decimal(16);
        line.expiresOn = kit::Day::fromIso(u"2027-01-31");
        // Replacing the goods as a whole also drops the tax treatment and the order's percent set
        // by the case before; without it the 10% of one case would still stand in the next. The
        // kind and the date are carried over.
        screen->draft.goods =
            kit::InvoiceDraft(screen->draft.goods.kind, screen->draft.goods.date, std::nullopt);
        screen->draft.goods.lines = {line, kit::InvoiceDraft::Line()};
        if (c.setUp)
            c.setUp(screen->draft);
        // The draft was changed behind the screen's back, so the table has to read it again before
        // a cell is typed into.
        screen->reloadTable();
        // A refusal in the case before leaves its message, which would fail the check for an empty
        // one.
        screen->clearMessage();
        // A copy and not a reference, as it must keep the values from before the typing.
        const kit::InvoiceDraft::Line before = screen->draft.goods.lines[0];
        // Leaving the cell may rebuild it and delete its field. The QPointer then becomes null, so
        // the check in the refused branch fails cleanly instead of reading a deleted widget.
        QPointer<QLineEdit> cell = typeInto(c.column, 0, c.typed);
        ASSERT_TRUE(cell);
        // The rule is applied when the cell is left, not while it is being typed into.
        press(Qt::Key_Tab);
        settleEvents();
        if (c.error) {
            EXPECT_EQ(screen->message->text(), errorText(c.error));
            EXPECT_EQ(screen->draft.goods.lines[0], before) << "the line stays as it was";
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->text(), c.shown) << "the cell keeps what was typed to be corrected";
        } else {
            EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
            EXPECT_EQ(screen->text(c.column, 0), c.shown);
        }
        if (c.column == C::tax && !c.error && c.setUp) {
            // Typing the percent that the order already shows is no change to the line: 10 or 0
            // stands in the cell while 16 stays in the draft.
            EXPECT_EQ(screen->draft.goods.lines[0].taxPercent, kit::Decimal(16)) << "the line's own stays";
        }
    }
}

TEST_P(OrderLinesTest, ASupplierOrderFilledWithItsSuppliersItemsFocusesTheFirstToOrder) {
    // Builds one row of the stock report. The rows differ in id, code and English name and all
    // have 12 at hand, the figure expected later in the available column.
    const auto row = [](const std::string &id, const std::string &code, const std::string &en) {
        return R"({"itemId":")" + id + R"(","code":")" + code + R"(","name":"صنف","nameEn":")" + en +
               R"(","unit":"حبة","reorderLevel":"2","purchasePrice":"2","purchaseWithTax":"2.32",)"
               R"("cost":"2.1","salePrice":"3","wholesalePrice":"0","taxPercent":"16","carriedForward":"4",)"
               R"("counted":"0","purchased":"6","in":"0","totalIn":"6","sold":"0","out":"0","disposed":"0",)"
               R"("totalOut":"0","available":"12","laterIn":"0","laterOut":"0","current":"12","value":"21"})";
    };
    // Three items, of which i1 will already be on the order when the report comes, so two are new.
    // The totals agree with the rows: 3 × 12 = 36 and 3 × 21 = 63.
    data().reply("GET " + stockBase + "/stock/report",
                 ScriptedReply::json(200, R"({"count":3,"totalQuantity":"36","totalValue":"63","rows":[)" +
                                              row("i1", "A1", "Nails") + "," + row("i2", "B2", "Screws") +
                                              "," + row("i3", "C3", "Bolts") + "]}"));
    openNew(S::OrderKind::supplierOrder);
    // Without a supplier nothing is asked for and the supplier field takes the typing.
    ASSERT_TRUE(screen->allItems);
    QTest::mouseClick(screen->allItems, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(screen->message->text(), errorText("client.supplierFirst"));
    EXPECT_TRUE(focusOn(screen->partyField));
    // The missing supplier is noticed before the request, so the report has not been asked for at
    // all.
    EXPECT_EQ(company->count("GET", "/stock/report"), 0);

    typeAndPress(u"2.1"_s);
    typeItem(0, u"A1"_s);
    typeInto(C::quantity, 0, u"5"_s);
    // Leaving the cell puts the 5 on the line before the supplier's items are added.
    press(Qt::Key_Tab);
    QTest::mouseClick(screen->allItems, Qt::LeftButton);
    spinUntil([&] { return screen->lineCount() == 4 && !screen->isBusy; }, 3000);
    idle(*screen);
    ASSERT_EQ(screen->lineCount(), 4) << "the typed line, the two new items, one empty line";
    // i1 is in the report too, but its line keeps the typed 5 and is not added a second time.
    EXPECT_EQ(screen->draft.goods.lines[0].quantity, kit::Decimal(5));
    EXPECT_EQ(screen->draft.goods.lines[1].itemId, u"i2"_s);
    EXPECT_EQ(screen->draft.goods.lines[2].itemId, u"i3"_s);
    EXPECT_TRUE(screen->draft.goods.lines[3].isEmpty());
    EXPECT_EQ(screen->text(C::available, 1), u"12.000"_s);
    EXPECT_TRUE(screen->isChanged);
    const std::string query = sentQuery("/stock/report");
    EXPECT_NE(query.find("supplierId=a21"), std::string::npos) << query;
    EXPECT_TRUE(reaches(*screen, C::quantity, 1)) << "the first line still to be ordered";
    ASSERT_TRUE(focusedField());
    // With the whole text selected, the 7.5 typed next replaces what the cell holds instead of
    // being added to it.
    EXPECT_EQ(focusedField()->selectedText(), focusedField()->text());
    saveScreenshot(screen, u"order-supplierOrder-allItems"_s);
    typeAndPress(u"7.5"_s);
    expectWholeSums();
    // Emptying the first line's quantity has to take its amounts, built on the 5, out of the
    // running sums again.
    QTest::keyClick(typeInto(C::quantity, 0, u""_s), Qt::Key_Tab);
    expectWholeSums();
    // Without tax every line is counted again.
    screen->draft.goods.treatment = S::TaxTreatment::notSubject;
    // The treatment was set directly on the draft, so the screen has to be told. It touches the
    // tax of all lines at once, which no edit of a single line would bring into the sums.
    screen->refreshAll();
    expectWholeSums();
}

TEST_P(OrderLinesTest, AnOrderChangedElsewhereShowsAnewWhenTheScreenComesBack) {
    // The screen starts on o1 as it was before the change; the newer one is scripted only after it
    // is open.
    data().reply("GET " + orders + "/step", ScriptedReply::json(200, order("o1", "quotation", 9)));
    open(S::OrderKind::quotation, orderView(order("o1", "quotation", 9)));
    ASSERT_TRUE(screen->saved);
    // The last argument is the version, which lets the test tell the second reading from the
    // first.
    std::string changed = order("o1", "quotation", 9, "open", "", 2);
    // The 10 is the length of the name being replaced. The name has to occur in the reply, since
    // replace() throws when find() comes back with npos.
    changed.replace(changed.find("Mr. Haddad"), 10, "Ms. Nasser");
    data().reply("GET " + orders + "/o1", ScriptedReply::json(200, changed));
    const auto comeBack = [&] {
        // The events are run between hiding and showing, so the screen goes through both changes
        // one after the other.
        screen->hide();
        settleEvents();
        // The qualified call goes straight to the plain widget's show.
        screen->QWidget::show();
        settleEvents();
    };
    comeBack();
    spinUntil([&] { return screen->attentionField->text() == u"Ms. Nasser"; }, 3000);
    EXPECT_EQ(screen->attentionField->text(), u"Ms. Nasser"_s);
    EXPECT_EQ(screen->saved->version, 2);
    EXPECT_FALSE(screen->isEditing);

    // While the order is edited, coming back asks nothing.
    const int reads = company->count("GET", "/orders/o1");
    run(u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    comeBack();
    // Gives an unwanted request time to reach the server before the count is compared.
    settleEvents();
    EXPECT_EQ(company->count("GET", "/orders/o1"), reads);
}

TEST_P(OrderLinesTest, LinesFromAFileComeAfterTheTypedOnesAndARefusedRowAddsNone) {
    // The refusal is scripted and does not come from the file's rows: the file written below has
    // no row 4 and no Q7.
    data().reply("POST " + stockBase + "/invoices/read-lines",
                 ScriptedReply::json(
                     200, R"({"lines":[],"errors":[{"row":4,"code":"item.unknown","args":{"code":"Q7"}}]})"));
    openNew(S::OrderKind::quotation);
    // The folder is deleted when this goes out of scope, so it has to stay until the last reading.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lines.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("code,quantity\nA1,2\n");
    // Closing flushes the text to the disk, where the screen opens the file for itself.
    file.close();
    // The handler below refers to this variable, so changing it later changes the file that the
    // next run is given.
    QString picked = path;
    // A copy: the compiler may move a captured name given to co_return.
    screen->askImportPath = [&picked]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(picked);
    };
    typeItem(0, u"A1"_s);
    // The quantity being typed is taken on its own line before the file is read.
    typeInto(C::quantity, 0, u"3"_s);
    run(u"importExcel"_s);
    EXPECT_EQ(screen->draft.goods.lines[0].quantity, kit::Decimal(3));
    auto *sheet = shownChild<FileErrors>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(screen->lineCount(), 1) << "not one line of a file with a refused row";
    saveScreenshot(sheet, u"order-file-errors"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    // The sheet has to be gone before the test types into the table behind it.
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    ASSERT_FALSE(presentsSheet(screen));

    // A refused typed value stops the reading; so does a file that cannot be read. Nothing is sent.
    const int reads = company->count("POST", "/invoices/read-lines");
    typeInto(C::quantity, 0, u"abc"_s);
    run(u"importExcel"_s);
    EXPECT_EQ(screen->message->text(), errorText("client.quantityInvalid"));
    // The cell is corrected first, or the refused "abc" would stop the next run as well and the
    // missing file would never be tried.
    QTest::keyClick(typeInto(C::quantity, 0, u"3"_s), Qt::Key_Tab);
    picked = folder.filePath(u"missing.csv"_s);
    run(u"importExcel"_s);
    EXPECT_EQ(screen->message->text(), errorText("client.fileUnreadable"));
    // One count covers both runs, the one stopped by the cell and the one stopped by the file.
    EXPECT_EQ(company->count("POST", "/invoices/read-lines"), reads);

    // A good file adds its lines, an item already there included, and ends with one empty line.
    data().reply("POST " + stockBase + "/invoices/read-lines",
                 ScriptedReply::json(200, R"({"lines":[)" + invoiceLine("i1", "A1", "2", "3") + "," +
                                              invoiceLine("i2", "B2", "6", "1.5") + R"(],"errors":[]})"));
    picked = path;
    run(u"importExcel"_s);
    // The typed line, two from the file and the empty one at the end.
    ASSERT_EQ(screen->lineCount(), 4);
    EXPECT_EQ(screen->draft.goods.lines[0].quantity, kit::Decimal(3));
    EXPECT_EQ(screen->draft.goods.lines[1].itemId, u"i1"_s);
    EXPECT_EQ(screen->draft.goods.lines[2].quantity, kit::Decimal(6));
    EXPECT_TRUE(screen->draft.goods.lines[3].isEmpty());
    // A quotation has its file read as lines of a sale.
    EXPECT_NE(sentQuery("/invoices/read-lines").find("kind=sale"), std::string::npos);
    expectWholeSums();
    saveScreenshot(screen, u"order-quotation-file"_s);
}

TEST_P(OrderLinesTest, EachKindHasItsColumnsWithAndWithoutCostCentres) {
    // Reads the headers from the table's model, so both the titles and their order are compared.
    const auto titles = [&] {
        QStringList shown;
        for (int i = 0; i < screen->table->model()->columnCount(); ++i)
            shown.append(screen->table->model()->headerData(i, Qt::Horizontal).toString());
        return shown;
    };
    struct Case {
        S::OrderKind kind;
        QStringList keys; // "#" for the line number
    };
    const QList<Case> cases = {
        {S::OrderKind::quotation,
         {u"#"_s, u"item.code"_s, u"item.name"_s, u"item.unit"_s, u"invoice.quantity"_s, u"invoice.bonus"_s,
          u"item.salePrice"_s, u"invoice.tax"_s, u"invoice.total"_s}},
        {S::OrderKind::supplierOrder,
         {u"item.code"_s, u"item.name"_s, u"invoice.available"_s, u"order.expiresOn"_s, u"order.packing"_s,
          u"invoice.quantity"_s, u"invoice.bonus"_s, u"invoice.price"_s, u"invoice.tax"_s,
          u"invoice.total"_s}},
        {S::OrderKind::delivery,
         {u"#"_s, u"item.code"_s, u"item.name"_s, u"item.unit"_s, u"invoice.quantity"_s, u"invoice.notes"_s}},
    };
    for (const bool centres : {true, false}) {
        // The expected columns are the same in both rounds: cost centres add none to an order's
        // lines.
        useCompany(orderCompany(true, centres));
        for (const Case &c : cases) {
            SCOPED_TRACE(api::wire(c.kind).toStdString() + (centres ? " with centres" : " without"));
            openNew(c.kind);
            QStringList expected;
            // The number sign is compared as it stands, while the others are looked up as text
            // keys in the current language.
            for (const QString &key : c.keys)
                expected.append(key == u"#" ? key : screen->t(key));
            EXPECT_EQ(titles(), expected);
            // The code is the first cell to type into for all three kinds, also where the line
            // number comes before it.
            EXPECT_EQ(screen->editableColumns().first(), C::code);
            screen->close();
        }
    }
}

} // namespace
