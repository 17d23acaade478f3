#include "AccountingUI/framework/FlowRow.h"

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/PickField.h"

#include <QFontMetrics>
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
const char *const roomUnder = "accountingRoomUnder";
const char *const holdsNameRoom = "accountingHoldsNameRoom";
const char *const standsInPlace = "accountingStandsInPlace";
const char *const keepsRoomOf = "accountingKeepsRoomOf";

// The room a field's name takes beside it, within the widths its screen gave the label.
constexpr int nameRoom = 180;

bool keptWithNext(const QWidget *view) {
    return view && view->property(keepsWithNext).toBool();
}

// A field's name label takes its room from the start, whatever it shows, and keeps it while hidden as long
// as its field shows: a name that comes with a typed code (or goes), or a long one shown after a short one,
// moves nothing beside it and puts no line of the row on another, so that nothing under the row moves
// either. A name longer than the room ends in an ellipsis, with its whole as tip.
bool holdsRoom(const QWidget *view) {
    return view && view->property(holdsNameRoom).toBool();
}

int nameWidth(const QWidget *name) {
    return std::clamp(nameRoom, name->minimumWidth(), std::max(name->minimumWidth(), name->maximumWidth()));
}

int nameLeast(const QWidget *name) {
    return std::min(nameWidth(name),
                    std::max(name->minimumWidth(), name->fontMetrics().averageCharWidth() * 4));
}

// A line a late read fills measures as its sample, whatever it shows: its room, its least (an ellipsis and a
// few letters) and its height, that of a line of its font even while empty.
QString roomSample(const QWidget *view) {
    return view ? view->property(keepsRoomOf).toString() : QString();
}

int sampleWidth(const QWidget *line, const QString &sample) {
    const QMargins margins = line->contentsMargins();
    const int width = line->fontMetrics().horizontalAdvance(sample) + margins.left() + margins.right() + 2;
    return std::clamp(width, line->minimumWidth(), std::max(line->minimumWidth(), line->maximumWidth()));
}

int sampleLeast(const QWidget *line, const QString &sample) {
    const QMargins margins = line->contentsMargins();
    const QFontMetrics metrics = line->fontMetrics();
    return std::min(sampleWidth(line, sample), std::max(line->minimumWidth(),
                                                        metrics.horizontalAdvance(QString(QChar(0x2026))) +
                                                            metrics.averageCharWidth() * 3 + margins.left() +
                                                            margins.right()));
}

// The width its text takes where wider than its sample's (a balance of billions where millions were kept).
int textWidth(const QWidget *line, const QString &sample) {
    const int own = std::clamp(line->sizeHint().width(), line->minimumWidth(),
                               std::max(line->minimumWidth(), line->maximumWidth()));
    return std::max(own, sampleWidth(line, sample));
}

int sampleHeight(const QWidget *line, const QString &sample) {
    const QMargins margins = line->contentsMargins();
    // As a label measures its text: letters of another script may stand higher than the font's line.
    const QRect text = line->fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, 2000),
                                                        Qt::AlignLeft | Qt::TextSingleLine, sample);
    return std::max(line->sizeHint().height(),
                    std::max(line->fontMetrics().height(), text.height()) + margins.top() + margins.bottom());
}

// A view's own widths, shown or hidden (the layout item of a hidden view measures nothing).
int ownWidth(const QWidget *view) {
    const int hint = std::max(view->sizeHint().width(), view->minimumSizeHint().width());
    return std::clamp(hint, view->minimumWidth(), std::max(view->minimumWidth(), view->maximumWidth()));
}

int ownLeast(const QWidget *view) {
    const int least = view->minimumWidth() > 0 ? view->minimumWidth() : view->minimumSizeHint().width();
    return std::clamp(least, 0, std::max(0, view->maximumWidth()));
}

