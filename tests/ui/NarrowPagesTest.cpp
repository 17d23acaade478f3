// Pages at the smallest window with the sidebar open: the register's and the vouchers report's tables keep
// the height of a few rows under their filters, a deposit fits its view without a scroll bar of a point or
// two, a payment with a cheque of millions, the item merge with a long name and the quick sale keep to the
// tab's width; a refused filter code keeps its reason beside it, through a language switch too.
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/admin/ArchiveController.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/reports/VoucherReportController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The company's one store.
const std::string mainStore =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";
// Two customers, of a short name and of one of 62 letters each (the suppliers: `twoSuppliers`).
const std::string customers =
    R"({"id":"c1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co","type":"customer",)"
    R"("class":"assets","isGroup":false,"isActive":true},)"
    R"({"id":"c2","code":"3.17","nameAr":"شركة الأمل لمواد البناء والمقاولات العامة والتجارة والصناعة",)"
    R"("nameEn":"Amal Company for Building Materials and General Contracting Ltd","type":"customer",)"
    R"("class":"assets","isGroup":false,"isActive":true})";

class NarrowPagesTest : public ShellFixture {
protected:
    NarrowPagesTest() : ShellFixture(u"narrow"_s) {}

    // The company open at the smallest window with the sidebar open; the user also holds the keys `more`
    // names (each quoted, comma after).
    void openNarrow(const std::string &more = {}) {
        server.grant(everyPermission().insert(1, more));
        openCompany();
        narrowWithSidebar(*app);
    }

    // The same with a cash and a bank account, and an archive and a register with nothing in them: the
    // screens whose filter bars take an account code.
    void openFilterScreensNarrow();

    // A new document on the lines screen, to be typed into.
    static void startNew(ui::LinesController &screen) {
        testing_support::spinUntil([&] { return !screen.isBusy; }, 5000);
        if (!screen.isEditing) {
            ASSERT_TRUE(ui::runCommand(screen.commands(), u"new"_s));
        }
        testing_support::spinUntil([&] { return screen.isEditing && !screen.isBusy; }, 3000);
        settleScreen(screen);
        ASSERT_TRUE(screen.isEditing);
    }
};
UI_BOTH_LANGUAGES(NarrowPagesTest);

} // namespace

// The register's three search rows wrap to many lines in the room the sidebar leaves; its table keeps the
// height of its heading and a few rows, the page scrolling down to it.
TEST_P(NarrowPagesTest, TheChequeRegistersTableKeepsAFewRowsUnderItsSearchBar) {
    openNarrow();
    auto *cheques = qobject_cast<ui::ChequeRegisterController *>(openInOwnTab(*app, ui::ScreenKind::cheques));
    ASSERT_TRUE(cheques);
    settleScreen(*cheques);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    const QTableView *table = cheques->grid.table();
    EXPECT_GE(table->height(),
              table->horizontalHeader()->height() + 3 * table->verticalHeader()->defaultSectionSize())
        << "the table shows at least three rows";
    EXPECT_EQ(sidewaysFaults(cheques), QStringList());
    saveScreenshot(app->main, u"narrow-cheque-register"_s);
}

// The deposit's header takes two lines there, and its page, with a table of its heading and three rows,
// fits the view: no scroll bar that moves it a point or two.
TEST_P(NarrowPagesTest, ADepositFitsItsViewWithoutAScrollBarOfAPoint) {
    openNarrow();
    ui::ScreenController *deposit = openInOwnTab(*app, ui::ScreenKind::deposit);
    ASSERT_TRUE(deposit);
    settleScreen(*deposit);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0)
        << "the page " << view->widget()->height() << " high in a view " << view->viewport()->height();
    EXPECT_EQ(sidewaysFaults(deposit), QStringList());
    saveScreenshot(app->main, u"narrow-deposit"_s);
}

// A payment typed with a cheque of millions: its totals row (the cheques' total, the branch, the author)
// goes on in a second line rather than pushing the page past the tab sideways and cutting "entered by".
TEST_P(NarrowPagesTest, APaymentWithAChequeOfMillionsKeepsToTheTabsWidth) {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true})" +
                      customerAccount + bankAccount + "]";
    server.companyReplies["/branches"] =
        R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي في المنطقة الصناعية",)"
        R"("nameEn":"Main branch in the industrial area","isActive":true},)"
        R"({"id":"b2","code":"02","nameAr":"فرع الشمال","nameEn":"North","isActive":true}])";
    openNarrow();
    auto *payment = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, ui::ScreenKind::payments));
    ASSERT_TRUE(payment);
    settleScreen(*payment);
    EXPECT_EQ(sidewaysFaults(payment), QStringList()) << "before the cheque";
    // The total, the party, the cash and its account, the cheques' part, an empty "paid to", then the
    // cheque's line: due date, number, amount and bank account.
    payment->totalField->setFocus();
    enter(u"13110050"_s);
    typeText(payment->partyField, u"3.1"_s);
    QTest::keyClick(payment->partyField, Qt::Key_Tab);
    for (const QString &typed :
         {u"50"_s, u"1.1"_s, u"13110000"_s, QString(), u"01042026"_s, u"77"_s, u"13110000"_s, u"1.3"_s})
        enter(typed);
    settleScreen(*payment);
    ASSERT_EQ(payment->chequesTotal->text(), u"13,110,000.000"_s);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    EXPECT_EQ(sidewaysFaults(payment), QStringList());
    EXPECT_EQ(namesCutWithoutEllipsis(payment), QStringList());
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    settleLayout(app->main);
    saveScreenshot(app->main, u"narrow-payment-cheque"_s);
}

