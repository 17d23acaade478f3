// The two appearances where Qt derives a colour of its own: the texts of disabled menu entries, and a sheet
// taller than the window it belongs to.
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QFormLayout>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

double luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// How a menu entry's words stand out from the menu, by the contrast of each pixel with the ground: the
// most any pixel of them does, and all of them together (the weight of the words).
struct Ink {
    double strongest = 0;
    double weight = 0;
};

Ink inkOf(const QImage &picture, const QRect &area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double a = luminance(picture.pixel(x, y)), b = luminance(ground);
            const double apart = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) - 1; // contrast over none
            ink.strongest = std::max(ink.strongest, apart);
            ink.weight += apart;
        }
    return ink;
}

// The most any channel of any pixel of two pictures of one size differs; a slider composed over its groove
// from a picture of its own rounds a translucent edge a unit apart from one painted on the groove.
int channelsApart(const QImage &one, const QImage &other) {
    int most = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return most;
}

class AppearanceTest : public BothLanguages {};

} // namespace

// A disabled entry reads dimmer and lighter in weight than an enabled entry of the same words, in both
// appearances: Qt etches a disabled text with the palette's light shade, which is bright in the dark.
TEST_P(AppearanceTest, ADisabledMenuEntryIsDimmerThanAnEnabledOne) {
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(kit::text(u"menu.screen"));
    const QString words = kit::text(u"action.save");
    QAction *enabled = menu->addAction(words);
    QAction *disabled = menu->addAction(words);
    disabled->setEnabled(false);
    showWindow(&window, {400, 300});
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        settleLayout(&window);
        QTest::mouseClick(window.menuBar(), Qt::LeftButton, {},
                          window.menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(nullptr);
        settleLayout(menu);
        const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const Ink on = inkOf(picture, menu->actionGeometry(enabled));
        const Ink off = inkOf(picture, menu->actionGeometry(disabled));
        EXPECT_GT(on.strongest, 6) << "the enabled words stand out";
        EXPECT_LT(off.strongest, on.strongest) << "no pixel of the disabled words is brighter";
        EXPECT_LT(off.weight, on.weight * 0.75) << "the disabled words weigh less";
        if (!dark)
            saveScreenshot(menu, u"menu-disabled-entry"_s);
        QTest::keyClick(menu, Qt::Key_Escape);
        testing_support::spinUntil([&] { return !menu->isVisible(); }, 2000);
    }
}

// A disabled command's icon is dimmed as its label is, in both appearances: Fusion greys a disabled icon
// against the window colour, which left a light icon on a dark window as bright as an enabled one beside
// its grey label (Print during a save looked half enabled).
TEST_P(AppearanceTest, ADisabledCommandsIconIsDimmedAsItsLabelIs) {
    QToolBar bar;
    bar.setIconSize(QSize(20, 20));
    bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QString words = kit::text(u"action.print");
    QAction *enabled = bar.addAction(words);
    QAction *disabled = bar.addAction(words);
    disabled->setEnabled(false);
    showWindow(&bar, {320, 80});
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        // The icon as the toolbar takes it, from the appearance's own theme.
        const QIcon icon = commandIcon(u"printer"_s);
        ASSERT_FALSE(icon.isNull());
        enabled->setIcon(icon);
        disabled->setIcon(icon);
        settleLayout(&bar);
        // The icon stands in a button's upper half, its label in the lower.
        const QImage picture = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto parts = [&bar, &picture](QAction *action) {
            const QRect whole = bar.widgetForAction(action)->geometry();
            const int half = whole.height() / 2;
            return std::pair(inkOf(picture, whole.adjusted(0, 0, 0, -half)),
                             inkOf(picture, whole.adjusted(0, whole.height() - half, 0, 0)));
        };
        const auto [onIcon, onLabel] = parts(enabled);
        const auto [offIcon, offLabel] = parts(disabled);
        EXPECT_GT(onIcon.strongest, 3) << "the enabled icon stands out";
        EXPECT_LT(offIcon.strongest, onIcon.strongest * 0.75) << "the disabled icon is dimmer";
        EXPECT_LT(offIcon.weight, onIcon.weight * 0.75);
        EXPECT_LT(offLabel.strongest, onLabel.strongest) << "as its label is";
        EXPECT_LE(offIcon.strongest, offLabel.strongest * 1.1) << "and no brighter than its label";
        if (!dark)
            saveScreenshot(&bar, u"toolbar-disabled-command"_s);
    }
}

