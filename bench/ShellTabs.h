// The real shell of the benchmarks that open many tabs: the application shell with the books of a
// signed-in user (SignedIn.h), in the program's style and palette, and real screens of ten kinds (journal and
// voucher entries, an invoice, a stock voucher, a quotation, a cheque deposit, the chart of accounts, an item
// card, the offers and the trial balance), each in a tab of its own as the menu opens them.
#pragma once

#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "SignedIn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace bench {

// The rights of the user whose tabs they are: the screens read and show what they hold.
inline const QString tabRights = QStringLiteral(
    "journals.view,accounts.view,sales.view,items.view,reports.view,stock.view,treasury.view,purchases.view");

// What the screens of the tabs open on, answered by the loopback server: the last document of each kind,
// holding `documentLines` lines, the stores and item lists the trading screens read. Every other read is
// refused, which the screens take quietly.
constexpr int documentLines = 20;

namespace documents {

inline std::string numbered(int count, const std::function<std::string(int)> &line) {
    std::string lines = "[";
    for (int n = 1; n <= count; ++n) {
        if (n > 1)
            lines += ',';
        lines += line(n);
    }
    return lines + "]";
}

inline std::string journal() {
    return R"({"id":"j1","version":1,"status":"posted","kind":"standard","date":"2026-03-05","number":7,)"
           R"("numberText":"7","branchId":"b1","description":"Supplier payment","total":"250",)"
           R"("author":"Sam Haddad","createdAt":"2026-03-05T10:00:00.000Z","lines":)" +
           numbered(
               documentLines,
               [](int n) {
                   const bool debit = n % 2 == 1;
                   return R"({"lineNo":)" + std::to_string(n) +
                          R"(,"accountId":"a21","accountCode":"2.1","accountNameAr":"الموردون",)"
                          R"("accountNameEn":"Suppliers","branchId":"b1","currency":"JOD","exchangeRate":"1",)"
                          R"("debit":")" +
                          (debit ? "12.5" : "0") + R"(","credit":")" + (debit ? "0" : "12.5") +
                          R"(","baseDebit":")" + (debit ? "12.5" : "0") + R"(","baseCredit":")" +
                          (debit ? "0" : "12.5") + R"(","description":"line )" + std::to_string(n) + "\"}";
               }) +
           "}";
}

inline std::string cheque(int n) {
    const std::string number = std::to_string(100 + n);
    return R"({"id":"q)" + number + R"(","voucherId":"v1","direction":"received","state":"open","number":")" +
           number +
           R"(","dueDate":"2026-04-15","amount":"12.5",)"
           R"("party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("bank":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
           R"("drawnOn":"Arab Bank","drawer":"Amal"})";
}

// A receipt of cheques.
inline std::string receipt() {
    return R"({"id":"v1","version":1,"kind":"receipt","status":"posted","date":"2026-03-15","number":8,)"
           R"("branchId":"b1","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("total":"250","cashAmount":"0","otherAmount":"0","chequesAmount":"250",)"
           R"("chequeAccount":{"id":"a12","code":"1.2","nameAr":"شيكات برسم التحصيل","nameEn":"Cheques"},)"
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","cheques":)" +
           numbered(documentLines, cheque) +
           R"(,"lines":[],"commissionPercent":"0","commission":"0","isCommissionTyped":false})";
}

// A deposit of cheques at the bank.
inline std::string deposit() {
    return R"({"id":"d1","version":1,"kind":"deposit","direction":"received","status":"posted",)"
           R"("date":"2026-03-15","number":4,"branchId":"b1",)"
           R"("account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
           R"("total":"250","notes":"March","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":)" +
           numbered(documentLines,
                    [](int n) {
                        return R"({"lineNo":)" + std::to_string(n) + R"(,"cheque":)" + cheque(n) + "}";
                    }) +
           "}";
}

// The item line of a sale, a quotation and a stock voucher: `n` of one item.
inline std::string invoiceLine(int n) {
    return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":")" +
           std::to_string(n) +
           R"(","bonus":"0","price":"2","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
           R"("taxPercent":"0","total":"10","net":"10","tax":"0","unitCost":"2"})";
}

inline std::string sale() {
    return R"({"id":"n1","version":1,"kind":"sale","status":"posted","date":"2026-03-15","number":27,)"
           R"("storeId":"s1","paymentMode":"cash","cashAmount":"200","change":"0","area":"local",)"
           R"("taxTreatment":"taxed","pricesIncludeTax":false,"isWholesale":false,"rememberPrices":false,)"
           R"("total":"200","lineDiscounts":"0","discount":"0","discountIsPercent":false,)"
           R"("discountAmount":"0","net":"200","tax":"0","grandTotal":"200",)"
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:30:00Z","lines":)" +
           numbered(documentLines, invoiceLine) + R"(,"expenses":[]})";
}

inline std::string quotation() {
    return R"({"id":"o1","version":1,"kind":"quotation","status":"open","date":"2026-03-15","number":7,)"
           R"("paymentMode":"cash","party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
           R"("attention":"Mr. Haddad","subject":"Spring stock","taxTreatment":"taxed","pricesIncludeTax":false,)"
           R"("notes":"Call first","total":"300","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
           R"("net":"300","tax":"48","grandTotal":"348","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z",)"
           R"("lines":)" +
           numbered(
               documentLines,
               [](int n) {
                   return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة",)"
                          R"("quantity":")" +
                          std::to_string(n) +
                          R"(","bonus":"0","price":"3","taxPercent":"16","total":"15","purchasePrice":"2",)"
                          R"("salePrice":"3","taxBySalePrice":false})";
               }) +
           "}";
}

