#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/SaleButtonsView.h"
#include "AccountingUI/framework/TradeTexts.h"
#include "AccountingUI/shell/LockView.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

class ChoiceBarTest : public BothLanguages {};
class SaleButtonsViewTest : public BothLanguages {};

S::SaleButtonView saleButton(int i, std::optional<QString> display = std::nullopt) {
    S::SaleButtonView button;
    button.itemId = u"item-%1"_s.arg(i);
    button.code = u"C%1"_s.arg(i);
    button.name = u"صنف %1"_s.arg(i);
    button.nameEn = u"Item %1"_s.arg(i);
    button.salePrice = u"12.5"_s;
    button.displayName = std::move(display);
    return button;
}

S::ButtonPageView page(const QString &name, int buttons) {
    S::ButtonPageView shown;
    shown.id = name;
    shown.name = name;
    for (int i = 0; i < buttons; ++i)
        shown.buttons.append(saleButton(i));
    return shown;
}

} // namespace

TEST(TradeTexts, PercentHasOneFractionDigitAndLatinDigits) {
    const struct {
        const char16_t *value;
        QString shown;
    } cases[] = {{u"12.34", u"12.3%"_s}, {u"5", u"5.0%"_s},      {u"1234.5", u"1234.5%"_s},
                 {u"0", u"0.0%"_s},      {u"-2.25", u"-2.3%"_s}, {u"99.96", u"100.0%"_s}};
    for (kit::Language language : kit::Language::allCases()) {
        kit::Texts::shared().use(language);
        for (const auto &c : cases)
            EXPECT_EQ(percentText(*kit::Decimal::fromString(c.value)), c.shown)
                << QString::fromUtf16(c.value).toStdString();
    }
    kit::Texts::shared().use(kit::Language::ar);
}

TEST(TradeTexts, ElectronicStateNamesEveryStateAndNone) {
    auto &t = kit::Texts::shared();
    EXPECT_EQ(electronicStateName(std::nullopt), t(u"electronic.state.none"));
    for (S::ElectronicState state : {S::ElectronicState::waiting, S::ElectronicState::unanswered,
                                     S::ElectronicState::refused, S::ElectronicState::sent}) {
        S::ElectronicView view;
        view.state = state;
        view.message = u"stored message"_s; // the explanation is another text
        const QString key = u"electronic.state."_s + api::wire(state);
        ASSERT_TRUE(t.find(key)) << key.toStdString();
        EXPECT_EQ(electronicStateName(view), t(key));
    }
}

TEST_P(ChoiceBarTest, PicksByClickAndKeyAndShowsValuesWithoutPicking) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    QList<QString> picks;
    auto *bar = new ChoiceBar<QString>({u"cash"_s, u"credit"_s, u"card"_s, u"cash"_s},
                                       {u"Cash"_s, u"Credit"_s, u"Card"_s, u"Cash again"_s},
                                       [&](const QString &value) { picks.append(value); });
    column->addWidget(bar);
    column->addStretch(1);
    applyLayoutDirection(&window);
    showWindow(&window, {420, 80});

    EXPECT_EQ(bar->segmentCount(), 4);
    EXPECT_EQ(bar->selectedSegment(), -1) << "nothing is selected until a value is set or clicked";
    EXPECT_FALSE(bar->value());

    QTest::mouseClick(bar->segment(2), Qt::LeftButton);
    EXPECT_EQ(bar->value(), u"card"_s);
    EXPECT_EQ(picks, QList<QString>{u"card"_s});
    bar->segment(1)->setFocus();
    QTest::keyClick(bar->segment(1), Qt::Key_Space);
    EXPECT_EQ(picks, (QList<QString>{u"card"_s, u"credit"_s}));

    // Setting shows a value and is no pick; of two equal values the first; an unknown value selects none.
    const struct {
        std::optional<QString> value;
        int segment;
    } cases[] = {{u"cash"_s, 0}, {u"card"_s, 2}, {u"cheque"_s, -1}, {std::nullopt, -1}, {u"credit"_s, 1}};
    for (const auto &c : cases) {
        bar->setValue(c.value);
        EXPECT_EQ(bar->selectedSegment(), c.segment) << c.value.value_or(u"none"_s).toStdString();
        EXPECT_EQ(bar->value(), c.segment < 0 ? std::nullopt : std::optional(bar->values[c.segment]));
        int checked = 0;
        for (int i = 0; i < bar->segmentCount(); ++i)
            checked += bar->segment(i)->isChecked();
        EXPECT_EQ(checked, c.segment < 0 ? 0 : 1);
    }
    EXPECT_EQ(picks.size(), 2);

    // After none was selected a click still selects exactly one.
    bar->setValue(std::nullopt);
    QTest::mouseClick(bar->segment(3), Qt::LeftButton);
    EXPECT_EQ(bar->selectedSegment(), 3);
    EXPECT_EQ(picks.last(), u"cash"_s);

    // In Arabic the first segment stands at the right.
    const int first = bar->segment(0)->mapTo(&window, QPoint(0, 0)).x();
    const int second = bar->segment(1)->mapTo(&window, QPoint(0, 0)).x();
    EXPECT_EQ(first > second, arabic());
    bar->setEnabled(false);
    QTest::mouseClick(bar->segment(0), Qt::LeftButton);
    EXPECT_EQ(bar->selectedSegment(), 3) << "a disabled bar takes no click";
    bar->setEnabled(true);
    saveScreenshot(&window, u"choice-bar"_s);
}

