// The question a changed screen asks when its tab is closed names that screen's own document, not another's.
#include "AccountingKit/Texts.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/salesreports/TaxRegistrationController.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class UnsavedQuestionsTest : public ShellFixture {
protected:
    UnsavedQuestionsTest() : ShellFixture(u"unsavedQuestions"_s) {}
};
UI_BOTH_LANGUAGES(UnsavedQuestionsTest);

} // namespace

// A field changed on each screen, then Ctrl+W: the question names the tax registration, the cheque
// operation; Cancel keeps the tab and its changes.
TEST_P(UnsavedQuestionsTest, ClosingAChangedTabAsksAboutItsOwnDocument) {
    server.accounts = R"([{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    server.companyReplies["/electronic-invoices/registration"] =
        R"({"registration":{"taxpayer":"incomeTax","sellerName":"النور","taxNumber":"123","incomeSource":"77",)"
        R"("clientId":"cid","hasSecret":true,"startDate":"2026-01-01","sendsOnSave":true}})";
    // Changing the registration is a right of its own, beyond seeing its screen.
    server.grant(R"(["invoices.register",)" + everyPermission().substr(1));
    openCompany();
    using Change = std::function<void(ui::ScreenController *)>;
    const auto typeLine = [](QLineEdit *field) {
        field->setFocus();
        typeText(field, u"Changed"_s);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Change change;
        QString question;
    };
    const QList<Case> cases{
        {"tax registration", ui::ScreenKind::taxRegistration,
         [&](ui::ScreenController *s) {
             typeLine(qobject_cast<ui::TaxRegistrationController *>(s)->form()->sellerName);
         },
         u"taxRegistration.unsaved"_s},
        {"cheque deposit", ui::ScreenKind::deposit,
         [&](ui::ScreenController *s) {
             typeLine(qobject_cast<ui::ChequeOperationController *>(s)->notesField);
         },
         u"cheque.operation.unsaved"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScreenController *screen = openInOwnTab(*app, c.kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        c.change(screen);
        testing_support::spinUntil([&] { return screen->hasUnsavedChanges(); }, 3000);
        ASSERT_TRUE(screen->hasUnsavedChanges());
        const qsizetype tabs = app->tabs.size();
        QPointer<ui::ScreenController> shown(screen);

        press(Qt::Key_W, Qt::ControlModifier);
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->messageLabel()->text(), kit::text(c.question));
        saveScreenshot(question, u"unsaved-"_s + c.question);
        const QPointer<ui::Alert> asked(question);
        QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
        // The question goes once the close it belongs to has ended.
        testing_support::spinUntil([&] { return !asked && !shell_testing::shownAlert(); }, 3000);
        EXPECT_FALSE(asked) << "the close went on after its question";
        EXPECT_EQ(app->tabs.size(), tabs) << "Cancel keeps the tab";
        EXPECT_TRUE(shown && shown->hasUnsavedChanges()) << "and its changes";
    }
}