namespace {

// A party whose balance runs to billions, on a voucher of both kinds.
struct PartyCase {
    ui::ScreenKind kind;
    const char *code;
    const char *balance;
    const char *side; // the side word's key
    const char *name;
};

} // namespace

// The party's name, its branch choice and its balance share the room the amounts leave: at the smallest
// window the page keeps to its tab, the name shows (cut, with its ellipsis and tip) and the balance shows
// whole with its side, or cut with its ellipsis and whole as its tip.
TEST_P(NarrowPagesTest, APartyOfABillionsBalanceKeepsToTheTabAndShowsItsNameAndBalance) {
    const std::vector<PartyCase> cases{
        {ui::ScreenKind::payments, "2.1.901", "-1074072957.96", "journal.credit", "Gulf Building Supplies"},
        {ui::ScreenKind::receipts, "3.1.901", "1975308642.25", "journal.debit", "Northern Trading Est."},
        {ui::ScreenKind::payments, "2.1.902", "-2010072957.960", "journal.credit",
         "Gulf Company for Building Materials and General Contracting Lt"},
        {ui::ScreenKind::receipts, "3.1.902", "4477163212.25", "journal.debit",
         "Northern Trading Establishment for Contracting and General Sup"}};
    server.accounts =
        R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
        R"("class":"assets","isGroup":false,"isActive":true},)"
        R"({"id":"s1","code":"2.1.901","nameAr":"شركة الخليج لمواد البناء","nameEn":)"
        R"("Gulf Building Supplies","type":"supplier","class":"liabilities","isGroup":false,)"
        R"("isActive":true},)"
        R"({"id":"c1","code":"3.1.901","nameAr":"مؤسسة الشمال التجارية","nameEn":)"
        R"("Northern Trading Est.","type":"customer","class":"assets","isGroup":false,)"
        R"("isActive":true},)"
        R"({"id":"s2","code":"2.1.902","nameAr":"شركة الخليج لمواد البناء والمقاولات العامة والتجارة )"
        R"(والصناعة","nameEn":"Gulf Company for Building Materials and General Contracting Lt",)"
        R"("type":"supplier","class":"liabilities","isGroup":false,"isActive":true},)"
        R"({"id":"c2","code":"3.1.902","nameAr":"مؤسسة الشمال التجارية للمقاولات والتوريدات العامة )"
        R"(والخدمات","nameEn":"Northern Trading Establishment for Contracting and General Sup",)"
        R"("type":"customer","class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/accounts/s2/balance"] = R"({"balance":"-2010072957.960"})";
    server.companyReplies["/accounts/c2/balance"] = R"({"balance":"4477163212.25"})";
    server.companyReplies["/accounts/c2/branches"] = "[]";
    server.companyReplies["/accounts/s1/balance"] = R"({"balance":"-1074072957.96"})";
    server.companyReplies["/accounts/c1/balance"] = R"({"balance":"1975308642.25"})";
    server.companyReplies["/accounts/c1/branches"] = "[]";
    openNarrow();
    kit::Texts &t = kit::Texts::shared();
    for (const PartyCase &each : cases) {
        SCOPED_TRACE(each.code);
        auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, each.kind));
        ASSERT_TRUE(voucher);
        settleScreen(*voucher);
        voucher->totalField->setFocus();
        enter(u"987654321.125"_s);
        typeText(voucher->partyField, QString::fromLatin1(each.code));
        QTest::keyClick(voucher->partyField, Qt::Key_Tab);
        const kit::Decimal balance = kit::Amount::api(QString::fromLatin1(each.balance));
        const QString whole = t(u"voucher.balance") + u": "_s +
                              kit::Amount::show(balance < kit::Decimal() ? -balance : balance) + u' ' +
                              t(QString::fromLatin1(each.side));
        // The balance read again once the party is taken may clear the line meanwhile: the one it ends with.
        testing_support::spinUntil([&] { return voucher->balanceLabel->text() == whole; }, 10000);
        settleScreen(*voucher);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
            << sidewaysFaults(voucher).join(u"; ").toStdString();
        EXPECT_EQ(namesCutWithoutEllipsis(voucher), QStringList());

        EXPECT_EQ(voucher->balanceLabel->text(), whole);
        // Where the name's column is short of it, the balance goes under the party's row, whole with its
        // side.
        const auto *balanceShown = qobject_cast<ui::ElidedLabel *>(voucher->balanceLabel);
        ASSERT_TRUE(balanceShown);
        EXPECT_EQ(balanceShown->shownText(), whole);
        EXPECT_TRUE(textInView(balanceShown));
        const auto *name = qobject_cast<ui::ElidedLabel *>(voucher->partyField->nameLabel);
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isVisible());
        const QString partyName = t.language() == kit::Language::en ? QString::fromUtf8(each.name)
                                                                    : voucher->partyField->account()->nameAr;
        EXPECT_EQ(name->text(), partyName);
        // Its start shows, a few letters at least, and a cut one says so.
        EXPECT_GE(name->shownText().size(), 4) << name->shownText().toStdString();
        if (name->shownText() != partyName) {
            EXPECT_EQ(name->toolTip(), partyName);
        }
        saveScreenshot(app->main, u"narrow-party-"_s + QString::fromLatin1(each.code));
    }
}

