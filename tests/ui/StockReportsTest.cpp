// The stock report in its three layouts with its options form and whole-report commands, an item's
// movement and the item merge and code move screens, over the loopback server.
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "AccountingUI/stockreports/ItemsChangeForm.h"
#include "AccountingUI/stockreports/StockReportController.h"
#include "ui/StockSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

std::string stockRow(const std::string &id, const std::string &code, const std::string &ar,
                     const std::string &en, const std::string &available, const std::string &sold = "0") {
    return R"({"itemId":")" + id + R"(","code":")" + code + R"(","name":")" + ar + R"(","nameEn":")" + en +
           R"(","unit":"حبة","reorderLevel":"2","purchasePrice":"2","purchaseWithTax":"2.32","cost":"2.1",)"
           R"("salePrice":"3","wholesalePrice":"0","taxPercent":"16","carriedForward":"4","counted":"0",)"
           R"("purchased":"6","in":"0","totalIn":"6","sold":")" +
           sold + R"(","out":"0","disposed":"0","totalOut":")" + sold + R"(","available":")" + available +
           R"(","laterIn":"0","laterOut":"1","current":")" + available + R"(","value":"21"})";
}

std::string stockReply() {
    return R"({"count":3,"totalQuantity":"17","totalValue":"63","rows":[)" +
           stockRow("i1", "A1", "مسامير", "Nails", "10", "0") + "," +
           stockRow("i2", "B2", "براغي", "Screws", "4", "2") + "," +
           stockRow("i3", "C3", "صواميل", "Bolts", "3") + "]}";
}

std::string movementReply(const std::string &carried) {
    return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","carriedForward":")" + carried +
           R"(","totalIn":"8","totalOut":"3","balance":"10","rows":[)"
           R"({"documentType":"purchaseInvoice","documentId":"p7","move":"purchase","date":"2026-03-02",)"
           R"("number":7,"in":"8","out":"0","balance":"13","unitPrice":"2",)"
           R"("party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},"storeId":"s1"},)"
           R"({"documentType":"salesInvoice","documentId":"s9","move":"sale","date":"2026-03-09","number":9,)"
           R"("in":"0","out":"3","balance":"10","unitPrice":"0","storeId":"gone",)"
           R"("costCentre":{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales"}}]})";
}

ReportBooks::Setup reportCompany() {
    ReportBooks::Setup setup = stockCompany();
    setup.permissions << u"items.view"_s << u"items.manage"_s << u"purchases.manage"_s;
    return setup;
}

// A shell that keeps the drafts the report hands over.
class DraftShell : public ScreenStack {
public:
    QList<kit::StockDraft> vouchers;
    QList<kit::InvoiceDraft> invoices;
    QStringList movements;
    void openStockVoucher(const kit::StockDraft &draft) override { vouchers.append(draft); }
    void openSalesInvoice(const kit::InvoiceDraft &draft) override { invoices.append(draft); }
    void openItemMovement(const QString &itemId) override { movements.append(itemId); }
};

class StockReportsTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    DraftShell shell;
    std::atomic<int> changedCount = 2;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(reportCompany());
        shell.books = company->data.books;
        company->data.reply("GET " + stockBase + "/stock/report", ScriptedReply::json(200, stockReply()));
        company->data.reply("POST " + stockBase + "/items/merge", ScriptedReply::empty(204));
        company->data.reply("POST " + stockBase + "/items/move-code", ScriptedReply::empty(204));
        company->answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path == stockBase + "/stock/movement")
                return ScriptedReply::json(
                    200,
                    movementReply(request.query.find("from=2026-03-01") != std::string::npos ? "5" : "0"));
            if (request.path == stockBase + "/items/i1")
                return ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"));
            if (request.path == stockBase + "/items/change")
                return ScriptedReply::json(200, R"({"count":)" + std::to_string(changedCount.load()) + "}");
            return std::nullopt;
        });
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
    StockReportController *report(S::StockLayout layout, kit::StockOptions options = {}) {
        auto *screen = new StockReportController(company->data.books, layout, std::move(options),
                                                 period("2026-03-01", "2026-03-31"));
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1200, 640});
        spinUntil([&] { return screen->listsArrived; }, 5000);
        idle(*screen);
        return screen;
    }
    int sent(const std::string &start) const {
        int n = 0;
        for (const std::string &line : company->data.sent())
            if (line.rfind(start, 0) == 0)
                ++n;
        return n;
    }
    std::string lastQuery(const std::string &path) const {
        return lastSentQuery(company->data, stockBase + path);
    }
};
UI_BOTH_LANGUAGES(StockReportsTest);

