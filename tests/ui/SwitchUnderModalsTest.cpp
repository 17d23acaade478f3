// Ctrl+Shift+L pressed while a question (a screen's, or the shell's over the window), a sheet, the quick
// sale's final payment or a save panel stands over the screen, the keys in that window as the keyboard gives
// them: the switch is taken, the status line says it waits, and the whole window switches once that window
// has gone, what it answered done by the screen that asked. The same key again while it waits takes the
// switch back.
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

class SwitchUnderModalsTest : public BothLanguages {};
UI_BOTH_LANGUAGES(SwitchUnderModalsTest);

// A key pressed as the keyboard gives it while a modal window is up: that window has the keys.
void pressInModal(int key, Qt::KeyboardModifiers modifiers) {
    QWidget *modal = QApplication::activeModalWidget();
    ASSERT_TRUE(modal) << "a modal window is up";
    QApplication::setActiveWindow(modal);
    QWidget *to = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(to, Qt::Key(key), modifiers);
}

void pressLanguage() {
    pressInModal(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

QString stateOf(LockedShell &shell) {
    return shell.app->frame->statusLine()->state()->text();
}

// A new sale with a line typed.
void fillSale(LockedShell &shell) {
    auto *sale = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false)));
    spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
    sale->textField(ui::LineColumn::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*sale, ui::LineColumn::quantity, 0));
    typeAndPress(u"5"_s);
}

// A sale over the customer's credit limit, saved: its question is up over the sale.
QDialog *creditQuestion(LockedShell &shell) {
    shell.answer("POST", "/invoices", {ScriptedReply::error(422, "invoice.overCreditLimit")});
    fillSale(shell);
    shell.press(Qt::Key_S, Qt::ControlModifier);
    return shell_testing::waitForAlert();
}

// The sale's tab closed with Ctrl+W: the shell asks about the typing, over the window.
QDialog *closeQuestion(LockedShell &shell) {
    fillSale(shell);
    shell.press(Qt::Key_W, Qt::ControlModifier);
    return shell_testing::waitForAlert();
}

void cancelQuestion(QDialog *shown) {
    auto *question = qobject_cast<ui::Alert *>(shown);
    ASSERT_TRUE(question);
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
}

// The trial balance's account search (F1): a sheet over the report.
QDialog *searchSheet(LockedShell &shell) {
    auto *report = shell.push(new ui::TrialBalanceController(shell.company.data.books, kit::ReportFilter{},
                                                             kit::TrialBalanceOptions{}));
    shell.press(Qt::Key_F1);
    return openSheet<ui::AccountPicker>(*report);
}

void escapeSheet(QDialog *) {
    pressInModal(Qt::Key_Escape, Qt::NoModifier);
}

// The counter with a line, saved: its final payment is up.
QDialog *finalPayment(LockedShell &shell) {
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    auto *counter = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
    spinUntil([&] { return counter->isEditing && !counter->stores.isEmpty() && !counter->isBusy; }, 5000);
    counter->textField(ui::LineColumn::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*counter, ui::LineColumn::quantity, 0));
    shell.press(Qt::Key_S, Qt::ControlModifier);
    QDialog *shown = nullptr;
    spinUntil([&] { return (shown = qobject_cast<ui::FinalView *>(shownDialog())) != nullptr; }, 5000);
    return shown;
}

void cancelPayment(QDialog *shown) {
    QTest::mouseClick(static_cast<ui::FinalView *>(shown)->cancelButton, Qt::LeftButton);
}

const std::string backups = "/api/v1/workspaces/w1/backups";

QString copyPath() {
    static QTemporaryDir folder;
    return folder.filePath(u"copy.dump"_s);
}