int heightAt(QLayoutItem *item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

// One place on a line: the item laid out there (none where a hidden name keeps its room), its widths and
// heights; `joinsNext` keeps it on the line of the place after it.
struct Slot {
    QLayoutItem *item = nullptr;
    int width = 0;
    int least = 0;
    int most = 0;
    int height = 0;
    int leastHeight = 0;
    bool grows = false;
    bool joinsNext = false;
    int floor = 0; // a name's room is as high as the highest view that shows in it
    // A line's text wider than the room kept for it: the room over on its line goes to it first.
    int wants = 0;

    int heightAt(int given) const { return std::max(item ? ui::heightAt(item, given) : 0, floor); }
};

// The places of the items, in their order; hidden items take none, except a field's name (above).
QList<Slot> slotsOf(const QList<QLayoutItem *> &items) {
    QList<Slot> out;
    // A hidden view between two keeps the one before it from the one after it.
    const auto breakJoin = [&out] {
        if (!out.isEmpty())
            out.last().joinsNext = false;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        QLayoutItem *item = items[i];
        const QWidget *view = item->widget();
        // A view shown in a name's place is laid out there, below; beside the name where both show (a
        // reason where no customer's name is).
        if (const auto *name =
                view ? qobject_cast<const QWidget *>(view->property(standsInPlace).value<QObject *>())
                     : nullptr;
            name && (name->isHidden() || item->isEmpty()))
            continue;
        if (!holdsRoom(view)) {
            if (item->isEmpty()) {
                breakJoin();
                continue;
            }
            if (const QString sample = roomSample(view); !sample.isEmpty()) {
                const int height = sampleHeight(view, sample);
                out.append({item, sampleWidth(view, sample), sampleLeast(view, sample),
                            item->maximumSize().width(), height, height,
                            bool(item->expandingDirections() & Qt::Horizontal), keptWithNext(view), height,
                            textWidth(view, sample)});
                continue;
            }
            out.append({item, item->sizeHint().width(), item->minimumSize().width(),
                        item->maximumSize().width(), item->sizeHint().height(), item->minimumSize().height(),
                        bool(item->expandingDirections() & Qt::Horizontal), keptWithNext(view)});
            continue;
        }
        // The name, or the view shown in its place while it is hidden, in one room as wide as the wider. A
        // growing name measures as its least, taking the room its line leaves: it gives way before anything
        // beside it goes on to another line.
        const bool grows = view->sizePolicy().expandingDirections() & Qt::Horizontal;
        Slot place{item->isEmpty() ? nullptr : item,
                   grows ? nameLeast(view) : nameWidth(view),
                   nameLeast(view),
                   view->maximumWidth(),
                   view->sizeHint().height(),
                   view->minimumSizeHint().height(),
                   grows,
                   keptWithNext(view)};
        for (QLayoutItem *other : items) {
            const QWidget *instead = other->widget();
            if (!instead || instead->property(standsInPlace).value<QObject *>() != view)
                continue;
            place.width = std::max(place.width, ownWidth(instead));
            place.least = std::max(place.least, ownLeast(instead));
            place.most = place.width; // the same room whichever shows
            place.grows = false;
            place.height = std::max(place.height, instead->sizeHint().height());
            place.leastHeight = std::max(place.leastHeight, instead->minimumSizeHint().height());
            if (!place.item && !other->isEmpty())
                place.item = other;
        }
        if (!place.item && (i == 0 || items[i - 1]->isEmpty())) {
            breakJoin(); // neither the name nor its field shows
            continue;
        }
        place.floor = place.height;
        out.append(place);
    }
    return out;
}

// Places that break onto another line only together.
struct Unit {
    QList<Slot> parts;
    int width = 0;
    int least = 0;
};

// The room over given to the growing items as a box layout gives it: the narrowest brought up to one
// width first, none past its greatest.
void evenUp(QList<int> &widths, const QList<Slot> &line, const QList<qsizetype> &growing, int extra) {
    const auto given = [&](int level) {
        int sum = 0;
        for (const qsizetype i : growing)
            sum += std::max(0, std::min(level, line[i].most) - widths[i]);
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
        const int to = std::max(widths[i], std::min(low, line[i].most));
        widths[i] = to;
        // What rounding leaves goes a point each to those still short of their greatest.
        if (left > 0 && to < line[i].most && to == low) {
            ++widths[i];
            --left;
        }
    }
}

// A line whose text runs past the room kept for it takes what it lacks from the room its line leaves, then
// from the room over the growing items were given, the widest given first: the names and spaces beside it
// give way before it is cut.
void giveWanted(QList<int> &widths, const QList<Slot> &line, int unused) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        int lacks = line[i].wants - widths[i];
        const int taken = std::clamp(lacks, 0, unused);
        widths[i] += taken;
        unused -= taken;
        lacks -= taken;
        while (lacks > 0) {
            qsizetype from = -1;
            for (qsizetype j = 0; j < line.size(); ++j)
                if (j != i && widths[j] > line[j].width &&
                    (from < 0 || widths[j] - line[j].width > widths[from] - line[from].width))
                    from = j;
            if (from < 0)
                break;
            --widths[from];
            ++widths[i];
            --lacks;
        }
    }
}

