// Every screen's account fields over the whole shell: a code typed in and left with Tab is taken at once,
// as the invoices' party field takes it.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// An account the field offers that it does not hold: active, no group unless the field takes groups.
std::optional<S::AccountInfo> anotherAccount(const ui::AccountField &field) {
    const std::optional<S::AccountInfo> &held = field.account();
    for (const S::AccountInfo &account : field.candidates())
        if (account.isActive && !account.isGroup && (!held || held->id != account.id))
            return account;
    return std::nullopt;
}

// A chart with an account of every type, so that each field, whatever it offers, has one to take.
std::string everyTypeOfAccount() {
    std::string chart = R"([{"id":"g1","code":"1","nameAr":"الأصول","nameEn":"Assets","type":"general",)"
                        R"("class":"assets","isGroup":true,"isActive":true})";
    int n = 0;
    for (const char *type : {"general", "customer", "bank", "supplier", "employee", "salesman"}) {
        const std::string number = std::to_string(++n);
        chart += R"(,{"id":"a)" + number + R"(","code":"1.)" + number + R"(","nameAr":"حساب )" + number +
                 R"(","nameEn":"Account )" + number + R"(","type":")" + type +
                 R"(","class":"assets","isGroup":false,"isActive":true})";
    }
    return chart + "]";
}

} // namespace

class AccountFieldWalkTest : public ShellFixture {
protected:
    AccountFieldWalkTest() : ShellFixture(u"accountFieldWalk"_s) {}
};
UI_BOTH_LANGUAGES(AccountFieldWalkTest);

TEST_P(AccountFieldWalkTest, EveryScreensAccountFieldTakesATypedCodeWithTab) {
    server.grant(everyPermission());
    server.accounts = everyTypeOfAccount();
    openCompany();
    app->main->resize(1600, 1000);
    int tried = 0;
    forEachBuiltScreen(*app, [&](ui::ScreenKind, ui::ScreenController *screen) {
        for (ui::AccountField *field : screen->findChildren<ui::AccountField *>()) {
            if (!field->isVisible() || !field->isEnabled() || field->isReadOnly() || presentsSheet(screen))
                continue;
            const std::optional<S::AccountInfo> wanted = anotherAccount(*field);
            if (!wanted)
                continue;
            SCOPED_TRACE(wanted->code.toStdString());
            ++tried;
            QApplication::setActiveWindow(field->window());
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            typeText(field, wanted->code);
            QTest::keyClick(field, Qt::Key_Tab);
            testing_support::spinUntil(
                [&] { return field->account() && field->account()->id == wanted->id && !screen->isBusy; },
                3000);
            ASSERT_TRUE(field->account()) << "the typed code is not taken";
            EXPECT_EQ(field->account()->id, wanted->id);
            EXPECT_EQ(field->text(), wanted->code);
            if (field->nameLabel->isVisible()) {
                EXPECT_EQ(field->nameLabel->text(),
                          kit::Texts::shared().name(wanted->nameAr, wanted->nameEn));
            }
            EXPECT_FALSE(field->popup->isVisible()) << "the choices stay open";
            // Whatever the taken account opened (a question, a sheet) is closed for the next field.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *sheet = qobject_cast<QDialog *>(top); sheet && sheet->isVisible())
                    sheet->reject();
        }
    });
    EXPECT_GT(tried, 0) << "the walk found the screens' account fields";
}
