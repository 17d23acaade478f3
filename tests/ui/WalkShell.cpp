// Not a test: the program's shell over the held-questions trading company on the loopback server, every
// answer late, open on the company until its window is closed, for walking the screens by hand in a real
// window. It never runs under ctest (a disabled case); docs/development.md says how to start it.
//   ACCOUNTING_WALK_LATE_MS   how late every answer comes, in milliseconds (700)
//   ACCOUNTING_WALK_LANGUAGE  ar or en (ar)
//   ACCOUNTING_WALK_SIZE      the main window's size, WIDTHxHEIGHT (1600x1000)
//   ACCOUNTING_WALK_DARK      1 for the dark appearance
//   ACCOUNTING_WALK_SETTINGS  the folder of its settings, kept from run to run so the tabs come back
//                             (/tmp/accounting-walk); the lock's and the sign-in's password is "secret"
//   ACCOUNTING_WALK_FAILING   a file: while it exists, every GET whose path holds one of its lines (e.g.
//                             /stores) fails with a server error, so that a screen's opening fails until
//                             the file is removed (none by default)
// Sales and purchases are saved and read back as sent, and printed as a page; a receipt voucher is saved as
// one of 100 in cash; backups are made, listed and copied (the workspace keeps them). Amal Co (3.1) buys on
// credit, with the Arab Bank's holder (1.2) as its salesman; a credit sale to it above 100 is refused over
// its credit limit until "Save anyway". Items A1, B2 and S9; a code starting with H hangs past the program's
// time-out, one starting with E fails on the server, any other is unknown; suppliers 2.1.901 and 2.2.17 (a
// 62-letter name); receipts 506 from a customer of a 60-letter name and 507 from Amal Co, stepped to
// with Previous and Next; a trial balance of 300 accounts in hundreds of millions; an employee (3.1) and a
// job card (17), cards of several pages.
#include "AccountingKit/Decimal.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "core/Coding.h"
#include "ui/AdminSupport.h"
#include "ui/HeldShell.h"
#include "ui/ShellSupport.h"
#include "ui/TreasurySupport.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

QString setting(const char *name, const QString &otherwise) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? otherwise : value;
}

const std::string longCustomerAr = "الشركة الوطنية للتجارة والمقاولات العامة والتوريدات رقم 1";
const std::string longCustomerEn = "Al-Noor National Company for Trade and General Contracting 1";

std::string trialBalance() {
    std::string rows;
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        rows += std::string(i > 1 ? "," : "") + R"({"accountId":"t)" + n + R"(","code":"5.)" + n +
                R"(","nameAr":"حساب المصروفات العامة رقم )" + n + R"(","nameEn":"General expenses account )" +
                n + R"(","level":2,"isGroup":false,"openingDebit":"98765432)" + n +
                R"(.125","openingCredit":"0","debit":"2137256)" + n +
                R"(.5","credit":"0","closingDebit":"26109026)" + n + R"(.5","closingCredit":"0"})";
    }
    return R"({"from":"2026-01-01","to":"2026-12-31","openingDebit":"0","openingCredit":"0","debit":"0",)"
           R"("credit":"0","closingDebit":"0","closingCredit":"0","rows":[)" +
           rows + "]}";
}

// The invoices saved, answered back as they were sent.
class Invoices {
public:
    explicit Invoices(const StockBooks &company) : company(company) {}

