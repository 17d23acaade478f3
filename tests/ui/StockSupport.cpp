/*
 * Plays the server of a small stock company: writes its JSON, answers requests from maps a test
 * can change, and finds what was sent. A request is offered first to the test's own handler, then
 * to the answers built from the maps, and last falls to the fixed replies registered in the
 * constructor. This runs on the server's thread, so answer() and setOnHand() take the same mutex
 * as it does. The last functions drive the keyboard through whatever widget has the focus, so a
 * window must be shown and active before them.
 */
#include "ui/StockSupport.h"

#include "AccountingUI/framework/keys/InputGate.h"

namespace ui_testing {

ReportBooks::Setup stockCompany(bool withCentres) {
    ReportBooks::Setup setup;
    setup.withCentres = withCentres;
    setup.permissions = {QStringLiteral("stock.view"),   QStringLiteral("stock.manage"),
                         QStringLiteral("stock.void"),   QStringLiteral("stock.serials"),
                         QStringLiteral("sales.manage"), QStringLiteral("audit.view")};
    return setup;
}

std::string stockItem(const std::string &id, const std::string &code, const std::string &ar,
                      const std::string &en, const std::string &kind) {
    // The unit id u1 must match the unit in the item lists reply. The tax fits the price: 2 × 1.16
    // = 2.32.
    return R"({"id":")" + id + R"(","number":1,"version":1,"card":{"code":")" + code + R"(","name":")" + ar +
           R"(","nameEn":")" + en + R"(","kind":")" + kind +
           R"(","unitId":"u1","prices":{"purchase":"2","sale":"3","taxPercent":"16"}},"codes":[],)"
           R"("purchaseWithTax":"2.32"})";
}

std::string stockLine(const std::string &item, const std::string &code, const std::string &quantity,
                      const std::string &actual) {
    // The total of 10 is fixed and fits a quantity of 5 at a cost price of 2. An empty actual
    // leaves the whole field out, rather than sending an empty text.
    return R"({"itemId":")" + item + R"(","code":")" + code +
           R"(","name":"مسامير","nameEn":"Nails",)"
           R"("unit":"حبة","quantity":")" +
           quantity + R"(","bonus":"0",)" +
           (actual.empty() ? std::string() : R"("actual":")" + actual + R"(",)") +
           R"("costPrice":"2","costWithTax":"2.32","salePrice":"3","taxPercent":"16","total":"10"})";
}

std::string stockVoucher(const std::string &id, const std::string &kind, int number,
                         const std::string &status, const std::string &lines, int version,
                         const std::string &became) {
    // lines must be a whole JSON array and became a whole JSON value, as both go in unquoted. The
    // default single line totals 10, which the voucher's fixed sums follow: 10 × 0.16 = 1.6 tax,
    // 11.6 together.
    const std::string shownLines = lines.empty() ? "[" + stockLine("i1", "A1", "5") + "]" : lines;
    return R"({"id":")" + id + R"(","version":)" + std::to_string(version) + R"(,"kind":")" + kind +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"storeId":"s1",)" + (kind == "transfer" ? R"("toStoreId":"s2",)" : "") +
           R"("valuation":"purchase","notes":"March delivery","total":"10","tax":"1.6",)"
           R"("totalWithTax":"11.6",)" +
           (became.empty() ? std::string() : R"("became":)" + became + ",") +
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":)" + shownLines + "}";
}

QString kindWire(Components::Schemas::StockVoucherKind kind) {
    return api::wire(kind);
}

StockBooks::~StockBooks() {
    data.server.stop();
}

StockBooks::StockBooks(ReportBooks::Setup setup) : data(std::move(setup)) {
    shell.books = data.books;
    // items is keyed by the item's code, onHand by its id. The service S9 has no quantity on hand,
    // so a movement lookup for i9 fails.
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
        // A request of the workspace (its currencies) lies outside the company.
        const std::string below =
            request.path.rfind(stockBase, 0) == 0 ? request.path.substr(stockBase.size()) : std::string();
        // Copied under the lock and called after it is released, so answer() can replace the
        // handler while a call is running, and the handler may itself call setOnHand() without
        // blocking on the mutex.
        std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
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
            // The query must begin with "code=", and the rest is taken as the code: code=A1 looks
            // up A1.
            const std::string code = request.query.substr(std::string("code=").size());
            const auto found = items.find(code);
            if (found == items.end())
                return testing_support::ScriptedReply::error(404, "notFound");
            return testing_support::ScriptedReply::json(200, found->second);
        }
        if (below == "/stock/movement") {
            // Stops at the first item on hand named by the request; one with no quantity set gets
            // the error after the loop, which is how a failed lookup is played.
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
        // nextNumber goes out as the whole body, so it must be valid JSON by itself, such as 14.
        if (below == "/stock/vouchers/next-number")
            return testing_support::ScriptedReply::json(200, nextNumber);
        return std::nullopt;
    });
}

// Passing nullptr takes the handler away, and the company's own answers apply again from the next
// request.
void StockBooks::answer(RequestHandler handler) {
    std::lock_guard lock(mutex);
    extra = std::move(handler);
}

void StockBooks::setOnHand(const std::string &item, std::optional<std::string> balance) {
    std::lock_guard lock(mutex);
    if (balance)
        onHand[item] = *balance;
    else
        onHand.erase(item);
}

// Later matches overwrite earlier ones, so the last body wins; with no match, or a body that is
// not a JSON object, the result is empty. The size is compared first because the subtraction would
// wrap around on a shorter path.
QJsonObject StockBooks::body(const std::string &method, const std::string &ending) const {
    QJsonObject found;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.size() >= ending.size() &&
            request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
            found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return found;
}
int StockBooks::count(const std::string &method, const std::string &ending) const {
    int n = 0;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.size() >= ending.size() &&
            request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
            ++n;
    return n;
}

QLineEdit *focusedField() {
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

void typeAndPress(const QString &text, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QLineEdit *field = focusedField();
    ASSERT_TRUE(field);
    field->selectAll();
    // Typing nothing would leave the selected old text in place, so an empty text is entered with
    // Backspace.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        typeText(field, text);
    QTest::keyClick(field, key, modifiers);
    settleEvents();
}

void tabIntoCell(ui::LinesController &screen, ui::CellPosition cell, const QMap<QWidget *, QString> &typed) {
    // Thirty steps bound the walk when the cell is never reached. Typing a field's prepared text
    // also moves on, as typeAndPress ends with Tab by default, so a round sends just one Tab
    // either way.
    for (int i = 0; i < 30 && focusedCell(screen) != cell; ++i) {
        QWidget *at = QApplication::focusWidget();
        if (typed.contains(at)) {
            typeAndPress(typed.value(at));
        } else {
            press(Qt::Key_Tab);
            settleEvents();
        }
        // What a field read (a customer's record) is given once it came, as a user's quick keys are.
        testing_support::spinUntil([&] { return !ui::InputGate::keeps(screen); }, 5000);
    }
    ASSERT_TRUE(reaches(screen, cell.column, cell.row))
        << (focusedCell(screen) ? ui::rawValue(focusedCell(screen)->column).toStdString() + " " +
                                      std::to_string(focusedCell(screen)->row)
                                : std::string("no cell"))
        << " " << screen.message->text().toStdString();
}

int sentWith(const ReportBooks &data, const std::string &start, const std::string &part) {
    int n = 0;
    for (const std::string &line : data.sent())
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos)
            ++n;
    return n;
}

} // namespace ui_testing
