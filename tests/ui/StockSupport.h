// A small company with stock on the loopback server for the stock voucher widget tests: two active stores
// and an inactive one, one unit list, a few items found by their codes, the quantity on hand of each, and
// saved vouchers written as the server writes them; a fixture that opens one of its document screens.
#pragma once

#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/stock/StockVoucherController.h"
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

inline ReportBooks::Setup stockCompany(bool withCentres = true) {
    ReportBooks::Setup setup;
    setup.withCentres = withCentres;
    setup.permissions = {QStringLiteral("stock.view"),   QStringLiteral("stock.manage"),
                         QStringLiteral("stock.void"),   QStringLiteral("stock.serials"),
                         QStringLiteral("sales.manage"), QStringLiteral("audit.view")};
    return setup;
}

inline std::string stockItem(const std::string &id, const std::string &code, const std::string &ar,
                             const std::string &en, const std::string &kind = "ready") {
    return R"({"id":")" + id + R"(","number":1,"version":1,"card":{"code":")" + code + R"(","name":")" + ar +
           R"(","nameEn":")" + en + R"(","kind":")" + kind +
           R"(","unitId":"u1","prices":{"purchase":"2","sale":"3","taxPercent":"16"}},"codes":[],)"
           R"("purchaseWithTax":"2.32"})";
}

inline std::string stockLine(const std::string &item, const std::string &code, const std::string &quantity,
                             const std::string &actual = {}) {
    return R"({"itemId":")" + item + R"(","code":")" + code +
           R"(","name":"مسامير","nameEn":"Nails",)"
           R"("unit":"حبة","quantity":")" +
           quantity + R"(","bonus":"0",)" +
           (actual.empty() ? std::string() : R"("actual":")" + actual + R"(",)") +
           R"("costPrice":"2","costWithTax":"2.32","salePrice":"3","taxPercent":"16","total":"10"})";
}

inline std::string stockVoucher(const std::string &id, const std::string &kind, int number,
                                const std::string &status = "posted", const std::string &lines = "",
                                int version = 1, const std::string &became = "") {
    const std::string shownLines = lines.empty() ? "[" + stockLine("i1", "A1", "5") + "]" : lines;
    return R"({"id":")" + id + R"(","version":)" + std::to_string(version) + R"(,"kind":")" + kind +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"storeId":"s1",)" + (kind == "transfer" ? R"("toStoreId":"s2",)" : "") +
           R"("valuation":"purchase","notes":"March delivery","total":"10","tax":"1.6",)"
           R"("totalWithTax":"11.6",)" +
           (became.empty() ? std::string() : R"("became":)" + became + ",") +
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":)" + shownLines + "}";
}

inline QString kindWire(Components::Schemas::StockVoucherKind kind) {
    return api::wire(kind);
}

// The books of the stock company, the shell the screens are pushed on, and the server's stock answers:
// items by code, the quantity on hand of each item (none: the lookup fails) and the next number.
class StockBooks {
public:
    ReportBooks data;
    ScreenStack shell;
    std::map<std::string, std::string> items;
    std::map<std::string, std::string> onHand{{"i1", "10"}, {"i2", "4"}};
    std::string nextNumber = "14";
    std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
        extra;

    // A request still in flight reads the members below the server, which go first.
    ~StockBooks() { data.server.stop(); }