inline std::string stockIn() {
    return R"({"id":"v5","version":1,"kind":"in","status":"posted","date":"2026-03-15","number":5,)"
           R"("storeId":"s1","valuation":"purchase","notes":"March delivery","total":"200","tax":"32",)"
           R"("totalWithTax":"232","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":)" +
           numbered(documentLines,
                    [](int n) {
                        return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة",)"
                               R"("quantity":")" +
                               std::to_string(n) +
                               R"(","bonus":"0","costPrice":"2","costWithTax":"2.32","salePrice":"3",)"
                               R"("taxPercent":"16","total":"10"})";
                    }) +
           "}";
}

inline const std::string stores = R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store",)"
                                  R"("branchId":"b1","isActive":true}])";
inline const std::string itemLists = R"([{"id":"u1","kind":"unit","name":"حبة"}])";

} // namespace documents

inline std::optional<testing_support::ScriptedReply>
tabDocuments(const testing_support::RecordedRequest &request) {
    using testing_support::ScriptedReply;
    static const std::string base = "/api/v1/workspaces/w1/companies/c1";
    if (request.path.rfind(base, 0) != 0 || request.method != "GET")
        return std::nullopt;
    const std::string below = request.path.substr(base.size());
    const bool last = request.query.find("go=last") != std::string::npos;
    if (below == "/journals/step" && last)
        return ScriptedReply::json(200, documents::journal());
    if (below == "/vouchers/step" && last && request.query.find("kind=receipt") != std::string::npos)
        return ScriptedReply::json(200, documents::receipt());
    if (below == "/cheque-operations/step" && last && request.query.find("kind=deposit") != std::string::npos)
        return ScriptedReply::json(200, documents::deposit());
    if (below == "/invoices/step" && last && request.query.find("kind=sale") != std::string::npos)
        return ScriptedReply::json(200, documents::sale());
    if (below == "/orders/step" && last && request.query.find("kind=quotation") != std::string::npos)
        return ScriptedReply::json(200, documents::quotation());
    if (below == "/stock/vouchers/step" && last && request.query.find("kind=in") != std::string::npos)
        return ScriptedReply::json(200, documents::stockIn());
    if (below == "/stores")
        return ScriptedReply::json(200, documents::stores);
    if (below == "/item-lists")
        return ScriptedReply::json(200, documents::itemLists);
    return std::nullopt;
}

inline const QList<ui::ScreenKind> &kinds() {
    using K = ui::ScreenKind;
    static const QList<K> all = {K::journal, K::receipts, K::sales, K::stockIn, K::quotations,
                                 K::deposit, K::accounts, K::item,  K::offers,  K::trialBalance};
    return all;
}

// The window's work is done: posted events, deferred deletes and the replies of the loopback server,
// which answers at once (nothing new for a tenth of a second).
inline void settle() {
    QElapsedTimer quiet;
    quiet.start();
    size_t seen = bench::signedIn->server.requestCount();
    while (quiet.elapsed() < 100) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (const size_t now = bench::signedIn->server.requestCount(); now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

// The shell with its own settings, the company open on an empty tab.
struct Shell {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    std::unique_ptr<ui::AppController> app = std::make_unique<ui::AppController>(&settings);

    Shell() {
        ui::applyAppearance(false); // the program's style and palette, as its start sets them
        app->endProgram = {};
        app->start();
        app->openCompany(bench::signedIn->books);
        app->main->resize(1240, 780);
        settle();
    }
    ~Shell() {
        app.reset();
        settle();
    }
    // Screens of the kinds in turn, each in a tab of its own, as the menu opens them: one a pass of the
    // event loop, as one click opens one.
    bool open(int count) {
        for (int i = 0; i < count; ++i) {
            const ui::ScreenKind kind = kinds()[i % kinds().size()];
            const auto maker = ui::screenMakers().find(kind);
            if (maker == ui::screenMakers().end())
                return false;
            app->push((*maker)(app->books, kind), kind);
            QApplication::processEvents();
        }
        settle();
        return app->tabs.size() >= count;
    }
    // The tabs whose screen is a document holding its lines (or its cheques), and those that should be (of
    // the kinds that open on their last document).
    std::pair<int, int> documentsHeld() const {
        using K = ui::ScreenKind;
        static const QList<K> documentKinds = {K::journal, K::receipts,   K::sales,
                                               K::stockIn, K::quotations, K::deposit};
        int held = 0, expected = 0;
        for (int i = 0; i < app->tabs.size(); ++i) {
            expected += documentKinds.contains(kinds()[i % kinds().size()]) ? 1 : 0;
            const ui::Tab *tab = app->tabs[i];
            const ui::ScreenController *screen =
                tab->trail.isEmpty() ? nullptr : tab->trail.last().screen.data();
            qsizetype lines = 0;
            if (const auto *document = qobject_cast<const ui::LinesController *>(screen))
                lines = document->lineCount();
            else if (const auto *voucher = qobject_cast<const ui::VoucherController *>(screen))
                lines = voucher->saved ? voucher->saved->cheques.size() : 0;
            else if (const auto *operation = qobject_cast<const ui::ChequeOperationController *>(screen))
                lines = operation->saved ? operation->saved->lines.size() : 0;
            held += lines >= documentLines ? 1 : 0;
        }
        return {held, expected};
    }
    void closeAll() {
        while (app->tabs.size() > 1)
            app->removeTab(app->tabs.last());
        app->truncate(app->tabs.first(), 0);
        settle();
    }
};

} // namespace bench
