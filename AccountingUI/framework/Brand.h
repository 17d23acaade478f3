// The program's own look: the seven fixed colours, the colours that follow the appearance, the two Fusion
// palettes built from them, and the wordmark drawn from the program's name.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QString>

#include <exception>

class QPainter;
class QProgressBar;
class QPushButton;

namespace kit {
class Language;
}

namespace ui {

namespace Palette {
inline const QColor nightTeal{8, 51, 68};
inline const QColor teal{8, 145, 178};
inline const QColor darkTeal{14, 116, 144};
inline const QColor lightCyan{34, 211, 238};
inline const QColor paleSlate{248, 250, 252};
inline const QColor white{255, 255, 255};
inline const QColor mistBlue{220, 231, 237};
} // namespace Palette

namespace Brand {
// Resolved from the application's palette at each call, so a switch of appearance shows at once.
QColor accent();
QColor wordmarkColour();
QColor windowBackground();
QColor panelBackground();
// The red of the sign-in views' messages and of a destructive button.
QColor errorColour();
// Night teal at the leading edge's middle to teal at the trailing edge's middle of the rectangle.
QLinearGradient gradient(const QRectF &rect, Qt::LayoutDirection direction);
} // namespace Brand

// The outline of a card panel: a rounded rectangle (radius 10) stroked 0.5 wide just inside its edge in
// the separator colour; nothing is drawn inside.
void drawBrandPanel(QPainter &painter, const QRectF &rect);

// The fixed palette of each appearance; the system's own choice is never followed.
QPalette brandPalette(bool dark);
// Fusion with the brand's palette and the matching breeze icons; every open window follows at once.
void applyAppearance(bool dark);
// What the style may keep of the pieces it drew (a header section, a button face of each size, state and
// palette), in KB; Qt's own 10 MB fills as screens of new sizes and directions are drawn, and its
// pieces, placed among the blocks of screens made and closed, keep pages of the heap from going back.
inline constexpr int pixmapCacheKB = 4096;
// "darkMode" of the user's settings; absent reads as false.
bool storedDarkMode();

// The sign-in, picker and lock views' parts: the prominent teal button, the small busy indicator (hidden
// at first) and the red message line that wraps.
QPushButton *prominentButton(QWidget *parent);
QProgressBar *smallSpinner(QWidget *parent);
QLabel *errorLine(QWidget *parent);

// What an error line says, worded again in the interface language whenever it is read, so that a view
// following a live switch shows it in the new language: a text key, or a failure as `Texts::error` words
// it, after a prefix that is no text (a workspace's name).
class ErrorWording {
public:
    static ErrorWording ofKey(QString key);
    static ErrorWording ofFailure(std::exception_ptr failure, QString prefix = {});
    QString text() const;
    // Worded in the given language: a view speaking another one than the interface (the lock view while a
    // switch waits).
    QString text(kit::Language in) const;

private:
    QString key;
    std::exception_ptr failure;
    QString prefix;
};

// The program's name as its wordmark: semibold title text in the wordmark colour.
class Wordmark : public QLabel {
    Q_OBJECT

public:
    explicit Wordmark(const QString &label, QWidget *parent = nullptr);
    void setLabel(const QString &label);

protected:
    void changeEvent(QEvent *event) override;

private:
    void recolour();
};

} // namespace ui
