// What a code chose is told beside it only while the code stands: a line's account or item typed over with
// another code shows no name beside it until it is typed back (a journal entry's line, a sale's, a compound
// payment's, a deposit's cheque with all the line tells of it), and the party line under a document's header
// (a sale's, a purchase's, a receipt's balance) gives way while another party code is typed, as the name
// beside a store's or cost centre's code does, with real keys.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/PickField.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/InvoiceSupport.h"
#include "ui/TreasurySupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

const std::string base = ReportBooks::base;

// The trading company's setup with what the tests' screens need on top. The permissions are added
// to those already there, while moreAccounts is assigned, so whatever it held before is replaced.
ReportBooks::Setup company() {
    ReportBooks::Setup setup = tradingCompany();
    setup.moreAccounts = customerAccount + bankAccount;
    setup.permissions += {u"journals.edit"_s, u"treasury.vouchers"_s, u"treasury.cheques"_s};
    return setup;
}

class NameBesideLinesTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> books;

    // The replies are scripted before a test opens its screen, because a screen starts reading as
    // soon as show() puts it up.
    void SetUp() override {
        BothLanguages::SetUp();
        books = std::make_unique<StockBooks>(company());
        ReportBooks &data = books->data;
        replyVoucherReads(data);
        data.reply("GET " + base + "/vouchers/step", ScriptedReply::error(404, "notFound"));
        data.reply("GET " + base + "/journals/next-number", ScriptedReply::json(200, "12"));
        data.reply("GET " + base + "/cheque-operations/next-number", ScriptedReply::json(200, "5"));
        // The two parties differ in balance and credit limit, 40 of 900 and -75 of 500, so the
        // line told of one cannot pass for the other's.
        data.reply("GET " + base + "/invoices/party/p1",
                   ScriptedReply::json(200, R"({"balance":"40","creditLimit":"900"})"));
        data.reply("GET " + base + "/invoices/party/a21",
                   ScriptedReply::json(200, R"({"balance":"-75","creditLimit":"500"})"));
        // The deposit's register: two cheques still open.
        const std::string cheques = "[" + chequeJson("q1", "1201", "2026-04-01", "50.5") + "," +
                                    chequeJson("q2", "1250", "2026-05-01", "20") + "]";
        // The lambda takes the list of cheques by value, since it is called long after SetUp has
        // returned. For a request other than a GET of exactly this path it gives nullopt, meaning
        // it has no answer of its own.
        books->answer(
            [cheques](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (request.method != "GET" || request.path != base + "/cheques")
                    return std::nullopt;
                // The path is compared without the query, and the query is looked for in the
                // target. Both words must be there for the two cheques to be listed: a request for
                // open issued cheques gets a count of 0 and an empty list.
                const bool open = request.target.find("state=open") != std::string::npos &&
                                  request.target.find("direction=received") != std::string::npos;
                return ScriptedReply::json(200, R"({"totalCount":)" + std::string(open ? "2" : "0") +
                                                    R"(,"totalAmount":"0","items":)" +
                                                    (open ? cheques : "[]") + "}");
            });
    }
    // The books go first, while what the base class set up still stands.
    void TearDown() override {
        books.reset();
        BothLanguages::TearDown();
    }

    // Pushes the screen on the shell, shows it and waits up to five seconds until it is idle and
    // open for editing. It returns the pointer it was given with its own type, so a case can reach
    // the fields of its controller. The tests delete the screen at the end of each case.
    template <class Screen> Screen *show(Screen *screen) {
        books->shell.push(screen);
        showWindow(screen, {1240, 760});
        spinUntil([&] { return !screen->isBusy && screen->isEditing; }, 5000);
        idle(*screen);
        return screen;
    }
};
UI_BOTH_LANGUAGES(NameBesideLinesTest);