// A new entry where the company has branches and cost centres: its header (with the branch drop-down) and
// its totals go on in a second line, so that the state and, after a debit of millions, the red difference
// stand in the tab's width.
TEST_P(NarrowPagesTest, ANewJournalEntryWithBranchesKeepsItsStateAndDifferenceInView) {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/branches"] =
        R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي في المنطقة الصناعية",)"
        R"("nameEn":"Main branch in the industrial area","isActive":true},)"
        R"({"id":"b2","code":"02","nameAr":"فرع الشمال","nameEn":"North","isActive":true}])";
    server.companyReplies["/cost-centres"] =
        R"([{"id":"k1","code":"10","nameAr":"الإدارة","nameEn":"Administration","isActive":true}])";
    openNarrow();
    auto *entry = qobject_cast<ui::JournalEntryController *>(openInOwnTab(*app, ui::ScreenKind::journal));
    ASSERT_TRUE(entry);
    settleScreen(*entry);
    ASSERT_FALSE(entry->branchButton->isHidden());
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    const auto inView = [&](const QWidget *widget) {
        const int left = widget->mapTo(view->viewport(), QPoint()).x();
        return widget->isVisible() && left >= 0 && left + widget->width() <= view->viewport()->width();
    };
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
        << "new: " << sidewaysFaults(entry).join(u"; ").toStdString();
    EXPECT_TRUE(inView(entry->status)) << entry->status->text().toStdString();
    saveScreenshot(app->main, u"narrow-journal-new"_s);

    // The date and the description as they are, then a line of 1.1 with a debit of millions.
    for (const QString &typed : {QString(), QString(), u"1.1"_s, QString(), u"987654321.125"_s})
        enter(typed);
    settleScreen(*entry);
    ASSERT_EQ(entry->debitTotal->text(), u"987,654,321.125"_s);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << sidewaysFaults(entry).join(u"; ").toStdString();
    for (const QWidget *shown : QList<const QWidget *>{entry->status, entry->numberField, entry->debitTotal,
                                                       entry->creditTotal, entry->difference})
        EXPECT_TRUE(inView(shown)) << shown->metaObject()->className();
    EXPECT_GE(entry->difference->width(), entry->difference->sizeHint().width());
    EXPECT_EQ(namesCutWithoutEllipsis(entry), QStringList());
    saveScreenshot(app->main, u"narrow-journal-debit"_s);
}

void NarrowPagesTest::openFilterScreensNarrow() {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true})" +
                      bankAccount + "]";
    server.companyReplies["/attachments"] = R"({"total":0,"items":[]})";
    server.companyReplies["/cheques"] = R"({"totalCount":0,"totalAmount":"0","items":[]})";
    openNarrow();
}