TEST_P(StockReportsTest, OnlyTheItemsLayoutLoadsByItselfAndEachShowsItsColumns) {
    struct Case {
        S::StockLayout layout;
        const char *name;
        int columns;
        bool loadsItself;
        bool sendsFrom;
        bool sendsTo;
    };
    const QList<Case> cases = {
        {S::StockLayout::items, "items", 11, true, false, false},
        {S::StockLayout::asOf, "as-of", 11, false, false, true},
        {S::StockLayout::detailed, "detailed", 12, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        company->data.server.clear();
        StockReportController *screen = report(c.layout);
        EXPECT_EQ(screen->table.columns().size(), c.columns);
        EXPECT_EQ(screen->report.has_value(), c.loadsItself);
        EXPECT_EQ(sent("GET /stock/report"), c.loadsItself ? 1 : 0);
        if (!c.loadsItself) {
            QTest::keyClick(screen, Qt::Key_F5);
            spinUntil([&] { return screen->report.has_value(); }, 5000);
            idle(*screen);
        }
        ASSERT_TRUE(screen->report);
        const std::string query = lastQuery("/stock/report");
        EXPECT_EQ(query.find("from=") != std::string::npos, c.sendsFrom) << query;
        EXPECT_EQ(query.find("to=2026-03-31") != std::string::npos, c.sendsTo) << query;
        ASSERT_EQ(screen->table.rows.size(), 3);
        EXPECT_EQ(screen->table.cell(1, 0), u"B2"_s);
        EXPECT_EQ(screen->table.cell(1, 1), arabic() ? u"براغي"_s : u"Screws"_s);
        if (c.layout == S::StockLayout::items) {
            EXPECT_EQ(screen->table.cell(0, 7), u"0.000"_s) << "a zero wholesale price shows";
        }
        if (c.layout == S::StockLayout::detailed) {
            EXPECT_EQ(screen->table.cell(0, 7), QString()) << "nothing sold shows empty";
            EXPECT_EQ(screen->table.cell(1, 7), u"2.000"_s);
        }
        EXPECT_EQ(screen->count.value->text(), u"3"_s);
        EXPECT_EQ(screen->value.value->text(), u"63.000"_s);
        saveScreenshot(screen, u"stock-report-"_s + QString::fromLatin1(c.name));
    }
}

TEST_P(StockReportsTest, AFreshCopyLoadsAgainOnlyWhatWasLoaded) {
    kit::StockOptions options;
    options.belowCost = true;
    StockReportController *screen = report(S::StockLayout::asOf, options);
    EXPECT_EQ(screen->more->text(), screen->t(u"stock.moreChosen"));
    std::unique_ptr<ScreenController> unloaded(screen->freshCopy());
    settleEvents();
    EXPECT_EQ(sent("GET /stock/report"), 0) << "a report never loaded is not loaded by its copy";
    QTest::keyClick(screen, Qt::Key_F5);
    spinUntil([&] { return screen->report.has_value(); }, 5000);
    idle(*screen);
    auto *copy = qobject_cast<StockReportController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    shell.push(copy);
    spinUntil([&] { return copy->report.has_value(); }, 5000);
    EXPECT_TRUE(copy->report);
    EXPECT_TRUE(copy->options.belowCost) << "the options travel with the copy";
    EXPECT_EQ(sent("GET /stock/report"), 2);
}

TEST_P(StockReportsTest, OptionsFormReadsItsAmountsAndShowsTheMoreHint) {
    struct Case {
        const char *name;
        const char *typed;
        std::optional<const char *> expected; // none: refused
    };
    const QList<Case> cases = {
        {"stockFrom", "-5", "-5"},
        {"stockTo", " 12.5 ", "12.5"},
        {"purchaseFrom", "-5", std::nullopt},
        {"tax", "-1", std::nullopt},
        {"saleTo", "1.2345", std::nullopt},
        {"saleFrom", "٣٫٥", "3.5"},
        {"purchaseTo", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.typed + "'");
        const QString typed = QString::fromUtf8(c.typed);
        if (typed.isEmpty()) {
            EXPECT_FALSE(StockOptionsView::amount(QString::fromLatin1(c.name), typed)) << "blank is no bound";
            continue;
        }
        if (!c.expected) {
            EXPECT_THROW(StockOptionsView::amount(QString::fromLatin1(c.name), typed), kit::ServerError);
            continue;
        }
        EXPECT_EQ(StockOptionsView::amount(QString::fromLatin1(c.name), typed),
                  kit::Decimal::fromString(QString::fromLatin1(*c.expected)));
    }

    StockReportController *screen = report(S::StockLayout::items);
    EXPECT_EQ(screen->more->text(), QString());
    QTest::keyClick(screen, Qt::Key_F1);
    auto *form = openSheet<StockOptionsView>(*screen);
    ASSERT_TRUE(form);
    saveScreenshot(form, u"stock-options"_s);
    // A refused amount keeps the form open with its error.
    form->ranges[u"purchaseFrom"_s]->setText(u"-1"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(),
              screen->t.error(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s))));
    form->ranges[u"purchaseFrom"_s]->clear();
    QCheckBox *belowCost = form->conditions[u"belowCost"_s];
    belowCost->setFocus(Qt::TabFocusReason);
    QTest::keyClick(belowCost, Qt::Key_Space);
    ASSERT_TRUE(belowCost->isChecked());
    const int before = sent("GET /stock/report");
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return sent("GET /stock/report") > before; }, 5000);
    idle(*screen);
    EXPECT_EQ(screen->more->text(), screen->t(u"stock.moreChosen"));
    EXPECT_NE(lastQuery("/stock/report").find("belowCost=true"), std::string::npos);
    EXPECT_TRUE(screen->options.belowCost);
}

