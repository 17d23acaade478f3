// The shell's screens over what their first read finds: with that read cut or the server stopped, a screen
// that opens on a read of its newest record says the server cannot be reached rather than passing for a
// company without records; and the audit log at the smallest window keeps several rows of entries beside the
// changes; a voucher whose default accounts come late keeps what the user ran on it meanwhile, and one typed
// into meanwhile still gets its proposed number.
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/TreasurySupport.h"
#include "ui/UiSupport.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;

namespace {

class ScreenReadsTest : public ShellFixture {
protected:
    ScreenReadsTest() : ShellFixture(u"reads"_s) {}

    // The company's default accounts answered only once the gate lets them go (shut it for each read held).
    std::shared_ptr<ServerGate> holdDefaultAccounts() {
        auto gate = std::make_shared<ServerGate>();
        server.companyHeld = [gate](const testing_support::RecordedRequest &request) {
            if (request.path.ends_with("/default-accounts"))
                gate->pass();
        };
        return gate;
    }
};

// The rows of a grid that the tab shows: the part of the rows' viewport that every widget around it leaves.
int rowsInView(const ui::Grid &grid) {
    const QTableView *table = grid.table();
    return shownPart(table->viewport()).height() / table->verticalHeader()->defaultSectionSize();
}

std::string logPage(int count) {
    std::string body = "[";
    for (int i = 0; i < count; ++i) {
        const int id = 500 - i;
        const int minute = 59 - i % 60;
        body += i ? "," : "";
        body += R"({"id":)" + std::to_string(id) + R"(,"at":"2026-03-05T09:)" + (minute < 10 ? "0" : "") +
                std::to_string(minute) +
                R"(:00.000Z","userName":"Sam Carter","action":"journal.changed","entityType":"journal",)"
                R"("entityId":"j1","changes":[{"field":"date","before":"2026-03-01","after":"2026-03-05"},)"
                R"({"field":"description","before":"Rent","after":"Rent of March"},)"
                R"({"field":"debit","list":"lines","line":1,"before":"100","after":"250"}]})";
    }
    return body + "]";
}

} // namespace

UI_BOTH_LANGUAGES(ScreenReadsTest);

// With the rights to make records, each screen goes on to a new one after its read: the failure stays said.
TEST_P(ScreenReadsTest, AScreenOpenedOnItsNewestRecordSaysTheServerCannotBeReached) {
    std::string rights = everyPermission();
    rights.insert(rights.size() - 1,
                  R"(,"journals.edit","treasury.vouchers","assets.manage","items.manage",)"
                  R"("stock.manage","sales.manage","maintenance.manage","subscriptions.manage")");
    server.grant(rights);
    // What a new record reads: its suggested number, and the cheques a deposit may take.
    server.companyReplies["/cheques"] = R"({"totalCount":0,"totalAmount":"0","items":[]})";
    for (const char *counted :
         {"/journals", "/vouchers", "/cheque-operations", "/stock/vouchers", "/invoices"})
        server.companyReplies[std::string(counted) + "/next-number"] = "14";
    server.companyReplies["/items/next-code"] = R"({"code":"1002"})";
    openCompany();
    ASSERT_TRUE(app->books);
    const QString offline = kit::Texts::shared()(u"error.client.offline");
    // The opening read alone out of reach, what the new record reads answered; then the whole server.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "the server stopped" : "the opening read cut");
        server.stepsCut = !stopped;
        if (stopped) {
            server.server.stop();
            // Each kind opens afresh, not on its screen of the first round.
            for (ui::Tab *each : std::as_const(app->tabs))
                app->truncate(each, 0);
        }
        for (const ui::ScreenKind kind :
             {ui::ScreenKind::journal, ui::ScreenKind::receipts, ui::ScreenKind::deposit,
              ui::ScreenKind::asset, ui::ScreenKind::item, ui::ScreenKind::stockIn, ui::ScreenKind::sales,
              ui::ScreenKind::jobCard, ui::ScreenKind::recall, ui::ScreenKind::serviceSheet,
              ui::ScreenKind::agreement, ui::ScreenKind::subscription}) {
            SCOPED_TRACE(ui::rawValue(kind).toStdString());
            ui::ScreenController *screen = openInOwnTab(*app, kind);
            ASSERT_TRUE(screen);
            spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 5000);
            // What the new record reads after the failed one has landed too.
            letRequestsLand();
            settleScreen(*screen);
            // A document screen adds how to try again.
            EXPECT_TRUE(screen->message->text().startsWith(offline)) << screen->message->text().toStdString();
            if (auto *entry = qobject_cast<ui::JournalEntryController *>(screen)) {
                EXPECT_FALSE(entry->saved.has_value());
                if (stopped)
                    saveScreenshot(app->main, u"journal-unreachable"_s);
            }
        }
    }
}