// A code no account has, typed over the applied one in a filter bar above a long page (the archive's
// account, the register's bank account) and left with a click on the next field or with Tab: nothing is
// searched, the applied account's name no longer stands beside it, and the reason does, in view with the
// field, however far down the page the message line is.
TEST_P(NarrowPagesTest, ARefusedFilterCodeShowsItsReasonBesideTheField) {
    openFilterScreensNarrow();
    struct Case {
        ui::ScreenKind kind;
        std::function<ui::AccountField *(ui::ScreenController *)> field;
        std::function<QWidget *(ui::ScreenController *)> next; // the field a click goes to
        QString applied;
        bool keepsFocus; // Tab stays on a refused code (the register checks it as the focus leaves)
    };
    const QList<Case> cases{
        {ui::ScreenKind::archive,
         [](ui::ScreenController *s) { return qobject_cast<ui::ArchiveController *>(s)->account; },
         [](ui::ScreenController *s) { return qobject_cast<ui::ArchiveController *>(s)->numberField; },
         u"1.1"_s, true},
        {ui::ScreenKind::cheques,
         [](ui::ScreenController *s) { return qobject_cast<ui::ChequeRegisterController *>(s)->bankField; },
         [](ui::ScreenController *s) { return qobject_cast<ui::ChequeRegisterController *>(s)->drawerField; },
         u"1.3"_s, false},
    };
    const QString reason = kit::Texts::shared().error(kit::ServerError(u"account.unknown"_s));
    for (const Case &each : cases) {
        SCOPED_TRACE(int(each.kind));
        ui::ScreenController *screen = openInOwnTab(*app, each.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        ui::AccountField *field = each.field(screen);
        const auto inView = [&](const QWidget *widget) {
            const QRect box(widget->mapTo(view->viewport(), QPoint()), widget->size());
            return widget->isVisible() && view->viewport()->rect().contains(box);
        };
        const auto typeOver = [&](const QString &code) {
            QTest::mouseClick(field, Qt::LeftButton);
            field->selectAll();
            typeText(field, code);
        };
        typeOver(each.applied);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        letRequestsLand();
        ASSERT_EQ(field->account()->code, each.applied);
        const QString appliedName = field->nameLabel->text();

        // Left with a click on the next field, then with Tab.
        for (const bool click : {true, false}) {
            SCOPED_TRACE(click ? "click" : "Tab");
            typeOver(u"1.9"_s);
            const size_t before = asked();
            if (click)
                QTest::mouseClick(each.next(screen), Qt::LeftButton);
            else
                QTest::keyClick(field, Qt::Key_Tab);
            settleLayout(app->main);
            letRequestsLand();
            EXPECT_EQ(asked(), before) << "nothing is searched";
            EXPECT_EQ(field->text(), u"1.9"_s) << "what was typed stays";
            EXPECT_NE(field->nameLabel->text(), appliedName);
            EXPECT_EQ(field->nameLabel->text(), reason);
            EXPECT_TRUE(inView(field));
            EXPECT_TRUE(inView(field->nameLabel));
            if (!click && each.keepsFocus) {
                EXPECT_TRUE(field->hasFocus()) << "a refused code keeps the focus";
            }
        }
        saveScreenshot(app->main, u"narrow-refused-"_s + QString::number(int(each.kind)));
        // An account taken again puts its name back.
        typeOver(each.applied);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        EXPECT_EQ(field->nameLabel->text(), appliedName);
    }
}

// The vouchers report's two filter rows and its dates wrap to many lines there: its table keeps its
// heading and a few rows, the page scrolling down to it, and shows the vouchers found.
TEST_P(NarrowPagesTest, TheVouchersReportsTableKeepsAFewRowsUnderItsFilters) {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true})" +
                      customerAccount + "]";
    std::string rows;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        rows +=
            std::string(i > 1 ? "," : "") + R"({"id":"v)" + n +
            R"(","kind":"receipt","status":"posted","date":"2026-03-0)" + n + R"(","number":)" + n +
            R"(,"party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
            R"("total":"23000","cashAmount":"0","otherAmount":"0","chequesAmount":"23000","author":"sam"})";
    }
    // A company with branches and cost centres, whose totals run to millions: the dates' row and the totals
    // take a second line too.
    server.companyReplies["/vouchers/report"] =
        R"({"total":"92000000","cashAmount":"1000000","otherAmount":"0","chequesAmount":"91000000","rows":[)" +
        rows + "]}";
    server.companyReplies["/branches"] =
        R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي في المنطقة الصناعية",)"
        R"("nameEn":"Main branch in the industrial area","isActive":true}])";
    server.companyReplies["/cost-centres"] =
        R"([{"id":"k1","code":"10","nameAr":"الإدارة","nameEn":"Administration","isActive":true}])";
    openNarrow();
    auto *report =
        qobject_cast<ui::VoucherReportController *>(openInOwnTab(*app, ui::ScreenKind::voucherReport));
    ASSERT_TRUE(report);
    settleScreen(*report);
    ASSERT_TRUE(ui::runCommand(report->commands(), u"refresh"_s));
    settleScreen(*report);
    letRequestsLand();
    ASSERT_EQ(report->table.rows.size(), 4);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    const QTableView *table = report->table.table();
    EXPECT_GE(table->viewport()->height(), 3 * table->verticalHeader()->defaultSectionSize())
        << "the table shows at least three rows";
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    EXPECT_LE(table->height(), view->viewport()->height()) << "the page scrolls to the table whole";
    EXPECT_EQ(sidewaysFaults(report), QStringList());
    EXPECT_EQ(namesCutWithoutEllipsis(report), QStringList());
    saveScreenshot(app->main, u"narrow-voucher-report"_s);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    settleLayout(app->main);
    saveScreenshot(app->main, u"narrow-voucher-report-end"_s);
}

