// Stepping from a document whose party, bank, store and cost centre have short names to one whose names are
// of 60 letters, with the key a user steps with, at the window's three sizes: the header's rows stay where
// they were and each name stays on its field's line, giving way within its room. So too where a new
// document's party of a 60-letter name has a balance of billions, which reads whole. A voucher's long name
// takes its row to the form's edge, and amounts of tens of billions move no field beside them.
#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/PickField.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/InvoiceSupport.h"
#include "ui/ShellSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

std::string longName(bool arabic) {
    return arabic ? "الشركة الوطنية للتجارة والمقاولات العامة والتوريدات رقم 1"
                  : "Al-Noor National Company for Trade and General Contracting 1";
}

// An account's name as the server writes it: a short one, or one of 60 letters.
std::string named(const std::string &id, const std::string &code, bool isLong) {
    return R"({"id":")" + id + R"(","code":")" + code + R"(","nameAr":")" +
           (isLong ? longName(true) : "الأمل") + R"(","nameEn":")" + (isLong ? longName(false) : "Amal") +
           R"("})";
}

// A receipt of billions from the party, in cost centre 1 (short) or 2 (long).
std::string receipt(const std::string &id, int number, bool isLong) {
    return R"({"id":")" + id +
           R"(","version":1,"kind":"receipt","status":"posted","date":"2026-03-15",)"
           R"("number":)" +
           std::to_string(number) + R"(,"branchId":"b1","costCentreId":")" + (isLong ? "c2" : "c1") +
           R"(","party":)" + named(isLong ? "p2" : "p1", isLong ? "3.2" : "3.1", isLong) +
           R"(,"total":"987654321098.125","cashAmount":"987654321098.125","cashAccount":)" +
           named("a11", "1.1", false) +
           R"(,"otherAmount":"0","chequesAmount":"0","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z",)"
           R"("cheques":[],"lines":[],"commissionPercent":"0","commission":"0","isCommissionTyped":false})";
}

// A deposit at a bank of a short or a long name, in its cost centre.
std::string deposit(const std::string &id, int number, bool isLong) {
    return R"({"id":")" + id +
           R"(","version":1,"kind":"deposit","direction":"received","status":"posted",)"
           R"("date":"2026-03-15","number":)" +
           std::to_string(number) + R"(,"branchId":"b1","costCentreId":")" + (isLong ? "c2" : "c1") +
           R"(","account":)" + named(isLong ? "k2" : "k1", isLong ? "1.3.2" : "1.3", isLong) +
           R"(,"total":"0","notes":"","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":[]})";
}

// A sale to the party in the cost centre.
std::string sale(const std::string &id, int number, bool isLong) {
    return savedInvoice(id, "sale", number, "posted", 1,
                        R"("party":)" + named(isLong ? "p2" : "p1", isLong ? "3.2" : "3.1", isLong) +
                            R"(,"costCentreId":")" + (isLong ? "c2" : "c1") + R"(",)");
}

// A stock receipt into the main store or one of a long name.
std::string stockIn(const std::string &id, int number, bool isLong) {
    std::string made = stockVoucher(id, "in", number);
    if (isLong)
        made.replace(made.find(R"("storeId":"s1")"), 14, R"("storeId":"s3")");
    return made;
}

const std::string stores =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true},)"
    R"({"id":"s3","number":3,"nameAr":")" +
    longName(true) + R"(","nameEn":")" + longName(false) + R"(","branchId":"b1","isActive":true}])";

// A party's account as the chart lists it, of a short name or one of 60 letters.
std::string party(const std::string &id, const std::string &code, const std::string &type, bool isLong) {
    std::string made = named(id, code, isLong);
    made.pop_back();
    return made + R"(,"type":")" + type + R"(","class":")" + (type == "supplier" ? "liabilities" : "assets") +
           R"(","isGroup":false,"isActive":true})";
}

