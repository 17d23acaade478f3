#include "AccountingUI/framework/SheetBody.h"

#include "AccountingUI/framework/SheetFit.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace ui {

SheetBody::SheetBody(QDialog *owner, QWidget *content) : QScrollArea(owner), sheet(owner) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the fields take the keys, the body never
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    // The fields stand on the sheet's own ground.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    fitting = new SheetFit(sheet, [this](QSize most) { fitTo(most); });
    content->installEventFilter(this);
    // A field the focus goes to, by a key or by the sheet (a refused one), comes into view, and takes
    // text only in view.
    following = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now)) {
            showWhole(now);
            typeInView(now);
        }
    });
}

SheetBody::~SheetBody() {
    // The fields go after this: their focus moving and their layout ending reach no half-gone body.
    disconnect(following);
    delete fitting; // its window's resizes reach no half-gone body
    if (QWidget *content = widget())
        content->removeEventFilter(this);
}

void SheetBody::showWhole(QWidget *field) {
    ensureWidgetVisible(field);
    // Qt keeps only a text field's cursor in view, the lines around it; the field itself comes in whole.
    const QRect box(field->mapTo(widget(), QPoint()), field->size());
    constexpr int margin = 4;
    ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + margin, box.height() / 2 + margin);
}

int SheetBody::contentWidth() const {
    if (isVisible())
        return viewport()->width();
    int width = sheet->width() - 2 * frameWidth();
    if (const QLayout *stack = sheet->layout())
        width -= stack->contentsMargins().left() + stack->contentsMargins().right();
    return width;
}

QSize SheetBody::sizeHint() const {
    const QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    QSize hint = content->sizeHint();
    if (const int width = contentWidth(); content->hasHeightForWidth() && width > 0)
        hint.setHeight(content->heightForWidth(width));
    hint.setHeight(std::max(hint.height(), content->minimumSizeHint().height()));
    // Cut to the room there is, the body shows its scroll bar beside the fields, not over them.
    if (hint.height() + 2 * frameWidth() > maximumHeight())
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    const int frame = 2 * frameWidth();
    return hint + QSize(frame, frame);
}

int SheetBody::heightBeside() const {
    // The body is one item of the sheet's column; the others keep their whole heights.
    const QLayout *stack = sheet->layout();
    if (!stack)
        return 0;
    const QMargins margins = stack->contentsMargins();
    const int width = sheet->width() - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    int shown = 0;
    for (int at = 0; at < stack->count(); ++at) {
        QLayoutItem *item = stack->itemAt(at);
        if (item->widget() == this || item->isEmpty())
            continue;
        height += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        ++shown;
    }
    return height + shown * std::max(0, stack->spacing());
}

void SheetBody::fit() {
    fitting->fit();
}

int SheetBody::leastWidth() const {
    const QWidget *content = widget();
    const int least = content ? content->minimumSizeHint().width() : 0;
    return least + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void SheetBody::fitTo(QSize most) {
    updateGeometry();
    const QLayout *stack = sheet->layout();
    const QMargins margins = stack ? stack->contentsMargins() : QMargins();
    const int across = margins.left() + margins.right();
    const int widest = std::max(leastWidth(), most.width() - across);
    // A sheet that takes its body's width (the others have widths of their own, narrower than the smallest
    // window): past its room the fields give way.
    if (stack && stack->sizeConstraint() == QLayout::SetFixedSize)
        setMaximumWidth(widest);
    else if (sheet->minimumWidth() == sheet->maximumWidth())
        widenTo(std::min(leastWidth() + across, most.width()));
    setMaximumHeight(std::max(minimumSizeHint().height(), most.height() - heightBeside()));
    resizeSheet();
}

void SheetBody::widenTo(int least) {
    // A sheet of a width of its own takes the room its fields need at their least, so that no label beside
    // a field is cut: its width is what it asks when its fields need less.
    if (!ownWidth)
        ownWidth = sheet->width();
    const int width = std::max(*ownWidth, least);
    if (width != sheet->width())
        sheet->setFixedWidth(width);
}

void SheetBody::resizeSheet() {
    QLayout *stack = sheet->layout();
    if (!stack)
        return;
    stack->activate(); // a sheet of a fixed size takes the body's new height at once
    const int wanted = stack->hasHeightForWidth() ? stack->totalHeightForWidth(sheet->width())
                                                  : stack->totalSizeHint().height();
    sheet->resize(sheet->width(), wanted);
}

bool SheetBody::eventFilter(QObject *watched, QEvent *event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry(); // the sheet's column reads the body's new size hint
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ui
