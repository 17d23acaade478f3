// A value refused in a header field at the smallest window with the sidebar open: its reason stands beside
// the field, both in view, the focus stays in the field, and the page's message line says nothing of it;
// typed right, the reason goes.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeaderFields.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::string mainStore =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";

class RefusedBesideTest : public ShellFixture {
protected:
    RefusedBesideTest() : ShellFixture(u"refusedBeside"_s) {}

    // `rights`: more granted, each quoted and followed by a comma.
    void openNarrow(const std::string &rights = {}) {
        server.companyReplies["/stores"] = mainStore;
        server.grant(
            everyPermission().insert(1, R"("stock.manage","sales.manage","purchases.manage",)" + rights));
        openCompany();
        narrowWithSidebar(*app);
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
};
UI_BOTH_LANGUAGES(RefusedBesideTest);

} // namespace

// A value refused in a header field, typed at the field's start and left with Tab: a code no account has (a
// voucher's party, a deposit's account) or an inactive account has (a receipt's party, a sale's customer), a
// store or cost centre no one has (a stock in's pick fields, a receipt's and a deposit's cost centre), a date
// or number that is none (a journal entry's, a voucher's, a deposit's, an invoice's, a quotation's, a stock
// in's), an amount that is none (a receipt's and a payment's total, a receipt's cheques, a sale's discount).
// The reason stands beside the field (in place of the name where the field shows one, under a figure of a
// grid), read whole, both in view; the field keeps the focus and the message line says nothing. Typed right,
// the value passes and the reason goes.
TEST_P(RefusedBesideTest, ARefusedValueIsSaidBesideItsFieldAndNoReasonTakesTheFieldOutOfView) {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true},)"
                      R"({"id":"a12","code":"1.2.7","nameAr":"عميل قديم","nameEn":"Old customer",)"
                      R"("type":"customer","class":"assets","isGroup":false,"isActive":false}])";
    server.companyReplies["/cost-centres"] =
        R"([{"id":"k1","code":"10","nameAr":"الإدارة","nameEn":"Administration","isActive":true}])";
    openNarrow();
    using V = ui::VoucherController;
    using D = ui::ChequeOperationController;
    using I = ui::InvoiceController;
    using O = ui::OrderController;
    using K = ui::StockVoucherController;
    using J = ui::JournalEntryController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString wrong; // typed at the field's start, before what it shows
        QString right; // typed over the whole of it; none where the case ends at the refusal
        QString reason;
    };
    const QString date = u"01012026"_s;
    const QList<Case> cases{
        {"a receipt's party",
         ui::ScreenKind::receipts,
         fieldOf<V>(&V::partyField),
         u"9.9.9"_s,
         {},
         reason("account.unknown")},
        {"a payment's party",
         ui::ScreenKind::payments,
         fieldOf<V>(&V::partyField),
         u"9.9.9"_s,
         {},
         reason("account.unknown")},
        {"a receipt's inactive party",
         ui::ScreenKind::receipts,
         fieldOf<V>(&V::partyField),
         u"1.2.7"_s,
         {},
         reason("account.inactive")},
        {"a sale's inactive customer",
         ui::ScreenKind::sales,
         fieldOf<I>(&I::partyField),
         u"1.2.7"_s,
         {},
         reason("account.inactive")},
        {"a deposit's account",
         ui::ScreenKind::deposit,
         fieldOf<D>(&D::accountField),
         u"9.9.9"_s,
         {},
         reason("account.unknown")},
        {"a stock in's store",
         ui::ScreenKind::stockIn,
         fieldOf<K>(&K::storeField),
         u"99"_s,
         {},
         reason("stock.storeUnknown")},
        {"a stock in's cost centre",
         ui::ScreenKind::stockIn,
         fieldOf<K>(&K::centreField),
         u"99"_s,
         {},
         reason("stock.costCentreUnknown")},
        {"a receipt's cost centre",
         ui::ScreenKind::receipts,
         fieldOf<V>(&V::centreField),
         u"99"_s,
         {},
         reason("costCentre.unknown")},
        {"a deposit's cost centre",
         ui::ScreenKind::deposit,
         fieldOf<D>(&D::centreField),
         u"99"_s,
         {},
         reason("costCentre.unknown")},
        {"a journal entry's number",
         ui::ScreenKind::journal,
         fieldOf<J>(&J::numberField),
         u"x"_s,
         {},
         reason("journal.numberInvalid")},
        {"a journal entry's day",
         ui::ScreenKind::journal,
         fieldOf<J>(&J::dateField),
         u"3213"_s,
         {},
         reason("client.dateInvalid")},
        {"a receipt's total", ui::ScreenKind::receipts, fieldOf<V>(&V::totalField), u"3.1"_s, u"3.1"_s,
         reason("client.amountInvalid")},
        {"a payment's total", ui::ScreenKind::payments, fieldOf<V>(&V::totalField), u"3.1"_s, u"3.1"_s,
         reason("client.amountInvalid")},
        {"a receipt's cheques amount", ui::ScreenKind::receipts, fieldOf<V>(&V::chequesField), u"5.5"_s,
         u"5.5"_s, reason("client.amountInvalid")},
        {"a receipt's date", ui::ScreenKind::receipts, fieldOf<V>(&V::dateField), u"3213"_s, date,
         reason("client.dateInvalid")},
        {"a deposit's date", ui::ScreenKind::deposit, fieldOf<D>(&D::dateField), u"3213"_s, date,
         reason("client.dateInvalid")},
        {"a sale's date", ui::ScreenKind::sales, fieldOf<I>(&I::dateField), u"3213"_s, date,
         reason("client.dateInvalid")},
        {"a sale's number", ui::ScreenKind::sales, fieldOf<I>(&I::numberField), u"x"_s, u"7"_s,
         reason("invoice.numberInvalid")},
        {"a sale's discount", ui::ScreenKind::sales, fieldOf<I>(&I::discountField), u"1..2"_s, u"1"_s,
         reason("client.amountInvalid")},
        {"a quotation's date", ui::ScreenKind::quotations, fieldOf<O>(&O::dateField), u"3213"_s, date,
         reason("client.dateInvalid")},
        {"a quotation's number", ui::ScreenKind::quotations, fieldOf<O>(&O::numberField), u"x"_s, u"7"_s,
         reason("invoice.numberInvalid")},
        {"a stock in's date", ui::ScreenKind::stockIn, fieldOf<K>(&K::dateField), u"3213"_s, date,
         reason("client.dateInvalid")},
        {"a stock in's number", ui::ScreenKind::stockIn, fieldOf<K>(&K::numberField), u"x"_s, u"7"_s,
         reason("stock.numberInvalid")},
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
        if (c.right.isNull())
            continue;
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

// Digits that make no day, typed into a date and not yet left (as keys given right after New reach it): the
// reason is said beside the field at once, the text standing as typed and the focus in the field; typed
// right, the reason goes.
TEST_P(RefusedBesideTest, DigitsThatMakeNoDayAreSaidBesideTheDateAsTheyAreTyped) {
    openNarrow();
    using D = ui::ChequeOperationController;
    using I = ui::InvoiceController;
    using J = ui::JournalEntryController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
    };
    const QList<Case> cases{
        {"a cheque return's date", ui::ScreenKind::chequeReturn, fieldOf<D>(&D::dateField)},
        {"a sale's date", ui::ScreenKind::sales, fieldOf<I>(&I::dateField)},
        {"a journal entry's date", ui::ScreenKind::journal, fieldOf<J>(&J::dateField)},
    };
    const QString invalid = reason("client.dateInvalid");
    for (qsizetype at = 0; at < cases.size(); ++at) {
        const Case &c = cases[at];
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = openInOwnTab(*app, c.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        startTyping(screen);
        QLineEdit *field = c.field(screen);
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        typeText(field, u"77"_s);
        settleLayout(app->main);
        EXPECT_EQ(field->text(), u"77/__/____"_s) << "the text as typed";
        const QLabel *said = saying(screen, invalid);
        EXPECT_TRUE(said) << "said as the day becomes none; the message line says "
                          << screen->message->text().toStdString();
        typeText(field, u"72321"_s);
        settleLayout(app->main);
        EXPECT_EQ(field->text(), u"77/72/321_"_s);
        said = saying(screen, invalid);
        ASSERT_TRUE(said) << "still said after more digits";
        EXPECT_TRUE(standsBeside(said, field));
        EXPECT_TRUE(textInView(said));
        EXPECT_TRUE(field->hasFocus());
        saveScreenshot(app->main, u"date-no-day-"_s + QString::number(at));
        // Digits that may still make a day say nothing.
        field->selectAll();
        typeText(field, u"310"_s);
        settleLayout(app->main);
        EXPECT_FALSE(saying(screen, invalid)) << "31/0 may still be a day";
        typeText(field, u"12026"_s);
        settleLayout(app->main);
        EXPECT_FALSE(saying(screen, invalid));
        EXPECT_EQ(field->text(), u"31/01/2026"_s);
    }
}

namespace {

// Where each view of the page stands within the screen, for every view shown (windows aside).
QHash<const QWidget *, QRect> placesOn(ui::ScreenController *screen) {
    QHash<const QWidget *, QRect> places;
    for (const QWidget *view : screen->findChildren<QWidget *>())
        if (view->isVisible() && !view->isWindow())
            places.insert(view, QRect(view->mapTo(screen, QPoint()), view->size()));
    return places;
}

// The views shown in both that stand elsewhere in `now`, each named by its class and text; `left` aside.
QStringList movedViews(const QHash<const QWidget *, QRect> &before, ui::ScreenController *screen,
                       const QWidget *left) {
    QStringList moved;
    const QHash<const QWidget *, QRect> now = placesOn(screen);
    for (auto at = now.cbegin(); at != now.cend(); ++at) {
        if (at.key() == left || !before.contains(at.key()) || before.value(at.key()) == at.value())
            continue;
        const auto *label = qobject_cast<const QLabel *>(at.key());
        const auto *line = qobject_cast<const QLineEdit *>(at.key());
        const QString text = label ? label->text() : line ? line->text() : QString();
        moved.append(QString::fromLatin1(at.key()->metaObject()->className()) + u" '"_s + text + u"' "_s +
                     QString::number(at.value().x()) + u',' + QString::number(at.value().y()));
    }
    return moved;
}

// The views a user reads that jumped as the reason came or went, each named by its class and text: a view
// on the field's line or over it that stands higher or lower than before, or one under it that went up, or
// down by more than the reason's room (a stretching table under it gives that room back, and what is under
// the table stays). `left` aside.
QStringList jumpedViews(const QHash<const QWidget *, QRect> &before, ui::ScreenController *screen,
                        const QWidget *field, const QWidget *left) {
    QStringList jumped;
    const QHash<const QWidget *, QRect> now = placesOn(screen);
    const int line = before.value(field).bottom();
    const int room = left->height() + 16;
    for (auto at = now.cbegin(); at != now.cend(); ++at) {
        const QWidget *view = at.key();
        const auto *label = qobject_cast<const QLabel *>(view);
        const auto *typed = qobject_cast<const QLineEdit *>(view);
        const bool reads =
            (label && !label->text().isEmpty()) || typed || qobject_cast<const QComboBox *>(view) ||
            qobject_cast<const QAbstractButton *>(view) || qobject_cast<const QAbstractItemView *>(view);
        bool inTable = false;
        for (const QWidget *outer = view->parentWidget(); outer && outer != screen;
             outer = outer->parentWidget())
            inTable = inTable || qobject_cast<const QAbstractItemView *>(outer);
        if (view == left || !reads || inTable || !before.contains(view))
            continue;
        const QRect then = before.value(view);
        const int down = at.value().top() - then.top();
        if (then.top() <= line ? down != 0 : down < 0 || down > room)
            jumped.append(QString::fromLatin1(view->metaObject()->className()) + u" '"_s +
                          (label   ? label->text()
                           : typed ? typed->text()
                                   : QString()) +
                          u"' "_s + QString::number(down));
    }
    return jumped;
}

} // namespace

// A value refused in a header field whose rows have no room to spare at the smallest window (a deposit's
// date, a journal entry's date, a sale's number), typed with no pause and left with Tab: its reason comes
// beside the field, read whole and in view, over none of the page's views, and goes as the value is typed
// over; as it comes the page does not scroll and nothing moves but what it made room under it for, and as
// it goes the page is as it was, its scroll range too.
TEST_P(RefusedBesideTest, AReasonComingAndGoingMovesNothingOnThePage) {
    openNarrow();
    using D = ui::ChequeOperationController;
    using J = ui::JournalEntryController;
    using I = ui::InvoiceController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString wrong; // typed over the whole of it
        QString right; // typed over the whole of it again
        QString reason;
    };
    const QList<Case> cases{
        // A date left unfinished: refused once left, while each of its digits may still end as a day.
        {"a deposit's date", ui::ScreenKind::deposit, fieldOf<D>(&D::dateField), u"3112"_s, u"01012026"_s,
         reason("client.dateInvalid")},
        {"a journal entry's date", ui::ScreenKind::journal, fieldOf<J>(&J::dateField), u"3112"_s,
         u"01012026"_s, reason("client.dateInvalid")},
        {"a sale's number", ui::ScreenKind::sales, fieldOf<I>(&I::numberField), u"x"_s, u"7"_s,
         reason("invoice.numberInvalid")},
    };
    auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(page);
    for (qsizetype at = 0; at < cases.size(); ++at) {
        const Case &c = cases[at];
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = openInOwnTab(*app, c.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        startTyping(screen);
        QLineEdit *field = c.field(screen);
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        typeText(field, c.wrong);
        settleLayout(app->main);
        const QHash<const QWidget *, QRect> before = placesOn(screen);
        const QSize range(page->horizontalScrollBar()->maximum(), page->verticalScrollBar()->maximum());
        const int scrolled = page->verticalScrollBar()->value();
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        const ui::Beside *beside = ui::Beside::of(field);
        ASSERT_TRUE(beside && beside->refusal()) << screen->message->text().toStdString();
        const QLabel *said = beside->label;
        saveScreenshot(app->main, u"reason-moves-nothing-"_s + QString::number(at));
        // Where it found no free place it took room under the field's line: what stands there went down, and
        // nothing else moved.
        EXPECT_EQ(jumpedViews(before, screen, field, said), QStringList()) << "the page's views jumped";
        EXPECT_EQ(page->verticalScrollBar()->value(), scrolled) << "the page scrolled";
        EXPECT_EQ(coveredBy(said, field), QStringList()) << "the reason hides what the page shows";
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(wholeInView(field));
        EXPECT_EQ(said->text(), c.reason);
        EXPECT_TRUE(said->isVisible());
        EXPECT_TRUE(standsBeside(said, field));
        EXPECT_TRUE(textInView(said));
        const auto *line = qobject_cast<const ui::ElidedLabel *>(said);
        EXPECT_TRUE(line ? line->shownText() == said->text()
                         : said->height() >= said->heightForWidth(said->width()))
            << "cut to " << (line ? line->shownText() : said->text()).toStdString();

        // It follows its field as the window grows and the header takes another shape, and back.
        for (const QSize size : {QSize(1600, 1000), QSize(900, 560)}) {
            app->main->resize(size);
            settleLayout(app->main);
            EXPECT_TRUE(standsBeside(said, field)) << size.width();
            EXPECT_TRUE(textInView(said)) << size.width();
        }

        // Typed over, the reason goes at the first key, and the page is as it was.
        field->selectAll();
        typeText(field, c.wrong);
        settleLayout(app->main);
        EXPECT_FALSE(said->isVisible()) << "typed over, the reason goes";
        EXPECT_EQ(movedViews(before, screen, said), QStringList())
            << "the reason going moved the page's views";
        EXPECT_EQ(QSize(page->horizontalScrollBar()->maximum(), page->verticalScrollBar()->maximum()), range);
        field->selectAll();
        typeText(field, c.right);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        EXPECT_FALSE(field->hasFocus()) << "typed right, the value passes";
        EXPECT_FALSE(said->isVisible());
    }
}

// A date or number refused in a header, at the smallest window with the sidebar open and at a middling one,
// the fields around it filled as a user leaves them (a sale's store, a journal entry's description): the
// reason floating beside the field stands over none of what the page shows beside it, a field, a name, a
// caption or a table, and nothing on the page moves nor scrolls as it comes.
TEST_P(RefusedBesideTest, AFloatingReasonStandsOverNoOtherFieldAndMovesNothing) {
    server.companyReplies["/cost-centres"] =
        R"([{"id":"k1","code":"10","nameAr":"الإدارة العامة للمشاريع","nameEn":"General projects administration","isActive":true}])";
    openNarrow(R"("treasury.vouchers","treasury.cheques",)");
    using V = ui::VoucherController;
    using D = ui::ChequeOperationController;
    using I = ui::InvoiceController;
    using O = ui::OrderController;
    using K = ui::StockVoucherController;
    using J = ui::JournalEntryController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString wrong;
        QString reason;
        Field filled = {}; // typed into first, as the user would have
        QString typed = {};
    };
    const QString description = u"Rent of the main warehouse for the first quarter"_s;
    const QList<Case> cases{
        {"a sale's date", ui::ScreenKind::sales, fieldOf<I>(&I::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a sale's number", ui::ScreenKind::sales, fieldOf<I>(&I::numberField), u"x"_s,
         reason("invoice.numberInvalid")},
        {"a purchase's date", ui::ScreenKind::purchases, fieldOf<I>(&I::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a quotation's date", ui::ScreenKind::quotations, fieldOf<O>(&O::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a stock in's date", ui::ScreenKind::stockIn, fieldOf<K>(&K::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a stock count's date", ui::ScreenKind::counts, fieldOf<K>(&K::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a stock count's number", ui::ScreenKind::counts, fieldOf<K>(&K::numberField), u"x"_s,
         reason("stock.numberInvalid")},
        {"a journal entry's date", ui::ScreenKind::journal, fieldOf<J>(&J::dateField), u"3213"_s,
         reason("client.dateInvalid"), fieldOf<J>(&J::descriptionField), description},
        {"a journal entry's number", ui::ScreenKind::journal, fieldOf<J>(&J::numberField), u"x"_s,
         reason("journal.numberInvalid"), fieldOf<J>(&J::descriptionField), description},
        {"a deposit's date", ui::ScreenKind::deposit, fieldOf<D>(&D::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a receipt's date", ui::ScreenKind::receipts, fieldOf<V>(&V::dateField), u"3213"_s,
         reason("client.dateInvalid")},
        {"a payment's date", ui::ScreenKind::payments, fieldOf<V>(&V::dateField), u"3213"_s,
         reason("client.dateInvalid")},
    };
    auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(page);
    int shot = 0;
    for (const QSize size : {QSize(900, 560), QSize(1200, 700)}) {
        app->main->resize(size);
        settleLayout(app->main);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            ui::ScreenController *screen = openInOwnTab(*app, c.kind);
            ASSERT_TRUE(screen);
            settleScreen(*screen);
            startTyping(screen);
            if (c.filled) {
                QLineEdit *first = c.filled(screen);
                ASSERT_TRUE(first);
                QTest::mouseClick(first, Qt::LeftButton);
                first->selectAll();
                typeText(first, c.typed);
            }
            QLineEdit *field = c.field(screen);
            ASSERT_TRUE(field);
            QTest::mouseClick(field, Qt::LeftButton);
            field->selectAll();
            typeText(field, c.wrong);
            settleLayout(app->main);
            const QHash<const QWidget *, QRect> before = placesOn(screen);
            const int scrolled = page->verticalScrollBar()->value();
            QTest::keyClick(field, Qt::Key_Tab);
            settleScreen(*screen);
            letRequestsLand();
            settleLayout(app->main);
            ASSERT_EQ(app->main->size(), size);
            const ui::Beside *beside = ui::Beside::of(field);
            ASSERT_TRUE(beside && beside->refusal()) << screen->message->text().toStdString();
            const QLabel *said = beside->label;
            saveScreenshot(app->main, u"reason-covers-nothing-"_s + QString::number(shot++));
            ASSERT_TRUE(said->isVisible());
            EXPECT_EQ(said->text(), c.reason);
            const QLayout *holder = said->parentWidget() ? said->parentWidget()->layout() : nullptr;
            EXPECT_TRUE(!holder || holder->indexOf(said) < 0) << "the reason floats, in no layout";
            EXPECT_EQ(coveredBy(said, field), QStringList()) << "the reason hides what the page shows";
            EXPECT_EQ(jumpedViews(before, screen, field, said), QStringList()) << "the page's views jumped";
            EXPECT_EQ(page->verticalScrollBar()->value(), scrolled) << "the page scrolled";
            EXPECT_TRUE(field->hasFocus());
            EXPECT_TRUE(wholeInView(field));
            EXPECT_TRUE(standsBeside(said, field));
            EXPECT_TRUE(textInView(said));
            EXPECT_GE(said->height(), said->heightForWidth(said->width())) << "cut short";
        }
    }
}

// A receipt's total refused and typed right in a wide window, then a customer of billions, whose balance
// goes under the party's row in the amounts grid once the window is made the smallest; the total refused
// again: its reason stands on its own line under the total, the balance on the line after it, neither drawn
// over the other.
TEST_P(RefusedBesideTest, AReasonUnderTheTotalAndThePartysBalanceUnderItsRowKeepTheirOwnLines) {
    server.accounts =
        R"([{"id":"c2","code":"3.1.902","nameAr":"مؤسسة الشمال التجارية للمقاولات والتوريدات )"
        R"(العامة والخدمات","nameEn":"Northern Trading Establishment for Contracting and General )"
        R"(Sup","type":"customer","class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/accounts/c2/balance"] = R"({"balance":"4477163212.25"})";
    server.companyReplies["/accounts/c2/branches"] = "[]";
    server.companyReplies["/stores"] = mainStore;
    server.grant(everyPermission());
    openCompany();
    app->main->resize(1600, 1000);
    settleLayout(app->main);
    auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, ui::ScreenKind::receipts));
    ASSERT_TRUE(voucher);
    settleScreen(*voucher);
    const QString refused = reason("client.amountInvalid");
    const auto refuseTotal = [&] {
        voucher->totalField->setFocus();
        QTest::keyClick(voucher->totalField, Qt::Key_Home);
        typeText(voucher->totalField, u"3.1"_s);
        QTest::keyClick(voucher->totalField, Qt::Key_Tab);
        settleScreen(*voucher);
        settleLayout(app->main);
    };
    refuseTotal();
    ASSERT_TRUE(saying(voucher, refused));
    voucher->totalField->selectAll();
    typeText(voucher->totalField, u"3.1"_s);
    QTest::keyClick(voucher->totalField, Qt::Key_Tab);
    ASSERT_TRUE(voucher->partyField->hasFocus());
    narrowWithSidebar(*app);
    typeText(voucher->partyField, u"3.1.902"_s);
    QTest::keyClick(voucher->partyField, Qt::Key_Tab);
    testing_support::spinUntil([&] { return voucher->balanceLabel->text().contains(u"4,477,163,212.250"_s); },
                               10000);
    settleScreen(*voucher);
    settleLayout(app->main);
    refuseTotal();
    saveScreenshot(app->main, u"refused-beside-balance"_s);
    const QLabel *said = saying(voucher, refused);
    ASSERT_TRUE(said);
    EXPECT_TRUE(standsBeside(said, voucher->totalField));
    EXPECT_TRUE(textInView(said));
    ASSERT_TRUE(voucher->balanceLabel->isVisible());
    const QRect reasonPlace(said->mapTo(voucher, QPoint()), said->size());
    const QRect balancePlace(voucher->balanceLabel->mapTo(voucher, QPoint()), voucher->balanceLabel->size());
    EXPECT_FALSE(reasonPlace.intersects(balancePlace))
        << "the reason and the balance drawn one over the other";
    EXPECT_EQ(overlappingViews(voucher), QStringList());
}

