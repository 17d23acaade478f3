#include "AccountingUI/framework/FlowRow.h"

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/PickField.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

const char *const keepsWithNext = "accountingKeepsWithNext";
const char *const flowsToEnd = "accountingFlowsToEnd";
const char *const sharesAsABox = "accountingSharesAsABox";
const char *const holdsNameRoom = "accountingHoldsNameRoom";

// The room a field's name takes beside it, within the widths its screen gave the label.
constexpr int nameRoom = 180;

bool keptWithNext(const QLayoutItem *item) {
    const QWidget *view = item->widget();
    return view && view->property(keepsWithNext).toBool();
}

// A field's name label takes its room from the start, whatever it shows: a name that comes with a typed
// code (or goes) moves nothing beside it and puts no line of the row on another, so that nothing under
// the row moves either. A name longer than the room ends in an ellipsis, with its whole as tip.
const QWidget *holdingRoom(const QLayoutItem *item) {
    const QWidget *view = item->widget();
    return view && view->property(holdsNameRoom).toBool() ? view : nullptr;
}

int hintWidth(const QLayoutItem *item) {
    if (const QWidget *name = holdingRoom(item))
        return std::clamp(nameRoom, name->minimumWidth(),
                          std::max(name->minimumWidth(), name->maximumWidth()));
    return item->sizeHint().width();
}

int leastWidth(const QLayoutItem *item) {
    if (const QWidget *name = holdingRoom(item))
        return std::min(hintWidth(item),
                        std::max(name->minimumWidth(), name->fontMetrics().averageCharWidth() * 4));
    return item->minimumSize().width();
}

// Items that break onto another line only together.
struct Unit {
    QList<QLayoutItem *> parts;
    int width = 0;
    int least = 0;
};

int heightAt(QLayoutItem *item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

// The room over given to the growing items as a box layout gives it: the narrowest brought up to one
// width first, none past its greatest.
void evenUp(QList<int> &widths, const QList<QLayoutItem *> &line, const QList<qsizetype> &growing,
            int extra) {
    const auto given = [&](int level) {
        int sum = 0;
        for (const qsizetype i : growing)
            sum += std::max(0, std::min(level, line[i]->maximumSize().width()) - widths[i]);
        return sum;
    };
    // The highest width the room brings them to.
    int low = 0, high = 0;
    for (const qsizetype i : growing)
        high = std::max(high, widths[i]);
    high += extra;
    while (low < high) {
        const int level = low + (high - low + 1) / 2;
        if (given(level) <= extra)
            low = level;
        else
            high = level - 1;
    }
    int left = extra - given(low);
    for (const qsizetype i : growing) {
        const int to = std::max(widths[i], std::min(low, line[i]->maximumSize().width()));
        widths[i] = to;
        // What rounding leaves goes a point each to those still short of their greatest.
        if (left > 0 && to < line[i]->maximumSize().width() && to == low) {
            ++widths[i];
            --left;
        }
    }
}

// Each item's width on a line of the room: short of room the items give way down to their least width,
// with room over the expanding ones share it.
QList<int> widthsOn(const QList<QLayoutItem *> &line, int gap, int room, bool asABox) {
    QList<int> widths;
    int total = gap * int(std::max<qsizetype>(0, line.size() - 1));
    for (QLayoutItem *item : line) {
        widths.append(hintWidth(item));
        total += widths.last();
    }
    if (total > room) {
        int slack = 0;
        for (qsizetype i = 0; i < line.size(); ++i)
            slack += widths[i] - leastWidth(line[i]);
        const int cut = std::min(slack, total - room);
        for (qsizetype i = 0, left = cut; i < line.size() && slack > 0; ++i) {
            const int own = widths[i] - leastWidth(line[i]);
            const int taken = i == line.size() - 1 ? int(left) : std::min<int>(int(left), cut * own / slack);
            widths[i] -= std::min(taken, own);
            left -= std::min(taken, own);
        }
        return widths;
    }
    QList<qsizetype> growing;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i]->expandingDirections() & Qt::Horizontal)
            growing.append(i);
    int extra = room - total;
    if (asABox) {
        evenUp(widths, line, growing, extra);
        return widths;
    }
    for (qsizetype n = growing.size(); n > 0 && extra > 0; --n) {
        const qsizetype i = growing[growing.size() - n];
        const int share = std::min(extra / int(n), line[i]->maximumSize().width() - widths[i]);
        widths[i] += std::max(0, share);
        extra -= std::max(0, share);
    }
    return widths;
}

} // namespace

FlowLayout::FlowLayout(QWidget *parent, int spacing, int lineSpacing)
    : QLayout(parent), lineSpacing(lineSpacing) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
    items.append(item);
}