// A code no account has, refused in a filter bar, then a live language switch: the copy shows the code as
// typed and its reason beside it in the new language, never the one without the other.
TEST_P(NarrowPagesTest, ARefusedFilterCodeAndItsReasonStayTogetherThroughASwitch) {
    openFilterScreensNarrow();
    using Field = std::function<ui::AccountField *(ui::ScreenController *)>;
    const QList<std::pair<ui::ScreenKind, Field>> cases{
        {ui::ScreenKind::cheques,
         [](ui::ScreenController *s) { return qobject_cast<ui::ChequeRegisterController *>(s)->bankField; }},
        {ui::ScreenKind::cheques,
         [](ui::ScreenController *s) {
             return qobject_cast<ui::ChequeRegisterController *>(s)->accountField;
         }},
        {ui::ScreenKind::archive,
         [](ui::ScreenController *s) { return qobject_cast<ui::ArchiveController *>(s)->account; }},
    };
    for (const auto &[kind, field] : cases) {
        SCOPED_TRACE(int(kind));
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        ui::AccountField *typedInto = field(screen);
        QTest::mouseClick(typedInto, Qt::LeftButton);
        typedInto->selectAll();
        typeText(typedInto, u"1.9"_s);
        QTest::keyClick(typedInto, Qt::Key_Tab);
        settleLayout(app->main);
        ASSERT_TRUE(typedInto->isRefused());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            ui::ScreenController *copy = app->topScreen();
            ASSERT_TRUE(copy);
            settleScreen(*copy);
            letRequestsLand();
            const QString reason = kit::Texts::shared().error(kit::ServerError(u"account.unknown"_s));
            ui::AccountField *shown = field(copy);
            EXPECT_EQ(shown->text(), u"1.9"_s) << "what was typed stays";
            EXPECT_TRUE(shown->isRefused());
            EXPECT_EQ(shown->nameLabel->text(), reason) << "its reason in the language in force";
            EXPECT_NE(copy->message->text(), reason) << "said once, beside the field";
            saveScreenshot(app->main, u"narrow-refused-switched-"_s + QString::number(int(kind)) + u'-' +
                                          QString::number(round));
        }
        // Taken again, the refusal goes and nothing is refused any more.
        ui::AccountField *shown = field(app->topScreen());
        QTest::mouseClick(shown, Qt::LeftButton);
        shown->selectAll();
        QTest::keyClick(shown, Qt::Key_Backspace);
        QTest::keyClick(shown, Qt::Key_Tab);
        settleScreen(*app->topScreen());
        EXPECT_FALSE(shown->isRefused());
    }
}

// An item of a long name taken into each field of the merge and the code move: the name gives way with its
// ellipsis and tip, and the page keeps to its tab.
TEST_P(NarrowPagesTest, ALongItemNameOnTheMergeKeepsToTheTab) {
    const std::string longAr = "مسامير فولاذية مجلفنة مقاومة للصدأ للأخشاب الصلبة والمعادن الخفيفة";
    const std::string longEn = "Galvanised rust-proof steel nails for hardwood and light metal";
    server.companyReplies["/items/by-code"] = stockItem("i1", "A1", longAr, longEn);
    server.companyReplies["/items"] = R"({"totalCount":0,"items":[]})";
    openNarrow();
    kit::Texts &t = kit::Texts::shared();
    const QString name = QString::fromStdString(t.language() == kit::Language::en ? longEn : longAr);
    for (const ui::ScreenKind kind : {ui::ScreenKind::itemMerge, ui::ScreenKind::itemCodeMove}) {
        SCOPED_TRACE(int(kind));
        auto *merge = qobject_cast<ui::ItemMergeController *>(openInOwnTab(*app, kind));
        ASSERT_TRUE(merge);
        settleScreen(*merge);
        for (int i = 0; i < 2; ++i) {
            QLineEdit *field = i == 0 ? merge->from : merge->to;
            QTest::mouseClick(field, Qt::LeftButton);
            typeText(field, u"A1"_s);
            QTest::keyClick(field, Qt::Key_Return);
            testing_support::spinUntil([&] { return !merge->names[i]->text().isEmpty(); }, 3000);
            ASSERT_EQ(merge->names[i]->text(), name);
        }
        settleScreen(*merge);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
            << sidewaysFaults(merge).join(u"; ").toStdString();
        EXPECT_EQ(namesCutWithoutEllipsis(merge), QStringList());
        for (const QLabel *shown : merge->names) {
            EXPECT_TRUE(shown->isVisible());
            const auto *elided = qobject_cast<const ui::ElidedLabel *>(shown);
            ASSERT_TRUE(elided) << "a long name is cut with no sign";
            EXPECT_GE(elided->shownText().size(), 4) << elided->shownText().toStdString();
            if (elided->shownText() != name) {
                EXPECT_EQ(elided->toolTip(), name);
            }
        }
        saveScreenshot(app->main, u"narrow-merge-"_s + QString::number(int(kind)));
    }
}

// A new quick sale keeps to its tab's width.
TEST_P(NarrowPagesTest, AQuickSaleKeepsToTheTab) {
    openNarrow();
    auto *sale = qobject_cast<ui::InvoiceController *>(openInOwnTab(*app, ui::ScreenKind::quickSale));
    ASSERT_TRUE(sale);
    settleScreen(*sale);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << sidewaysFaults(sale).join(u"; ").toStdString();
    EXPECT_EQ(sidewaysFaults(sale), QStringList());
    EXPECT_EQ(namesCutWithoutEllipsis(sale), QStringList());
    EXPECT_EQ(cutFigures(sale), QStringList());
    saveScreenshot(app->main, u"narrow-quick-sale"_s);
}