// The chosen segment's face stands apart from the others in the dark appearance at least as clearly as in
// the light one, where Fusion shades it a tenth darker: on a dark face that tenth cannot be seen. So it does
// on a disabled bar (a saved document's), where the dark palette's highlight is grey; its label reads on it
// in the dark at least as well as in the light.
TEST_P(ChoiceBarTest, TheChosenSegmentStandsOutInBothAppearancesEnabledOrNot) {
    const QPalette before = QApplication::palette();
    const QString icons = QIcon::themeName();
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const auto contrast = [&](const QColor &a, const QColor &b) {
        const double one = luminance(a), two = luminance(b);
        return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
    };
    // [enabled][dark]
    double apart[2][2] = {{0, 0}, {0, 0}}, reads[2][2] = {{0, 0}, {0, 0}};
    for (const bool enabled : {true, false})
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (enabled ? ", enabled" : ", disabled"));
            applyAppearance(dark);
            QWidget window;
            auto *column = new QVBoxLayout(&window);
            auto *bar =
                new ChoiceBar<int>({0, 1, 2}, {u"Cash"_s, u"Credit"_s, u"Card"_s}, [](const int &) {});
            column->addWidget(bar);
            column->addStretch(1);
            applyLayoutDirection(&window);
            showWindow(&window, {360, 70});
            QTest::mouseClick(bar->segment(1), Qt::LeftButton);
            ASSERT_EQ(bar->value(), 1);
            bar->setEnabled(enabled);
            QTest::mouseMove(&window, QPoint(350, 65)); // no hover tint on either segment
            settleEvents();
            // A face's colour just inside its frame, away from the label, and its label's: the drawn colour
            // that stands out most from the face.
            const auto drawn = [&](int segment) {
                QPushButton *button = bar->segment(segment);
                const QImage picture = button->grab().toImage();
                const QColor face = picture.pixelColor(6, button->height() / 2);
                QColor ink = face;
                for (int y = 4; y < picture.height() - 4; ++y)
                    for (int x = 4; x < picture.width() - 4; ++x)
                        if (const QColor at = picture.pixelColor(x, y);
                            contrast(at, face) > contrast(ink, face))
                            ink = at;
                return std::pair{face, ink};
            };
            const auto [chosen, chosenInk] = drawn(1);
            const QColor other = drawn(0).first;
            apart[enabled][dark] = contrast(chosen, other);
            reads[enabled][dark] = contrast(chosenInk, chosen);
            if (enabled) {
                EXPECT_GT(contrast(QApplication::palette().color(QPalette::ButtonText), chosen), 4.5);
            }
            if (dark)
                saveScreenshot(&window, enabled ? u"choice-bar-chosen"_s : u"choice-bar-chosen-disabled"_s);
        }
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        EXPECT_GT(apart[enabled][0], 1.05) << "light";
        EXPECT_GE(apart[enabled][1], apart[enabled][0]) << "dark";
        if (!enabled) { // an enabled one stands at 4.5:1 from its face, as checked above
            EXPECT_GE(reads[enabled][1], reads[enabled][0]) << "the chosen label in the dark";
        }
    }
    QApplication::setPalette(before);
    QIcon::setThemeName(icons);
    QCoreApplication::sendPostedEvents();
}

// A push button's label keeps room from both its edges where its text is longer than the least button
// width: the lock view's log-out button, the item card's kind segments side by side.
TEST_P(ChoiceBarTest, AButtonsLabelKeepsRoomFromBothEdges) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *lock = new LockView(u"Sam Carter"_s, {}, [] {});
    column->addWidget(lock);
    auto *segments = new QWidget;
    auto *row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QList<QPushButton *> buttons{lock->logoutButton()};
    for (const char16_t *kind : {u"ready", u"rawMaterial", u"packing", u"service"}) {
        auto *segment = new QPushButton(kit::text(u"itemKind."_s + QString::fromUtf16(kind)));
        segment->setCheckable(true);
        row->addWidget(segment);
        buttons.append(segment);
    }
    row->addStretch(1);
    column->addWidget(segments);
    applyLayoutDirection(&window);
    showWindow(&window, {700, 360});
    for (QPushButton *button : std::as_const(buttons)) {
        SCOPED_TRACE(button->text().toStdString());
        // The label's ink inside the frame and its shade.
        const QRect ink = inkBounds(button->grab().toImage(), button->rect().adjusted(3, 3, -3, -3));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 9);
        EXPECT_GE(button->width() - 1 - ink.right(), 9);
    }
    saveScreenshot(&window, u"button-labels"_s);
}

