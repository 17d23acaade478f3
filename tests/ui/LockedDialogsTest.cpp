// Dialogs a job opens once its file has come, while the program is locked: a print dialog or a save panel
// never opens over the lock view (where anyone could print or browse the disk); unlocked, it opens over the
// window of the screen that asked, and not at all for a tab closed meanwhile.
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QBuffer>
#include <QDialog>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// A PDF of one A4 page, as the server renders an invoice.
std::string onePagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QPointF(200, 200), u"Invoice 9"_s);
    painter.end();
    return bytes.toStdString();
}

struct Printed {
    const char *name;
    bool quick;       // the counter prints its receipt on F9, a sale the invoice
    std::string file; // what F9 asks the server for, below the company
};

class LockedDialogsTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LockedDialogsTest);

} // namespace

// F9 on a saved sale or at the counter, then the lock while the file is on its way: the print dialog does
// not open over the lock view (where anyone could print or browse the disk); unlocked, it opens over the
// window of the screen that asked.
TEST_P(LockedDialogsTest, APrintWhoseFileArrivesWhileLockedOpensItsDialogAfterTheUnlock) {
    const std::vector<Printed> printed = {{"invoice", false, "/invoices/v9/file"},
                                          {"receipt", true, "/invoices/v9/receipt"}};
    for (const Printed &each : printed) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("GET", each.file, {ScriptedReply::file("application/pdf", onePagePdf())});
        auto *sale = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, each.quick,
                                                 invoiceView(savedInvoice("v9", "sale", 9)))));
        shell.hold("GET", each.file);
        shell.press(Qt::Key_F9);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the file is on its way";
        shell.app->runEntry(u"10.03"_s);
        ASSERT_TRUE(shell.app->isLocked);
        shell.gate.open();
        spinUntil([&] { return shownDialog() || sale->holdsQuestion(); }, 5000);
        settleEvents();
        EXPECT_FALSE(shownDialog()) << "no print dialog stands over the lock view";
        EXPECT_TRUE(shell.app->isLocked);
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"locked-print-waits-"_s + QString::fromLatin1(each.name));

        ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
        QPointer<QDialog> shown;
        spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
        ASSERT_TRUE(shown) << "unlocked, the print dialog comes";
        EXPECT_TRUE(shown->inherits("QPrintDialog")) << shown->metaObject()->className();
        EXPECT_EQ(shown->parentWidget(), sale->window()) << "over the window of the screen that asked";
        saveScreenshot(shown, u"locked-print-after-unlock-"_s + QString::fromLatin1(each.name));
        shown->reject();
        spinUntil([&] { return !shown; }, 5000);
    }
}

// F9, then Ctrl+W while the file is on its way (with the lock engaged and ended meanwhile, or not): the tab
// closes once the file has come, and no print dialog opens over the screen left in view.
TEST_P(LockedDialogsTest, APrintWhoseTabWasClosedDuringItsReadIsDropped) {
    const std::vector<Printed> printed = {{"invoice", false, "/invoices/v9/file"},
                                          {"receipt", true, "/invoices/v9/receipt"}};
    for (const Printed &each : printed)
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (locked ? ", locked between" : ""));
            LockedShell shell;
            shell.answer("GET", each.file, {ScriptedReply::file("application/pdf", onePagePdf())});
            shell.app->newOwnTab();
            QPointer<ui::ScreenController> sale =
                shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale,
                                                     each.quick, invoiceView(savedInvoice("v9", "sale", 9))));
            shell.hold("GET", each.file);
            shell.press(Qt::Key_F9);
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(shell.reached) << "the file is on its way";
            shell.press(Qt::Key_W, Qt::ControlModifier);
            if (locked) {
                shell.app->runEntry(u"10.03"_s);
                ASSERT_TRUE(shell.app->isLocked);
            }
            shell.gate.open();
            if (locked) {
                spinUntil([&] { return !sale || sale->holdsQuestion(); }, 5000);
                ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
            }
            spinUntil([&] { return !sale; }, 5000);
            EXPECT_FALSE(sale) << "the tab closed once the file came";
            spinUntil([&] { return shownDialog() != nullptr; }, 500);
            EXPECT_FALSE(shownDialog()) << "nothing is printed for the tab closed";
        }
}

// A backup kept outside: the backup is made while locked, and the save panel for its copy waits for the
// unlock, then opens over the screen's window.
TEST_P(LockedDialogsTest, ASavePanelAJobOpensWhileLockedWaitsForTheUnlock) {
    const std::string backups = "/api/v1/workspaces/w1/backups";
    const std::string listed = R"([{"name":"b3.dump","at":"2025-03-03T08:00:00Z","bytes":6,"isAway":false}])";
    LockedShell shell(true);
    shell.answer("GET", backups + "/plan",
                 {ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})")});
    shell.answer("GET", backups, {ScriptedReply::json(200, listed)});
    shell.answer("POST", backups,
                 {ScriptedReply::json(
                     200, R"({"name":"b3.dump","at":"2025-03-03T08:00:00Z","bytes":6,"isAway":false})")});
    auto *screen = static_cast<ui::BackupsController *>(
        shell.push(new ui::BackupsController(shell.company.data.books, true)));
    spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 5000);
    shell.hold("POST", backups);
    auto made = start(screen->makeBackup());
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the backup is on its way";
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    shell.gate.open();
    spinUntil([&] { return shownDialog() || screen->holdsQuestion(); }, 5000);
    settleEvents();
    EXPECT_FALSE(shownDialog()) << "no save panel stands over the lock view";
    // A window off the screen's corner.
    shell.app->main->setGeometry(60, 50, 900, 560);
    settleLayout(shell.app->main);
    ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
    QPointer<QDialog> shown;
    spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
    ASSERT_TRUE(shown) << "unlocked, the save panel comes";
    EXPECT_TRUE(qobject_cast<QFileDialog *>(shown.data())) << shown->metaObject()->className();
    EXPECT_EQ(shown->parentWidget(), screen->window()) << "over the window of the screen that asked";
    // Centred over that window once it has widened to its texts, its title bar on the screen.
    const auto centred = [&] {
        return shown && (shown->frameGeometry().center() - shell.app->main->frameGeometry().center())
                                .manhattanLength() <= 2;
    };
    spinUntil(centred, 2000);
    EXPECT_TRUE(centred()) << "the panel at " << shown->frameGeometry().x() << ","
                           << shown->frameGeometry().y() << " " << shown->width() << "x" << shown->height()
                           << " over the window at " << shell.app->main->frameGeometry().x() << ","
                           << shell.app->main->frameGeometry().y() << " " << shell.app->main->width() << "x"
                           << shell.app->main->height();
    EXPECT_TRUE(shown->screen()->availableGeometry().contains(shown->frameGeometry().topLeft()));
    saveScreenshot(shell.app->main, u"backup-panel-after-unlock"_s);
    shown->reject();
    made.result();
}