// The archive and the cheque register open at their top, their filter bar in view, and so do their copies
// after a language switch: the table taking the keys below does not scroll the page down to it.
TEST_P(NarrowPagesTest, TheArchiveAndTheRegisterOpenWithTheirFiltersInView) {
    openFilterScreensNarrow();
    using First = std::function<QWidget *(ui::ScreenController *)>;
    const QList<std::pair<ui::ScreenKind, First>> cases{
        {ui::ScreenKind::archive,
         [](ui::ScreenController *s) { return qobject_cast<ui::ArchiveController *>(s)->fromField; }},
        {ui::ScreenKind::cheques,
         [](ui::ScreenController *s) { return qobject_cast<ui::ChequeRegisterController *>(s)->direction; }},
    };
    for (const auto &[kind, first] : cases) {
        SCOPED_TRACE(int(kind));
        ASSERT_TRUE(openInOwnTab(*app, kind));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round ? "after a switch" : "opened");
            if (round)
                press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            ui::ScreenController *screen = app->topScreen();
            ASSERT_TRUE(screen);
            settleScreen(*screen);
            letRequestsLand();
            settleLayout(app->main);
            auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
            ASSERT_TRUE(view);
            EXPECT_EQ(view->verticalScrollBar()->value(), 0) << "the page stands at its top";
            EXPECT_TRUE(wholeInView(first(screen)));
        }
        saveScreenshot(app->main, u"narrow-opened-"_s + QString::number(int(kind)));
    }
}

// A supplier's code typed into a new stock in at the smallest window with the sidebar: its name shows
// beside the field in the room the header kept for it, so that the lines table (and the page) stand where
// they stood and a click aimed at the code cell lands in it. A name longer than the room ends in an
// ellipsis.
TEST_P(NarrowPagesTest, TheStockInsLinesStayWhereTheyWereWhenTheSuppliersNameShows) {
    server.accounts = "[" + twoSuppliers + "]";
    server.companyReplies["/stores"] = mainStore;
    openNarrow(R"("stock.manage",)");
    auto *voucher = qobject_cast<ui::StockVoucherController *>(openInOwnTab(*app, ui::ScreenKind::stockIn));
    ASSERT_TRUE(voucher);
    settleScreen(*voucher);
    testing_support::spinUntil([&] { return voucher->isLoaded && !voucher->isBusy; }, 5000);
    if (!voucher->isEditing) {
        ASSERT_TRUE(ui::runCommand(voucher->commands(), u"new"_s));
    }
    testing_support::spinUntil([&] { return voucher->isEditing && !voucher->isBusy; }, 3000);
    settleScreen(*voucher);
    ASSERT_TRUE(voucher->isEditing);
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    const auto place = [&] {
        return QRect(voucher->table->mapTo(app->main, QPoint()), voucher->table->size());
    };
    const QRect before = place();
    const int scrolled = view->verticalScrollBar()->value();
    // A short name, then a long one in its place.
    for (const char *code : {"2.1.901", "2.2.17"}) {
        SCOPED_TRACE(code);
        voucher->partyField->setFocus();
        voucher->partyField->selectAll();
        typeText(voucher->partyField, QString::fromLatin1(code));
        QTest::keyClick(voucher->partyField, Qt::Key_Tab);
        testing_support::spinUntil(
            [&] { return voucher->partyField->account() && voucher->partyField->account()->code == code; },
            3000);
        ASSERT_TRUE(voucher->partyField->account());
        const QString name = kit::Texts::shared().name(voucher->partyField->account()->nameAr,
                                                       voucher->partyField->account()->nameEn);
        testing_support::spinUntil([&] { return voucher->partyField->nameLabel->text() == name; }, 3000);
        settleScreen(*voucher);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_EQ(place(), before) << "the lines table moved when the name showed";
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the page moved";
        const auto *shown = qobject_cast<ui::ElidedLabel *>(voucher->partyField->nameLabel);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(textInView(shown));
        EXPECT_GE(shown->shownText().size(), 4) << shown->shownText().toStdString();
        if (shown->shownText() != name) {
            EXPECT_TRUE(shown->shownText().endsWith(QChar(0x2026))) << shown->shownText().toStdString();
            EXPECT_EQ(shown->toolTip(), name);
        }
        saveScreenshot(app->main, u"narrow-stock-in-supplier-"_s + QString::fromLatin1(code));
    }
}