// The lock view's password hint keeps room from the field's edge on its reading side, light and dark.
TEST_P(ChoiceBarTest, TheLockViewsPasswordHintKeepsRoomFromTheFieldsEdge) {
    LockView lock(u"Sam Carter"_s, {}, [] {});
    applyLayoutDirection(&lock);
    showWindow(&lock, {700, 400});
    QLineEdit *field = lock.passwordField();
    ASSERT_TRUE(field->text().isEmpty() && !field->placeholderText().isEmpty());
    saveScreenshot(&lock, u"lock-password-hint"_s);
    // The appearance is put back whatever the rounds find: later tests start from it.
    const QPalette before = QApplication::palette();
    const QString icons = QIcon::themeName();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        settleLayout(&lock);
        // The hint's ink inside the frame.
        const QRect ink = inkBounds(field->grab().toImage(), field->rect().adjusted(3, 3, -3, -3));
        if (ink.isEmpty()) {
            ADD_FAILURE() << "no hint drawn";
            continue;
        }
        const int gap = arabic() ? field->width() - 1 - ink.right() : ink.left();
        EXPECT_GE(gap, 8);
    }
    QApplication::setPalette(before);
    QIcon::setThemeName(icons);
    settleEvents();
}

TEST_P(SaleButtonsViewTest, ShowsPagesOfButtonsInRowsOfEightAndSellsThePressedOne) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *view = new SaleButtonsView;
    column->addWidget(view);
    column->addStretch(1);
    applyLayoutDirection(&window);
    showWindow(&window, {900, 200});
    EXPECT_TRUE(view->isHidden()) << "hidden before it has pages";

    // Empty pages get no tab; no pages at all hides the view.
    view->setPages({page(u"Empty"_s, 0)});
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->tabs()->segmentCount(), 0);
    EXPECT_TRUE(view->buttons().isEmpty());

    S::ButtonPageView drinks = page(u"Drinks"_s, 9);
    drinks.buttons[0].displayName = u"Tea ☕"_s;
    drinks.buttons[1].nameEn = std::nullopt;
    drinks.buttons[2].salePrice = u"not a price"_s;
    view->setPages({page(u"Empty"_s, 0), drinks, page(u"Bread"_s, 3)});
    settleEvents();
    ASSERT_FALSE(view->isHidden());
    ASSERT_EQ(view->tabs()->segmentCount(), 2);
    EXPECT_EQ(view->tabs()->segment(0)->text(), u"Drinks"_s);
    EXPECT_EQ(view->selectedPage(), 0);
    ASSERT_EQ(view->buttons().size(), 9);

    // Nine buttons: a full row of eight, then one button as wide as those above it.
    QPushButton *ninth = view->buttons()[8];
    EXPECT_EQ(ninth->width(), view->buttons()[0]->width());
    EXPECT_GT(ninth->mapTo(&window, QPoint(0, 0)).y(), view->buttons()[0]->mapTo(&window, QPoint(0, 0)).y());
    const int start = view->buttons()[0]->mapTo(&window, QPoint(0, 0)).x();
    const int next = view->buttons()[1]->mapTo(&window, QPoint(0, 0)).x();
    EXPECT_EQ(start > next, arabic()) << "buttons run in the reading direction";

    // Titles and tool tips.
    auto &t = kit::Texts::shared();
    EXPECT_EQ(view->buttons()[0]->text(), u"Tea ☕"_s);
    EXPECT_EQ(view->buttons()[1]->text(), u"صنف 1"_s);
    EXPECT_EQ(view->buttons()[3]->text(), t.name(u"صنف 3"_s, u"Item 3"_s));
    EXPECT_EQ(view->buttons()[3]->toolTip(), u"C3  12.500"_s);
    EXPECT_EQ(view->buttons()[2]->toolTip(), u"C2  0.000"_s);
    for (QPushButton *button : view->buttons()) {
        EXPECT_FALSE(button->isEnabled()) << "buttons start disabled";
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }

    // A press with no action does nothing; with one it hands over the pressed button's item.
    view->enableButtons(true);
    QTest::mouseClick(view->buttons()[4], Qt::LeftButton);
    QList<QString> sold;
    view->onSell = [&](const S::SaleButtonView &button) { sold.append(button.itemId); };
    QTest::mouseClick(view->buttons()[4], Qt::LeftButton);
    QTest::mouseClick(ninth, Qt::LeftButton);
    EXPECT_EQ(sold, (QList<QString>{u"item-4"_s, u"item-8"_s}));
    saveScreenshot(&window, u"sale-buttons"_s);

    // Another tab rebuilds the buttons; new pages go back to the first page.
    QTest::mouseClick(view->tabs()->segment(1), Qt::LeftButton);
    EXPECT_EQ(view->selectedPage(), 1);
    ASSERT_EQ(view->buttons().size(), 3);
    EXPECT_TRUE(view->buttons()[0]->isEnabled()) << "made while enabled";
    view->enableButtons(false);
    EXPECT_FALSE(view->buttons()[0]->isEnabled());
    view->setPages({drinks, page(u"Bread"_s, 3)});
    EXPECT_EQ(view->selectedPage(), 0);
    EXPECT_EQ(view->buttons().size(), 9);
}

UI_BOTH_LANGUAGES(ChoiceBarTest);
UI_BOTH_LANGUAGES(SaleButtonsViewTest);
