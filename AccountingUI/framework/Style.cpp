#include "AccountingUI/framework/Style.h"

#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/KeptWidths.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// An arrow painted by the application's style at any size: the menu bar's overflow button has one from
// its first moment, shown or not, and Fusion would read it from a PNG.
class ArrowIcon final : public QIconEngine {
public:
    explicit ArrowIcon(QStyle::PrimitiveElement arrow) : arrow(arrow) {}
    // Onward along the widget's row, read as it is drawn: Qt sets the menu bar's overflow icon once, as it
    // makes the bar, and a language switched since turns the row the other way.
    ArrowIcon(const QWidget *along, Qt::LayoutDirection direction)
        : arrow(QStyle::PE_IndicatorArrowRight), onward(true), along(along), direction(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        QStyleOption option;
        option.rect = rect;
        option.palette = QApplication::palette();
        option.state = mode == QIcon::Disabled ? QStyle::State_None : QStyle::State_Enabled;
        QStyle::PrimitiveElement drawn = arrow;
        if (onward)
            drawn = (along ? along->layoutDirection() : direction) == Qt::RightToLeft
                        ? QStyle::PE_IndicatorArrowLeft
                        : QStyle::PE_IndicatorArrowRight;
        QApplication::style()->drawPrimitive(drawn, &option, painter);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new ArrowIcon(*this); }

private:
    QStyle::PrimitiveElement arrow;
    bool onward = false;
    QPointer<const QWidget> along;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// A wheel turned over a choice or a number the user has not gone into is the page's: it scrolls the page
// and changes no value (a long card scrolled with the wheel changed whatever passed under the pointer).
// Gone into is the user's doing: a click, Tab or a shortcut that focused it, a click or key while it had
// the focus (its list opened so). A focus the program gave (a sheet opening on its first field) leaves the
// wheel to the page, until the user works in it.
class WheelGuard final : public QObject {
public:
    using QObject::QObject;

    static bool guards(const QWidget *widget) {
        return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
    }

    // The line inside an editable drop-down or a number: its clicks are the control's.
    static bool guardsLine(const QWidget *widget) {
        return qobject_cast<const QLineEdit *>(widget) && widget->parentWidget() &&
               guards(widget->parentWidget());
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *control = guards(widget) ? widget : widget->parentWidget();
        switch (event->type()) {
        case QEvent::Wheel:
            if (control == widget && !(widget->hasFocus() && widget->property(chosen).toBool())) {
                // Ignored, the wheel goes on to the parents, up to the scroll area.
                event->ignore();
                return true;
            }
            break;
        case QEvent::FocusIn: {
            // How the focus came: its own list closing or the window coming back changes nothing.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                break;
            // A dialog being shown tells its focus widget of a Tab it never had, before its window has the
            // focus: only a focus the control holds counts.
            const bool user = control->hasFocus() &&
                              (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                               reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
            control->setProperty(chosen, user);
            break;
        }
        case QEvent::KeyPress:
            // Ctrl or Shift held for a shortcut works in no control.
            if (holdsOnlyAModifier(static_cast<QKeyEvent *>(event)))
                break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
            if (control->hasFocus())
                control->setProperty(chosen, true);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *chosen = "wheelTaken";
};

// A key with Alt types nothing: Alt and a letter that name a command or a menu are the shortcuts' and never
// reach a control, and Qt would type the letter of one that names nothing into the field, or pick a choice
// by it. Ctrl with Alt is AltGr on some keyboards, which types.
class AltTypesNothing final : public QObject {
public:
    using QObject::QObject;

    static bool takesText(const QWidget *widget) {
        return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
               qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
               qobject_cast<const QPlainTextEdit *>(widget);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & Qt::ControlModifier))
            return false;
        const QString text = key->text();
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    }
};

// Shift with the wheel over a table that has a sideways range scrolls it sideways, as a sideways wheel
// does (Qt pages it up or down); so does Alt where the platform does not turn the wheel itself.
class SidewaysWheel final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const Qt::KeyboardModifiers turning = wheel->modifiers() & (Qt::ShiftModifier | Qt::AltModifier);
        const QPoint delta = wheel->angleDelta();
        if (!turning || (wheel->modifiers() & Qt::ControlModifier) || qAbs(delta.y()) <= qAbs(delta.x()))
            return false;
        auto *viewport = static_cast<QWidget *>(watched);
        auto *view = qobject_cast<QAbstractItemView *>(viewport->parentWidget());
        if (!view || view->viewport() != viewport)
            return false;
        QScrollBar *bar = view->horizontalScrollBar();
        if (bar->minimum() == bar->maximum())
            return false;
        QWheelEvent sideways(wheel->position(), wheel->globalPosition(), wheel->pixelDelta().transposed(),
                             delta.transposed(), wheel->buttons(), wheel->modifiers() & ~turning,
                             wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(bar, &sideways);
        return true;
    }
};

class ProgramStyle final : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void polish(QWidget *widget) override {
        QProxyStyle::polish(widget);
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            view->viewport()->installEventFilter(&sidewaysWheel);
        if (AltTypesNothing::takesText(widget))
            widget->installEventFilter(&altTypesNothing);
        if (WheelGuard::guardsLine(widget))
            widget->installEventFilter(&wheelGuard);
        if (!WheelGuard::guards(widget))
            return;
        // Qt focuses these on a wheel, after which the next notch would change them.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(&wheelGuard);
    }

