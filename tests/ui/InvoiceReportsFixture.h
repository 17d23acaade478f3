// The sales and purchase reports tests' fixture, shared by their two units: a host that keeps what the
// reports open, and books with the reports' replies.
#pragma once

#include "AccountingUI/salesreports/InvoiceReportController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/salesreports/InvoiceReportOptionsView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "ui/ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace invoice_reports_testing {

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

// The start of each report's path, used to tell report requests from the others the books send.
const std::string reports = ReportBooks::base + "/invoice-reports/";

// A fragment to be appended to a JSON array, hence the leading comma and the missing brackets. It
// also carries customer p1, so a company made without salesmen lacks that account too.
inline const char *salesmanAccounts =
    R"(,{"id":"m1","code":"5.1","nameAr":"خالد","nameEn":"Khaled","type":"salesman","class":"assets",)"
    R"("isGroup":false,"isActive":true},{"id":"p1","code":"1.3","nameAr":"شركة النور","nameEn":"Noor Co",)"
    R"("type":"customer","class":"assets","isGroup":false,"isActive":true})";

// The three stores cover the cases a draft meets: s1 is the user's own, s2 another active one, and
// s3 an inactive one that must not be taken over.
inline const char *storesJson =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true},)"
    R"({"id":"s2","number":2,"nameAr":"مخزن المعرض","nameEn":"Showroom","branchId":"b1","isActive":true},)"
    R"({"id":"s3","number":3,"nameAr":"المخزن القديم","nameEn":"Old store","branchId":"b1","isActive":false}])";

// Just two kinds have an entry; the other kinds stay empty, so their pickers have nothing to offer
// but "all".
inline const char *listsJson = R"([{"id":"g1","kind":"group","number":"1","name":"أدوات"},)"
                               R"({"id":"t1","kind":"type","number":"1","name":"محلي"}])";

// A table of a zero amount beside others, rows linked as the server links them, and a totals row.
inline const char *linkedTable =
    R"({"title":"r","columns":[{"title":"No.","kind":"code","width":6},{"title":"Date","kind":"date","width":10},)"
    R"({"title":"Name","kind":"text","width":20},{"title":"Amount","kind":"amount","width":10,"group":"Sales"}],)"
    R"("rows":[{"cells":["1","2026-03-04","فاتورة","0"],"isStrong":false,"link":{"type":"salesInvoice","id":"v1"}},)"
    R"({"cells":["2","2026-03-05","إخراج","12.5"],"isStrong":false,"link":{"type":"stockOut","id":"o1"}},)"
    R"({"cells":["3","2026-03-06","إدخال","4"],"isStrong":false,"link":{"type":"stockIn","id":"i1"}},)"
    R"({"cells":["A1","","مسامير","7"],"isStrong":false,"link":{"type":"item","id":"it1"}}],)"
    R"("totals":["","","","0"]})";

// It has neither rows nor totals, so a load succeeds and still leaves nothing to convert.
inline const char *emptyTable =
    R"({"title":"r","columns":[{"title":"No.","kind":"code","width":6}],"rows":[]})";

// The goods reply is the same for every report and filter. Tests check the filter in the request
// that was sent, not in these lines.
inline const char *goodsJson =
    R"([{"itemId":"it1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":"3","bonus":"0",)"
    R"("price":"2.5","discountAmount":"0","costPrice":"2","salePrice":"3","taxPercent":"16","isStored":true}])";

// What the shell was asked to open.
class ReportHost : public ScreenStack {
public:
    // Each list keeps the calls in their order, so a test can compare both what was opened and how
    // often.
    QStringList movements;
    QStringList sales;
    QList<kit::InvoiceDraft> invoices;
    QList<kit::StockDraft> vouchers;
    void openItemMovement(const QString &itemId) override { movements.append(itemId); }
    // The id is taken by value, so it lives in the coroutine's own frame. A QCoro task starts
    // running at the call, so the id is recorded even if the caller does not await it.
    QCoro::Task<void> openSale(QString stockVoucherId) override {
        sales.append(stockVoucherId);
        co_return;
    }
    void openSalesInvoice(const kit::InvoiceDraft &draft) override { invoices.append(draft); }
    void openStockVoucher(const kit::StockDraft &draft) override { vouchers.append(draft); }
};

inline QList<QString> everyRight() {
    return {u"sales.view"_s,   u"purchases.view"_s, u"stock.view"_s,     u"reports.view"_s,
            u"sales.manage"_s, u"stock.manage"_s,   u"invoices.profit"_s};
}