TEST_P(StockReportsTest, DocumentsTakeTheStoreTheRulesAllow) {
    struct Case {
        const char *name;
        std::optional<QString> store;
        std::optional<QString> second;
        bool oneStore;
        bool strict;
        std::optional<QString> expected; // none: refused with "stock.storeUnknown"
    };
    const QList<Case> cases = {
        {"chosen store, strict", u"s1"_s, {}, false, true, u"s1"_s},
        {"no store, not strict", {}, {}, false, false, u"s1"_s},
        {"no store, strict, several stores", {}, {}, false, true, std::nullopt},
        {"no store, strict, one store", {}, {}, true, true, u"s1"_s},
        {"second store, strict", u"s2"_s, u"s1"_s, false, true, std::nullopt},
        {"second store, not strict", u"s2"_s, u"s1"_s, false, false, u"s2"_s},
        {"inactive store, strict", u"s3"_s, {}, false, true, std::nullopt},
        {"inactive store, not strict", u"s3"_s, {}, false, false, u"s1"_s},
    };
    StockReportController *screen = report(S::StockLayout::items);
    const QList<S::StoreInfo> all = screen->stores;
    ASSERT_EQ(all.size(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->stores = c.oneStore ? all.mid(0, 1) : all;
        screen->options.storeId = c.store;
        screen->options.store2Id = c.second;
        if (!c.expected) {
            try {
                screen->documentStore(c.strict);
                ADD_FAILURE() << "a store was chosen";
            } catch (const kit::ServerError &error) {
                EXPECT_EQ(error.code, u"stock.storeUnknown"_s);
            }
            continue;
        }
        const std::optional<S::StoreInfo> chosen = screen->documentStore(c.strict);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, *c.expected);
    }
}

