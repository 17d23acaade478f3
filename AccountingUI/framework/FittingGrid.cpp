#include "AccountingUI/framework/FittingGrid.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {

// A view's place in one arrangement: it measures as the view does, and places the view only while its
// arrangement is the one in use.
class FittingGrid::Share final : public QLayoutItem {
public:
    Share(const FittingGrid *owner, const QGridLayout *arrangement, QLayoutItem *view, bool field)
        : view(view), owner(owner), arrangement(arrangement), field(field) {}

    QLayoutItem *const view;

    QSize sizeHint() const override { return view->sizeHint(); }
    // In an arrangement with a narrower one after it, a field keeps a width it can be read at: short of
    // that the next arrangement is used rather than fields squeezed to a few letters.
    QSize minimumSize() const override {
        QSize least = view->minimumSize();
        if (field && owner->grids.value(owner->grids.size() - 1) != arrangement)
            least.setWidth(
                std::min(std::max(least.width(), leastFieldWidth), view->maximumSize().width()));
        return least;
    }
    QSize maximumSize() const override { return view->maximumSize(); }
    Qt::Orientations expandingDirections() const override { return view->expandingDirections(); }
    bool isEmpty() const override { return view->isEmpty(); }
    bool hasHeightForWidth() const override { return view->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return view->heightForWidth(width); }
    int minimumHeightForWidth(int width) const override { return view->minimumHeightForWidth(width); }
    QSizePolicy::ControlTypes controlTypes() const override { return view->controlTypes(); }
    QRect geometry() const override { return view->geometry(); }
    void setGeometry(const QRect &rect) override {
        if (owner->grids.value(owner->inUse) != arrangement)
            return;
        view->setAlignment(alignment());
        view->setGeometry(rect);
    }

private:
    const FittingGrid *const owner;
    const QGridLayout *const arrangement;
    const bool field;
};

FittingGrid::FittingGrid(QWidget *parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

FittingGrid::~FittingGrid() {
    // The arrangements delete the shares, then the views' items go.
    qDeleteAll(std::exchange(grids, {}));
    qDeleteAll(std::exchange(items, {}));
}

QGridLayout *FittingGrid::addArrangement() {
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // A child of this layout: its parent widget, and so its direction, is this layout's.
    grid->setParent(this);
    grids.append(grid);
    invalidate();
    return grid;
}

void FittingGrid::put(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan,
                      int columnSpan, Qt::Alignment alignment) {
    place(arrangement, view, row, column, rowSpan, columnSpan, alignment, false);
}

void FittingGrid::putField(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan,
                           int columnSpan) {
    place(arrangement, view, row, column, rowSpan, columnSpan, {}, true);
}

void FittingGrid::place(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan,
                        int columnSpan, Qt::Alignment alignment, bool field) {
    QLayoutItem *item = nullptr;
    for (QLayoutItem *held : std::as_const(items))
        if (held->widget() == view)
            item = held;
    if (!item) {
        addChildWidget(view);
        item = new QWidgetItemV2(view);
        items.append(item);
    }
    arrangement->addItem(new Share(this, arrangement, item, field), row, column, rowSpan, columnSpan,
                         alignment);
    invalidate();
}

void FittingGrid::addItem(QLayoutItem *item) {
    // Held, but in no arrangement until put.
    items.append(item);
    invalidate();
}

int FittingGrid::count() const {
    return int(items.size());
}

QLayoutItem *FittingGrid::itemAt(int index) const {
    return items.value(index);
}

QLayoutItem *FittingGrid::takeAt(int index) {
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem *item = items.takeAt(index);
    for (QGridLayout *grid : std::as_const(grids))
        for (int i = grid->count() - 1; i >= 0; --i)
            if (const auto *share = dynamic_cast<Share *>(grid->itemAt(i)); share && share->view == item)
                delete grid->takeAt(i);
    invalidate();
    return item;
}

int FittingGrid::fitting(int width) const {
    for (int i = 0; i < grids.size(); ++i)
        if (grids[i]->minimumSize().width() <= width)
            return i;
    return int(grids.size()) - 1;
}

Qt::Orientations FittingGrid::expandingDirections() const {
    return grids.isEmpty() ? Qt::Orientations() : grids[inUse]->expandingDirections();
}

// The sizes are those of the arrangement in use, but for the least width, the narrowest's, and the
// greatest, the widest's. The height is no height for a width (QLayout's own answer, none): a screen's scroll
// area would then give every view of the screen the height it prefers, where it gives them their least while
// the screen fits its view. Instead a width that takes another arrangement lays the views out again, and
// their holders with them.
QSize FittingGrid::minimumSize() const {
    if (grids.isEmpty())
        return {};
    return {grids.last()->minimumSize().width(), grids[inUse]->minimumSize().height()};
}

QSize FittingGrid::maximumSize() const {
    if (grids.isEmpty())
        return QLayout::maximumSize();
    int width = 0;
    for (const QGridLayout *grid : grids)
        width = std::max(width, grid->maximumSize().width());
    return {width, grids[inUse]->maximumSize().height()};
}

QSize FittingGrid::sizeHint() const {
    if (grids.isEmpty())
        return {};
    return {grids.first()->sizeHint().width(), grids[inUse]->sizeHint().height()};
}

void FittingGrid::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    if (grids.isEmpty())
        return;
    if (const int chosen = fitting(rect.width()); chosen != inUse) {
        inUse = chosen;
        // Its height is another: the holders measure again (and the grid is laid out afresh though its
        // rectangle may be the one it was last given).
        invalidate();
        QLayout::setGeometry(rect);
    }
    grids[inUse]->setGeometry(rect);
}

void FittingGrid::invalidate() {
    for (QGridLayout *grid : std::as_const(grids))
        grid->invalidate();
    QLayout::invalidate();
}

} // namespace ui