// A backup's copy saved from the backups screen (Ctrl+S on the backup chosen): its save panel is up, the
// screen running no job.
QDialog *savePanel(LockedShell &shell) {
    shell.answer("GET", backups + "/plan",
                 {ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})")});
    shell.answer("GET", backups,
                 {ScriptedReply::json(
                     200, R"([{"name":"b1.dump","at":"2025-03-01T08:00:00Z","bytes":5,"isAway":false}])")});
    shell.answer("GET", backups + "/b1.dump", {ScriptedReply::file("application/octet-stream", "saved")});
    auto *screen = static_cast<ui::BackupsController *>(
        shell.push(new ui::BackupsController(shell.company.data.books, true)));
    spinUntil([&] { return !screen->isBusy && screen->grid.selectedRow() >= 0; }, 5000);
    EXPECT_GE(screen->grid.selectedRow(), 0) << "a backup is chosen";
    shell.press(Qt::Key_S, Qt::ControlModifier);
    QDialog *shown = nullptr;
    spinUntil([&] { return (shown = qobject_cast<QFileDialog *>(shownDialog())) != nullptr; }, 5000);
    EXPECT_FALSE(screen->isBusy) << "the panel is asked before the copy's job";
    return shown;
}

void saveIntoAFile(QDialog *shown) {
    auto *panel = qobject_cast<QFileDialog *>(shown);
    ASSERT_TRUE(panel);
    QFile::remove(copyPath());
    panel->setDirectory(QFileInfo(copyPath()).absolutePath());
    auto *name = panel->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QFileInfo(copyPath()).fileName());
    QTest::keyClick(name, Qt::Key_Return);
}

// The answer went to the screen that asked: the file is written and said, in the language then in force.
void copySaved(LockedShell &shell) {
    QFile written(copyPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the file is written";
    EXPECT_EQ(written.readAll(), "saved");
    auto *copy = qobject_cast<ui::BackupsController *>(shell.app->topScreen());
    ASSERT_TRUE(copy);
    spinUntil([&] { return !copy->isBusy && !copy->message->text().isEmpty(); }, 5000);
    EXPECT_EQ(copy->message->text(), kit::text(u"backup.done", {{u"file"_s, ui::leftToRight(copyPath())}}));
}

} // namespace

TEST_P(SwitchUnderModalsTest, TheSwitchPressedUnderAModalWindowWaitsForItSayingSo) {
    const struct {
        const char *name;
        QDialog *(*raise)(LockedShell &);
        void (*close)(QDialog *);
        void (*after)(LockedShell &) = nullptr;
        bool admin = false;
    } cases[] = {
        {"question", creditQuestion, cancelQuestion},
        {"closeQuestion", closeQuestion, cancelQuestion},
        {"sheet", searchSheet, escapeSheet},
        {"finalPayment", finalPayment, cancelPayment},
        {"savePanel", savePanel, saveIntoAFile, copySaved, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        LockedShell shell(each.admin);
        const kit::Language before = kit::Texts::shared().language();
        QPointer<QDialog> shown = each.raise(shell);
        ASSERT_TRUE(shown) << "the window is up";
        const QPointer<ui::ScreenController> under = shell.app->topScreen();
        ASSERT_EQ(QApplication::activeModalWidget(), shown.data());
        const QString ready = stateOf(shell);
        ASSERT_EQ(ready, kit::text(u"status.ready"));

        pressLanguage();
        EXPECT_EQ(kit::Texts::shared().language(), before) << "nothing switches under the window";
        EXPECT_EQ(stateOf(shell), kit::text(u"status.languageWaits")) << "the status line says it waits";
        ASSERT_TRUE(shown && shown->isVisible()) << "the window stays";
        EXPECT_TRUE(under && shell.app->topScreen() == under.data()) << "over the screen that opened it";
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"switch-waits-under-"_s + QString::fromLatin1(each.name));

        // Pressed again, the switch is taken back; a third time it waits again.
        pressLanguage();
        EXPECT_EQ(stateOf(shell), ready);
        pressLanguage();
        EXPECT_EQ(stateOf(shell), kit::text(u"status.languageWaits"));

        each.close(shown);
        awaitLanguage(before.other());
        EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "switched once the window went";
        // The copy opened: its job done and its opening's wait ended.
        spinUntil(
            [&] {
                ui::ScreenController *top = shell.app->topScreen();
                return top && !top->isBusy && !ui::InputGate::waits(*top);
            },
            5000);
        ASSERT_TRUE(shell.app->topScreen());
        EXPECT_EQ(shell.app->topScreen()->layoutDirection(), directionOf(before.other()));
        EXPECT_EQ(stateOf(shell), kit::text(u"status.ready")) << "ready, in the new language";
        if (each.after)
            each.after(shell);
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"switch-done-after-"_s + QString::fromLatin1(each.name));
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before);
    }
}