// Compares the beginning of each request line and keeps the last match, or returns an empty string
// if there is none. A short beginning also matches longer paths: ".../lines" finds
// ".../lines/goods" too.
inline std::string lastTarget(const ReportBooks &data, const std::string &begins) {
    std::string found;
    for (const std::string &line : data.sent())
        if (line.rfind(begins, 0) == 0)
            found = line;
    return found;
}

inline bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Tests call company() first, since data is null until then, then make a screen with report() or
// open(), and load() it when they need rows.
class InvoiceReportsTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ReportHost shell;
    // Holds the reply for the next report request; a test may point it at another table between
    // loads.
    std::string table = linkedTable;
    // A request still in flight reads the members below the server, which go first.
    ~InvoiceReportsTest() override {
        // data is still null if a test ends before it calls company().
        if (data)
            data->server.stop();
    }

    // May be called again within a test: the server, the books and the replies are all made anew,
    // so the screen has to be made again after it.
    void company(QList<QString> permissions = everyRight(), bool withSalesmen = true) {
        ReportBooks::Setup setup;
        setup.permissions = std::move(permissions);
        if (withSalesmen)
            setup.moreAccounts = salesmanAccounts;
        data = std::make_unique<ReportBooks>(setup);
        data->reply("GET " + ReportBooks::base + "/stores", ScriptedReply::json(200, storesJson));
        data->reply("GET " + ReportBooks::base + "/item-lists", ScriptedReply::json(200, listsJson));
        data->reply("GET " + ReportBooks::base + "/invoice-report-users",
                    ScriptedReply::json(200, R"([{"id":"u1","name":"سامر"},{"id":"u2","name":"Lina"}])"));
        data->onRequest([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            // A path outside the reports gets nullopt, which leaves it to the fixed replies
            // registered above.
            if (request.path.rfind(reports, 0) != 0)
                return std::nullopt;
            // Compares the last six characters with "/goods", so ".../lines/goods" gets the goods
            // and ".../lines" the table. The size is tested first because the subtraction is
            // unsigned and would wrap on a shorter path.
            if (request.path.size() > 6 && request.path.substr(request.path.size() - 6) == "/goods")
                return ScriptedReply::json(200, goodsJson);
            return ScriptedReply::json(200, table);
        });
        // The shell must hold the same books as the screens that are pushed on it.
        shell.books = data->books;
    }

    // A failed cast is reported but does not stop the test, and null is then returned to the
    // caller.
    InvoiceReportController *show(ScreenController *made, QSize size = {1250, 520}) {
        auto *screen = qobject_cast<InvoiceReportController *>(made);
        EXPECT_TRUE(screen);
        shell.push(made);
        showWindow(made, size);
        idle(*made);
        return screen;
    }

    // The screen of the kind as the factory makes it, shown with its choices loaded.
    InvoiceReportController *open(ScreenKind kind) {
        InvoiceReportController *screen = show(screenMakers().value(kind)(data->books, kind));
        // A report whose shape loads no stores passes at once. Otherwise a list that is no longer
        // empty means the reply has arrived, and an empty reply would use up the whole three
        // seconds.
        testing_support::spinUntil([&] { return !screen->shape().loadsStores || !screen->stores.isEmpty(); },
                                   3000);
        testing_support::spinUntil([&] { return !screen->shape().loadsLists || !screen->lists.isEmpty(); },
                                   3000);
        settleLayout(screen);
        return screen;
    }

    // Builds the screen without the factory, so a test can pass its own options, over a fixed
    // period of three months. It loads no table and does not wait for the item lists.
    InvoiceReportController *report(S::InvoiceReport kind, kit::InvoiceReportOptions options = {}) {
        auto *screen = show(new InvoiceReportController(data->books, kind, std::move(options),
                                                        period("2026-01-01", "2026-03-31")));
        testing_support::spinUntil([&] { return !screen->shape().loadsStores || !screen->stores.isEmpty(); },
                                   3000);
        settleLayout(screen);
        return screen;
    }

    // Runs the screen's coroutine to its end and returns its result. The layout is settled
    // afterwards, so that the rows are in place before a test reveals or clicks them.
    bool load(InvoiceReportController &screen) {
        const bool read = testing_support::run(screen.readFilterBar());
        settleLayout(&screen);
        return read;
    }
};

} // namespace invoice_reports_testing