    std::optional<ScriptedReply> answer(const RecordedRequest &request) {
        // What the program asks, for reading beside what the window showed.
        std::printf("%s %s\n", request.method.c_str(), request.target.c_str());
        if (request.method == "POST" || request.method == "PUT")
            std::printf("  %s\n", request.body.c_str());
        std::fflush(stdout);
        if (failing(request))
            return ScriptedReply::error(500, "server.error");
        if (const std::optional<ScriptedReply> kept = backup(request))
            return kept;
        if (request.path == ReportBooks::base + "/items/by-code") {
            const std::string code = request.query.substr(request.query.find("code=") + 5);
            if (code.rfind('H', 0) == 0) {
                ScriptedReply hung = ScriptedReply::error(404, "notFound");
                hung.delayMs = 65000;
                return hung;
            }
            if (code.rfind('E', 0) == 0)
                return ScriptedReply::error(500, "server.failed");
        }
        if (request.method == "POST" && request.path == ReportBooks::base + "/vouchers")
            return ScriptedReply::json(200, cashReceipt);
        if (const std::optional<ScriptedReply> receipt = steppedReceipt(request))
            return receipt;
        const std::string invoices = ReportBooks::base + "/invoices";
        if (request.path.rfind(invoices, 0) == 0 && request.path.size() > 5 &&
            request.path.compare(request.path.size() - 5, 5, "/file") == 0)
            return ScriptedReply::file("application/pdf", pdfBytes().toStdString());
        // No item of the company has serial numbers.
        if (request.path.rfind(ReportBooks::base + "/stock/serials/", 0) == 0)
            return ScriptedReply::json(200, "[]");
        if (request.path.rfind(invoices, 0) != 0)
            return std::nullopt;
        const std::string id = request.path.substr(std::min(request.path.size(), invoices.size() + 1));
        if (id.rfind("item/", 0) == 0) {
            const auto held = company.onHand.find(id.substr(5));
            return ScriptedReply::json(200, R"({"available":")" +
                                                (held == company.onHand.end() ? "0" : held->second) +
                                                R"(","discount":"0","discountIsPercent":false,"offers":[]})");
        }
        if (id == "party/p1")
            return ScriptedReply::json(200, R"({"balance":"250","creditLimit":"1000","paysCash":false,)"
                                            R"("salesman":{"id":"a12","code":"1.2","nameAr":"البنك العربي",)"
                                            R"("nameEn":"Arab Bank"}})");
        std::lock_guard lock(mutex);
        if (request.method == "POST" && request.path == invoices) {
            const auto input = api::decodeJson<S::InvoiceInput>(QByteArray::fromStdString(request.body));
            if (input.partyAccountId == u"p1"_s && input.paymentMode == S::PaymentMode::credit &&
                !input.allowOverLimit.value_or(false) && net(input) > kit::Decimal(100))
                return ScriptedReply::error(422, "invoice.overCreditLimit");
            const std::string kind = request.query.substr(request.query.find("kind=") + 5);
            S::InvoiceView made = view(input, "w" + std::to_string(++count), 1, kind.substr(0, kind.find('&')));
            made.number = 100 + count;
            saved[made.id.toStdString()] = made;
            return ScriptedReply::json(200, api::encodeJson(made).toStdString());
        }
        // F5's list: the invoices saved of the kind asked, the newest first.
        if (request.method == "GET" && request.path == invoices) {
            const std::string kind = request.query.substr(request.query.find("kind=") + 5);
            std::string items;
            int listed = 0;
            for (auto each = saved.rbegin(); each != saved.rend(); ++each)
                if (api::wire(each->second.kind).toStdString() == kind.substr(0, kind.find('&')))
                    items += (listed++ ? "," : "") + api::encodeJson(each->second).toStdString();
            return ScriptedReply::json(200, R"({"totalCount":)" + std::to_string(listed) +
                                                R"(,"net":"0","tax":"0","grandTotal":"0","items":[)" + items +
                                                "]}");
        }
        const auto found = saved.find(id);
        if (found == saved.end())
            return std::nullopt;
        if (request.method == "PUT") {
            const auto update = api::decodeJson<S::InvoiceUpdate>(QByteArray::fromStdString(request.body));
            const S::InvoiceView before = found->second;
            found->second = view(update.invoice, id, before.version + 1, api::wire(before.kind).toStdString());
            found->second.number = before.number;
        }
        return ScriptedReply::json(200, api::encodeJson(found->second).toStdString());
    }

