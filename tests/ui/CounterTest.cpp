#include "AccountingUI/invoices/Counter.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/UiSupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
using testing_support::ScriptedReply;
using testing_support::spinUntil;
namespace S = Components::Schemas;

namespace {

// Two lines of 100 without tax: 200 of goods.
kit::InvoiceDraft twoHundred() {
    kit::InvoiceDraft draft(S::InvoiceKind::sale, kit::Day::fromIso(u"2026-03-01"), std::nullopt);
    draft.lines.clear();
    for (const char16_t *id : {u"tea", u"bread"}) {
        kit::InvoiceDraft::Line line;
        line.itemId = QString::fromUtf16(id);
        line.code = line.itemId->toUpper();
        line.quantity = 2;
        line.price = 50;
        draft.lines.append(line);
    }
    draft.lines.append(kit::InvoiceDraft::Line());
    return draft;
}

QString error(const QString &code) {
    return kit::Texts::shared().error(kit::ServerError(code));
}

QByteArray pdfOfPage(QSizeF points) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawText(QPointF(10, 10), u"Receipt"_s);
    }
    return bytes;
}

// The pages printed into the file, in points.
QList<QSizeF> printedPages(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QObject owner;
    const DocumentsModule &module = documents();
    QPdfDocument *document = module.readPdf(file.readAll(), &owner);
    QList<QSizeF> pages;
    for (int page = 0; page < module.pageCount(document); ++page)
        pages.append(module.pagePointSize(document, page));
    return pages;
}

// The code of the error the work throws; empty when it throws none.
QString errorCode(const std::function<void()> &work) {
    try {
        work();
    } catch (const kit::ServerError &error) {
        return error.code;
    }
    return {};
}

void expectNear(QSizeF page, QSizeF wanted) {
    // A PDF page holds whole points.
    EXPECT_NEAR(page.width(), wanted.width(), 1.0);
    EXPECT_NEAR(page.height(), wanted.height(), 1.0);
}

class FinalViewTest : public BothLanguages {};

// ---- Typed ahead of the form a command always opens, while the reads are held

using held_shell::LockedShell;

// Keys as the keyboard gives them: to the focused widget of the window in front.
QWidget *keysTo(LockedShell &shell) {
    QWidget *front = held_shell::shownDialog();
    if (!front)
        front = shell.app->main;
    QApplication::setActiveWindow(front);
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == front ? focused : front;
}

void typeAhead(LockedShell &shell, const QString &text, std::optional<Qt::Key> then = std::nullopt) {
    for (const QChar c : text)
        QTest::keyClick(keysTo(shell), c.toLatin1());
    if (then)
        QTest::keyClick(keysTo(shell), *then);
}

// A command of the screen as a user gives it: its key, its toolbar button clicked through the window, or
// its entry in the menu bar.
enum class Way { key, toolbar, menu };
const Way ways[] = {Way::key, Way::toolbar, Way::menu};

const char *nameOf(Way way) {
    return way == Way::key ? "its key" : way == Way::toolbar ? "the toolbar" : "the menu";
}

void give(LockedShell &shell, const QString &id, Way way, QKeySequence key = {}) {
    if (way == Way::key) {
        const QKeyCombination pressed = key[0];
        QTest::keyClick(keysTo(shell), pressed.key(), pressed.keyboardModifiers());
        return;
    }
    if (way == Way::toolbar) {
        auto *button =
            shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command."_s + id);
        ASSERT_TRUE(button && button->isVisible()) << id.toStdString() << " on the toolbar";
        QWidget *top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(top, button->rect().center()));
        return;
    }
    // The Screen menu's: another menu may hold an entry of the same name.
    QAction *found = nullptr;
    kit::Texts &t = kit::Texts::shared();
    for (QMenu *menu : shell.app->menuBar()->findChildren<QMenu *>())
        if (QString(menu->title()).remove(u'&') == t(u"menu.screen"))
            for (QAction *action : menu->actions())
                if (QString(action->text()).remove(u'&') == t(u"action."_s + id))
                    found = action;
    ASSERT_TRUE(found && found->isEnabled()) << id.toStdString() << " in the menu";
    found->trigger();
}

