/*
 * Writes the order JSON that the loopback server answers with and drives the fixture that shows an
 * order screen over it. The same JSON can be scripted as a reply or decoded into the view a screen
 * opens with. SetUp makes the company, open() needs it and pushes a screen into its shell, and the
 * later helpers read the screen that open() left in place.
 */
#include "ui/OrdersSupport.h"

namespace ui_testing {

// The amounts fit the totals in order(): 5 at 3 make 15, 16 percent of that is 2.4, and the two
// make 17.4.
std::string orderLine() {
    return R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":"5",)"
           R"("bonus":"0","price":"3","taxPercent":"16","total":"15","purchasePrice":"2","salePrice":"3","taxBySalePrice":false})";
}

// became goes in as raw JSON, so it must be a complete value; when it is empty the key is left
// out.
std::string order(const std::string &id, const std::string &kind, int number, const std::string &status,
                  const std::string &became, int version) {
    return R"({"id":")" + id + R"(","version":)" + std::to_string(version) + R"(,"kind":")" + kind +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"paymentMode":"cash","party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
           R"("attention":"Mr. Haddad","subject":"Spring stock","taxTreatment":"taxed","pricesIncludeTax":false,)"
           R"("notes":"Call first","total":"15","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
           R"("net":"15","tax":"2.4","grandTotal":"17.4",)" +
           (became.empty() ? std::string() : R"("became":)" + became + ",") +
           R"("author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":[)" + orderLine() + "]}";
}

Components::Schemas::OrderView orderView(const std::string &json) {
    return api::decodeJson<Components::Schemas::OrderView>(QByteArray::fromStdString(json));
}

ReportBooks::Setup orderCompany(bool mayManage, bool withCentres) {
    ReportBooks::Setup setup = stockCompany(withCentres);
    // Replaces the stock company's rights instead of adding to them.
    setup.permissions = {QStringLiteral("sales.view"), QStringLiteral("purchases.view"),
                         QStringLiteral("stock.manage"), QStringLiteral("audit.view"),
                         QStringLiteral("invoices.profit")};
    if (mayManage)
        setup.permissions += {QStringLiteral("sales.manage"), QStringLiteral("purchases.manage"),
                              QStringLiteral("sales.void"), QStringLiteral("purchases.void")};
    return setup;
}

void OrderScreenTest::SetUp() {
    BothLanguages::SetUp();
    useCompany(orderCompany());
}

void OrderScreenTest::TearDown() {
    // The company goes before the base fixture is torn down, the reverse of SetUp.
    company.reset();
    BothLanguages::TearDown();
}

void OrderScreenTest::useCompany(ReportBooks::Setup setup) {
    company = std::make_unique<StockBooks>(std::move(setup));
    // Scripted again for each company, as the replies are held by its own data.
    company->data.reply("GET " + orders + "/next-number", testing_support::ScriptedReply::json(200, "14"));
}

void OrderScreenTest::open(Components::Schemas::OrderKind kind,
                           std::optional<Components::Schemas::OrderView> saved) {
    screen = new ui::OrderController(data().books, kind, std::move(saved));
    // Answers yes to each question so that no prompt holds a test up; a test of the question
    // itself sets its own askConfirm after open().
    screen->askConfirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
    company->shell.push(screen);
    bindCommandKeys(*screen);
    showWindow(screen, {1240, 640});
    testing_support::spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 5000);
    idle(*screen);
}

QStringList OrderScreenTest::commandIds() {
    QStringList ids;
    // An empty entry is a separator, kept as a dash so that its position is compared too.
    for (const std::optional<ui::Command> &entry : screen->commands())
        ids.append(entry ? entry->id : QStringLiteral("-"));
    return ids;
}

// A command the screen does not have also gives false.
bool OrderScreenTest::enabled(const QString &id) {
    const std::optional<ui::Command> found = command(*screen, id);
    return found && found->isEnabled();
}

} // namespace ui_testing