// A field and the name beside it.
struct Named {
    const QWidget *field;
    const QWidget *name;
};

// Where each view stands in the window, down from its top.
QList<int> rowsOf(const QList<const QWidget *> &views, const QWidget *window) {
    QList<int> ys;
    for (const QWidget *view : views)
        ys.append(view->mapTo(window, QPoint()).y());
    return ys;
}

// The names whose middle stands off their field's line.
QStringList offTheirLine(const QList<Named> &names, const QWidget *window) {
    QStringList off;
    for (const Named &each : names) {
        const QRect field(each.field->mapTo(window, QPoint()), each.field->size());
        const int middle = each.name->mapTo(window, QPoint()).y() + each.name->height() / 2;
        if (middle < field.top() || middle > field.bottom())
            off.append(u"'%1' at %2 beside a field over %3-%4"_s.arg(each.name->property("text").toString())
                           .arg(middle)
                           .arg(field.top())
                           .arg(field.bottom()));
    }
    return off;
}

} // namespace

class SteppedNamesTest : public ShellFixture {
protected:
    SteppedNamesTest() : ShellFixture(u"stepped-names"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        // Every screen's, and a new sale's.
        server.grant(everyPermission().insert(1, R"("sales.manage",)"));
        server.companyReplies["/cost-centres"] =
            R"([{"id":"c1","code":"1","nameAr":"الإدارة","nameEn":"Office","isActive":true},)"
            R"({"id":"c2","code":"2","nameAr":")" +
            longName(true) + R"(","nameEn":")" + longName(false) + R"(","isActive":true}])";
        // The parties a new document takes by code: a short name and balance, or billions and 60 letters.
        server.accounts = '[' + party("p1", "3.1", "customer", false) + ',' +
                          party("p2", "3.2", "customer", true) + ',' + party("s1", "2.1", "supplier", false) +
                          ',' + party("s2", "2.2", "supplier", true) + ']';
        for (const char *id : {"p1", "p2", "s1", "s2"})
            server.companyReplies[std::string("/accounts/") + id + "/branches"] = "[]";
        server.companyReplies["/accounts/p1/balance"] = R"({"balance":"250"})";
        server.companyReplies["/accounts/p2/balance"] = R"({"balance":"9876543210.125"})";
        server.companyReplies["/accounts/s1/balance"] = R"({"balance":"-250"})";
        server.companyReplies["/accounts/s2/balance"] = R"({"balance":"-1234567890.500"})";
        openCompany();
    }
};
UI_BOTH_LANGUAGES(SteppedNamesTest);

