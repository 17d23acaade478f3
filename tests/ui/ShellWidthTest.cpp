// Screens with long figures at the smallest window, in both languages: the fixed asset card's figures of
// millions and the account statement's totals stand whole within the tab's view, neither out of it
// sideways nor cut short.
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/framework/StatementController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class ShellWidthTest : public ShellFixture {
protected:
    ShellWidthTest() : ShellFixture(u"width"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.grant(everyPermission());
        server.accounts =
            R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
            R"("class":"assets","isGroup":false,"isActive":true}])";
        server.statement =
            R"({"accountId":"a1","from":"2026-01-01","to":"2026-12-31",)"
            R"("openingBalance":"1250000","totalDebit":"13128250.5","totalCredit":"11878250.25",)"
            R"("closingBalance":"13128250.75","lines":[]})";
        server.companyReplies["/assets/step"] =
            R"({"id":"s1","number":12,"version":3,"card":{"code":"A-12","name":"Delivery van",)"
            R"("purchaseDate":"2024-01-15","cost":"12000000","lifeYears":5,"assetType":"Vehicle",)"
            R"("soldOn":"2026-02-01"},"yearly":"2400000","monthly":"200000","accumulated":"4800000",)"
            R"("net":"7200000"})";
    }
};
UI_BOTH_LANGUAGES(ShellWidthTest);

} // namespace

TEST_P(ShellWidthTest, AnAssetsFiguresAndAStatementsTotalsStandWholeAtTheSmallestWindow) {
    openCompany();
    app->main->resize(900, 560);
    settleLayout(app->main);

    app->makeScreen(ui::ScreenKind::asset);
    auto *card = qobject_cast<ui::AssetController *>(app->topScreen());
    ASSERT_TRUE(card);
    testing_support::spinUntil([&] { return card->saved && !card->isBusy; }, 5000);
    settleScreen(*card);
    ASSERT_TRUE(card->saved);
    EXPECT_EQ(card->yearly->text(), u"2,400,000.000"_s);

    app->select(app->newTab());
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    auto *statement = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(statement);
    testing_support::spinUntil([&] { return statement->statement && !statement->isBusy; }, 5000);
    settleScreen(*statement);
    ASSERT_TRUE(statement->statement);
    ui::Tab *statementTab = app->tab;

    // At the smallest window and at a large one.
    for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        const QString at = u"-%1"_s.arg(size.width());
        app->main->resize(size);
        app->select(app->tabs.first());
        settleScreen(*card);
        EXPECT_EQ(sidewaysFaults(card), QStringList());
        // Each figure within its field.
        for (QLineEdit *figure : {card->yearly, card->monthly, card->value, card->accumulated, card->net})
            EXPECT_LE(figure->fontMetrics().horizontalAdvance(figure->text()), figure->width() - 8)
                << figure->text().toStdString();
        saveScreenshot(app->main, u"asset-figures"_s + at);
        app->select(statementTab);
        settleScreen(*statement);
        EXPECT_EQ(sidewaysFaults(statement), QStringList());
        saveScreenshot(app->main, u"statement-totals"_s + at);
    }
}