private:
    // Receipt 507 from Amal Co, the newest, and 506 before it from a customer of a 60-letter name.
    static std::optional<ScriptedReply> steppedReceipt(const RecordedRequest &request) {
        const std::string base = ReportBooks::base;
        const auto receipt = [](int number) {
            std::string made = cashReceipt;
            const auto replace = [&made](const std::string &from, const std::string &to) {
                made.replace(made.find(from), from.size(), to);
            };
            replace(R"("id":"v1")", R"("id":"v)" + std::to_string(number) + '"');
            replace(R"("number":8)", R"("number":)" + std::to_string(number));
            if (number == 506)
                replace(R"({"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"})",
                        R"({"id":"p2","code":"3.2","nameAr":")" + longCustomerAr + R"(","nameEn":")" +
                            longCustomerEn + R"("})");
            return ScriptedReply::json(200, made);
        };
        if (request.path == base + "/vouchers/v507" || request.path == base + "/vouchers/v506")
            return receipt(request.path.back() == '7' ? 507 : 506);
        if (request.path != base + "/vouchers/step" ||
            request.query.find("kind=receipt") == std::string::npos)
            return std::nullopt;
        const bool fromNewest = request.query.find("from=v507") != std::string::npos;
        const bool fromOlder = request.query.find("from=v506") != std::string::npos;
        if (request.query.find("go=previous") != std::string::npos)
            return fromOlder ? ScriptedReply::error(404, "notFound") : receipt(fromNewest ? 506 : 507);
        if (request.query.find("go=next") != std::string::npos)
            return fromOlder ? receipt(507) : ScriptedReply::error(404, "notFound");
        return receipt(request.query.find("go=first") != std::string::npos ? 506 : 507);
    }

    static bool failing(const RecordedRequest &request) {
        QFile file(qEnvironmentVariable("ACCOUNTING_WALK_FAILING"));
        if (request.method != "GET" || file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        const QString path = QString::fromStdString(request.path);
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (path.contains(line.trimmed()))
                return true;
        return false;
    }

    // The workspace's backups: a new one is listed first, and a copy of any is a few bytes.
    std::optional<ScriptedReply> backup(const RecordedRequest &request) {
        const std::string place = "/api/v1/workspaces/w1/backups";
        if (request.path.rfind(place, 0) != 0)
            return std::nullopt;
        std::lock_guard lock(mutex);
        if (request.path == place + "/plan")
            return ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})");
        if (request.path == place && request.method == "POST") {
            const std::string made = R"({"name":"b)" + std::to_string(++backups) +
                                     R"(.dump","at":"2026-12-31T08:00:00Z","bytes":6,"isAway":false})";
            backupList = "[" + made + (backupList == "[]" ? "]" : "," + backupList.substr(1));
            return ScriptedReply::json(200, made);
        }
        if (request.path == place)
            return ScriptedReply::json(200, backupList);
        return ScriptedReply::file("application/octet-stream", "backup");
    }

    static kit::Decimal amount(const QString &text) {
        return kit::Decimal::fromString(text).value_or(kit::Decimal(0));
    }
    static kit::Decimal net(const S::InvoiceInput &input) {
        kit::Decimal sum(0);
        for (const S::InvoiceLineInput &line : input.lines)
            sum += amount(line.quantity) * amount(line.price);
        return sum;
    }
    S::InvoiceView view(const S::InvoiceInput &input, const std::string &id, int version,
                        const std::string &kind) const {
        S::InvoiceView made = invoiceView(savedInvoice(id, kind, 0, "posted", version, "", "[]"));
        made.date = input.date;
        made.storeId = input.storeId;
        made.reference = input.reference;
        made.notes = input.notes;
        made.partyName = input.partyName;
        made.paymentMode = input.paymentMode.value_or(S::PaymentMode::cash);
        const std::map<QString, S::AccountName> parties = {
            {u"p1"_s, {u"p1"_s, u"3.1"_s, u"شركة الأمل"_s, u"Amal Co"_s}},
            {u"s1"_s, {u"s1"_s, u"2.1.901"_s, u"شركة الخليج"_s, u"Gulf Supplies"_s}},
        };
        if (const auto party = parties.find(input.partyAccountId.value_or(QString())); party != parties.end())
            made.party = party->second;
        if (input.salesmanId == u"a12"_s)
            made.salesman = S::AccountName{u"a12"_s, u"1.2"_s, u"البنك العربي"_s, u"Arab Bank"_s};
        kit::Decimal tax(0);
        for (const S::InvoiceLineInput &line : input.lines) {
            const auto item = std::find_if(company.items.begin(), company.items.end(), [&](const auto &each) {
                return each.second.find("\"" + line.itemId.toStdString() + "\"") != std::string::npos;
            });
            QJsonObject card;
            if (item != company.items.end())
                card = QJsonDocument::fromJson(QByteArray::fromStdString(item->second))
                           .object()
                           .value(u"card"_s)
                           .toObject();
            const QString total = (amount(line.quantity) * amount(line.price)).toString();
            S::InvoiceLineView shown;
            shown.itemId = line.itemId;
            shown.code = card.value(u"code"_s).toString();
            shown.name = card.value(u"name"_s).toString();
            shown.nameEn = card.value(u"nameEn"_s).toString();
            shown.unit = u"حبة"_s;
            shown.quantity = line.quantity;
            shown.bonus = line.bonus.value_or(u"0"_s);
            shown.price = line.price;
            shown.discount = line.discount.value_or(u"0"_s);
            shown.discountAmount = u"0"_s;
            shown.taxPercent = line.taxPercent.value_or(u"0"_s);
            shown.total = shown.net = total;
            shown.tax = (amount(total) * amount(shown.taxPercent) / kit::Decimal(100)).toString();
            tax += amount(shown.tax);
            made.lines.append(shown);
        }
        made.total = made.net = net(input).toString();
        made.tax = tax.toString();
        made.grandTotal = (net(input) + tax).toString();
        made.cashAmount = input.cashAmount.value_or(u"0"_s);
        return made;
    }

    const StockBooks &company;
    std::mutex mutex;
    std::map<std::string, S::InvoiceView> saved;
    int count = 0;
    std::string backupList = "[]";
    int backups = 0;
};

} // namespace