// A number refused where its row is too narrow for it and its reason: both go onto a line of their own.
// The page wheeled down past the field, the first key typed over it brings the field into view, and the
// reason goes as the text changes, the row giving its room back: the field the key landed in stays whole
// in view, with the focus, where the user goes on typing.
TEST_P(RefusedBesideTest, TheFieldAReasonLeavesStaysInViewAsItsRowGivesTheRoomBack) {
    openNarrow();
    using I = ui::InvoiceController;
    using K = ui::StockVoucherController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString reason;
    };
    const QList<Case> cases{
        {"a sale's number", ui::ScreenKind::sales, fieldOf<I>(&I::numberField),
         reason("invoice.numberInvalid")},
        {"a stock in's number", ui::ScreenKind::stockIn, fieldOf<K>(&K::numberField),
         reason("stock.numberInvalid")},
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
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        typeText(field, u"x"_s);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        settleLayout(app->main);
        ASSERT_TRUE(saying(screen, c.reason));
        ASSERT_TRUE(field->hasFocus());
        auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(page);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        settleLayout(app->main);
        ASSERT_FALSE(wholeInView(field)) << "the page wheeled away from the field";
        field->selectAll();
        typeText(field, u"7"_s);
        settleLayout(app->main);
        saveScreenshot(app->main, u"reason-withdrawn-"_s + QString::number(at));
        EXPECT_FALSE(saying(screen, c.reason)) << "typed over, the reason goes";
        EXPECT_EQ(field->text(), u"7"_s);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(wholeInView(field)) << "the field typed in was left out of view";
    }
}

