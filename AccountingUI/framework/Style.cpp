#include "AccountingUI/framework/Style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// An arrow painted by the application's style at any size: the menu bar's overflow button has one from
// its first moment, shown or not, and Fusion would read it from a PNG.
class ArrowIcon final : public QIconEngine {
public:
    explicit ArrowIcon(QStyle::PrimitiveElement arrow) : arrow(arrow) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        QStyleOption option;
        option.rect = rect;
        option.palette = QApplication::palette();
        option.state = mode == QIcon::Disabled ? QStyle::State_None : QStyle::State_Enabled;
        QApplication::style()->drawPrimitive(arrow, &option, painter);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new ArrowIcon(arrow); }

private:
    QStyle::PrimitiveElement arrow;
};

class ProgramStyle final : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override {
        const Qt::LayoutDirection direction = widget   ? widget->layoutDirection()
                                              : option ? option->direction
                                                       : QGuiApplication::layoutDirection();
        switch (icon) {
        case SP_ToolBarHorizontalExtensionButton:
            return QIcon(
                new ArrowIcon(direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight));
        case SP_ToolBarVerticalExtensionButton:
            return QIcon(new ArrowIcon(PE_IndicatorArrowDown));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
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