    explicit StockBooks(ReportBooks::Setup setup = stockCompany()) : data(std::move(setup)) {
        shell.books = data.books;
        items["A1"] = stockItem("i1", "A1", "مسامير", "Nails");
        items["B2"] = stockItem("i2", "B2", "براغي", "Screws");
        items["S9"] = stockItem("i9", "S9", "تركيب", "Fitting", "service");
        data.reply("GET " + stockBase + "/stores",
                   testing_support::ScriptedReply::json(
                       200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store",)"
                            R"("branchId":"b1","isActive":true},)"
                            R"({"id":"s2","number":2,"nameAr":"مخزن إربد","nameEn":"Irbid store",)"
                            R"("branchId":"b1","isActive":true},)"
                            R"({"id":"s3","number":3,"nameAr":"المخزن القديم","nameEn":"Old store",)"
                            R"("branchId":"b1","isActive":false}])"));
        data.reply(
            "GET " + stockBase + "/item-lists",
            testing_support::ScriptedReply::json(
                200, R"([{"id":"u1","kind":"unit","name":"حبة"},{"id":"g1","kind":"group","name":"عدد"}])"));
        data.reply("GET " + stockBase + "/items",
                   testing_support::ScriptedReply::json(200, R"({"totalCount":0,"items":[]})"));
        data.onRequest([this](const testing_support::RecordedRequest &request)
                           -> std::optional<testing_support::ScriptedReply> {
            const std::string below = request.path.substr(stockBase.size());
            std::function<std::optional<testing_support::ScriptedReply>(
                const testing_support::RecordedRequest &)>
                first;
            {
                std::lock_guard lock(mutex);
                first = extra;
            }
            // Outside the lock: a test may hold its answer back.
            if (first)
                if (std::optional<testing_support::ScriptedReply> reply = first(request))
                    return reply;
            std::lock_guard lock(mutex);
            if (below == "/items/by-code") {
                const std::string code = request.query.substr(std::string("code=").size());
                const auto found = items.find(code);
                if (found == items.end())
                    return testing_support::ScriptedReply::error(404, "notFound");
                return testing_support::ScriptedReply::json(200, found->second);
            }
            if (below == "/stock/movement") {
                for (const auto &[item, balance] : onHand)
                    if (request.query.find("itemId=" + item) != std::string::npos ||
                        request.path.find(item) != std::string::npos)
                        return testing_support::ScriptedReply::json(
                            200, R"({"itemId":")" + item +
                                     R"(","code":"x","name":"x","carriedForward":"0",)"
                                     R"("totalIn":"0","totalOut":"0","balance":")" +
                                     balance + R"(","rows":[]})");
                return testing_support::ScriptedReply::error(500, "server.failed");
            }
            if (below == "/stock/vouchers/next-number")
                return testing_support::ScriptedReply::json(200, nextNumber);
            return std::nullopt;
        });
    }

    std::mutex mutex;

    // Answers before the company's own replies when it gives one; runs on the server's thread.
    void answer(
        std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
            handler) {
        std::lock_guard lock(mutex);
        extra = std::move(handler);
    }

    void setOnHand(const std::string &item, std::optional<std::string> balance) {
        std::lock_guard lock(mutex);
        if (balance)
            onHand[item] = *balance;
        else
            onHand.erase(item);
    }

    // The last body sent to the path ending, as JSON.
    QJsonObject body(const std::string &method, const std::string &ending) const {
        QJsonObject found;
        for (const testing_support::RecordedRequest &request : data.server.requests())
            if (request.method == method && request.path.size() >= ending.size() &&
                request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
                found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        return found;
    }
    int count(const std::string &method, const std::string &ending) const {
        int n = 0;
        for (const testing_support::RecordedRequest &request : data.server.requests())
            if (request.method == method && request.path.size() >= ending.size() &&
                request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
                ++n;
        return n;
    }
};

inline QLineEdit *focusedField() {
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into the field that has the focus (its text replaced), then presses the key.
inline void typeAndPress(const QString &text, Qt::Key key = Qt::Key_Tab,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QLineEdit *field = focusedField();
    ASSERT_TRUE(field);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        typeText(field, text);
    QTest::keyClick(field, key, modifiers);
    settleEvents();
}

// Tab from the focused field until the focus is in the cell, typing what a field on the way needs.
inline void tabIntoCell(ui::LinesController &screen, ui::CellPosition cell,
                        const QMap<QWidget *, QString> &typed = {}) {
    for (int i = 0; i < 30 && focusedCell(screen) != cell; ++i) {
        QWidget *at = QApplication::focusWidget();
        if (typed.contains(at)) {
            typeAndPress(typed.value(at));
        } else {
            press(Qt::Key_Tab);
            settleEvents();
        }
    }
    ASSERT_TRUE(reaches(screen, cell.column, cell.row))
        << (focusedCell(screen) ? ui::rawValue(focusedCell(screen)->column).toStdString() + " " +
                                      std::to_string(focusedCell(screen)->row)
                                : std::string("no cell"))
        << " " << screen.message->text().toStdString();
}

// How many of the requests below the company began with `start` ("GET /orders?") and held `part`.
inline int sentWith(const ReportBooks &data, const std::string &start, const std::string &part) {
    int n = 0;
    for (const std::string &line : data.sent())
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos)
            ++n;
    return n;
}

// Shows the list at the size and waits for its first page.
template <class List> void showFirstPage(List *list, QSize size) {
    showWindow(list, size);
    testing_support::spinUntil([&] { return list->page == 1 && !list->isBusy; }, 5000);
    idle(*list);
}

// A fixture for a list screen of the stock company, opened through its opener; a test may hold the
// server's answers back until `letGo`, which the end of the test sets.
template <class List> class StockListTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    List *list = nullptr;
    std::atomic<bool> letGo = false;

    void TearDown() override {
        letGo = true;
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
    // with the key that reads again, no document starts and none can be saved or made; F5 reads the lists
    // again and, now that the server answers, a new document starts in the user's store.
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
        EXPECT_FALSE(screen->saved);
        EXPECT_EQ(company->count("GET", "/step"), 0) << "no document read over the failure";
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