// A save refused for what a document's header lacks, as the draft is read (no party chosen, a total of
// nothing, no bank account for a deposit), with the page wheeled down and the focus in another field: the
// reason stands beside the field it is about, both in view, and the focus goes to that field, as a value
// refused there would; the message line at the page's foot says nothing of it.
TEST_P(RefusedBesideTest, ASaveRefusedForOneHeaderFieldIsSaidBesideItWithTheFocusInIt) {
    server.accounts = R"([{"id":"c1","code":"3.1","nameAr":"شركة أمل","nameEn":"Amal Co","type":"customer",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/accounts/c1/balance"] = R"({"balance":"0"})";
    server.companyReplies["/accounts/c1/branches"] = "[]";
    openNarrow(R"("treasury.vouchers","treasury.cheques",)");
    using V = ui::VoucherController;
    using D = ui::ChequeOperationController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        QString party; // chosen first; none where no party is chosen
        Field typedIn; // where the user is at the save
        QString typed; // typed there, over what it shows
        Field refused; // the field the reason is about
        QString reason;
    };
    const QList<Case> cases{
        {"a receipt with no party",
         ui::ScreenKind::receipts,
         {},
         fieldOf<V>(&V::totalField),
         u"5"_s,
         fieldOf<V>(&V::partyField),
         reason("client.partyRequired")},
        {"a payment with no party",
         ui::ScreenKind::payments,
         {},
         fieldOf<V>(&V::totalField),
         u"5"_s,
         fieldOf<V>(&V::partyField),
         reason("client.partyRequired")},
        {"a receipt of nothing", ui::ScreenKind::receipts, u"3.1"_s, fieldOf<V>(&V::notesField), u"rent"_s,
         fieldOf<V>(&V::totalField), reason("treasury.amountInvalid")},
        {"a deposit in no bank",
         ui::ScreenKind::deposit,
         {},
         fieldOf<D>(&D::notesField),
         u"rent"_s,
         fieldOf<D>(&D::accountField),
         reason("client.bankRequired")},
    };
    for (qsizetype at = 0; at < cases.size(); ++at) {
        const Case &c = cases[at];
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = openInOwnTab(*app, c.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        if (!c.party.isNull()) {
            auto *voucher = qobject_cast<V *>(screen);
            ASSERT_TRUE(voucher);
            voucher->partyField->setFocus();
            typeText(voucher->partyField, c.party);
            QTest::keyClick(voucher->partyField, Qt::Key_Tab);
            testing_support::spinUntil([&] { return voucher->partyField->account().has_value(); }, 3000);
            ASSERT_TRUE(voucher->partyField->account());
            settleScreen(*screen);
        }
        QLineEdit *typedIn = c.typedIn(screen);
        QLineEdit *field = c.refused(screen);
        ASSERT_TRUE(typedIn);
        ASSERT_TRUE(field);
        typedIn->setFocus();
        typedIn->selectAll();
        typeText(typedIn, c.typed);
        auto *page = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(page);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        settleLayout(app->main);
        ASSERT_TRUE(ui::runCommand(screen->commands(), u"save"_s));
        settleScreen(*screen);
        settleLayout(app->main);
        saveScreenshot(app->main, u"refused-save-beside-"_s + QString::number(at));
        EXPECT_EQ(saidBeside(field), c.reason)
            << "the message line says " << screen->message->text().toStdString();
        EXPECT_NE(screen->message->text(), c.reason) << "said once, beside the field";
        EXPECT_TRUE(field->hasFocus()) << "the field the reason is about takes the focus";
        EXPECT_TRUE(wholeInView(field));
        if (const QLabel *said = saying(screen, c.reason)) {
            EXPECT_TRUE(standsBeside(said, field));
            EXPECT_TRUE(textInView(said));
        }
    }
}

