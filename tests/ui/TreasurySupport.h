// What the treasury screens' tests share: the field that has the focus, typing into it as a user moves
// through a voucher (a receipt up to its cheque's amount, a cash receipt and its saved copy), the last body
// sent to the screen's paths, the accounts their companies add and a fixture that shows one screen.
#pragma once

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/ReportSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace ui_testing {

// Accounts the treasury tests' companies add to the small chart: a customer and a bank account.
inline const std::string customerAccount =
    R"(,{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co","type":"customer","class":"assets",)"
    R"("isGroup":false,"isActive":true})";
inline const std::string bankAccount =
    R"(,{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank","type":"bank","class":"assets",)"
    R"("isGroup":false,"isActive":true})";

// A cheque of the register as the server writes it, drawn by Amal Co on the Housing Bank.
std::string chequeJson(const std::string &id, const std::string &number, const std::string &due,
                       const std::string &amount, const std::string &direction = "received",
                       const std::string &state = "open", const std::string &drawer = "Amal");

// A cheque operation with a line for each cheque; a deposit has its bank account, an endorsement the same
// account as its endorsee.
std::string chequeOperationJson(const std::string &id, const std::string &kind, const std::string &status,
                                int number, const std::vector<std::string> &cheques,
                                const std::string &direction = "received");

// The company of the cheque operation screens and their list: the bank account, the rights to cheques,
// voids, approvals and reports, and approval required.
ReportBooks::Setup chequeOperationsCompany();

QLineEdit *focused();

// Types into the field that has the focus (over its selected text; nothing typed leaves it as it is),
// then presses the key.
void enter(const QString &text, Qt::Key key = Qt::Key_Tab);

// What a new voucher reads: the default accounts (the cash 1.1, cheques at the Arab Bank 1.2), number 8,
// and the customer's balance (250 in credit) and branches (none).
void replyVoucherReads(ReportBooks &data);

// A receipt of 60 from the customer, 50 in cash and one cheque of 10 numbered 77, typed up to the
// cheque's amount, which has the focus.
void typeReceiptUpToTheChequeAmount(ui::VoucherController &screen);

// A receipt of 100 in cash from the customer on 15 March 2026, reference R-1, typed into a new receipt
// once it has read its three default accounts; and that receipt as its save answers it.
void typeCashReceipt(ui::VoucherController &screen);
inline const std::string cashReceipt =
    R"({"id":"v1","version":1,"kind":"receipt","status":"posted","date":"2026-03-15","number":8,)"
    R"("branchId":"b1","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
    R"("total":"100","cashAmount":"100","cashAccount":{"id":"a11","code":"1.1","nameAr":"الصندوق",)"
    R"("nameEn":"Cash"},"otherAmount":"0","chequesAmount":"0","author":"Sam Carter",)"
    R"("createdAt":"2026-03-15T08:00:00Z","cheques":[],"lines":[],"commissionPercent":"0",)"
    R"("commission":"0","isCommissionTyped":false})";

// The last body of `method` sent to a path that holds `part`, as JSON.
QJsonObject lastBodyTo(const ReportBooks &data, const std::string &method, const std::string &part);

// A fixture for one treasury screen of the company: the books and a shell, the questions the screen asks
// (kept, and answered from `answers`), and its commands run to their end.
template <class Screen> class TreasuryScreenTest : public BothLanguages {
protected:
    explicit TreasuryScreenTest(ReportBooks::Setup setup) : data(std::move(setup)) {}

    ReportBooks data;
    ScreenStack shell;
    Screen *screen = nullptr;
    QStringList questions;
    QList<bool> answers;

    void SetUp() override {
        BothLanguages::SetUp();
        shell.books = data.books;
    }
    // Shows the screen at the size under the shell and waits for its first job.
    void show(Screen *made, QSize size) {
        screen = made;
        screen->askConfirm = keptQuestions(questions, answers);
        shell.push(screen);
        showWindow(screen, size);
        idle(*screen);
    }
    void run(const QString &id) {
        std::optional<ui::Command> c = command(*screen, id);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->isEnabled()) << id.toStdString();
        testing_support::run(c->run());
        idle(*screen);
    }
};

} // namespace ui_testing
