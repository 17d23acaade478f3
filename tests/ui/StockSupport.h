// A small company with stock on the loopback server for the stock voucher widget tests: two active stores
// and an inactive one, one unit list, a few items found by their codes, the quantity on hand of each, and
// saved vouchers written as the server writes them; a fixture that opens one of its document screens.
#pragma once

#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "support/HeldReplies.h"
#include "ui/JournalSupport.h"
#include "ui/ReportSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace ui_testing {

inline const std::string stockBase = ReportBooks::base;

// Two suppliers, of a short name and of one of 62 letters, as entries of an accounts list.
inline const std::string twoSuppliers =
    R"({"id":"s1","code":"2.1.901","nameAr":"شركة الخليج","nameEn":"Gulf Supplies","type":"supplier",)"
    R"("class":"liabilities","isGroup":false,"isActive":true},)"
    R"({"id":"s2","code":"2.2.17","nameAr":"شركة الخليج لمواد البناء والمقاولات العامة والتجارة )"
    R"(والصناعة","nameEn":"Gulf Company for Building Materials and General Contracting Lt",)"
    R"("type":"supplier","class":"liabilities","isGroup":false,"isActive":true})";

ReportBooks::Setup stockCompany(bool withCentres = true);

std::string stockItem(const std::string &id, const std::string &code, const std::string &ar,
                      const std::string &en, const std::string &kind = "ready");

std::string stockLine(const std::string &item, const std::string &code, const std::string &quantity,
                      const std::string &actual = {});

std::string stockVoucher(const std::string &id, const std::string &kind, int number,
                         const std::string &status = "posted", const std::string &lines = "", int version = 1,
                         const std::string &became = "");

QString kindWire(Components::Schemas::StockVoucherKind kind);

// The books of the stock company, the shell the screens are pushed on, and the server's stock answers:
// items by code, the quantity on hand of each item (none: the lookup fails) and the next number.
class StockBooks {
public:
    ReportBooks data;
    ScreenStack shell;
    std::map<std::string, std::string> items;
    std::map<std::string, std::string> onHand{{"i1", "10"}, {"i2", "4"}};
    std::string nextNumber = "14";
    RequestHandler extra;

    // A request still in flight reads the members below the server, which go first.
    ~StockBooks();

    explicit StockBooks(ReportBooks::Setup setup = stockCompany());

    std::mutex mutex;

    // Answers before the company's own replies when it gives one; runs on the server's thread.
    void answer(RequestHandler handler);

    void setOnHand(const std::string &item, std::optional<std::string> balance);

    // The last body sent to the path ending, as JSON.
    QJsonObject body(const std::string &method, const std::string &ending) const;
    int count(const std::string &method, const std::string &ending) const;
};

QLineEdit *focusedField();

// Types into the field that has the focus (its text replaced), then presses the key.
void typeAndPress(const QString &text, Qt::Key key = Qt::Key_Tab,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Tab from the focused field until the focus is in the cell, typing what a field on the way needs.
void tabIntoCell(ui::LinesController &screen, ui::CellPosition cell,
                 const QMap<QWidget *, QString> &typed = {});

// How many of the requests below the company began with `start` ("GET /orders?") and held `part`.
int sentWith(const ReportBooks &data, const std::string &start, const std::string &part);

// Shows the list at the size and waits for its first page.
template <class List> void showFirstPage(List *list, QSize size) {
    showWindow(list, size);
    testing_support::spinUntil([&] { return list->page == 1 && !list->isBusy; }, 5000);
    idle(*list);
}

// A fixture for a list screen of the stock company, opened through its opener; a test may hold the
// server's answers back at `gate`, which the end of the test opens.
template <class List> class StockListTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    List *list = nullptr;
    testing_support::ServerGate gate{false};

    void TearDown() override {
        gate.open();
        company.reset();
        BothLanguages::TearDown();
    }
    // Takes the one screen the opener pushed, shows it at the size and waits for its first page.
    void showOpened(QSize size, bool withKeys) {
        ASSERT_EQ(company->shell.pushed.size(), 1);
        list = qobject_cast<List *>(company->shell.pushed.back().data());
        ASSERT_TRUE(list);
        if (withKeys)
            bindCommandKeys(*list);
        showFirstPage(list, size);
    }
};

// A fixture that opens one document screen of the stock company in a shown window: the questions the
// screen asks are kept and answered from `answers` in turn (no once none is left), and its commands run
// to their end. The test's SetUp makes the company.
template <class Screen> class DocumentScreenTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    Screen *screen = nullptr;
    QStringList questions;
    QList<bool> answers;

    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
    ReportBooks &data() { return company->data; }

    // Shows the screen at the size and waits until it has read its stores.
    void show(Screen *made, QSize size) {
        screen = made;
        screen->askConfirm = keptQuestions(questions, answers);
        company->shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, size);
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->stores.isEmpty(); }, 5000);
        idle(*screen);
    }
    void run(const QString &id) { runToEnd(*screen, id); }
    bool enabled(const QString &id) {
        const std::optional<ui::Command> found = command(*screen, id);
        return found && found->isEnabled();
    }

    // Opens the screen `made` while the server refuses the stores: the failure stays on the message line
    // with the key that reads again, no document starts or shows and none can be saved or made; F5 reads the
    // lists again and, now that the server answers, a new document starts in the user's store.
    void checkAFailedListsLoadStaysUntilF5(Screen *made, QSize size, const QString &shot) {
        company->answer([](const testing_support::RecordedRequest &request)
                            -> std::optional<testing_support::ScriptedReply> {
            if (request.path == stockBase + "/stores")
                return testing_support::ScriptedReply::error(500, "server.error");
            return std::nullopt;
        });
        screen = made;
        screen->askConfirm = keptQuestions(questions, answers);
        company->shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, size);
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->message->text().isEmpty(); },
                                   5000);
        idle(*screen);
        const QString failed = screen->message->text();
        EXPECT_TRUE(
            failed.startsWith(kit::Texts::shared().error(kit::ServerError(QStringLiteral("server.error")))))
            << failed.toStdString();
        EXPECT_TRUE(failed.endsWith(screen->t(QStringLiteral("screen.tryAgain")))) << failed.toStdString();
        EXPECT_FALSE(screen->isLoaded);
        EXPECT_FALSE(screen->isEditing) << "no document over the failure";
        // The last document, asked beside the stores, is dropped with their failure.
        EXPECT_FALSE(screen->saved) << "no document shown over the failure";
        for (const QString &id : {QStringLiteral("save"), QStringLiteral("new")})
            EXPECT_FALSE(enabled(id)) << id.toStdString();
        saveScreenshot(screen, shot);

        company->answer(nullptr);
        QTest::keyClick(screen, Qt::Key_F5);
        testing_support::spinUntil([&] { return screen->isLoaded && screen->isEditing && !screen->isBusy; },
                                   5000);
        idle(*screen);
        EXPECT_EQ(company->count("GET", "/stores"), 2);
        EXPECT_TRUE(screen->isEditing);
        ASSERT_TRUE(screen->draft.store);
        EXPECT_EQ(screen->draft.store->id, QStringLiteral("s1"));
        EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
        EXPECT_TRUE(enabled(QStringLiteral("save")));
    }
};

} // namespace ui_testing