// Whether anything is drawn in the cell, as the user sees it.
bool drawn(QTableView *table, const QModelIndex &cell) {
    // Looks at the painted pixels and not at the model, because the line keeps its choice while
    // another code is typed and the model alone would not tell the difference. Three pixels are
    // cut from each side so that lines at the cell's edge do not count as ink: a cell of 100 by 30
    // is searched over 94 by 24.
    return !inkBounds(table->viewport()->grab().toImage(), table->visualRect(cell).adjusted(3, 3, -3, -3))
                .isEmpty();
}

// The cell's editor, opened by a click.
QLineEdit *clickCell(QTableView *table, const QModelIndex &cell) {
    // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // the table. The result is null if no line edit has the focus after two seconds, which is why
    // callers assert it before typing.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    spinUntil([&] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }, 2000);
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// A screen with a table of lines, its code cell and the cells that tell of what the code chose.
struct Opened {
    ui::ScreenController *screen = nullptr;
    QTableView *table = nullptr;
    // Both this and the numbers in told are columns; the row is 0 throughout.
    int code = 0;
    QList<int> told;
};

} // namespace

// Each case goes through three states of one line: a code chosen and left with Tab, another code
// typed over it without leaving the cell, and the first typed back. The middle state is the one at
// stake; the first shows that there was something to hide, the last that hiding it lost nothing.
TEST_P(NameBesideLinesTest, ALineTellsOfItsCodeOnlyWhileTheCodeTypedIsTheChosenOne) {
    struct Case {
        const char *name;
        // A function and not a ready screen, so that a screen is built when its turn comes, after
        // the one before it was deleted.
        std::function<Opened()> open;
        QString first, other;
    };
    const Case cases[] = {
        {"journal",
         [this] {
             auto *entry = show(new ui::JournalEntryController(books->data.books));
             // The columns are looked up by what they hold, so the case still finds them if their
             // order changes.
             const QList<ui::LineColumn> columns = entry->columns();
             return Opened{entry,
                           entry->table,
                           int(columns.indexOf(ui::LineColumn::account)),
                           {int(columns.indexOf(ui::LineColumn::name))}};
         },
         u"1.1"_s, u"1.2"_s},
        {"saleLines",
         [this] {
             auto *sale = show(new ui::InvoiceController(books->data.books, S::InvoiceKind::sale, false));
             // show() waits on isBusy and isEditing alone, so the list of stores is awaited by
             // itself before the line is used.
             spinUntil([&] { return !sale->stores.isEmpty(); }, 5000);
             const QList<ui::LineColumn> columns = sale->columns();
             return Opened{sale,
                           sale->table,
                           int(columns.indexOf(ui::LineColumn::code)),
                           {int(columns.indexOf(ui::LineColumn::name))}};
         },
         u"A1"_s, u"B2"_s},
        {"compoundPayment",
         [this] {
             auto *payment = show(new ui::VoucherController(books->data.books, S::VoucherKind::payment));
             // The voucher has to be switched to compound before its lines are typed in. The click
             // is followed by a wait on the draft and by a settled layout, so that the cell's
             // place is final when it is clicked.
             QTest::mouseClick(payment->compoundChoice->button(1), Qt::LeftButton);
             spinUntil([&] { return payment->draft.isCompound; }, 2000);
             settleLayout(payment);
             // The lines' amount, account and the account's name.
             return Opened{payment, payment->linesTable, 1, {2}};
         },
         u"3.1"_s, u"2.1"_s},
        {"deposit",
         [this] {
             auto *deposit =
                 show(new ui::ChequeOperationController(books->data.books, kit::ChequeWork::deposit));
             spinUntil([&] { return !deposit->isBusy; }, 2000);
             // The number, then its due date, amount and customer.
             return Opened{deposit, deposit->table, 0, {1, 2, 3}};
         },
         u"1201"_s, u"1250"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = c.open();
        ASSERT_TRUE(opened.screen);
        QTableView *table = opened.table;
        const QModelIndex code = table->model()->index(0, opened.code);
        QLineEdit *cell = clickCell(table, code);
        ASSERT_TRUE(cell);
        QTest::keyClicks(cell, c.first);
        QTest::keyClick(cell, Qt::Key_Tab);
        // Tab leaves the cell, and the choice may reach the model some time later, so it is
        // awaited. The assertion below repeats the condition, for the wait's outcome is not looked
        // at here.
        spinUntil([&] { return table->model()->index(0, opened.code).data(Qt::EditRole) == c.first; }, 3000);
        idle(*opened.screen);
        ASSERT_EQ(table->model()->index(0, opened.code).data(Qt::EditRole).toString(), c.first);
        for (const int told : opened.told)
            EXPECT_TRUE(drawn(table, code.sibling(0, told))) << "column " << told << " tells of the chosen";

        // Back in the cell, another code typed over the chosen one: nothing of the chosen is told.
        cell = clickCell(table, code);
        ASSERT_TRUE(cell);
        // Opening the cell must select the whole code, since the keys that follow rely on
        // replacing it. Without the selection, typing 1.2 over 1.1 would leave both codes run
        // together in the cell.
        ASSERT_EQ(cell->selectedText(), c.first);
        QTest::keyClicks(cell, c.other);
        // The check that follows grabs what is painted, so the layout is settled first.
        settleLayout(table);
        for (const int told : opened.told)
            EXPECT_FALSE(drawn(table, code.sibling(0, told))) << "column " << told << " still tells of it";
        EXPECT_EQ(cell->text(), c.other) << "what was typed stays";
        EXPECT_EQ(table->model()->index(0, opened.code).data(Qt::EditRole).toString(), c.first)
            << "the line keeps its choice until the cell is left";
        saveScreenshot(opened.screen, u"name-beside-line-another-code-"_s + QString::fromLatin1(c.name));

        // Typed back: told again.
        cell->selectAll();
        QTest::keyClicks(cell, c.first);
        settleLayout(table);
        for (const int told : opened.told)
            EXPECT_TRUE(drawn(table, code.sibling(0, told))) << "column " << told << " tells of it again";
        delete opened.screen;
    }
}

TEST_P(NameBesideLinesTest, ThePartyLineGivesWayWhileAnotherPartyCodeIsTyped) {
    struct Case {
        const char *name;
        std::function<std::pair<ui::AccountField *, QLabel *>()> open;
        QString first, other;
    };
    // Kept outside the table of cases because open() returns just the field and the label; each
    // lambda sets it as a side effect, for the layout, the screenshot and the delete at the end.
    ui::ScreenController *screen = nullptr;
    const Case cases[] = {
        {"sale",
         [&] {
             auto *sale = show(new ui::InvoiceController(books->data.books, S::InvoiceKind::sale, false));
             screen = sale;
             return std::pair{sale->partyField, sale->partyInfo};
         },
         u"3.1"_s, u"2.1"_s},
        {"purchase",
         [&] {
             auto *purchase =
                 show(new ui::InvoiceController(books->data.books, S::InvoiceKind::purchase, false));
             screen = purchase;
             return std::pair{purchase->partyField, purchase->partyInfo};
         },
         u"2.1"_s, u"3.1"_s},
        {"receipt",
         [&] {
             auto *receipt = show(new ui::VoucherController(books->data.books, S::VoucherKind::receipt));
             screen = receipt;
             return std::pair{receipt->partyField, receipt->balanceLabel};
         },
         u"3.1"_s, u"2.1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [field, line] = c.open();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, c.first);
        QTest::keyClick(field, Qt::Key_Tab);
        // The line's text may come after the field is left, so it is awaited. It is then kept
        // whole and compared with itself later, which spares the test from knowing its wording in
        // either language.
        spinUntil([&] { return !line->text().isEmpty(); }, 3000);
        const QString shown = line->text();
        ASSERT_FALSE(shown.isEmpty());
        // Taken while the line has text, to be compared once it is empty: a label that gave up its
        // room along with its text could shift the field under the user's typing.
        const QRect place = field->geometry();

        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, c.other);
        // Checked straight after the keys, with no wait in between, so the line must empty as the
        // code is typed and not when some later reply arrives.
        EXPECT_EQ(line->text(), QString()) << "no line of the party chosen under another code";
        EXPECT_EQ(field->text(), c.other) << "what was typed stays";
        settleLayout(screen);
        EXPECT_EQ(field->geometry(), place) << "the field does not move";
        saveScreenshot(screen, u"name-beside-party-line-another-code-"_s + QString::fromLatin1(c.name));

        field->selectAll();
        QTest::keyClicks(field, c.first);
        EXPECT_EQ(line->text(), shown) << "the chosen party's code again, its line again";
        delete screen;
        screen = nullptr;
    }
}

// A sale's store and cost centre, a receipt's and a deposit's cost centre: the name beside the code given
// way while another code is typed.
TEST_P(NameBesideLinesTest, APickedNameGivesWayWhileAnotherCodeIsTyped) {
    // The field is held as a plain QLineEdit, enough for typing and selecting, so that store and
    // cost centre fields of different screens fit one loop.
    struct Beside {
        ui::ScreenController *screen;
        QLineEdit *field;
        QLabel *name;
    };
    const auto sale = [this](bool store) {
        auto *sale = show(new ui::InvoiceController(books->data.books, S::InvoiceKind::sale, false));
        spinUntil([&] { return sale->storeField != nullptr; }, 5000);
        // The cast gives both arms of the conditional one pointer type, the base that holds
        // nameLabel.
        ui::PickFieldBase *field =
            store ? static_cast<ui::PickFieldBase *>(sale->storeField) : sale->centreField;
        return Beside{sale, field, field->nameLabel};
    };
    // The first code is chosen with Tab, the other is typed but never left, so it is not taken as
    // a choice.
    const struct {
        const char *name;
        std::function<Beside()> open;
        QString first, other;
    } cases[] = {
        {"saleStore", [&] { return sale(true); }, u"1"_s, u"2"_s},
        {"saleCostCentre", [&] { return sale(false); }, u"9"_s, u"8"_s},
        {"receiptCostCentre",
         [this] {
             auto *receipt = show(new ui::VoucherController(books->data.books, S::VoucherKind::receipt));
             return Beside{receipt, receipt->centreField, receipt->centreName};
         },
         u"9"_s, u"8"_s},
        {"depositCostCentre",
         [this] {
             auto *deposit =
                 show(new ui::ChequeOperationController(books->data.books, kit::ChequeWork::deposit));
             return Beside{deposit, deposit->centreField, deposit->centreName};
         },
         u"9"_s, u"8"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Beside opened = c.open();
        ASSERT_TRUE(opened.field);
        QTest::mouseClick(opened.field, Qt::LeftButton);
        opened.field->selectAll();
        QTest::keyClicks(opened.field, c.first);
        QTest::keyClick(opened.field, Qt::Key_Tab);
        // The name is read once the screen is idle, and must not be empty: otherwise the later
        // check for an empty label would pass without proving anything.
        idle(*opened.screen);
        const QString name = opened.name->text();
        ASSERT_FALSE(name.isEmpty());

        QTest::mouseClick(opened.field, Qt::LeftButton);
        opened.field->selectAll();
        QTest::keyClicks(opened.field, c.other);
        EXPECT_EQ(opened.name->text(), QString()) << "no name beside a code that is not its own";
        EXPECT_EQ(opened.field->text(), c.other) << "what was typed stays";
        saveScreenshot(opened.screen, u"name-beside-pick-another-code-"_s + QString::fromLatin1(c.name));
        opened.field->selectAll();
        QTest::keyClicks(opened.field, c.first);
        // The field has not been left since the other code was typed, so the name comes back from
        // the match with the chosen code, as the same text.
        EXPECT_EQ(opened.name->text(), name) << "its code again, its name again";
        delete opened.screen;
    }
}