TEST_P(StockReportsTest, ACountFromTheAsOfLayoutIsDatedAtItsToDay) {
    kit::StockOptions options;
    options.storeId = u"s2"_s;
    StockReportController *screen = report(S::StockLayout::asOf, options);
    EXPECT_FALSE(command(*screen, u"toCount"_s)->isEnabled()) << "nothing loaded";
    EXPECT_FALSE(command(*screen, u"toSale"_s)) << "the as-of layout counts and stocks in only";
    EXPECT_FALSE(command(*screen, u"change.discount"_s));
    QTest::keyClick(screen, Qt::Key_F5);
    spinUntil([&] { return screen->report.has_value(); }, 5000);
    idle(*screen);
    ASSERT_TRUE(runCommand(screen->commands(), u"toCount"_s));
    ASSERT_EQ(shell.vouchers.size(), 1);
    EXPECT_EQ(shell.vouchers[0].kind, S::StockVoucherKind::count);
    EXPECT_EQ(shell.vouchers[0].date, day("2026-03-31"));
    ASSERT_TRUE(shell.vouchers[0].store);
    EXPECT_EQ(shell.vouchers[0].store->id, u"s2"_s);

    // The items layout over every store: a sale has no store to take goods from, a purchase its own.
    StockReportController *items = report(S::StockLayout::items);
    ASSERT_TRUE(runCommand(items->commands(), u"toSale"_s));
    EXPECT_TRUE(shell.invoices.isEmpty());
    EXPECT_EQ(items->message->text(),
              items->t.error(std::make_exception_ptr(kit::ServerError(u"stock.storeUnknown"_s))));
    ASSERT_TRUE(runCommand(items->commands(), u"toPurchase"_s));
    ASSERT_EQ(shell.invoices.size(), 1);
    EXPECT_EQ(shell.invoices[0].kind, S::InvoiceKind::purchase);
    EXPECT_EQ(items->message->text(), QString());
    // A row opens the movement of its item.
    QWidget *rows = items->table.table()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier,
                      items->table.table()->visualRect(items->table.table()->model()->index(1, 1)).center());
    QTest::keyClick(items, Qt::Key_F12);
    EXPECT_EQ(shell.movements, QStringList{u"i2"_s});
}

TEST_P(StockReportsTest, AChangeOfEveryItemAsksFirstAndSaysWhatTheServerChanged) {
    StockReportController *screen = report(S::StockLayout::items);
    ASSERT_TRUE(runCommand(screen->commands(), u"change.discount"_s));
    auto *form = openSheet<ItemsChangeForm>(*screen);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->valueField);
    EXPECT_FALSE(form->picker);
    EXPECT_EQ(form->heading->text(), screen->t(u"item.changeAll", {{u"count"_s, u"3"_s}}));
    saveScreenshot(form, u"stock-items-change"_s);
    struct Refused {
        const char *typed;
        const char16_t *code;
    };
    for (const Refused &r :
         {Refused{"150", u"client.discountInvalid"}, Refused{"-2", u"client.amountInvalid"},
          Refused{"  ", u"client.amountInvalid"}}) {
        SCOPED_TRACE(r.typed);
        retype(form->valueField, QString::fromLatin1(r.typed));
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(form->error(),
                  screen->t.error(std::make_exception_ptr(kit::ServerError(QString::fromUtf16(r.code)))));
    }
    // Declining the question sends nothing and keeps the form.
    retype(form->valueField, u" 12.5 "_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    Alert *question = shownAlert(*form);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(),
              screen->t(u"item.changeQuestion", {{u"field"_s, screen->t(u"item.discountPercent")},
                                                 {u"value"_s, u"12.500"_s},
                                                 {u"count"_s, u"3"_s}}));
    answerAlert(*form, false);
    EXPECT_EQ(company->count("POST", "/items/change"), 0);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    answerAlert(*form, true);
    spinUntil([&] { return !screen->message->text().isEmpty(); }, 5000);
    idle(*screen);
    EXPECT_EQ(
        company->body("POST", "/items/change"),
        QJsonDocument::fromJson(R"({"itemIds":["i1","i2","i3"],"what":"discount","value":"12.5"})").object());
    EXPECT_EQ(screen->message->text(), screen->t(u"item.changed", {{u"count"_s, u"2"_s}}))
        << "the server's count, not the ids sent";
    for (ItemsChangeForm *closed : screen->findChildren<ItemsChangeForm *>())
        EXPECT_FALSE(closed->isVisible());

    // A list field asks with "no entry" when the picker stays at "-".
    ASSERT_TRUE(runCommand(screen->commands(), u"change.group"_s));
    form = openSheet<ItemsChangeForm>(*screen);
    ASSERT_TRUE(form && form->picker);
    EXPECT_EQ(form->picker->count(), 2) << "\"-\" and the one group";
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    question = shownAlert(*form);
    ASSERT_TRUE(question);
    EXPECT_NE(question->messageLabel()->text().indexOf(screen->t(u"item.noEntry")), -1);
    answerAlert(*form, false);
}

class ItemMovementTest : public StockReportsTest {
protected:
    ItemMovementController *movement(std::optional<S::ItemView> item = std::nullopt) {
        auto *screen = new ItemMovementController(company->data.books, std::move(item), {},
                                                  period("2026-03-01", "2026-03-31"));
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1200, 640});
        idle(*screen);
        return screen;
    }
};
UI_BOTH_LANGUAGES(ItemMovementTest);

