/*
 * Decides the colours of the program and builds the few small widgets that wear them.
 * applyAppearance installs the style, the palette from brandPalette and the icon theme. The Brand
 * colours choose between light and dark on each call, some reading the palette installed there, so
 * a colour held from an earlier call goes stale when the appearance changes. Widgets whose colours
 * differ from the application's therefore ask again: Wordmark on palette events, the button and
 * the error line through functions handed to keepColour. ErrorWording likewise keeps what to say,
 * not the finished text, and words it when asked.
 */
#include "AccountingUI/framework/Brand.h"

#include "AccountingKit/Texts.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Style.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace Brand {
QColor accent() {
    return isDarkAppearance() ? Palette::lightCyan : Palette::darkTeal;
}
QColor wordmarkColour() {
    return isDarkAppearance() ? Palette::lightCyan : Palette::teal;
}
// In the dark this is whatever window colour the application palette holds, so it follows
// brandPalette only once applyAppearance has run; in the light it is the same constant
// brandPalette uses.
QColor windowBackground() {
    return isDarkAppearance() ? QApplication::palette().color(QPalette::Window) : Palette::paleSlate;
}
QColor panelBackground() {
    return isDarkAppearance() ? QApplication::palette().color(QPalette::Base) : Palette::white;
}
QColor errorColour() {
    return isDarkAppearance() ? warningColour() : QColor(0xDC, 0x26, 0x26);
}
// Runs level from the reading side's edge to the other, both stops at the rect's middle height.
// For a rect from x = 0 to 200 the dark end is at 0 left to right, and at 200 right to left.
QLinearGradient gradient(const QRectF &rect, Qt::LayoutDirection direction) {
    const bool rightToLeft = direction == Qt::RightToLeft;
    const qreal middle = rect.center().y();
    QLinearGradient fill(QPointF(rightToLeft ? rect.right() : rect.left(), middle),
                         QPointF(rightToLeft ? rect.left() : rect.right(), middle));
    fill.setColorAt(0, Palette::nightTeal);
    fill.setColorAt(1, Palette::teal);
    return fill;
}
} // namespace Brand

void drawBrandPanel(QPainter &painter, const QRectF &rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen line(QApplication::palette().color(QPalette::Mid), 0.5);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen's width of 0.5, so the stroke's outer edge falls on the rect and
    // is not clipped: on a width of 100 the line is centred at 0.25 and 99.75.
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
    painter.restore();
}

namespace {

// The shades Qt derives from the first colour of QPalette(button, window): etched disabled texts take the
// light one, sunken rules the dark and light ones, the grids' column lines the midlight one. Left derived
// from the text colour passed there, disabled texts came out bright and heavy in the dark and rules black
// in the light.
void setShades(QPalette &p, const QColor &light, const QColor &midlight, const QColor &dark,
               const QColor &shadow) {
    p.setColor(QPalette::Light, light);
    p.setColor(QPalette::Midlight, midlight);
    p.setColor(QPalette::Dark, dark);
    p.setColor(QPalette::Shadow, shadow);
}

} // namespace

// QPalette(button, window) gets the text colour as its button colour and derives other roles from
// it. Button and the shades must therefore be set after the construction, in both branches.
QPalette brandPalette(bool dark) {
    QPalette p;
    if (!dark) {
        p = QPalette(QColor(0x1F, 0x29, 0x37), Palette::paleSlate);
        setShades(p, Palette::white, QColor(0xDB, 0xE2, 0xEA), QColor(0x94, 0xA3, 0xB8),
                  QColor(0x47, 0x55, 0x69));
        p.setColor(QPalette::Window, Palette::paleSlate);
        p.setColor(QPalette::Base, Palette::white);
        p.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF5, 0xF9));
        p.setColor(QPalette::Button, QColor(0xEE, 0xF2, 0xF6));
        p.setColor(QPalette::Mid, Palette::mistBlue.darker(115));
        p.setColor(QPalette::Highlight, Palette::darkTeal);
        p.setColor(QPalette::HighlightedText, Palette::white);
        p.setColor(QPalette::Link, Palette::darkTeal);
        p.setColor(QPalette::PlaceholderText, QColor(0x64, 0x74, 0x8B));
        return p;
    }
    const QColor text(0xE5, 0xE7, 0xEB);
    const QColor window(0x1E, 0x22, 0x28);
    p = QPalette(text, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x15, 0x18, 0x1D));
    p.setColor(QPalette::AlternateBase, QColor(0x22, 0x27, 0x2E));
    p.setColor(QPalette::Button, QColor(0x2A, 0x30, 0x38));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::BrightText, Palette::white);
    p.setColor(QPalette::Mid, QColor(0x3A, 0x41, 0x4B));
    p.setColor(QPalette::Highlight, Palette::lightCyan);
    p.setColor(QPalette::HighlightedText, Palette::nightTeal);
    p.setColor(QPalette::Link, Palette::lightCyan);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8B, 0x95, 0xA3));
    setShades(p, QColor(0x39, 0x41, 0x4C), QColor(0x33, 0x3A, 0x44), QColor(0x11, 0x14, 0x18), Qt::black);
    // Disabled texts dimmer than enabled ones, their etching lost in the ground of menus and fields.
    const QColor disabled(0x6B, 0x72, 0x80);
    // setColor without a group writes all groups, Disabled included. These settings must stay
    // after the general ones, or they would be overwritten; the two below also read Base and Mid
    // as set above.
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Light, p.color(QPalette::Base));
    p.setColor(QPalette::Disabled, QPalette::Highlight, p.color(QPalette::Mid));
    return p;
}