// Each item's width on a line of the room: short of room the items give way down to their least width,
// with room over the expanding ones share it.
QList<int> widthsOn(const QList<Slot> &line, int gap, int room, bool asABox) {
    QList<int> widths;
    int total = gap * int(std::max<qsizetype>(0, line.size() - 1));
    for (const Slot &place : line) {
        widths.append(place.width);
        total += widths.last();
    }
    if (total > room) {
        int slack = 0;
        for (qsizetype i = 0; i < line.size(); ++i)
            slack += widths[i] - line[i].least;
        const int cut = std::min(slack, total - room);
        for (qsizetype i = 0, left = cut; i < line.size() && slack > 0; ++i) {
            const int own = widths[i] - line[i].least;
            const int taken = i == line.size() - 1 ? int(left) : std::min<int>(int(left), cut * own / slack);
            widths[i] -= std::min(taken, own);
            left -= std::min(taken, own);
        }
        return widths;
    }
    QList<qsizetype> growing;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i].grows)
            growing.append(i);
    int extra = room - total;
    if (asABox) {
        evenUp(widths, line, growing, extra);
    } else {
        for (qsizetype n = growing.size(); n > 0 && extra > 0; --n) {
            const qsizetype i = growing[growing.size() - n];
            const int share = std::min(extra / int(n), line[i].most - widths[i]);
            widths[i] += std::max(0, share);
            extra -= std::max(0, share);
        }
    }
    int unused = room - gap * int(line.size() - 1);
    for (const int width : widths)
        unused -= width;
    giveWanted(widths, line, std::max(0, unused));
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
    for (const Slot &place : slotsOf(items)) {
        unit = (joined ? unit + spacing() : 0) + place.least;
        least = least.expandedTo(QSize(unit, place.leastHeight));
        joined = place.joinsNext;
    }
    const QMargins margins = contentsMargins();
    least += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return {least.width(), std::max(least.height(), measuredHeight())};
}

QSize FlowLayout::sizeHint() const {
    // Everything on one line, as high as its lines at the width it has.
    QSize line;
    for (const Slot &place : slotsOf(items))
        line = QSize(line.width() + (line.width() > 0 ? spacing() : 0) + place.width,
                     std::max(line.height(), place.height));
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
    for (const Slot &place : slotsOf(items)) {
        if (!joined)
            units.append(Unit());
        Unit &unit = units.last();
        const int step = unit.parts.isEmpty() ? 0 : gap;
        unit.width += step + place.width;
        unit.least += step + place.least;
        unit.parts.append(place);
        joined = place.joinsNext;
    }
    QList<QList<Slot>> lines;
    int used = 0;
    for (const Unit &unit : std::as_const(units)) {
        if (lines.isEmpty() || (!lines.last().isEmpty() && used + gap + unit.width > room)) {
            lines.append(QList<Slot>());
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
    for (const QList<Slot> &line : std::as_const(lines)) {
        const QList<int> widths = widthsOn(line, gap, room, asABox);
        int height = 0;
        int under = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            height = std::max(height, line[i].heightAt(widths[i]));
            if (const QWidget *view = line[i].item ? line[i].item->widget() : nullptr)
                under = std::max(under, view->property(roomUnder).toInt());
        }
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
                if (line[i].item)
                    line[i].item->setGeometry(QStyle::visualRect(direction, area, box));
                x += widths[i] + gap;
            }
        }
        y += height + under + lineSpacing;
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

void keepRoomUnder(QWidget *view, int height) {
    if (view->property(roomUnder).toInt() == height)
        return;
    view->setProperty(roomUnder, height > 0 ? QVariant(height) : QVariant());
    if (QWidget *row = view->parentWidget(); row && row->layout()) {
        row->layout()->invalidate();
        row->updateGeometry();
    }
}

void keepWithNext(QWidget *view) {
    view->setProperty(keepsWithNext, true);
}

void keepRoomFor(QLabel *line, const QString &sample) {
    line->setProperty(keepsRoomOf, sample);
    line->setSizePolicy(QSizePolicy::Expanding, line->sizePolicy().verticalPolicy());
    line->updateGeometry();
}

QSize keptRoom(const QWidget *line) {
    const QString sample = roomSample(line);
    return sample.isEmpty() ? line->sizeHint() : QSize(sampleWidth(line, sample), sampleHeight(line, sample));
}

int pastKeptRoom(const QWidget *line) {
    const QString sample = roomSample(line);
    return sample.isEmpty() ? 0 : textWidth(line, sample) - sampleWidth(line, sample);
}

void showInPlaceOf(QWidget *view, QLabel *name) {
    view->setProperty(standsInPlace, QVariant::fromValue<QObject *>(name));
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
    // The label a field says its refusals in, its name's or one of its own.
    const auto besideOf = [](QWidget *field) -> QLabel * {
        const Beside *beside = Beside::of(field);
        return beside ? beside->label : nullptr;
    };
    if (!row)
        row = new QWidget;
    auto *flow = new FlowLayout(row);
    for (qsizetype i = 0; i < views.size(); ++i) {
        QWidget *view = views[i];
        // A caption stays with the field after it, a field with the name or the reason shown beside it.
        if (i + 1 < views.size() && ((isLabel(view) && !isLabel(views[i + 1]) && !isSpacer(views[i + 1])) ||
                                     nameOf(view) == views[i + 1] || besideOf(view) == views[i + 1]))
            keepWithNext(view);
        // A name keeps its room beside its field, and in a row of its own apart from it (a voucher's party,
        // its field in a column): a long one shown after a short one moves nothing.
        if ((i > 0 && nameOf(views[i - 1]) == view) || namesField(view))
            view->setProperty(holdsNameRoom, true);
        flow->addWidget(view);
    }
    // A value shown in a row's field (a document's party, a filter's text) shows its start when cut.
    holdTextViews(views);
    return row;
}

} // namespace ui