TEST_P(ItemMovementTest, TheItemFieldIsResolvedBeforeEachLoad) {
    ItemMovementController *screen = movement();
    EXPECT_EQ(screen->screenTitle(), screen->t(u"map.3.19"));
    EXPECT_FALSE(command(*screen, u"excel"_s)->isEnabled());
    struct Case {
        const char *name;
        QString typed;
        int codeLookups; // by-code requests the Return sends
        bool loads;
        QString shownCode;
        bool named; // the item's name beside the field
    };
    const QList<Case> cases = {
        {"an empty field", QString(), 0, false, QString(), false},
        {"another code", u"A1"_s, 1, true, u"A1"_s, true},
        {"the code already shown", u" A1 "_s, 0, true, u" A1 "_s, true},
        {"an unknown code", u"Z9"_s, 1, false, u"Z9"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        company->data.server.clear();
        screen->clearMessage();
        retype(screen->itemField, c.typed);
        if (c.typed.isEmpty())
            screen->itemField->clear();
        QTest::keyClick(screen->itemField, Qt::Key_Return);
        spinUntil([&] { return sent("GET /stock/movement") > 0 || !screen->message->text().isEmpty(); },
                  5000);
        idle(*screen);
        EXPECT_EQ(company->count("GET", "/items/by-code"), c.codeLookups);
        EXPECT_EQ(sent("GET /stock/movement"), c.loads ? 1 : 0);
        EXPECT_EQ(screen->message->text().isEmpty(), c.loads);
        EXPECT_EQ(screen->itemName->text().isEmpty(), !c.named);
        if (c.loads) {
            EXPECT_EQ(screen->itemField->text(), c.shownCode);
            EXPECT_EQ(screen->screenTitle(), screen->t(u"map.3.19") + u" A1"_s);
            EXPECT_TRUE(screen->table.table()->hasFocus());
        }
    }
}

TEST_P(ItemMovementTest, TheFirstRowOpensTheFirstMovementOrNothing) {
    struct Case {
        const char *name;
        kit::ReportFilter filter;
        bool carried;
    };
    const QList<Case> cases = {
        {"carried forward", period("2026-03-01", "2026-03-31"), true},
        {"nothing carried", period("2026-01-01", "2026-03-31"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *screen = new ItemMovementController(company->data.books, std::nullopt, {}, c.filter);
        shell.push(screen);
        showWindow(screen, {1200, 640});
        ItemMovementController::openFor(QPointer<ItemMovementController>(screen), u"i1"_s);
        spinUntil([&] { return screen->report.has_value(); }, 5000);
        idle(*screen);
        ASSERT_EQ(screen->table.rows.size(), c.carried ? 3 : 2);
        EXPECT_EQ(screen->itemField->text(), u"A1"_s);
        EXPECT_TRUE(screen->table.table()->hasFocus());
        const int first = c.carried ? 1 : 0;
        if (c.carried) {
            EXPECT_TRUE(screen->table.rows[0].isStrong);
            EXPECT_EQ(screen->table.cell(0, 2), screen->t(u"stock.carriedForward"));
            EXPECT_EQ(screen->table.cell(0, 5), u"5.000"_s);
            saveScreenshot(screen, u"item-movement"_s);
        }
        EXPECT_TRUE(screen->table.rows[first].cells.isEmpty()) << "the grid formats the rows it shows";
        EXPECT_EQ(screen->table.texts(first),
                  (QStringList{u"02/03/2026"_s, u"7"_s, screen->t(u"stockMove.purchase"), u"8.000"_s,
                               QString(), u"13.000"_s, u"2.000"_s, arabic() ? u"الموردون"_s : u"Suppliers"_s,
                               arabic() ? u"المخزن الرئيسي"_s : u"Main store"_s, QString()}))
            << "nothing out shows empty";
        EXPECT_EQ(screen->table.texts(first + 1).mid(5),
                  (QStringList{u"10.000"_s, u"0.000"_s, QString(), QString(),
                               arabic() ? u"المبيعات"_s : u"Sales"_s}))
            << "a zero unit price shows; no party, a store the list lacks";
        EXPECT_EQ(screen->balance.value->text(), u"10.000"_s);
        shell.opened.clear();
        doubleClickRow(screen->table, 0);
        settleEvents();
        EXPECT_EQ(shell.opened, c.carried ? QStringList() : QStringList{u"purchaseInvoice p7"_s});
        doubleClickRow(screen->table, first + 1);
        settleEvents();
        EXPECT_EQ(shell.opened.value(shell.opened.size() - 1), u"salesInvoice s9"_s);
        screen->table.reveal(first);
        QTest::keyClick(screen->table.table(), Qt::Key_Return);
        settleEvents();
        EXPECT_EQ(shell.opened.value(shell.opened.size() - 1), u"purchaseInvoice p7"_s) << "Return opens too";
    }
}

class ItemMergeTest : public StockReportsTest {
protected:
    ItemMergeController *merge(bool onlyCode) {
        auto *screen = new ItemMergeController(company->data.books, onlyCode);
        shell.push(screen);
        showWindow(screen, {1000, 560});
        settleEvents();
        return screen;
    }
    void enter(ItemMergeController *screen, QLineEdit *field, const QString &text) {
        screen->clearMessage();
        retype(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        spinUntil(
            [&] {
                return !screen->names[field == screen->from ? 0 : 1]->text().isEmpty() ||
                       !screen->message->text().isEmpty();
            },
            5000);
        settleEvents();
    }
};
UI_BOTH_LANGUAGES(ItemMergeTest);

TEST_P(ItemMergeTest, OneItemIntoItselfIsRefusedBeforeTheQuestion) {
    ItemMergeController *screen = merge(false);
    EXPECT_TRUE(screen->from->hasFocus());
    EXPECT_FALSE(command(*screen, u"transfer"_s)->isEnabled());
    enter(screen, screen->from, u"A1"_s);
    EXPECT_TRUE(screen->to->hasFocus()) << "a found item moves on";
    enter(screen, screen->to, u"A1"_s);
    ASSERT_TRUE(command(*screen, u"transfer"_s)->isEnabled());
    saveScreenshot(screen, u"item-merge"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    settleEvents();
    EXPECT_FALSE(screen->findChild<Alert *>());
    EXPECT_EQ(screen->message->text(),
              screen->t.error(std::make_exception_ptr(kit::ServerError(u"client.sameItem"_s))));
    EXPECT_EQ(company->count("POST", "/items/merge"), 0);
    // Another item goes after the question.
    enter(screen, screen->to, u"B2"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    answerAlert(*screen, true);
    spinUntil([&] { return company->count("POST", "/items/merge") == 1 && !screen->isBusy; }, 5000);
    settleEvents();
    EXPECT_EQ(company->body("POST", "/items/merge"),
              QJsonDocument::fromJson(R"({"from":"i1","to":"i2"})").object());
    EXPECT_EQ(screen->done->text(), screen->t(u"itemMerge.done"));
    EXPECT_EQ(screen->from->text(), QString());
    // Said on the reading side.
    const double centre = inkCentre(screen->done->parentWidget());
    if (arabic())
        EXPECT_GT(centre, 0.9);
    else
        EXPECT_LT(centre, 0.1);
    saveScreenshot(screen, u"item-merge-done"_s);
}

TEST_P(ItemMergeTest, ACodeMoveSendsTheTrimmedCode) {
    ItemMergeController *screen = merge(true);
    enter(screen, screen->from, u"  Q9 "_s);
    EXPECT_EQ(screen->message->text(), screen->t.error(std::make_exception_ptr(
                                           kit::ServerError(u"item.unknown"_s, {{u"code"_s, u"  Q9 "_s}}))));
    EXPECT_TRUE(screen->from->hasFocus());
    enter(screen, screen->from, u"  A1 "_s);
    EXPECT_EQ(screen->from->text(), u"  A1 "_s) << "the code keeps its text";
    enter(screen, screen->to, u"B2"_s);
    saveScreenshot(screen, u"item-code-move"_s);
    ASSERT_TRUE(runCommand(screen->commands(), u"transfer"_s));
    Alert *question = shownAlert(*screen);
    ASSERT_TRUE(question);
    EXPECT_NE(question->messageLabel()->text().indexOf(u"A1"_s), -1);
    answerAlert(*screen, true);
    spinUntil([&] { return company->count("POST", "/items/move-code") == 1 && !screen->isBusy; }, 5000);
    EXPECT_EQ(company->body("POST", "/items/move-code"),
              QJsonDocument::fromJson(R"({"code":"A1","to":"i2"})").object());
}

} // namespace