TEST(WalkShell, DISABLED_LateServer) {
    const kit::Language language = setting("ACCOUNTING_WALK_LANGUAGE", u"ar"_s) == u"en"_s
                                       ? kit::Language::en
                                       : kit::Language::ar;
    const QStringList size = setting("ACCOUNTING_WALK_SIZE", u"1600x1000"_s).split(u'x');
    const bool dark = setting("ACCOUNTING_WALK_DARK", u"0"_s) == u"1"_s;
    QSettings settings(setting("ACCOUNTING_WALK_SETTINGS", u"/tmp/accounting-walk"_s) + u"/walk.ini"_s,
                       QSettings::IniFormat);
    settings.setValue(u"darkMode"_s, dark);
    ui::applyAppearance(dark);
    ui::useLanguage(language);

    ReportBooks::Setup setup = held_shell::LockedShell::setup(true);
    setup.moreAccounts += "," + twoSuppliers;
    // The trial balance's accounts, so that a row's statement (F12) opens.
    for (int i = 1; i <= 300; ++i)
        setup.moreAccounts += R"(,{"id":"t)" + std::to_string(i) + R"(","code":"5.)" + std::to_string(i) +
                              R"(","nameAr":"حساب المصروفات العامة رقم )" + std::to_string(i) +
                              R"(","nameEn":"General expenses account )" + std::to_string(i) +
                              R"(","type":"general","class":"expenses","isGroup":false,"isActive":true})";
    // The menus open what the tests push directly.
    setup.permissions += {u"accounts.view"_s,    u"items.view"_s,       u"items.manage"_s,
                          u"treasury.view"_s,    u"journals.view"_s,    u"employees.view"_s,
                          u"employees.manage"_s, u"maintenance.view"_s, u"maintenance.manage"_s};
    // An employee and a job card, each of several pages.
    setup.moreAccounts += R"(,{"id":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
                          R"("type":"employee","class":"liabilities","isGroup":false,"isActive":true})";
    // The customer of receipt 506.
    setup.moreAccounts += R"(,{"id":"p2","code":"3.2","nameAr":")" + longCustomerAr + R"(","nameEn":")" +
                          longCustomerEn +
                          R"(","type":"customer","class":"assets","isGroup":false,"isActive":true})";
    StockBooks company(setup);
    ReportBooks &data = company.data;
    const std::string base = ReportBooks::base;
    held_shell::LockedShell::answerVouchers(data);
    data.reply("GET " + base + "/accounts/p2/balance",
               ScriptedReply::json(200, R"({"balance":"-987654321098.125","creditLimit":"0"})"));
    data.reply("GET " + base + "/accounts/p2/branches", ScriptedReply::json(200, "[]"));
    const std::string employee =
        R"({"accountId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil","version":4,)"
        R"("cardId":"k1","card":{"address":"Old street","jobTitle":"Clerk","pay":{"salary":"850"}}})";
    data.reply("GET " + base + "/employees/e1", ScriptedReply::json(200, employee));
    data.reply("PUT " + base + "/employees/e1", ScriptedReply::json(200, employee));
    data.reply("GET " + base + "/employee-sections", ScriptedReply::json(200, "[]"));
    const std::string rider = R"({"id":"c1","number":1,"version":1,"name":"Sami",)"
                              R"("motorcycles":[{"id":"m2","modelName":"Alpha","plate":"X2","vin":"VIN2BBB"}]})";
    data.reply("GET " + base + "/workshop-customers", ScriptedReply::json(200, "[" + rider + "]"));
    const std::string jobCard =
        R"({"id":"j1","number":17,"version":1,"staff":"Lina","customer":)" + rider + R"(,)"
        R"("motorcycleId":"m2","type":"warranty","receivedOn":"2026-01-10","isFinished":false,"cost":"0",)"
        R"("note1":"Old note","plan":{"tire":"front"},"parts":[],"total":"0"})";
    data.reply("GET " + base + "/job-cards/step", ScriptedReply::json(200, jobCard));
    data.reply("GET " + base + "/job-cards/j1", ScriptedReply::json(200, jobCard));
    data.reply("PUT " + base + "/job-cards/j1", ScriptedReply::json(200, jobCard));
    data.reply("GET " + base + "/reports/trial-balance", ScriptedReply::json(200, trialBalance()));
    // A sign-in after a log-out finds the company again.
    QStringList rights;
    for (const QString &right : setup.permissions)
        rights.append(u'"' + right + u'"');
    data.reply("GET /api/v1/auth/me",
               ScriptedReply::json(200, R"({"id":"u1","username":"sam","displayName":"Sam Carter",)"
                                        R"("language":"ar","isPlatformAdmin":false,"workspaces":[)"
                                        R"({"id":"w1","code":"W1","name":"النور","status":"ready",)"
                                        R"("isAdmin":true}]})"));
    data.reply("GET /api/v1/workspaces/w1/companies",
               ScriptedReply::json(200, R"([{"id":"c1","code":"01","nameAr":"شركة النور للتجارة",)"
                                        R"("nameEn":"Al Noor Trading","baseCurrency":"JOD",)"
                                        R"("requireApproval":false,"permissions":[)" +
                                            rights.join(u',').toStdString() + "]}]"));
    data.reply("GET " + base + "/fiscal-years",
               ScriptedReply::json(200, R"([{"id":"y26","name":"2026","startDate":"2026-01-01",)"
                                        R"("endDate":"2026-12-31","isLocked":false,"isClosed":false,)"
                                        R"("periods":[]}])"));
    Invoices invoices(company);
    company.answer([&invoices](const RecordedRequest &request) { return invoices.answer(request); });
    QSettings().setValue(u"server"_s, data.server.url().toString());
    QSettings().setValue(u"username"_s, u"sam"_s);
    data.server.answerLate(setting("ACCOUNTING_WALK_LATE_MS", u"700"_s).toInt());

    // The tabs are remembered under the server's address, whose port changes from run to run.
    settings.beginGroup(u"tabMemory"_s);
    const QString port = QString::number(data.server.port());
    for (const QString &key : settings.childKeys()) {
        QString moved = key;
        moved.replace(QRegularExpression(u"(127\\.0\\.0\\.1(%3A|%253A|:))\\d+"_s), u"\\1"_s + port);
        if (moved != key) {
            settings.setValue(moved, settings.value(key));
            settings.remove(key);
        }
    }
    settings.endGroup();

    QEventLoop running;
    auto app = std::make_unique<ui::AppController>(&settings);
    app->endProgram = [&running] { running.quit(); };
    app->start();
    // Signed in afresh, now that the user has the workspace, and opened from the picker as a user opens it
    // (with its year, under which the tabs are remembered).
    app->signedIn(testing_support::run(kit::Session::login(data.server.url(), u"sam"_s, u"secret"_s)));
    ui::CompanyPicker *picker = nullptr;
    testing_support::spinUntil(
        [&] {
            picker = app->plain ? app->plain->findChild<ui::CompanyPicker *>() : nullptr;
            return picker && !picker->isBusy() && picker->table()->rowCount() > 0;
        },
        60000);
    ASSERT_TRUE(picker);
    QTest::keyClick(picker->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 60000);
    ASSERT_TRUE(app->main);
    app->main->resize(size.value(0).toInt(), size.value(1).toInt());
    app->main->move(0, 0);
    std::printf("walking on %s, answers %s ms late\n", qPrintable(data.server.url().toString()),
                qPrintable(setting("ACCOUNTING_WALK_LATE_MS", u"700"_s)));
    std::fflush(stdout);
    running.exec();
    app.reset();
    settleEvents();
    company.answer(nullptr);
}