int FlowLayout::count() const {
    return int(items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index) {
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

int FlowLayout::measuredHeight() const {
    if (givenWidth < 0)
        return -1;
    if (linesHeight < 0)
        linesHeight = arrange(QRect(0, 0, givenWidth, 0), false);
    return linesHeight;
}

void FlowLayout::invalidate() {
    linesHeight = -1;
    QLayout::invalidate();
}

QSize FlowLayout::minimumSize() const {
    // As narrow as its widest unit, as high as its lines at the width it has.
    QSize least;
    int unit = 0;
    bool joined = false;
    for (const QLayoutItem *item : items) {
        if (item->isEmpty()) {
            joined = false;
            continue;
        }
        unit = (joined ? unit + spacing() : 0) + leastWidth(item);
        least = least.expandedTo(QSize(unit, item->minimumSize().height()));
        joined = keptWithNext(item);
    }
    const QMargins margins = contentsMargins();
    least += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return {least.width(), std::max(least.height(), measuredHeight())};
}

QSize FlowLayout::sizeHint() const {
    // Everything on one line, as high as its lines at the width it has.
    QSize line;
    for (const QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        line = QSize(line.width() + (line.width() > 0 ? spacing() : 0) + hintWidth(item),
                     std::max(line.height(), hint.height()));
    }
    const QMargins margins = contentsMargins();
    line += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return {line.width(), std::max(line.height(), measuredHeight())};
}

void FlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    if (rect.width() != givenWidth) {
        const int before = measuredHeight();
        givenWidth = rect.width();
        linesHeight = -1;
        // Another number of lines: the holders measure again.
        if (measuredHeight() != before) {
            invalidate();
            QLayout::setGeometry(rect);
        }
    }
    // Given more height than its lines take, a row aligned in the middle or at the bottom stands there.
    QRect lines = rect;
    if (const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
        vertical & (Qt::AlignVCenter | Qt::AlignBottom)) {
        const int over = std::max(0, rect.height() - measuredHeight());
        lines.setTop(rect.top() + (vertical & Qt::AlignBottom ? over : over / 2));
    }
    arrange(lines, true);
}

int FlowLayout::arrange(const QRect &rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing(), room = std::max(0, area.width());
    QList<Unit> units;
    bool joined = false;
    for (QLayoutItem *item : items) {
        if (item->isEmpty()) {
            joined = false;
            continue;
        }
        if (!joined)
            units.append(Unit());
        Unit &unit = units.last();
        const int step = unit.parts.isEmpty() ? 0 : gap;
        unit.width += step + hintWidth(item);
        unit.least += step + leastWidth(item);
        unit.parts.append(item);
        joined = keptWithNext(item);
    }
    QList<QList<QLayoutItem *>> lines;
    int used = 0;
    for (const Unit &unit : std::as_const(units)) {
        if (lines.isEmpty() || (!lines.last().isEmpty() && used + gap + unit.width > room)) {
            lines.append(QList<QLayoutItem *>());
            used = -gap;
        }
        lines.last() += unit.parts;
        used += gap + unit.width;
    }
    const QWidget *owner = parentWidget();
    const Qt::LayoutDirection direction =
        owner ? owner->layoutDirection() : QGuiApplication::layoutDirection();
    const bool asABox = owner && owner->property(sharesAsABox).toBool();
    int y = area.top();
    for (const QList<QLayoutItem *> &line : std::as_const(lines)) {
        const QList<int> widths = widthsOn(line, gap, room, asABox);
        int height = 0;
        for (qsizetype i = 0; i < line.size(); ++i)
            height = std::max(height, heightAt(line[i], widths[i]));
        if (place) {
            int x = area.left();
            if (owner && owner->property(flowsToEnd).toBool()) {
                int used = gap * int(line.size() - 1);
                for (const int width : widths)
                    used += width;
                x += std::max(0, room - used);
            }
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QRect box(x, y, widths[i], height);
                line[i]->setGeometry(QStyle::visualRect(direction, area, box));
                x += widths[i] + gap;
            }
        }
        y += height + lineSpacing;
    }
    if (!lines.isEmpty())
        y -= lineSpacing;
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

void flowToEnd(QWidget *row) {
    row->setProperty(flowsToEnd, true);
}

void shareAsABox(QWidget *row) {
    row->setProperty(sharesAsABox, true);
}

void keepWithNext(QWidget *view) {
    view->setProperty(keepsWithNext, true);
}

QWidget *flowRow(const QList<QWidget *> &views, QWidget *row) {
    const auto isLabel = [](const QWidget *view) { return qobject_cast<const QLabel *>(view) != nullptr; };
    // A plain widget that only takes the room left is no field: a label before it keeps to itself.
    const auto isSpacer = [](const QWidget *view) {
        return view->metaObject() == &QWidget::staticMetaObject && !view->layout() &&
               view->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    };
    const auto nameOf = [](QWidget *field) -> QLabel * {
        if (auto *account = qobject_cast<AccountField *>(field))
            return account->nameLabel;
        if (auto *pick = qobject_cast<PickFieldBase *>(field))
            return pick->nameLabel;
        return nullptr;
    };
    if (!row)
        row = new QWidget;
    auto *flow = new FlowLayout(row);
    for (qsizetype i = 0; i < views.size(); ++i) {
        QWidget *view = views[i];
        // A caption stays with the field after it, a field with the name shown beside it.
        if (i + 1 < views.size() && ((isLabel(view) && !isLabel(views[i + 1]) && !isSpacer(views[i + 1])) ||
                                     nameOf(view) == views[i + 1]))
            keepWithNext(view);
        if (i > 0 && nameOf(views[i - 1]) == view)
            view->setProperty(holdsNameRoom, true);
        flow->addWidget(view);
    }
    // A value shown in a row's field (a document's party, a filter's text) shows its start when cut.
    holdTextViews(views);
    return row;
}

} // namespace ui