// A party's code typed into a new sale, quick sale and purchase at the smallest window with the sidebar: its
// name shows in the room the field for a cash customer's name took, so that the lines table (and the page)
// stand where they stood; the code emptied, that field comes back in the same room. A name longer than the
// room ends in an ellipsis.
TEST_P(NarrowPagesTest, TheInvoicesLinesStayWhereTheyWereWhenThePartysNameShows) {
    server.accounts = "[" + customers + "," + twoSuppliers + "]";
    server.companyReplies["/stores"] = mainStore;
    openNarrow(R"("sales.manage","purchases.manage",)");
    const struct {
        ui::ScreenKind kind;
        const char *name;
        QStringList codes; // a short name, a long one, then none
    } cases[] = {
        {ui::ScreenKind::sales, "sale", {u"3.1"_s, u"3.17"_s, QString()}},
        {ui::ScreenKind::quickSale, "quick sale", {u"3.1"_s, u"3.17"_s, QString()}},
        {ui::ScreenKind::purchases, "purchase", {u"2.1.901"_s, u"2.2.17"_s, QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *invoice = qobject_cast<ui::InvoiceController *>(openInOwnTab(*app, c.kind));
        ASSERT_TRUE(invoice);
        settleScreen(*invoice);
        startNew(*invoice);
        ASSERT_FALSE(invoice->partyField->account());
        ASSERT_TRUE(invoice->nameField->isVisible()) << "a cash customer's name is typed";
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        const auto place = [&] {
            return QRect(invoice->table->mapTo(app->main, QPoint()), invoice->table->size());
        };
        const QRect before = place();
        const QRect nameRoom(invoice->nameField->mapTo(app->main, QPoint()), invoice->nameField->size());
        const int scrolled = view->verticalScrollBar()->value();
        for (const QString &code : c.codes) {
            SCOPED_TRACE(code.toStdString());
            invoice->partyField->setFocus();
            invoice->partyField->selectAll();
            if (code.isEmpty())
                QTest::keyClick(invoice->partyField, Qt::Key_Delete);
            else
                typeText(invoice->partyField, code);
            QTest::keyClick(invoice->partyField, Qt::Key_Tab);
            testing_support::spinUntil(
                [&] {
                    const auto &held = invoice->partyField->account();
                    return code.isEmpty() ? !held && invoice->nameField->isVisible()
                                          : held && held->code == code;
                },
                3000);
            settleScreen(*invoice);
            letRequestsLand();
            settleLayout(app->main);
            ASSERT_EQ(app->main->size(), QSize(900, 560));
            EXPECT_EQ(place(), before) << "the lines table moved";
            EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the page moved";
            if (code.isEmpty()) {
                EXPECT_TRUE(invoice->nameField->isVisible());
                EXPECT_FALSE(invoice->partyField->nameLabel->isVisible());
                EXPECT_EQ(QRect(invoice->nameField->mapTo(app->main, QPoint()), invoice->nameField->size()),
                          nameRoom);
                continue;
            }
            ASSERT_TRUE(invoice->partyField->account());
            const QString name = kit::Texts::shared().name(invoice->partyField->account()->nameAr,
                                                           invoice->partyField->account()->nameEn);
            const auto *shown = qobject_cast<ui::ElidedLabel *>(invoice->partyField->nameLabel);
            ASSERT_TRUE(shown);
            EXPECT_FALSE(invoice->nameField->isVisible());
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->text(), name);
            EXPECT_TRUE(textInView(shown));
            EXPECT_TRUE(nameRoom.contains(QRect(shown->mapTo(app->main, QPoint()), shown->size())))
                << "the name stands in the cash customer's room";
            if (shown->shownText() != name) {
                EXPECT_TRUE(shown->shownText().endsWith(QChar(0x2026))) << shown->shownText().toStdString();
                EXPECT_EQ(shown->toolTip(), name);
            }
            saveScreenshot(app->main, u"narrow-invoice-party-"_s +
                                          QString::fromLatin1(c.name).replace(u' ', u'-') + u'-' + code);
        }
    }
}

// A party's code typed into a new invoice of each kind at the smallest window with the sidebar: the line of
// its balance and credit limit, read after the code is taken, shows in the room the header kept for it from
// the start, so that the lines table (and the page) stand where they stood when it comes. At a wide window
// the line stands on its row's first line, beside the views before it, as it did: the header is no taller.
TEST_P(NarrowPagesTest, TheInvoicesLinesStayWhereTheyWereWhenThePartysBalanceShows) {
    server.accounts = "[" + customers + "," + twoSuppliers + "]";
    server.companyReplies["/stores"] = mainStore;
    // The cost centre's field takes the party line's row at the smallest window.
    server.companyReplies["/cost-centres"] =
        R"([{"id":"k1","code":"10","nameAr":"الإدارة","nameEn":"Administration","isActive":true}])";
    server.companyReplies["/invoices/party/c1"] = R"({"balance":"250","creditLimit":"1000"})";
    server.companyReplies["/invoices/party/s1"] = R"({"balance":"-1250.5","mobile":"0791234567"})";
    openNarrow(R"("sales.manage","purchases.manage",)");
    kit::Texts &t = kit::Texts::shared();
    const QString customerLine = t(u"stock.balance"_s) + u": 250.000   "_s + t(u"invoice.creditLimit"_s) +
                                 u": 1,000.000"_s;
    const QString supplierLine = t(u"stock.balance"_s) + u": -1,250.500   0791234567"_s;
    const struct {
        ui::ScreenKind kind;
        const char *name;
        QString code;
        const QString &line;
    } cases[] = {
        {ui::ScreenKind::sales, "sale", u"3.1"_s, customerLine},
        {ui::ScreenKind::quickSale, "quick-sale", u"3.1"_s, customerLine},
        {ui::ScreenKind::salesReturns, "sales-return", u"3.1"_s, customerLine},
        {ui::ScreenKind::purchases, "purchase", u"2.1.901"_s, supplierLine},
        {ui::ScreenKind::purchaseReturns, "purchase-return", u"2.1.901"_s, supplierLine},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app->main->resize(900, 560);
        settleLayout(app->main);
        auto *invoice = qobject_cast<ui::InvoiceController *>(openInOwnTab(*app, c.kind));
        ASSERT_TRUE(invoice);
        settleScreen(*invoice);
        startNew(*invoice);
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        const auto place = [&] {
            return QRect(invoice->table->mapTo(app->main, QPoint()), invoice->table->size());
        };
        const QRect before = place();
        const int scrolled = view->verticalScrollBar()->value();
        invoice->partyField->setFocus();
        typeText(invoice->partyField, c.code);
        QTest::keyClick(invoice->partyField, Qt::Key_Tab);
        testing_support::spinUntil([&] { return invoice->partyInfo->text() == c.line; }, 5000);
        ASSERT_EQ(invoice->partyInfo->text(), c.line);
        settleScreen(*invoice);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_EQ(place(), before) << "the lines table moved when the party's line came";
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the page moved";
        const auto *shown = qobject_cast<ui::ElidedLabel *>(invoice->partyInfo);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(textInView(shown));
        EXPECT_EQ(shown->shownText(), c.line);
        saveScreenshot(app->main, u"narrow-invoice-party-line-"_s + QString::fromLatin1(c.name));

        // Wide, every view of the line's row stands on the line's line.
        app->main->resize(1600, 1000);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(1600, 1000));
        const QRect line = shown->geometry();
        for (const QWidget *beside : invoice->partyInfo->parentWidget()->findChildren<QWidget *>(
                 Qt::FindDirectChildrenOnly))
            if (beside->isVisible()) {
                EXPECT_TRUE(beside->geometry().top() <= line.bottom() && line.top() <= beside->geometry().bottom())
                    << beside->metaObject()->className() << " stands on another line";
            }
        EXPECT_EQ(shown->shownText(), c.line);
        saveScreenshot(app->main, u"wide-invoice-party-line-"_s + QString::fromLatin1(c.name));
    }
}