ReportBooks::Setup withSerials() {
    ReportBooks::Setup made = LockedShell::setup(false);
    made.permissions.append(u"stock.serials"_s);
    return made;
}

// A document screen of the shell whose reads the server holds from now on, a new one's keys in its first code
// cell.
struct HeldScreen {
    LockedShell shell{withSerials()};
    ui::InvoiceController *screen = nullptr;
    std::unique_ptr<testing_support::AllHeld> held;

    // A new document, or the saved one shown.
    HeldScreen(S::InvoiceKind kind, bool quick, std::optional<std::string> shown = std::nullopt) {
        shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
        shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, "[]")});
        if (shown)
            shell.answer("GET", "/invoices/n1", {ScriptedReply::json(200, *shown)});
        screen = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, kind, quick,
                                                 shown ? std::optional(invoiceView(*shown)) : std::nullopt)));
        spinUntil(
            [&] { return (shown || screen->isEditing) && !screen->stores.isEmpty() && !screen->isBusy; },
            5000);
        if (!shown)
            screen->textField(LineColumn::code, 0)->setFocus();
        held = std::make_unique<testing_support::AllHeld>(
            shell.company.data.server, [](const testing_support::RecordedRequest &request) {
                return request.path.rfind(held_shell::base, 0) == 0;
            });
        held->hold();
    }
    // The reads let go: once nothing is kept or on its way.
    void release() {
        held->release();
        spinUntil(
            [&] {
                return !screen->isBusy && !screen->isLookingUp() && !InputGate::keeps(*screen) &&
                       shell.company.data.server.answering() == 0;
            },
            5000);
        settleEvents();
    }
};

class TypedAheadOfItsFormTest : public BothLanguages {};

} // namespace

TEST_P(FinalViewTest, ShowsDueChangeAndProblemAsTyped) {
    FinalView sheet(twoHundred());
    showWindow(&sheet, {380, 360});
    EXPECT_EQ(sheet.discountField->text(), QString());
    EXPECT_EQ(sheet.paidField->text(), QString());
    const struct {
        QString discount, received, due, change;
        std::optional<QString> problem;
    } cases[] = {
        {u""_s, u""_s, u"200.000"_s, u"0.000"_s, std::nullopt},
        {u"10%"_s, u""_s, u"180.000"_s, u"0.000"_s, std::nullopt},
        {u"٪10"_s, u"200"_s, u"180.000"_s, u"20.000"_s, std::nullopt},
        {u"10%"_s, u"180"_s, u"180.000"_s, u"0.000"_s, std::nullopt},
        {u"10%"_s, u"150"_s, u"180.000"_s, u"-30.000"_s, u"invoice.receivedLess"_s},
        {u"10%"_s, u"  "_s, u"180.000"_s, u"0.000"_s, std::nullopt},
        {u"10%"_s, u"ten"_s, u"180.000"_s, u""_s, u"client.amountInvalid"_s},
        {u"200"_s, u""_s, u"0.000"_s, u"0.000"_s, std::nullopt}, // the whole of the goods
        {u"250"_s, u""_s, u"-"_s, u""_s, u"invoice.discountInvalid"_s},
        {u"150%"_s, u"300"_s, u"-"_s, u""_s, u"invoice.discountInvalid"_s},
        {u"abc"_s, u"ten"_s, u"-"_s, u""_s, u"invoice.discountInvalid"_s},
    };
    for (const auto &c : cases) {
        const std::string name = (c.discount + u" / "_s + c.received).toStdString();
        sheet.discountField->clear();
        typeText(sheet.discountField, c.discount);
        sheet.paidField->clear();
        typeText(sheet.paidField, c.received);
        EXPECT_EQ(sheet.dueLabel->text(), c.due) << name;
        EXPECT_EQ(sheet.changeLabel->text(), c.change) << name;
        EXPECT_EQ(sheet.problemLabel->text(), c.problem ? error(*c.problem) : u" "_s) << name;
        EXPECT_EQ(sheet.saveButton->isEnabled(), !c.problem) << name;
        if (c.problem) {
            // Return in the received field only beeps.
            QTest::keyClick(sheet.paidField, Qt::Key_Return);
            EXPECT_TRUE(sheet.isVisible()) << name;
            EXPECT_FALSE(sheet.answer()) << name;
        }
    }
    sheet.discountField->setText(u"10%"_s);
    sheet.paidField->setText(u"150"_s);
    saveScreenshot(&sheet, u"final-payment-short"_s);
}