// May be called again for each change of appearance: the style and the cache limit are set only
// while the program's style is not yet in place, the palette and the icons every time.
void applyAppearance(bool dark) {
    if (!isProgramStyle(QApplication::style())) {
        QApplication::setStyle(makeProgramStyle());
        QPixmapCache::setCacheLimit(pixmapCacheKB);
    }
    QApplication::setPalette(brandPalette(dark));
    installIconTheme(dark);
}

QPushButton *prominentButton(QWidget *parent) {
    auto *button = new QPushButton(parent);
    QPalette palette = button->palette();
    // Set for all groups, so the disabled look has to be put back separately below.
    palette.setColor(QPalette::Button, Palette::darkTeal);
    palette.setColor(QPalette::ButtonText, Palette::white);
    button->setPalette(palette);
    // Disabled, it takes the look of any disabled button: a grey button is plainly not available.
    keepColour(
        button, QPalette::Button,
        [] { return QApplication::palette().color(QPalette::Disabled, QPalette::Button); },
        QPalette::Disabled);
    keepColour(
        button, QPalette::ButtonText,
        [] { return QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText); },
        QPalette::Disabled);
    button->setAutoFillBackground(true);
    button->setMinimumWidth(96);
    return button;
}

QProgressBar *smallSpinner(QWidget *parent) {
    auto *spinner = new QProgressBar(parent);
    // An equal minimum and maximum of 0 make the bar a busy indicator with no percentage. It
    // starts hidden; the caller shows it while work runs.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    spinner->hide();
    return spinner;
}

QLabel *errorLine(QWidget *parent) {
    auto *line = new QLabel(parent);
    line->setWordWrap(true); // never cut short
    // A palette, not a style sheet: a sheet brings the style sheet engine into the first window.
    keepColour(line, QPalette::WindowText, [] { return Brand::errorColour(); });
    line->hide();
    return line;
}

ErrorWording ErrorWording::ofKey(QString key) {
    ErrorWording made;
    made.key = std::move(key);
    return made;
}

// A null failure makes text() take the key's path, with an empty key and the prefix left out.
ErrorWording ErrorWording::ofFailure(std::exception_ptr failure, QString prefix) {
    ErrorWording made;
    made.failure = std::move(failure);
    made.prefix = std::move(prefix);
    return made;
}

// The language is asked at each call, so the same object reads in the new language after a switch.
QString ErrorWording::text() const {
    return text(kit::Texts::shared().language());
}

QString ErrorWording::text(kit::Language in) const {
    const kit::Texts &t = kit::Texts::shared();
    // The failure wins over the key. The prefix is put in front as it was given, whatever the
    // language asked for.
    return failure ? prefix + t.error(failure, in) : t.text(key, in);
}

// Light when nothing was stored. QSettings without arguments finds its place by the application's
// organisation and name, which must be set before this is called.
bool storedDarkMode() {
    return QSettings().value(u"darkMode"_s, false).toBool();
}

Wordmark::Wordmark(const QString &label, QWidget *parent) : QLabel(parent) {
    QFont font = this->font();
    // Scales the inherited size, which has to be in points: 10 becomes 17.
    font.setPointSizeF(font.pointSizeF() * 1.7);
    font.setWeight(QFont::DemiBold);
    // The name is in one script of its font: one font engine serves every script. Merging would make
    // one more for the Arabic face, which lacks Latin, and a start pays for each.
    font.setStyleStrategy(QFont::NoFontMerging);
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(0, 6, 0, 6);
    setLabel(label);
    recolour();
}

// Changes the shown text and the name read by assistive tools together, so the two cannot differ.
void Wordmark::setLabel(const QString &label) {
    setText(label);
    setAccessibleName(label);
}

void Wordmark::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        recolour();
}

void Wordmark::recolour() {
    const QColor colour = Brand::wordmarkColour();
    // setPalette below sends a PaletteChange, which leads back here through changeEvent; the
    // colour then matches and that second pass ends.
    if (palette().color(QPalette::WindowText) == colour)
        return;
    // Starts from the current palette so that only the text's role changes.
    QPalette own = palette();
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
}

} // namespace ui
