// What the treasury screens' tests share: the field that has the focus, typing into it as a user moves
// through a voucher (a receipt up to its cheque's amount), the last body sent to the screen's paths, the
// accounts their companies add and a fixture that shows one screen.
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
inline std::string chequeJson(const std::string &id, const std::string &number, const std::string &due,
                              const std::string &amount, const std::string &direction = "received",
                              const std::string &state = "open", const std::string &drawer = "Amal") {
    return R"({"id":")" + id + R"(","voucherId":"v1","direction":")" + direction + R"(","state":")" + state +
           R"(","number":")" + number + R"(","dueDate":")" + due + R"(","amount":")" + amount +
           R"(","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("bank":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)"
           R"("drawnOn":"Arab Bank","drawer":")" +
           drawer + R"("})";
}

// A cheque operation with a line for each cheque; a deposit has its bank account.
inline std::string chequeOperationJson(const std::string &id, const std::string &kind,
                                       const std::string &status, int number,
                                       const std::vector<std::string> &cheques,
                                       const std::string &direction = "received") {
    std::string lines;
    int n = 0;
    for (const std::string &c : cheques) {
        lines +=
            std::string(n ? "," : "") + R"({"lineNo":)" + std::to_string(n + 1) + R"(,"cheque":)" + c + "}";
        ++n;
    }
    std::string account;
    if (kind == "deposit" || kind == "clearingDeposit")
        account = R"("account":{"id":"k1","code":"1.3","nameAr":"بنك الإسكان","nameEn":"Housing Bank"},)";
    return R"({"id":")" + id + R"(","version":1,"kind":")" + kind + R"(","direction":")" + direction +
           R"(","status":")" + status + R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"branchId":"b1",)" + account +
           R"("total":"80.5","notes":"first","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":[)" +
           lines + "]}";
}

inline QLineEdit *focused() {
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into the field that has the focus (over its selected text; nothing typed leaves it as it is),
// then presses the key.
inline void enter(const QString &text, Qt::Key key = Qt::Key_Tab) {
    QLineEdit *field = focused();
    ASSERT_TRUE(field);
    field->selectAll();
    if (!text.isEmpty())
        typeText(field, text);
    QTest::keyClick(field, key);
    settleEvents();
}

// A receipt of 60 from the customer, 50 in cash and one cheque of 10 numbered 77, typed up to the
// cheque's amount, which has the focus.
inline void typeReceiptUpToTheChequeAmount(ui::VoucherController &screen) {
    screen.totalField->setFocus();
    enter(QStringLiteral("60"));
    typeText(screen.partyField, QStringLiteral("3.1"));
    QTest::keyClick(screen.partyField, Qt::Key_Tab);
    enter(QStringLiteral("50"));
    enter({});
    enter({});
    enter(QStringLiteral("10"));
    enter(QStringLiteral("01042026"));
    enter(QStringLiteral("77"));
}

// The last body of `method` sent to a path that holds `part`, as JSON.
inline QJsonObject lastBodyTo(const ReportBooks &data, const std::string &method, const std::string &part) {
    QJsonObject found;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.find(part) != std::string::npos)
            found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return found;
}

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