TEST_P(SteppedNamesTest, AStepToLongNamesMovesNoRowOfTheHeader) {
    const struct {
        const char *name;
        ui::ScreenKind kind;
        std::string path;
        std::function<std::string(const std::string &, int, bool)> document;
        // The names beside their fields, then the views under them whose rows must stay.
        std::function<QList<Named>(ui::ScreenController *)> names;
        std::function<QList<const QWidget *>(ui::ScreenController *)> under;
    } cases[] = {{"receipt", ui::ScreenKind::receipts, "/vouchers/step", receipt,
                  [](ui::ScreenController *screen) {
                      auto *voucher = qobject_cast<ui::VoucherController *>(screen);
                      return QList<Named>{{voucher->partyField, voucher->partyField->nameLabel},
                                          {voucher->centreField, voucher->centreName}};
                  },
                  [](ui::ScreenController *screen) {
                      auto *voucher = qobject_cast<ui::VoucherController *>(screen);
                      return QList<const QWidget *>{voucher->totalField, voucher->cashField, voucher->table};
                  }},
                 {"deposit", ui::ScreenKind::deposit, "/cheque-operations/step", deposit,
                  [](ui::ScreenController *screen) {
                      auto *operation = qobject_cast<ui::ChequeOperationController *>(screen);
                      return QList<Named>{{operation->accountField, operation->accountField->nameLabel},
                                          {operation->centreField, operation->centreName}};
                  },
                  [](ui::ScreenController *screen) {
                      auto *operation = qobject_cast<ui::ChequeOperationController *>(screen);
                      return QList<const QWidget *>{operation->table};
                  }},
                 {"sale", ui::ScreenKind::sales, "/invoices/step", sale,
                  [](ui::ScreenController *screen) {
                      auto *invoice = qobject_cast<ui::InvoiceController *>(screen);
                      return QList<Named>{{invoice->partyField, invoice->partyField->nameLabel},
                                          {invoice->centreField, invoice->centreField->nameLabel}};
                  },
                  [](ui::ScreenController *screen) {
                      auto *invoice = qobject_cast<ui::InvoiceController *>(screen);
                      return QList<const QWidget *>{invoice->table};
                  }},
                 {"stock-in", ui::ScreenKind::stockIn, "/stock/vouchers/step", stockIn,
                  [](ui::ScreenController *screen) {
                      auto *voucher = qobject_cast<ui::StockVoucherController *>(screen);
                      return QList<Named>{{voucher->storeField, voucher->storeField->nameLabel}};
                  },
                  [](ui::ScreenController *screen) {
                      return QList<const QWidget *>{qobject_cast<ui::LinesController *>(screen)->table};
                  }}};
    for (const QSize size : {QSize(900, 560), QSize(1100, 700), QSize(1600, 1000)}) {
        app->main->resize(size);
        settleLayout(app->main);
        for (const auto &each : cases) {
            const QString shot =
                u"stepped-names-%1-%2"_s.arg(QString::fromLatin1(each.name)).arg(size.width());
            SCOPED_TRACE(shot.toStdString());
            server.companyReplies[each.path] = each.document("d507", 507, false);
            // The stock voucher's stores, read as it opens; the other screens read none.
            if (each.kind == ui::ScreenKind::stockIn)
                server.companyReplies["/stores"] = stores;
            else
                server.companyReplies.erase("/stores");
            ui::ScreenController *screen = openInOwnTab(*app, each.kind);
            ASSERT_TRUE(screen);
            testing_support::spinUntil(
                [&] { return !screen->isBusy && screen->screenTitle().contains(u"507"_s); }, 5000);
            ASSERT_TRUE(screen->screenTitle().contains(u"507"_s)) << screen->screenTitle().toStdString();
            settleScreen(*screen);
            settleLayout(app->main);
            // The fields with their names, then the views under them, as the screen has them now: on the
            // page, which a step shows from its top.
            const auto rows = [&] {
                QList<const QWidget *> views;
                for (const Named &name : each.names(screen))
                    views += {name.field, name.name};
                return rowsOf(views + each.under(screen), screen);
            };
            const QList<int> before = rows();
            EXPECT_EQ(offTheirLine(each.names(screen), app->main), QStringList());
            saveScreenshot(app->main, shot + u"-short"_s);

            // Previous, as the user steps, to the document of long names.
            letRequestsLand();
            server.companyReplies[each.path] = each.document("d506", 506, true);
            press(Qt::Key_BracketLeft, Qt::ControlModifier);
            testing_support::spinUntil(
                [&] { return !screen->isBusy && screen->screenTitle().contains(u"506"_s); }, 5000);
            ASSERT_TRUE(screen->screenTitle().contains(u"506"_s)) << screen->screenTitle().toStdString();
            settleScreen(*screen);
            settleLayout(app->main);
            const QList<Named> names = each.names(screen);
            EXPECT_EQ(names.front().name->property("text").toString(),
                      QString::fromStdString(longName(arabic())));
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(offTheirLine(names, app->main), QStringList());
            saveScreenshot(app->main, shot + u"-long"_s);
        }
    }
}