    void unpolish(QWidget *widget) override {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            view->viewport()->removeEventFilter(&sidewaysWheel);
        widget->removeEventFilter(&altTypesNothing);
        if (WheelGuard::guards(widget) || WheelGuard::guardsLine(widget))
            widget->removeEventFilter(&wheelGuard);
        QProxyStyle::unpolish(widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override {
        const Qt::LayoutDirection direction = widget   ? widget->layoutDirection()
                                              : option ? option->direction
                                                       : QGuiApplication::layoutDirection();
        switch (icon) {
        case SP_ToolBarHorizontalExtensionButton:
            return QIcon(new ArrowIcon(widget, direction));
        case SP_ToolBarVerticalExtensionButton:
            return QIcon(new ArrowIcon(PE_IndicatorArrowDown));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        // Fusion shades a chosen button a tenth darker, which on a dark face cannot be seen: a dark
        // palette gives a chosen segment a face tinted with the highlight instead, a disabled one too (a
        // saved document's choices), whose own highlight is grey.
        // Fusion frames the default button in the highlight, which in the dark is the cyan of the focus
        // ring: a sheet showed two rings, its Save's and its focused field's. The dark default button is
        // framed in the brand's deeper teal; focused by Tab, it is ringed as any button.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && element == PE_PanelButtonCommand &&
            (button->features & QStyleOptionButton::DefaultButton) && !(option->state & State_HasFocus) &&
            isDark(option->palette)) {
            QStyleOptionButton framed(*button);
            framed.palette.setColor(QPalette::Highlight, Palette::teal);
            QProxyStyle::drawPrimitive(element, &framed, painter, widget);
            return;
        }
        if (element == PE_PanelButtonCommand && (option->state & State_On) && isDark(option->palette)) {
            QStyleOption chosen(*option);
            chosen.palette.setColor(QPalette::Button,
                                    chosenFace(option->palette, option->state & State_Enabled));
            QProxyStyle::drawPrimitive(element, &chosen, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Fusion outlines boxes and fields in a shade of the window colour, which on a dark window is
        // all but black on black: a dark palette gets an outline that stands out as the texts do.
        // A multi-line text box is framed by its scroll area's panel, in that same shade.
        const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
        const bool textBox = element == PE_Frame && (qobject_cast<const QPlainTextEdit *>(widget) ||
                                                     qobject_cast<const QTextEdit *>(widget));
        if (!(box || element == PE_FrameLineEdit || textBox) || !isDark(option->palette))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        const bool focused = (option->state & State_HasFocus) && (element == PE_FrameLineEdit || textBox);
        QColor edge = focused ? option->palette.color(QPalette::Highlight) : darkOutline;
        if (!(option->state & State_Enabled))
            edge = edge.darker(140);
        painter->setPen(QPen(edge, 1));
        const QRectF area = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(area);
        else
            painter->drawRoundedRect(area, 2, 2);
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        // The label of a disabled chosen segment in the dark: the disabled grey is lost on its tinted face.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && element == CE_PushButtonLabel && (option->state & State_On) &&
            !(option->state & State_Enabled) && isDark(option->palette) &&
            option->palette.color(QPalette::Disabled, QPalette::ButtonText) != chosenLabel(option->palette)) {
            QStyleOptionButton lit(*button);
            lit.palette.setColor(QPalette::Disabled, QPalette::ButtonText, chosenLabel(option->palette));
            drawControl(element, &lit, painter, widget);
            return;
        }
        // A menu item's key ("Ctrl+,") is Latin text: in a right-to-left menu its trailing signs would
        // move to its start (",+Ctrl"); marks on both ends keep it in its own order.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            item && element == CE_MenuItem && item->direction == Qt::RightToLeft) {
            if (const qsizetype tab = item->text.indexOf(u'\t'); tab >= 0) {
                static const QString mark(QChar(0x200E));
                QStyleOptionMenuItem marked = *item;
                marked.text = item->text.left(tab + 1) + mark + item->text.mid(tab + 1) + mark;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        // A painter writes in the application's direction whatever the widget's: a combo box set to read
        // left to right (a folder's path) would show "/tmp/files" as "tmp/files/" in Arabic.
        if (element == CE_ComboBoxLabel && option->direction == Qt::LeftToRight &&
            painter->layoutDirection() == Qt::RightToLeft) {
            painter->save();
            painter->setLayoutDirection(Qt::LeftToRight);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
            return;
        }
        // Qt places the text of a right-to-left button with an icon (the buttons of dialogs where the
        // desktop gives them icons) against the button's far edge, cut or past it: the icon and the text
        // are centred together here, the icon on the reading side.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && element == CE_PushButtonLabel && button->direction == Qt::RightToLeft &&
            !button->icon.isNull() && !button->text.isEmpty()) {
            drawRightToLeftLabel(*button, painter, widget);
            return;
        }
        // A table's heading keeps its text apart from the next column's; one the table's edge cuts is laid
        // out in the part in view, as its cells are, and a heading short of room ends in an ellipsis.
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
            header && element == CE_HeaderLabel && isTableHeading(option, widget)) {
            QStyleOptionHeader label = *header;
            const int margin = proxy()->pixelMetric(PM_HeaderMargin, option, widget);
            const QWidget *headings = static_cast<const QHeaderView *>(widget)->viewport();
            const QRect inView = headings->rect();
            label.rect.setLeft(std::max(label.rect.left(), inView.left() + margin));
            label.rect.setRight(std::min(label.rect.right(), inView.right() - margin));
            label.rect = apart(label.rect, header->direction);
            // A heading that fits whole, by the width its table keeps of it, is not laid out to be cut; a
            // label of text alone is drawn as Qt draws it, in the headings' text colour, from the layout
            // the table keeps of it, so that the headings a sideways step paints again lay out none. A
            // kept layout sets a combining mark (a shadda) a point off where Qt's drawing sets it: a
            // heading that carries one is drawn by Qt.
            PaintedWidths *kept = PaintedWidths::of(headings);
            if (kept && header->icon.isNull() && !(header->state & State_On) &&
                std::none_of(header->text.cbegin(), header->text.cend(),
                             [](QChar c) { return c.isMark(); })) {
                const QPen pen = painter->pen();
                painter->setPen(QPen(header->palette.brush(QPalette::ButtonText), pen.widthF()));
                kept->draw(painter, label.rect, header->textAlignment, header->fontMetrics, false,
                           header->text);
                painter->setPen(pen);
                return;
            }
            if (kept)
                label.text = kept->elided(header->fontMetrics, painter->font(), false, header->text,
                                          label.rect.width(), header->direction);
            else
                label.text =
                    elidedText(header->fontMetrics, header->text, label.rect.width(), header->direction);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            drawFocusRing(option, painter, !(button && button->features & QStyleOptionButton::Flat));
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override {
        // Fusion rings a focused drop-down only after a Tab in its window, where a field is always ringed:
        // one the program focused (a sheet's first field) looked like any other.
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && control == CC_ComboBox && (option->state & State_HasFocus) &&
            (option->state & State_Enabled) && !(option->state & State_KeyboardFocusChange)) {
            QStyleOptionComboBox ringed(*combo);
            ringed.state |= State_KeyboardFocusChange;
            QProxyStyle::drawComplexControl(control, &ringed, painter, widget);
            return;
        }
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
            bar && control == CC_ScrollBar && drawKeptSlider(*bar, painter, widget))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
            tool && control == CC_ToolButton && (tool->state & State_AutoRaise))
            drawFocusRing(option, painter, false);
    }

    // Fusion fills a scroll bar's slider with its gradient twice over, a cost that grows with the slider's
    // length: the sideways bar of a table a little wider than its view, or the bar of a short list, paints a
    // slider nearly as long as itself at every step. A long slider is painted once for its size and state
    // and copied after, between the groove and the arrows as Fusion lays them.
    bool drawKeptSlider(const QStyleOptionSlider &bar, QPainter *painter, const QWidget *widget) const {
        if (!(bar.subControls & SC_ScrollBarSlider) ||
            proxy()->styleHint(SH_ScrollBar_Transient, &bar, widget))
            return false;
        const QRect slider = proxy()->subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
        const bool horizontal = bar.orientation == Qt::Horizontal;
        if ((horizontal ? slider.width() : slider.height()) < keptSliderLength)
            return false;
        // Fusion's slider reaches a point past its rect.
        const QRect area = slider.adjusted(-1, -1, 1, 1);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const State look = bar.state & (State_Enabled | State_Sunken | State_MouseOver | State_Horizontal |
                                        State_Active | State_HasFocus);
        const QString key = u"accounting-slider-%1x%2-%3-%4-%5-%6-%7-%8"_s.arg(area.width())
                                .arg(area.height())
                                .arg(uint(look))
                                .arg(uint(bar.activeSubControls & SC_ScrollBarSlider))
                                .arg(bar.palette.cacheKey())
                                .arg(int(bar.palette.currentColorGroup()))
                                .arg(int(bar.direction))
                                .arg(ratio);
        QPixmap kept;
        if (!QPixmapCache::find(key, &kept)) {
            kept = QPixmap((QSizeF(area.size()) * ratio).toSize());
            kept.setDevicePixelRatio(ratio);
            kept.fill(Qt::transparent);
            QPainter on(&kept);
            on.translate(-area.topLeft());
            QStyleOptionSlider alone = bar;
            alone.subControls = SC_ScrollBarSlider;
            QProxyStyle::drawComplexControl(CC_ScrollBar, &alone, &on, widget);
            on.end();
            QPixmapCache::insert(key, kept);
        }
        QStyleOptionSlider part = bar;
        part.subControls = bar.subControls & (SC_ScrollBarGroove | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
        if (part.subControls)
            QProxyStyle::drawComplexControl(CC_ScrollBar, &part, painter, widget);
        painter->drawPixmap(area.topLeft(), kept);
        part.subControls = bar.subControls & ~(SC_ScrollBarGroove | SC_ScrollBarAddPage |
                                               SC_ScrollBarSubPage | SC_ScrollBarSlider);
        if (part.subControls)
            QProxyStyle::drawComplexControl(CC_ScrollBar, &part, painter, widget);
        return true;
    }
    static constexpr int keptSliderLength = 64;

    // Fusion greys a disabled icon against the window colour, which leaves a light icon on a dark window
    // as bright as an enabled one beside its grey label (Print during a save): a disabled icon is drawn in
    // the disabled text's colour, as its label is, in both appearances.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap,
                                const QStyleOption *option) const override {
        if (mode != QIcon::Disabled || pixmap.isNull())
            return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
        const QPalette palette = option ? option->palette : QApplication::palette();
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), palette.color(QPalette::Disabled, QPalette::ButtonText));
        painter.end();
        QPixmap dimmed = QPixmap::fromImage(std::move(image));
        dimmed.setDevicePixelRatio(pixmap.devicePixelRatio());
        return dimmed;
    }

    // A menu taller than its screen scrolls in a right-to-left interface: Qt lays its overflow columns out
    // left to right, the second to the right of the first, whatever the reading direction.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override {
        if (hint == SH_Menu_Scrollable && widget && widget->isRightToLeft())
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    // A table's cell keeps its text apart from the next column's (its heading is drawn apart above; the
    // Grid paints its own cells the same way), as does a list's of several columns.
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override {
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        if (element == SE_ItemViewItemText && hasColumns(widget))
            rect = apart(rect, option->direction);
        return rect;
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // Fusion leaves a label wider than its least button width six points each side, and its frame
        // takes two of them: the text seemed to touch both edges.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && type == CT_PushButton && !button->text.isEmpty())
            size.setWidth(std::max(size.width(), contents.width() + 2 * buttonPadding));
        if ((type == CT_HeaderSection && isTableHeading(option, widget)) ||
            (type == CT_ItemViewItem && hasColumns(widget)))
            size.rwidth() += trailingGap;
        return size;
    }