// A sale of millions: the amount due, the change and the amounts typed all read whole in the sheet's width.
TEST_P(FinalViewTest, FiguresOfMillionsReadWhole) {
    QWidget window;
    applyLayoutDirection(&window);
    showWindow(&window, {800, 600});
    kit::InvoiceDraft draft = twoHundred();
    for (kit::InvoiceDraft::Line &line : draft.lines)
        if (line.itemId) {
            line.quantity = 1000;
            line.price = 6555;
        }
    draft.received = kit::Decimal(20000000);
    auto asked = start(askFinalPayment(&window, draft));
    FinalView *sheet =
        shownChild<FinalView>(window, [](FinalView *view) { return view->paidField->hasFocus(); });
    ASSERT_TRUE(sheet);
    sheet->discountField->setFocus();
    settleLayout(sheet);
    EXPECT_EQ(sheet->dueLabel->text(), u"13,110,000.000"_s);
    EXPECT_EQ(sheet->changeLabel->text(), u"6,890,000.000"_s);
    EXPECT_EQ(sheet->paidField->text(), u"20,000,000.000"_s);
    EXPECT_EQ(cutFigures(sheet), QStringList());
    EXPECT_EQ(sheet->width(), 380);
    saveScreenshot(sheet, u"final-payment-millions"_s);
    QTest::keyClick(sheet->discountField, Qt::Key_Escape);
    EXPECT_FALSE(asked.result());
}

TEST_P(FinalViewTest, KeysMoveOnSaveAndCancel) {
    QWidget window;
    applyLayoutDirection(&window);
    showWindow(&window, {800, 600});
    kit::InvoiceDraft draft = twoHundred();
    draft.discount = kit::Discount(5);
    draft.received = kit::Decimal(300);

    // A draft with a discount and a received amount opens with both; the received field has the focus.
    auto asked = start(askFinalPayment(&window, draft));
    FinalView *sheet =
        shownChild<FinalView>(window, [](FinalView *view) { return view->paidField->hasFocus(); });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isModal());
    EXPECT_EQ(sheet->discountField->text(), u"5.000"_s);
    EXPECT_EQ(sheet->paidField->text(), u"300.000"_s);
    EXPECT_EQ(sheet->dueLabel->text(), u"195.000"_s);
    EXPECT_EQ(sheet->changeLabel->text(), u"105.000"_s);
    EXPECT_EQ(sheet->layoutDirection(), arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(sheet->dueLabel->layoutDirection(), Qt::LeftToRight);
    saveScreenshot(sheet, u"final-payment"_s);

    // Return in the discount moves to the received field; Return there saves.
    sheet->discountField->setFocus();
    sheet->discountField->selectAll();
    typeText(sheet->discountField, u"10%"_s);
    QTest::keyClick(sheet->discountField, Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->paidField->hasFocus());
    sheet->paidField->clear();
    EXPECT_EQ(sheet->discountField->text(), u"10%"_s);
    EXPECT_EQ(sheet->problemLabel->text(), u" "_s);
    QTest::keyClick(sheet->paidField, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible()) << "saved";
    const std::optional<FinalAnswer> answer = asked.result();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (FinalAnswer{kit::Discount(10, true), std::nullopt}));

    // Escape anywhere cancels; so does the Cancel button.
    for (bool byKey : {true, false}) {
        auto cancelled = start(askFinalPayment(&window, twoHundred()));
        FinalView *again =
            shownChild<FinalView>(window, [](FinalView *view) { return view->paidField->hasFocus(); });
        ASSERT_TRUE(again);
        typeText(again->paidField, u"250"_s);
        if (byKey)
            QTest::keyClick(again->discountField, Qt::Key_Escape);
        else
            QTest::mouseClick(again->cancelButton, Qt::LeftButton);
        EXPECT_FALSE(cancelled.result()) << byKey;
    }

    // The Save button hands back a received amount.
    auto paid = start(askFinalPayment(&window, twoHundred()));
    FinalView *last =
        shownChild<FinalView>(window, [](FinalView *view) { return view->paidField->hasFocus(); });
    ASSERT_TRUE(last);
    typeText(last->paidField, u"٢٥٠"_s);
    QTest::mouseClick(last->saveButton, Qt::LeftButton);
    EXPECT_EQ(paid.result(), (FinalAnswer{kit::Discount(), kit::Decimal(250)}));
}