namespace {

kit::Decimal amount(const char *text) {
    return kit::Amount::api(QString::fromLatin1(text));
}

// A voucher's balance line: the balance with its side.
QString voucherLine(const kit::Decimal &balance) {
    kit::Texts &t = kit::Texts::shared();
    const kit::Decimal zero;
    return t(u"voucher.balance") + u": "_s + kit::Amount::show(balance < zero ? -balance : balance) + u' ' +
           t(balance > zero ? u"journal.debit" : u"journal.credit");
}

// A sale's customer line: the balance, the credit limit and the mobile where there is one.
QString customerLine(const kit::Decimal &balance, const kit::Decimal &limit, const QString &mobile = {}) {
    kit::Texts &t = kit::Texts::shared();
    return t(u"stock.balance") + u": "_s + kit::Amount::show(balance) + u"   "_s + t(u"invoice.creditLimit") +
           u": "_s + kit::Amount::show(limit) + (mobile.isEmpty() ? QString() : u"   "_s + mobile);
}

// What of a screen a party's late line concerns: the party's field, the line, and the views whose rows stay.
struct PartyParts {
    ui::AccountField *party;
    const QLabel *line;
    QList<const QWidget *> rows;
};

} // namespace

// A new document's party taken by its code, first one of a short name and a small balance, then one of a
// 60-letter name and a balance of billions, at the window's three sizes: the line read late reads whole,
// beside the name, which gives way, or under the party's row, and the header's rows stay where they were.
TEST_P(SteppedNamesTest, APartyOfBillionsReadsItsBalanceWholeAndMovesNoRow) {
    server.companyReplies["/stores"] = stores; // a sale asks for one
    server.companyReplies["/invoices/party/p1"] = R"({"balance":"250","creditLimit":"1000"})";
    server.companyReplies["/invoices/party/p2"] =
        R"({"balance":"-9876543210.125","creditLimit":"9876543210.125","mobile":"+966 50 123 4567"})";
    const auto ofVoucher = [](ui::ScreenController *screen) {
        auto *voucher = qobject_cast<ui::VoucherController *>(screen);
        return PartyParts{voucher->partyField,
                          voucher->balanceLabel,
                          {voucher->dateField, voucher->totalField, voucher->partyField,
                           voucher->partyField->nameLabel, voucher->cashField, voucher->table}};
    };
    const auto ofInvoice = [](ui::ScreenController *screen) {
        auto *invoice = qobject_cast<ui::InvoiceController *>(screen);
        return PartyParts{invoice->partyField,
                          invoice->partyInfo,
                          {invoice->dateField, invoice->partyField, invoice->partyField->nameLabel,
                           invoice->partyInfo, invoice->table}};
    };
    const struct {
        const char *name;
        ui::ScreenKind kind;
        std::function<PartyParts(ui::ScreenController *)> parts;
        const char *shortCode, *longCode;
        QString shortLine, longLine;
        QString figures; // what of the long line reads whole: a customer's mobile after them may give way
    } cases[] = {{"receipt", ui::ScreenKind::receipts, ofVoucher, "3.1", "3.2", voucherLine(amount("250")),
                  voucherLine(amount("9876543210.125")), QString()},
                 {"payment", ui::ScreenKind::payments, ofVoucher, "2.1", "2.2", voucherLine(amount("-250")),
                  voucherLine(amount("-1234567890.500")), QString()},
                 {"sale", ui::ScreenKind::sales, ofInvoice, "3.1", "3.2",
                  customerLine(amount("250"), amount("1000")),
                  customerLine(amount("-9876543210.125"), amount("9876543210.125"), u"+966 50 123 4567"_s),
                  customerLine(amount("-9876543210.125"), amount("9876543210.125"))},
                 {"quick-sale", ui::ScreenKind::quickSale, ofInvoice, "3.1", "3.2",
                  customerLine(amount("250"), amount("1000")),
                  customerLine(amount("-9876543210.125"), amount("9876543210.125"), u"+966 50 123 4567"_s),
                  customerLine(amount("-9876543210.125"), amount("9876543210.125"))}};
    for (const QSize size : {QSize(900, 560), QSize(1100, 700), QSize(1600, 1000)}) {
        app->main->resize(size);
        settleLayout(app->main);
        for (const auto &each : cases) {
            const QString shot =
                u"party-balance-%1-%2"_s.arg(QString::fromLatin1(each.name)).arg(size.width());
            SCOPED_TRACE(shot.toStdString());
            ui::ScreenController *screen = openInOwnTab(*app, each.kind);
            ASSERT_TRUE(screen);
            settleScreen(*screen);
            // A sale opens on none: a new one is started.
            const PartyParts parts = each.parts(screen);
            // A sale opens on none: a new one is started.
            if (auto *lines = qobject_cast<ui::LinesController *>(screen)) {
                testing_support::spinUntil([&] { return !screen->isBusy; }, 5000);
                if (!lines->isEditing) {
                    ASSERT_TRUE(ui::runCommand(screen->commands(), u"new"_s));
                }
                testing_support::spinUntil([&] { return lines->isEditing && !screen->isBusy; }, 3000);
                settleScreen(*screen);
            }
            const auto take = [&](const char *code, const QString &line) {
                parts.party->setFocus();
                parts.party->selectAll();
                typeText(parts.party, QString::fromLatin1(code));
                QTest::keyClick(parts.party, Qt::Key_Tab);
                testing_support::spinUntil([&] { return parts.line->text() == line && !screen->isBusy; },
                                           5000);
                settleScreen(*screen);
                settleLayout(app->main);
                ASSERT_EQ(parts.line->text(), line);
            };
            take(each.shortCode, each.shortLine);
            const QList<int> before = rowsOf(parts.rows, app->main);
            saveScreenshot(app->main, shot + u"-short"_s);

            take(each.longCode, each.longLine);
            EXPECT_EQ(parts.party->nameLabel->text(), QString::fromStdString(longName(arabic())));
            EXPECT_EQ(rowsOf(parts.rows, app->main), before);
            EXPECT_EQ(offTheirLine({{parts.party, parts.party->nameLabel}}, app->main), QStringList());
            // The line's figures read whole, in view, the name or the room beside them giving way.
            const auto *line = qobject_cast<const ui::ElidedLabel *>(parts.line);
            ASSERT_TRUE(line);
            const QString figures = each.figures.isEmpty() ? each.longLine : each.figures;
            EXPECT_TRUE(line->shownText().startsWith(figures)) << line->shownText().toStdString();
            EXPECT_TRUE(textInView(line));
            EXPECT_EQ(cutFigures(screen), QStringList());
            saveScreenshot(app->main, shot + u"-long"_s);
        }
    }
}