// A voucher reads its default accounts and its newest voucher as it opens, and keeps the commands given
// meanwhile for once it has opened, as they would meet it given slowly: New then Save starts a new voucher
// whose save is refused (it has no party), said beside the party's field; Save alone meets the newest
// voucher, which it does not save.
TEST_P(ScreenReadsTest, AVoucherRunsTheCommandsGivenWhileItsDefaultAccountsWereReadOnceItOpened) {
    server.grant(R"(["treasury.view","treasury.vouchers"])");
    server.accounts = R"([{"id":"a12","code":"1.2","nameAr":"شيكات برسم التحصيل","nameEn":"Cheques in hand",)"
                      R"("type":"general","class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/default-accounts"] =
        R"([{"key":"chequesInSafe","accountId":"a12"},{"key":"postDatedCheques","accountId":"a12"}])";
    server.companyReplies["/vouchers/next-number"] = "9";
    const auto gate = holdDefaultAccounts();
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openCompany();
    struct Case {
        ui::ScreenKind kind;
        const char *voucherKind;
        bool startsNew; // Ctrl+N before the save
    };
    for (const Case &each :
         {Case{ui::ScreenKind::payments, "payment", true}, Case{ui::ScreenKind::payments, "payment", false},
          Case{ui::ScreenKind::receipts, "receipt", true}}) {
        SCOPED_TRACE(std::string(each.voucherKind) + (each.startsNew ? ", new then save" : ", save"));
        // The newest voucher of the kind, which the opening shows.
        std::string newest = cashReceipt;
        newest.replace(newest.find(R"("kind":"receipt")"), 16,
                       std::string(R"("kind":")") + each.voucherKind + '"');
        server.companyReplies["/vouchers/step"] = newest;
        gate->shut();
        auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, each.kind));
        ASSERT_TRUE(voucher);
        spinUntil([&] { return gate->held() == 1; }, 5000);
        ASSERT_EQ(gate->held(), 1) << "the default accounts are asked";
        EXPECT_FALSE(enabledKey(voucher, u"save"_s)) << "the voucher opens: nothing to save yet";
        QApplication::setActiveWindow(app->main);
        // The keys go where the voucher's focus is, as the keyboard gives them.
        if (each.startsNew)
            QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(ui::InputGate::holdsInput(*voucher)) << "kept for once it opened";

        gate->open();
        spinUntil([&] { return !voucher->isBusy && !ui::InputGate::keeps(*voucher); }, 5000);
        letRequestsLand();
        settleScreen(*voucher);
        ASSERT_FALSE(voucher->chequeAccountLabel->text().isEmpty()) << "the default accounts landed";
        const QString refusal = saidBeside(voucher->partyField);
        if (each.startsNew) {
            EXPECT_FALSE(voucher->saved.has_value()) << "New started a voucher over the newest";
            EXPECT_TRUE(voucher->isEditing);
            EXPECT_FALSE(refusal.isEmpty()) << "the empty voucher's save is refused";
        } else {
            EXPECT_TRUE(voucher->saved.has_value()) << "the newest voucher shows";
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        }
        saveScreenshot(app->main, u"voucher-commands-while-opening-"_s +
                                      QString::fromLatin1(each.voucherKind) +
                                      (each.startsNew ? u"-new"_s : QString()));
    }
}

// At 900 by 560, with the sidebar closed and open, the entries keep several rows in view while the changes
// of the selected entry show beneath them.
TEST_P(ScreenReadsTest, TheAuditLogKeepsSeveralRowsOfEntriesAtTheSmallestWindow) {
    server.grant(R"(["audit.view","journals.view"])");
    server.companyReplies["/audit"] = logPage(100);
    openCompany();
    app->main->resize(900, 560);
    app->makeScreen(ui::ScreenKind::log);
    auto *log = qobject_cast<ui::LogController *>(app->topScreen());
    ASSERT_TRUE(log);
    spinUntil([&] { return log->entries.size() == 100 && !log->isBusy; }, 5000);
    ASSERT_EQ(log->changes.rows.size(), 3);
    for (const bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar ? "sidebar open" : "sidebar closed");
        if (sidebar) {
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(app->frame->state->isSidebarOpen());
        }
        settleScreen(*log);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_GE(rowsInView(log->grid), 4);
        EXPECT_GE(rowsInView(log->changes), 3);
        saveScreenshot(app->main, sidebar ? u"audit-log-smallest-sidebar"_s : u"audit-log-smallest"_s);
    }
}

// A new voucher typed into while its default accounts are read (none of the kind saved yet): what was typed
// reaches it once it has opened, and the voucher still gets its proposed number.
TEST_P(ScreenReadsTest, AVoucherTypedIntoWhileItOpensGetsItsProposedNumber) {
    server.grant(R"(["treasury.view","treasury.vouchers"])");
    server.companyReplies["/vouchers/next-number"] = "9";
    const auto gate = holdDefaultAccounts();
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openCompany();
    for (const ui::ScreenKind kind : {ui::ScreenKind::receipts, ui::ScreenKind::payments}) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        gate->shut();
        auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, kind));
        ASSERT_TRUE(voucher);
        spinUntil([&] { return gate->held() == 1; }, 5000);
        ASSERT_EQ(gate->held(), 1) << "the default accounts are asked";
        QApplication::setActiveWindow(app->main);
        QTest::mouseClick(voucher->totalField, Qt::LeftButton);
        typeText(voucher->totalField, u"3.1"_s);
        QTest::keyClick(voucher->totalField, Qt::Key_Tab);
        ASSERT_TRUE(ui::InputGate::holdsInput(*voucher)) << "the total typed, kept while the voucher opens";

        gate->open();
        spinUntil([&] { return !voucher->isBusy && !voucher->numberLabel->text().isEmpty(); }, 5000);
        letRequestsLand();
        settleScreen(*voucher);
        EXPECT_EQ(voucher->numberLabel->text(), u"9"_s);
        EXPECT_FALSE(voucher->saved.has_value());
        EXPECT_TRUE(voucher->totalField->text().startsWith(u"3.1"_s))
            << "what was typed stands: " << voucher->totalField->text().toStdString();
        saveScreenshot(app->main, u"voucher-typed-while-opening-"_s + ui::rawValue(kind));
    }
}