TEST(ReceiptPrinter, DrawerStripAndReceiptsGoToTheRollAtTheirSize) {
    QSettings settings;
    settings.remove(u"receiptPrinter"_s);
    printReceiptsInto({});
    // No receipt printer chosen, or one this computer does not know.
    for (const QString &name : {QString(), u"No such printer 4711"_s}) {
        if (!name.isEmpty())
            settings.setValue(u"receiptPrinter"_s, name);
        EXPECT_EQ(errorCode([] { openCashDrawer(); }), u"client.noReceiptPrinter"_s);
    }
    EXPECT_EQ(savedReceiptPrinter(), u"No such printer 4711"_s);
    settings.remove(u"receiptPrinter"_s);
    EXPECT_FALSE(savedReceiptPrinter());

    QTemporaryDir folder;
    const QString roll = folder.filePath(u"roll.pdf"_s);
    printReceiptsInto(roll);
    for (bool narrow : {true, false}) {
        settings.setValue(u"narrowReceipt"_s, narrow);
        QFile::remove(roll);
        openCashDrawer();
        const QList<QSizeF> pages = printedPages(roll);
        ASSERT_EQ(pages.size(), 1) << narrow;
        expectNear(pages[0], {narrow ? narrowRoll : wideRoll, drawerPageHeight});
    }
    settings.remove(u"narrowReceipt"_s);

    // A receipt prints on paper of its first page's size, without a dialog.
    QFile::remove(roll);
    printReceiptFile(pdfOfPage({204, 510}), nullptr);
    const QList<QSizeF> pages = printedPages(roll);
    ASSERT_EQ(pages.size(), 1);
    expectNear(pages[0], {204, 510});

    // What is no PDF prints nothing and says so.
    QFile::remove(roll);
    EXPECT_EQ(errorCode([] { printReceiptFile("<html>busy</html>", nullptr); }), u"client.notPdf"_s);
    EXPECT_FALSE(QFile::exists(roll));
    printReceiptsInto({});
}

UI_BOTH_LANGUAGES(FinalViewTest);