// A receipt and a payment at the smallest window: a saved one of a 60-letter party shows its name to the
// form's edge (no balance is read for it), and a new one's name takes what the balance beside it leaves;
// amounts of tens of billions typed into the total and the cash move no field beside them and read whole.
TEST_P(SteppedNamesTest, ALongPartyTakesItsRowAndTensOfBillionsMoveNoField) {
    app->main->resize(900, 560);
    settleLayout(app->main);
    const struct {
        const char *name;
        ui::ScreenKind kind;
        const char *wire;
        const char *code; // the party of a 60-letter name
    } cases[] = {{"receipt", ui::ScreenKind::receipts, "receipt", "3.2"},
                 {"payment", ui::ScreenKind::payments, "payment", "2.2"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        std::string saved = receipt("d506", 506, true);
        saved.replace(saved.find(R"("kind":"receipt")"), 16, R"("kind":")" + std::string(each.wire) + '"');
        server.companyReplies["/vouchers/step"] = saved;
        auto *voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, each.kind));
        ASSERT_TRUE(voucher);
        testing_support::spinUntil(
            [&] { return !voucher->isBusy && voucher->screenTitle().contains(u"506"_s); }, 5000);
        settleScreen(*voucher);
        settleLayout(app->main);
        QLabel *name = voucher->partyField->nameLabel;
        const QString text = QString::fromStdString(longName(arabic()));
        ASSERT_EQ(name->text(), text);
        // The form's edge, where its notes end.
        const auto farEdge = [&](const QWidget *view) {
            return view->mapTo(voucher, QPoint(arabic() ? 0 : view->width(), 0)).x();
        };
        const bool whole = name->fontMetrics().horizontalAdvance(text) <= name->contentsRect().width();
        EXPECT_TRUE(whole || farEdge(name) == farEdge(voucher->notesField))
            << "the name shows whole, or cut only at the form's edge: it ends at " << farEdge(name)
            << ", the form at " << farEdge(voucher->notesField);
        saveScreenshot(app->main, u"long-party-saved-"_s + QString::fromLatin1(each.name));

        letRequestsLand();
        // None saved: the screen opens on a new one.
        server.companyReplies.erase("/vouchers/step");
        voucher = qobject_cast<ui::VoucherController *>(openInOwnTab(*app, each.kind));
        ASSERT_TRUE(voucher);
        testing_support::spinUntil([&] { return voucher->isEditing && !voucher->isBusy; }, 5000);
        settleScreen(*voucher);
        name = voucher->partyField->nameLabel;
        voucher->partyField->setFocus();
        typeText(voucher->partyField, QString::fromLatin1(each.code));
        QTest::keyClick(voucher->partyField, Qt::Key_Tab);
        testing_support::spinUntil(
            [&] { return !voucher->balanceLabel->text().isEmpty() && !voucher->isBusy; }, 5000);
        settleScreen(*voucher);
        settleLayout(app->main);
        ASSERT_EQ(name->text(), text);
        // The name gives way to the balance alone, which ends at the form's edge or stands under the row.
        const auto *balance = qobject_cast<const ui::ElidedLabel *>(voucher->balanceLabel);
        ASSERT_TRUE(balance);
        const bool beside =
            balance->mapTo(voucher, QPoint()).y() < voucher->cashField->mapTo(voucher, QPoint()).y() &&
            balance->mapTo(voucher, QPoint()).y() + balance->height() >
                voucher->partyField->mapTo(voucher, QPoint()).y();
        EXPECT_EQ(farEdge(beside ? static_cast<const QWidget *>(balance) : name),
                  farEdge(voucher->notesField));
        EXPECT_TRUE(balance->shownText() == balance->text()) << balance->shownText().toStdString();
        const QList<const QWidget *> around{voucher->totalField,
                                            voucher->partyLabel,
                                            voucher->partyField,
                                            name,
                                            balance,
                                            voucher->cashField,
                                            voucher->cashAccountField,
                                            voucher->chequesField,
                                            voucher->chequeAccountLabel};
        const auto places = [&] {
            QList<QRect> found;
            for (const QWidget *view : around)
                found.append(QRect(view->mapTo(app->main, QPoint()), view->size()));
            return found;
        };
        const QList<QRect> before = places();
        const int shown = name->width();
        for (QLineEdit *amount : {voucher->totalField, voucher->cashField}) {
            amount->setFocus();
            amount->selectAll();
            typeText(amount, u"12345678901.25"_s);
            QTest::keyClick(amount, Qt::Key_Tab);
            settleScreen(*voucher);
            settleLayout(app->main);
            EXPECT_EQ(amount->text(), u"12,345,678,901.250"_s);
            EXPECT_FALSE(ui::figureCut(amount));
        }
        EXPECT_EQ(places(), before) << "the fields stand where they stood before the amounts";
        EXPECT_EQ(name->width(), shown);
        saveScreenshot(app->main, u"long-party-billions-"_s + QString::fromLatin1(each.name));
        letRequestsLand();
    }
}