// A party's code typed into a new receipt and payment at the smallest window with the sidebar, and at a
// wide one: its balance, read after the code is taken, shows in the room kept for it from the start, beside
// the name or under the party's row, so that the cheques table (and the page) stand where they stood.
TEST_P(NarrowPagesTest, TheVouchersChequesStayWhereTheyWereWhenThePartysBalanceShows) {
    server.accounts = "[" + customers + "," + twoSuppliers + "]";
    server.companyReplies["/accounts/c1/balance"] = R"({"balance":"1975308642.25","creditLimit":"1000"})";
    server.companyReplies["/accounts/c1/branches"] = "[]";
    server.companyReplies["/accounts/s1/balance"] = R"({"balance":"-250"})";
    openNarrow();
    const struct {
        ui::ScreenKind kind;
        const char *name;
        QString code;
        QSize size;
    } cases[] = {
        {ui::ScreenKind::receipts, "receipt", u"3.1"_s, QSize(900, 560)},
        {ui::ScreenKind::payments, "payment", u"2.1.901"_s, QSize(900, 560)},
        {ui::ScreenKind::receipts, "receipt-wide", u"3.1"_s, QSize(1600, 1000)},
        {ui::ScreenKind::payments, "payment-wide", u"2.1.901"_s, QSize(1600, 1000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app->main->resize(c.size);
        settleLayout(app->main);
        auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, c.kind));
        ASSERT_TRUE(voucher);
        settleScreen(*voucher);
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        const auto place = [&] {
            return QRect(voucher->table->mapTo(app->main, QPoint()), voucher->table->size());
        };
        voucher->partyField->setFocus();
        typeText(voucher->partyField, c.code);
        QTest::keyClick(voucher->partyField, Qt::Key_Tab);
        testing_support::spinUntil(
            [&] { return voucher->partyField->account() && voucher->partyField->account()->code == c.code; },
            3000);
        // Where the party's name stands as the code is taken, before its balance comes.
        settleLayout(app->main);
        const QRect before = place();
        const int scrolled = view->verticalScrollBar()->value();
        testing_support::spinUntil([&] { return !voucher->balanceLabel->text().isEmpty(); }, 5000);
        ASSERT_FALSE(voucher->balanceLabel->text().isEmpty());
        settleScreen(*voucher);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), c.size);
        EXPECT_EQ(place(), before) << "the cheques table moved when the balance came";
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the page moved";
        EXPECT_TRUE(textInView(voucher->balanceLabel));
        saveScreenshot(app->main, u"voucher-party-balance-"_s + QString::fromLatin1(c.name));
    }
}