// On the counter, a scan and its save, Escape, two more scans and the save again, the amount received and
// Return, all given while the first scan's item is on its way: the keys typed after each save go into the
// final payment it always asks, as slow hands' keys reach it once it shows. The Escape cancels the first
// payment, the amount and Return pay the second: the sale posts once, with its three lines and the amount
// received, and no amount is taken for a scan. Whichever way the save is given.
TEST_P(TypedAheadOfItsFormTest, KeysTypedAfterTheCountersSaveGoIntoItsFinalPayment) {
    for (const Way way : ways) {
        SCOPED_TRACE(nameOf(way));
        HeldScreen counter(S::InvoiceKind::sale, true);
        LockedShell &shell = counter.shell;
        typeAhead(shell, u"A1"_s, Qt::Key_Return);
        give(shell, u"save"_s, way, QKeySequence(Qt::ControlModifier | Qt::Key_S));
        typeAhead(shell, {}, Qt::Key_Escape);
        typeAhead(shell, u"B2"_s, Qt::Key_Return);
        typeAhead(shell, u"S9"_s, Qt::Key_Return);
        give(shell, u"save"_s, way, QKeySequence(Qt::ControlModifier | Qt::Key_S));
        typeAhead(shell, u"100"_s, Qt::Key_Return);
        EXPECT_FALSE(held_shell::shownDialog()) << "all of it waits for the first scan's item";
        counter.release();
        EXPECT_FALSE(held_shell::shownDialog()) << "no payment left standing";
        EXPECT_EQ(shell.sent("POST", "/invoices"), 1) << counter.screen->message->text().toStdString();
        if (shell.sent("POST", "/invoices") != 1)
            continue;
        const QJsonObject sent = shell.company.body("POST", "/invoices");
        EXPECT_EQ(sent.value(u"received").toString(), u"100"_s);
        QStringList items;
        for (const QJsonValue &line : sent.value(u"lines").toArray())
            items.append(line.toObject().value(u"itemId").toString());
        EXPECT_EQ(items, (QStringList{u"i1"_s, u"i2"_s, u"i9"_s})) << "no amount taken for a scan";
    }
}

// On a purchase, a scan, then the expenses sheet asked from the toolbar or the menu and an amount typed, all
// while the scan's item is on its way: the amount goes into the sheet's first debit, as it does once the
// sheet shows, not into the next line's code.
TEST_P(TypedAheadOfItsFormTest, AnAmountTypedAfterTheExpensesCommandGoesIntoItsSheet) {
    for (const Way way : {Way::toolbar, Way::menu}) {
        SCOPED_TRACE(nameOf(way));
        HeldScreen purchase(S::InvoiceKind::purchase, false);
        LockedShell &shell = purchase.shell;
        typeAhead(shell, u"A1"_s, Qt::Key_Tab);
        give(shell, u"expenses"_s, way);
        typeAhead(shell, u"50"_s);
        purchase.release();
        auto *sheet = qobject_cast<ui::ExpensesView *>(held_shell::shownDialog());
        ASSERT_TRUE(sheet) << "the sheet shows";
        ASSERT_FALSE(sheet->lines.isEmpty());
        EXPECT_EQ(sheet->lines.front().debit->text(), u"50"_s);
        EXPECT_TRUE(sheet->lines.front().debit->hasFocus());
        EXPECT_EQ(purchase.screen->lineID(0).code, u"A1"_s);
        saveScreenshot(sheet, u"typed-ahead-expenses"_s);
        sheet->reject();
    }
}

// On a saved sale, its serials form asked for by its key or the menu and a number typed at once, while
// the form's items are on their way: the number goes into the form, as it does once the form shows.
TEST_P(TypedAheadOfItsFormTest, ANumberTypedAfterTheSerialsCommandGoesIntoItsForm) {
    for (const Way way : {Way::key, Way::menu}) {
        SCOPED_TRACE(nameOf(way));
        const std::string saved = savedInvoice("n1", "sale", 27);
        HeldScreen sale(S::InvoiceKind::sale, false, saved);
        LockedShell &shell = sale.shell;
        shell.answer(
            "GET", "/stock/serials/n1",
            {ScriptedReply::json(200, R"([{"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                                      R"("quantity":"1","isIn":false,"serials":[]}])")});
        give(shell, u"serials"_s, way, QKeySequence(Qt::ShiftModifier | Qt::Key_F1));
        typeAhead(shell, u"N7"_s);
        sale.release();
        spinUntil([] { return qobject_cast<ui::SerialsForm *>(held_shell::shownDialog()) != nullptr; }, 5000);
        settleEvents();
        auto *form = qobject_cast<ui::SerialsForm *>(held_shell::shownDialog());
        ASSERT_TRUE(form) << "the form shows";
        EXPECT_EQ(form->editor->toPlainText(), u"N7"_s);
        saveScreenshot(form, u"typed-ahead-serials"_s);
        form->reject();
    }
}

UI_BOTH_LANGUAGES(TypedAheadOfItsFormTest);