// A value refused in a header field stays as typed, its reason beside it, when the focus goes other than by
// the user's move: a tab switch and back, a menu of the menu bar opened and closed with Escape, the lock and
// the unlock. A save then refuses it again, beside the field: the draft never took the document's value
// back over it.
TEST_P(RefusedBesideTest, ARefusedValueStaysAsTypedWithItsReasonWhenTheFocusGoesAwayAndBack) {
    openNarrow();
    app->select(app->newTab()); // a tab to switch to
    using V = ui::VoucherController;
    using I = ui::InvoiceController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString wrong; // typed at the field's start; none to empty the field
        QString reason;
    };
    const QList<Case> cases{
        {"a sale's number", ui::ScreenKind::sales, fieldOf<I>(&I::numberField), u"x"_s,
         reason("invoice.numberInvalid")},
        {"a sale's date emptied",
         ui::ScreenKind::sales,
         fieldOf<I>(&I::dateField),
         {},
         reason("client.dateInvalid")},
        {"a receipt's total", ui::ScreenKind::receipts, fieldOf<V>(&V::totalField), u"3.1"_s,
         reason("client.amountInvalid")},
        {"a payment's total", ui::ScreenKind::payments, fieldOf<V>(&V::totalField), u"3.1"_s,
         reason("client.amountInvalid")},
        {"a receipt's cheques amount", ui::ScreenKind::receipts, fieldOf<V>(&V::chequesField), u"5.5"_s,
         reason("client.amountInvalid")},
    };
    struct Away {
        const char *name;
        std::function<void(QLineEdit *)> goAndComeBack;
    };
    const QList<Away> aways{
        {"a tab switch and back",
         [&](QLineEdit *field) {
             press(Qt::Key_Tab, Qt::ControlModifier);
             testing_support::spinUntil([&] { return !field->isVisible(); }, 3000);
             ASSERT_FALSE(field->isVisible()) << "another tab shown";
             press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"a menu opened and closed",
         [&](QLineEdit *) {
             QMenuBar *bar = app->main->menuBar();
             QAction *top = bar->actions().value(0);
             ASSERT_TRUE(top && top->menu());
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
             ASSERT_TRUE(QTest::qWaitForWindowExposed(top->menu()));
             QTest::keyClick(top->menu(), Qt::Key_Escape);
             testing_support::spinUntil([&] { return !top->menu()->isVisible(); }, 3000);
             ASSERT_FALSE(bar->hasFocus()) << "one Escape gives the keys back";
         }},
        {"the lock and the unlock",
         [&](QLineEdit *) {
             app->lock();
             ASSERT_TRUE(app->isLocked);
             ASSERT_TRUE(testing_support::run(app->unlock(u"secret"_s)));
             // The window manager gives the window back its activation, as it does after the lock view.
             app->main->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(app->main));
         }},
    };
    int shot = 0;
    for (const Away &away : aways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + away.name);
            ui::ScreenController *screen = openInOwnTab(*app, c.kind);
            ASSERT_TRUE(screen);
            settleScreen(*screen);
            startTyping(screen);
            QLineEdit *field = c.field(screen);
            ASSERT_TRUE(field);
            field->setFocus();
            if (c.wrong.isNull()) {
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Backspace);
            } else {
                QTest::keyClick(field, Qt::Key_Home);
                typeText(field, c.wrong);
            }
            QTest::keyClick(field, Qt::Key_Tab);
            settleScreen(*screen);
            letRequestsLand();
            const QString typed = field->text();
            ASSERT_TRUE(field->hasFocus());
            ASSERT_TRUE(saying(screen, c.reason)) << "refused";

            away.goAndComeBack(field);
            testing_support::spinUntil([&] { return field->isVisible() && field->hasFocus(); }, 3000);
            settleScreen(*screen);
            settleLayout(app->main);
            saveScreenshot(app->main, u"refused-stays-"_s + QString::number(shot++));
            EXPECT_TRUE(field->hasFocus()) << "the focus back in the field";
            EXPECT_EQ(field->text(), typed) << "what the user typed stays as typed";
            const QLabel *said = saying(screen, c.reason);
            EXPECT_TRUE(said) << "its reason beside it";
            if (said) {
                EXPECT_TRUE(standsBeside(said, field));
            }

            // Still refused: a save says so beside the field, and the text stays.
            press(Qt::Key_S, Qt::ControlModifier);
            settleScreen(*screen);
            letRequestsLand();
            EXPECT_EQ(field->text(), typed) << "kept over the save";
            EXPECT_TRUE(saying(screen, c.reason))
                << "the save refused for it; the message line says " << screen->message->text().toStdString();
            EXPECT_TRUE(field->hasFocus());
        }
    }
}

// A field saying a reason, moved into another window that is laid out and shown at once, before the event
// loop turns: its reason goes with it and stands beside it there.
TEST(FloatingReasonTest, AFieldMovedIntoAnotherWindowAndLaidOutAtOnceTakesItsReasonAlong) {
    QWidget first;
    auto *row = new QHBoxLayout(&first);
    auto *field = new QLineEdit;
    row->addWidget(field);
    row->addStretch(1);
    first.resize(420, 160);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_TRUE(ui::sayBeside(field, std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s))));
    const QPointer<QLabel> said = ui::Beside::of(field)->label;
    testing_support::spinUntil([&] { return said->isVisible(); }, 3000);
    ASSERT_TRUE(said->isVisible());

    QWidget second;
    auto *box = new QVBoxLayout(&second);
    box->addWidget(new QLineEdit);
    box->addWidget(field);
    box->addStretch(1);
    second.resize(520, 240);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    testing_support::spinUntil([&] { return said && said->window() == &second && said->isVisible(); }, 3000);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->window(), &second);
    EXPECT_TRUE(said->isVisible());
    EXPECT_TRUE(standsBeside(said, field));
}