// A sheet that reaches past the bottom of its window ends on its own window colour: its bottom row, beside
// and under its buttons, carries no strip of another grey.
TEST_P(AppearanceTest, ASheetTallerThanItsWindowEndsOnTheWindowsColour) {
    QWidget screen;
    showWindow(&screen, {640, 120}); // lower than a sheet's title, buttons and least body
    auto *sheet = new FormSheet(&screen, kit::text(u"action.search"), u"action.show"_s, 460, {}, {});
    for (int row = 0; row < 8; ++row)
        sheet->fields()->addRow(kit::text(u"report.from"), new QLineEdit);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    settleLayout(sheet);
    ASSERT_GT(sheet->height(), screen.height());
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        settleLayout(sheet);
        // What the sheet draws itself, not the picture of it over its window.
        const QImage picture = sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int bottom = picture.height() - 1;
        for (const int x : {1, picture.width() / 4, picture.width() / 2, picture.width() - 2})
            EXPECT_EQ(QColor(picture.pixel(x, bottom)), sheet->palette().color(QPalette::Window))
                << "at " << x;
        if (!dark)
            saveScreenshot(sheet, u"sheet-past-its-window"_s);
    }
    sheet->done(QDialog::Rejected);
}

UI_BOTH_LANGUAGES(AppearanceTest);

// A scroll bar's long slider is painted once for its size and state and copied after: the bar looks as
// Fusion paints it, whatever the state of its slider and arrows, painted first or again, in both
// appearances and both directions.
TEST_P(AppearanceTest, AScrollBarLooksAsFusionPaintsItInEveryState) {
    class Bar : public QScrollBar {
    public:
        using QScrollBar::initStyleOption;
        using QScrollBar::QScrollBar;
    };
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    struct State {
        const char *name;
        QStyle::State on;
        QStyle::SubControls active;
    };
    const State states[]{{"at rest", {}, QStyle::SC_None},
                         {"the slider under the pointer", QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider},
                         {"the slider pressed", QStyle::State_Sunken, QStyle::SC_ScrollBarSlider},
                         {"an arrow pressed", QStyle::State_Sunken, QStyle::SC_ScrollBarAddLine},
                         {"disabled", {}, QStyle::SC_None}};
    // Dark first: the light appearance stays for the tests after.
    for (const bool dark : {true, false}) {
        applyAppearance(dark);
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            Bar bar(orientation);
            bar.setRange(0, 40);
            bar.setPageStep(400);
            bar.setValue(20);
            bar.resize(orientation == Qt::Horizontal ? QSize(420, 16) : QSize(16, 420));
            for (const State &state : states) {
                SCOPED_TRACE(std::string(dark ? "dark, " : "light, ") +
                             (orientation == Qt::Horizontal ? "sideways, " : "upright, ") + state.name);
                QStyleOptionSlider option;
                bar.initStyleOption(&option);
                // As the bar's own paint asks for it.
                option.subControls = QStyle::SC_All;
                option.state |= state.on;
                option.activeSubControls = state.active;
                if (std::string_view(state.name) == "disabled") {
                    option.state &= ~QStyle::State_Enabled;
                    option.palette.setCurrentColorGroup(QPalette::Disabled);
                }
                const auto painted = [&](const QStyle *style) {
                    QImage picture(bar.size(), QImage::Format_ARGB32_Premultiplied);
                    picture.fill(option.palette.color(QPalette::Window));
                    QPainter painter(&picture);
                    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
                    return picture;
                };
                const QImage expected = painted(fusion.get());
                EXPECT_LE(channelsApart(painted(QApplication::style()), expected), 1) << "painted first";
                EXPECT_LE(channelsApart(painted(QApplication::style()), expected), 1) << "painted again";
            }
        }
    }
}