private:
    WheelGuard wheelGuard;
    SidewaysWheel sidewaysWheel;
    AltTypesNothing altTypesNothing;

    void drawRightToLeftLabel(const QStyleOptionButton &button, QPainter *painter,
                              const QWidget *widget) const {
        constexpr int spacing = 4; // as QPushButton's size hint counts it
        QIcon::Mode mode = button.state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        if (mode == QIcon::Normal && (button.state & State_HasFocus))
            mode = QIcon::Active;
        const QPixmap pixmap = button.icon.pixmap(button.iconSize, painter->device()->devicePixelRatio(),
                                                  mode, button.state & State_On ? QIcon::On : QIcon::Off);
        const QSize iconSize = pixmap.deviceIndependentSize().toSize();
        const QRect area = button.rect;
        const int textWidth =
            button.fontMetrics.boundingRect(area, Qt::TextShowMnemonic, button.text).width();
        const int left = area.x() + std::max(0, (area.width() - textWidth - spacing - iconSize.width()) / 2);
        const QRect icon(left + textWidth + spacing, area.y() + (area.height() - iconSize.height()) / 2,
                         iconSize.width(), iconSize.height());
        painter->drawPixmap(icon, pixmap);
        // Without its icon Qt centres the text in the room left of it.
        QStyleOptionButton text(button);
        text.icon = QIcon();
        text.rect = QRect(left, area.y(), std::max(0, icon.left() - spacing - left), area.height());
        QProxyStyle::drawControl(CE_PushButtonLabel, &text, painter, widget);
    }

    // A heading over a table's columns.
    static bool isTableHeading(const QStyleOption *option, const QWidget *widget) {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        return header && header->orientation == Qt::Horizontal && qobject_cast<const QHeaderView *>(widget) &&
               qobject_cast<const QTableView *>(widget->parentWidget());
    }

    // A table, or a list of columns side by side (the file dialog's files: a size against its column's
    // edge read as one with the file's kind, "PDF document 9 bytes").
    static bool hasColumns(const QWidget *widget) {
        if (qobject_cast<const QTableView *>(widget))
            return true;
        const auto *list = qobject_cast<const QTreeView *>(widget);
        return list && !list->isHeaderHidden() && list->header()->count() > 1;
    }

    // The room of a table's text less the gap at its trailing side.
    static QRect apart(QRect rect, Qt::LayoutDirection direction) {
        return direction == Qt::RightToLeft ? rect.adjusted(trailingGap, 0, 0, 0)
                                            : rect.adjusted(0, 0, -trailingGap, 0);
    }

    // Room each side of a push button's label, its frame included.
    static constexpr int buttonPadding = 12;

    static bool isDark(const QPalette &palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }
    inline static const QColor darkOutline{0x7C, 0x85, 0x93};

    // A disabled face takes less of the tint, and stays darker than an enabled chosen one.
    static QColor chosenFace(const QPalette &palette, bool enabled) {
        const QColor face = palette.color(QPalette::Button);
        const QColor tint = palette.color(QPalette::Active, QPalette::Highlight);
        const int share = enabled ? 3 : 2;
        const auto mix = [share](int a, int b) { return (a * (10 - share) + b * share) / 10; };
        return QColor(mix(face.red(), tint.red()), mix(face.green(), tint.green()),
                      mix(face.blue(), tint.blue()));
    }

    // Halfway between the texts and the secondary texts: dimmer than an enabled label, read on a tint.
    static QColor chosenLabel(const QPalette &palette) {
        const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
        const QColor faint = palette.color(QPalette::Active, QPalette::PlaceholderText);
        return QColor((text.red() + faint.red()) / 2, (text.green() + faint.green()) / 2,
                      (text.blue() + faint.blue()) / 2);
    }

    // Fusion marks the focus by tinting a button's frame in the highlight colour, which a flat button
    // has not got and a button filled with the brand's colour hides: a ring of its own shows it on both,
    // inside a coloured face in the face's text colour.
    static void drawFocusRing(const QStyleOption *option, QPainter *painter, bool framed) {
        if (!(option->state & State_HasFocus) || !(option->state & State_KeyboardFocusChange) ||
            !(option->state & State_Enabled))
            return;
        const QColor highlight = option->palette.color(QPalette::Highlight);
        const bool filled = framed && option->palette.color(QPalette::Button).hsvSaturationF() > 0.35;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(filled ? option->palette.color(QPalette::ButtonText) : highlight, 1.5));
        const qreal inset = filled ? 3.5 : 1.0;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), 3, 3);
        painter->restore();
    }
};

} // namespace

QStyle *makeProgramStyle() {
    return new ProgramStyle;
}

bool isProgramStyle(const QStyle *style) {
    return dynamic_cast<const ProgramStyle *>(style) != nullptr;
}

} // namespace ui
