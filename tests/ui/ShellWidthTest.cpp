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
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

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

namespace {

// The arrow the style draws, as the icon of a button of `size` shows it.
QImage styleArrow(QStyle::PrimitiveElement arrow, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.rect = QRect(QPoint(), size);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(arrow, &option, &painter);
    painter.end();
    return pixmap.toImage();
}

} // namespace

// At the smallest window the menu bar's titles do not all fit: its overflow button's arrow points the way
// the titles read on, right in English, left in Arabic, as Qt's own extension arrows do; and the other way
// once the language is switched.
TEST_P(ShellWidthTest, TheMenuBarsOverflowArrowPointsTheWayTheTitlesReadOn) {
    openCompany();
    app->main->resize(900, 560);
    settleLayout(app->main);
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "after a language switch" : "as opened");
        if (switched) {
            app->runEntry(u"language"_s);
            settleLayout(app->main);
        }
        const bool rightToLeft = kit::Texts::shared().language().isRightToLeft();
        auto *more = app->main->menuBar()->findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
        ASSERT_TRUE(more);
        const QSize size = more->iconSize();
        const QImage shown = more->icon().pixmap(size).toImage();
        const QImage onward =
            styleArrow(rightToLeft ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, size);
        const QImage back =
            styleArrow(rightToLeft ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft, size);
        ASSERT_NE(onward, back);
        EXPECT_EQ(shown.convertToFormat(onward.format()), onward)
            << (rightToLeft ? "left in Arabic" : "right in English");
        // The button as the bar shows it once the titles overflow (the bar may show them all here).
        if (!more->isVisible())
            more->resize(more->sizeHint());
        saveScreenshot(more->isVisible() ? static_cast<QWidget *>(app->main->menuBar()) : more,
                       u"menu-bar-overflow"_s + (switched ? u"-switched"_s : QString()));
    }
}
