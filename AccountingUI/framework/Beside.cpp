#include "AccountingUI/framework/Beside.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace ui {

namespace {

const char *const namesFieldKey = "accountingNamesField";

// The layout within `layout` that holds `view` as one of its items, with the item's index there.
std::pair<QLayout *, int> holderOf(QLayout *layout, const QWidget *view) {
    if (!layout)
        return {nullptr, -1};
    for (int at = 0; at < layout->count(); ++at) {
        QLayoutItem *item = layout->itemAt(at);
        if (item->widget() == view)
            return {layout, at};
        if (const auto inner = holderOf(item->layout(), view); inner.first)
            return inner;
    }
    return {nullptr, -1};
}

std::pair<QLayout *, int> placeOf(const QWidget *view) {
    const QWidget *parent = view->parentWidget();
    return holderOf(parent ? parent->layout() : nullptr, view);
}

// Keeps `height` more room under the line the field stands on in its row or box, the views under it going
// down by that; 0 gives it back.
void keepRoomUnderField(QLineEdit *field, int height) {
    const char *const kept = "accountingReasonRoom";
    const int before = field->property(kept).toInt();
    if (before == height)
        return;
    field->setProperty(kept, height > 0 ? QVariant(height) : QVariant());
    const auto [holder, at] = placeOf(field);
    if (dynamic_cast<FlowLayout *>(holder)) {
        keepRoomUnder(field, height);
    } else if (auto *box = qobject_cast<QBoxLayout *>(holder)) {
        if (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft) {
            QMargins margins = box->contentsMargins();
            margins.setBottom(std::max(0, margins.bottom() - before + height));
            box->setContentsMargins(margins);
        } else {
            if (QLayoutItem *spacing = box->itemAt(at + 1); before > 0 && spacing && spacing->spacerItem())
                delete box->takeAt(at + 1);
            if (height > 0)
                box->insertSpacing(at + 1, height);
        }
    }
}

// The reason of a field with nothing beside it (a date, a number) floats over the page beside the field, in
// no layout, where it hides nothing the page shows; where no such place is, it takes room under the field's
// line. Either way the field, what stands beside it and the page's scroll stay, and what the user typed
// stays under their hands. Its words go on in further lines past a reading width. It follows
// the field as the page scrolls or lays out again, and shows while the field does; laid out again, the page
// places it as a reason said then would be placed (a screen's copy says it before its opening filled it in).
class FloatingReason final : public QLabel {
public:
    explicit FloatingReason(QLineEdit *field) : field(field) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // On a table's line a line of words is no taller than its cells.
        const int margin = cellTable() ? 1 : 4;
        setContentsMargins(8, margin, 8, margin);
        setFocusPolicy(Qt::NoFocus);
        // A click on it goes to what it stands over, as if it were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel::setVisible(false);
        follow();
        connect(field, &QObject::destroyed, this, [this] {
            QLabel::setVisible(false);
            deleteLater();
        });
    }

    ~FloatingReason() override {
        if (room > 0 && field)
            keepRoomUnderField(field, 0);
    }

    // Where the reason floats: the screen the field is on, else the page of the scroll area around it (the
    // page scrolls it with the field and cuts it where it cuts the field), else the field's window.
    static QWidget *homeOf(const QWidget *field) {
        QWidget *home = field->parentWidget();
        while (home && !home->isWindow() && !qobject_cast<ScreenController *>(home)) {
            const QWidget *holder = home->parentWidget();
            const auto *area =
                holder ? qobject_cast<const QAbstractScrollArea *>(holder->parentWidget()) : nullptr;
            if (area && area->viewport() == holder)
                break;
            home = home->parentWidget();
        }
        return home;
    }

    void setVisible(bool visible) override {
        wanted = visible;
        const bool shows = visible && field && field->isVisibleTo(parentWidget());
        if (!shows) {
            takeRoom(0);
            freedAt.reset();
            roomSeenAt = QSize();
        }
        if (shows)
            place();
        QLabel::setVisible(shows);
        if (shows)
            raise();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
            // Placed also while its page is hidden (a screen's copy laid out before it shows).
            if (!isHidden())
                place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (object == field.data())
                QTimer::singleShot(0, this, [this] { setVisible(wanted); });
            break;
        case QEvent::ParentChange:
            QTimer::singleShot(0, this, [this] {
                follow();
                setVisible(wanted);
            });
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(warningColour(), 1));
            painter.setBrush(palette().color(QPalette::Base));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        QLabel::paintEvent(event);
    }

private:
    static constexpr int gap = 2;            // between the field and its reason
    static constexpr int readingWidth = 420; // past it a reason longer than its field goes on in lines

    // Watches the field and every widget between it and its home, moving there when that changed.
    void follow() {
        for (const QPointer<QWidget> &each : std::as_const(watched))
            if (each)
                each->removeEventFilter(this);
        watched.clear();
        if (!field)
            return;
        QWidget *home = homeOf(field);
        if (home != parentWidget()) {
            // Moved, it is hidden on the way; it shows again there as it was wanted.
            const bool shown = wanted;
            setParent(home);
            wanted = shown;
        }
        for (QWidget *each = field; each; each = each->parentWidget()) {
            each->installEventFilter(this);
            watched.append(each);
            if (each == home)
                break;
        }
    }

    // Where the reason stands: under the field from its reading side, else elsewhere along under it, else
    // over it, else beside it on its line, in fewer lines as wide as room allows (beside it, in no more than
    // twice its height at its widest: a column of single words reads as none), each first where the page
    // shows now; never over what the page shows beside the field (another field, a name, a caption, a
    // table), so that no value is hidden while the user reads the reason. Where no such place is, it takes
    // room of its own under the field's line (`takeRoomUnder`) until the page is laid out with it; then it
    // stands over what tells the user nothing now (an empty field, the field's own caption) rather than
    // keep the page moved under it, and keeps the room only where even that is none. A page still filling
    // in (a screen's copy said it before its opening ended) so settles as one said then would.
    void place() {
        QWidget *home = parentWidget();
        // A field moved into another page or window is followed there once its move is done.
        if (!field || !home || !home->isAncestorOf(field))
            return;
        const QRect at(field->mapTo(home, QPoint()), field->size());
        const QRect page = home->rect().adjusted(gap, 0, -gap, 0);
        const QRect shown = home->visibleRegion().boundingRect() & page;
        const QMargins margins = contentsMargins();
        const int extra = margins.left() + margins.right() + 2 * margin() + 1;
        const int natural = fontMetrics().horizontalAdvance(text()) + extra;
        // A cell's reason may take one line as wide as the page: its line's empty cells beside it hold it.
        const int reading = cellTable() ? page.width() : std::max(at.width(), readingWidth);
        const int widest = std::max(1, std::min({natural, reading, page.width()}));
        const int narrowest = std::min(widest, longestWord() + extra);
        QList<int> widths{widest};
        for (int width = widest * 3 / 4; width > narrowest; width = width * 3 / 4)
            widths.append(width);
        if (narrowest < widest)
            widths.append(narrowest);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (const QMetaObject::Connection &each : std::exchange(overBlanks, {}))
            disconnect(each);
        const auto spotAmong = [&](bool withoutTheRoom, bool overBlankToo) -> std::optional<QRect> {
            for (const bool overBlank : {false, overBlankToo}) {
                const QList<QRect> taken = readViews(home, at, overBlank);
                if (const std::optional<QRect> spot = freeSpot(
                        at, widths, rtl, withoutTheRoom ? withoutRoom(taken, at) : taken, shown, page)) {
                    if (overBlank)
                        placeAgainAsFilled(home, *spot);
                    return spot;
                }
            }
            return std::nullopt;
        };
        if (room > 0) {
            // Where it took room, a free place found among the views as they stand would be the room's own:
            // it looks on the page as it would be laid out without the room (the page laid out anew since,
            // as a screen's copy once its opening filled it in), and floats there as a reason said now
            // would, else stays in the room.
            // Over what tells nothing only once the page stands still with the room: laid out again at
            // another size (its scroll bar came), it may have a free place yet.
            const bool settled = home->size() == roomSeenAt;
            roomSeenAt = home->size();
            if (home->size() != falselyFreedAt) {
                if (const std::optional<QRect> spot = spotAmong(true, settled)) {
                    freedAt = home->size();
                    takeRoom(0);
                    setGeometry(*spot);
                    return;
                }
                if (!settled)
                    QTimer::singleShot(0, this, [this] {
                        if (room > 0 && !isHidden())
                            place();
                    });
            }
            takeRoomUnder(at, widest, rtl, readViews(home, at, false));
            return;
        }
        if (const std::optional<QRect> spot = spotAmong(false, freedAt.has_value())) {
            setGeometry(*spot);
            return;
        }
        // The room given back at that size found no free place once the page was laid out without it (the
        // page's scroll bar the room brought went with it): at that size the room stays.
        if (freedAt)
            falselyFreedAt = *std::exchange(freedAt, std::nullopt);
        takeRoomUnder(at, widest, rtl, readViews(home, at, false));
    }

    // The views as they would stand without the room kept under the field's line: those past the room
    // higher by it. One standing within the room's height under the line stands where it would (the room,
    // once laid out, keeps that band empty): the page has not laid the room out yet.
    QList<QRect> withoutRoom(QList<QRect> taken, const QRect &at) const {
        for (QRect &view : taken)
            if (view.top() > at.bottom() + room)
                view.translate(0, -room);
        return taken;
    }

    // The first free place of the sides and widths, within what the page shows first, then within the page.
    std::optional<QRect> freeSpot(const QRect &at, const QList<int> &widths, bool rtl,
                                  const QList<QRect> &taken, const QRect &shown, const QRect &page) const {
        const auto free = [&](const QRect &rect, const QRect &within) {
            return within.contains(rect) &&
                   std::none_of(taken.cbegin(), taken.cend(),
                                [&](const QRect &view) { return view.intersects(rect); });
        };
        // A cell's reason stands on its own line first, over the line's empty cells: under the cell its
        // matches show, and the line under it is another's.
        const QList<Side> sides = cellTable()
                                      ? QList<Side>{Side::after, Side::before, Side::under, Side::over}
                                      : QList<Side>{Side::under, Side::over, Side::after, Side::before};
        const int tallest = 2 * heightForWidth(widths.constFirst());
        for (const QRect &within : {shown, page}) {
            if (within.isEmpty())
                continue;
            for (const Side side : sides)
                for (const int width : widths) {
                    if (!cellTable() && (side == Side::after || side == Side::before) &&
                        heightForWidth(width) > tallest)
                        break;
                    if (const std::optional<QRect> spot =
                            spotOn(side, at, width, rtl, taken,
                                   [&](const QRect &rect) { return free(rect, within); }))
                        return spot;
                }
        }
        return std::nullopt;
    }

    // No free place: the reason takes room of its own under the field's line, the views under it going
    // down; the field and what stands beside it and over it keep their places.
    void takeRoomUnder(const QRect &at, int width, bool rtl, const QList<QRect> &taken) {
        const int height = heightForWidth(width);
        const int x = std::clamp(rtl ? at.right() + 1 - width : at.left(), gap,
                                 std::max(gap, parentWidget()->width() - gap - width));
        // Under what stands on the field's line over the same span and reaches lower than the field.
        int y = at.bottom() + 1 + gap;
        const QRect across(x, at.top(), width, at.height());
        for (const QRect &view : taken)
            if (view.intersects(across) && view.top() <= at.bottom())
                y = std::max(y, view.bottom() + 1 + gap);
        takeRoom(y - at.bottom() - 1 + height + gap);
        setGeometry(x, y, width, height);
    }

    // Room kept under the field's line for the reason where no free place was, given back as it goes.
    void takeRoom(int height) {
        // A table's cell has no line of a layout to take room under.
        if (height == room || !field || cellTable())
            return;
        room = height;
        keepRoomUnderField(field, height);
    }

    enum class Side { under, over, after, before };

    // The first free rectangle of that width on that side of the field, the nearest its reading side.
    template <class Free>
    std::optional<QRect> spotOn(Side side, const QRect &at, int width, bool rtl, const QList<QRect> &taken,
                                const Free &free) const {
        const int height = heightForWidth(width);
        if (side == Side::after || side == Side::before) {
            const bool right = (side == Side::after) != rtl;
            const int x = right ? at.right() + 1 + gap : at.left() - gap - width;
            // On a cell's line, over the line's height, which a reason taller than its editor still keeps;
            // beside a field level with its top, else over the middle of its line (two lines of words
            // between the rows over it and under it).
            const int middle = at.center().y() - height / 2;
            for (const int top : cellTable() ? QList<int>{middle} : QList<int>{at.top(), middle})
                if (const QRect rect(x, top, width, height); free(rect))
                    return rect;
            return std::nullopt;
        }
        // Right under the field (over it), else under what stands on its line reaching a little lower
        // (higher) than the field: a taller field's frame, a caption's box as high as the line.
        QList<int> ys{side == Side::under ? at.bottom() + 1 + gap : at.top() - gap - height};
        int lineTop = at.top();
        int lineBottom = at.bottom();
        for (const QRect &view : taken)
            if (view.top() <= at.bottom() && at.top() <= view.bottom()) {
                lineTop = std::min(lineTop, view.top());
                lineBottom = std::max(lineBottom, view.bottom());
            }
        const int reach = at.height() / 2;
        if (side == Side::under && lineBottom > at.bottom() && lineBottom - at.bottom() <= reach)
            ys.append(lineBottom + 1 + gap);
        if (side == Side::over && lineTop < at.top() && at.top() - lineTop <= reach)
            ys.append(lineTop - gap - height);
        const int first = rtl ? at.right() + 1 - width : at.left();
        for (const int y : std::as_const(ys)) {
            // Beside each view on that band, from the field's reading side on, as long as it stands under
            // the field or over it.
            QList<int> xs{first, rtl ? at.left() : at.right() + 1 - width};
            const QRect band(0, y, parentWidget()->width(), height);
            for (const QRect &view : taken)
                if (view.intersects(band))
                    xs << view.right() + 1 + gap << view.left() - gap - width;
            std::sort(xs.begin(), xs.end(),
                      [first](int a, int b) { return std::abs(a - first) < std::abs(b - first); });
            for (const int x : std::as_const(xs)) {
                const QRect rect(x, y, width, height);
                if (rect.left() <= at.right() && at.left() <= rect.right() && free(rect))
                    return rect;
            }
        }
        return std::nullopt;
    }

    // What the page shows that a user reads, other than the field: each view with a value or words (a
    // field, a choice, a name or caption, a button, a table), where it stands on the page. `overBlank`
    // leaves out what tells nothing while the reason shows: a field with nothing in it, and the field's own
    // caption, whose place the reason about the field may take.
    QList<QRect> readViews(QWidget *home, const QRect &at, bool overBlank) const {
        QList<QRect> taken;
        const QList<QWidget *> views = home->findChildren<QWidget *>();
        QList<const QWidget *> shown;
        for (const QWidget *view : views) {
            if (view == this || view->isWindow() || !view->isVisibleTo(home) || !saysSomething(view) ||
                view == field || view->isAncestorOf(field) || field->isAncestorOf(view))
                continue;
            if (overBlank && isBlank(view))
                continue;
            shown.append(view);
        }
        const QWidget *caption = overBlank ? captionOf(home, at, shown) : nullptr;
        for (const QWidget *view : std::as_const(shown))
            if (view != caption)
                taken.append(QRect(view->mapTo(home, QPoint()), view->size()));
        takenCells(home, taken);
        // A list shown over the page beside the field (the items a code matches) is read there too.
        for (const QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window() &&
                (top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup))
                taken.append(
                    QRect(home->mapFromGlobal(top->frameGeometry().topLeft()), top->frameGeometry().size()));
        return taken;
    }

    // The table whose cell's editor the field is; none for any other field.
    const QTableView *cellTable() const {
        const QWidget *viewport = field ? field->parentWidget() : nullptr;
        const auto *table = viewport ? qobject_cast<const QTableView *>(viewport->parentWidget()) : nullptr;
        return table && table->viewport() == viewport && table->model() ? table : nullptr;
    }

    // For a table's cell editor: the cells in view that show words, other than the field's own.
    void takenCells(QWidget *home, QList<QRect> &taken) const {
        const QTableView *table = cellTable();
        if (!table)
            return;
        const QWidget *viewport = table->viewport();
        const QAbstractItemModel *model = table->model();
        const QRect seen = viewport->rect();
        const QModelIndex own = table->indexAt(field->geometry().center());
        const int top = std::max(0, table->rowAt(seen.top()));
        const int bottom =
            table->rowAt(seen.bottom()) >= 0 ? table->rowAt(seen.bottom()) : model->rowCount() - 1;
        for (int row = top; row <= bottom; ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (index == own || table->isColumnHidden(column) || index.data().toString().isEmpty())
                    continue;
                const QRect cell = table->visualRect(index) & seen;
                if (!cell.isEmpty())
                    taken.append(QRect(viewport->mapTo(home, cell.topLeft()), cell.size()));
            }
    }

    // Standing over fields that show nothing, the reason finds its place again once one shows something (a
    // number the server proposes).
    void placeAgainAsFilled(QWidget *home, const QRect &spot) {
        for (QLineEdit *line : home->findChildren<QLineEdit *>())
            if (line != field && isBlank(line) && line->isVisibleTo(home) &&
                QRect(line->mapTo(home, QPoint()), line->size()).intersects(spot))
                overBlanks.append(connect(line, &QLineEdit::textChanged, this, [this] {
                    if (!isHidden())
                        place();
                }));
    }

    // A field that shows nothing: no text, no placeholder, not being typed into.
    static bool isBlank(const QWidget *view) {
        const auto *line = qobject_cast<const QLineEdit *>(view);
        return line && line->text().isEmpty() && line->placeholderText().isEmpty() && !line->hasFocus();
    }

    // The field's caption: the label nearest before it on its line in reading order, with nothing else
    // shown between them; none where another view stands nearer.
    const QWidget *captionOf(QWidget *home, const QRect &at, const QList<const QWidget *> &views) const {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QWidget *nearest = nullptr;
        int distance = 0;
        for (const QWidget *view : views) {
            const QRect rect(view->mapTo(home, QPoint()), view->size());
            if (rect.top() > at.bottom() || at.top() > rect.bottom())
                continue;
            const int apart = rtl ? rect.left() - at.right() : at.left() - rect.right();
            if (apart <= 0 || (nearest && apart >= distance))
                continue;
            nearest = view;
            distance = apart;
        }
        const auto *label = qobject_cast<const QLabel *>(nearest);
        return label && !namesField(label) && !label->text().isEmpty() ? label : nullptr;
    }

    static bool saysSomething(const QWidget *view) {
        if (const auto *label = qobject_cast<const QLabel *>(view))
            return !label->text().isEmpty() || !label->pixmap().isNull();
        return qobject_cast<const QLineEdit *>(view) || qobject_cast<const QComboBox *>(view) ||
               qobject_cast<const QAbstractButton *>(view) || qobject_cast<const QAbstractSpinBox *>(view) ||
               qobject_cast<const QAbstractScrollArea *>(view) || qobject_cast<const QTabBar *>(view);
    }

    // The width of the reason's longest word, the least its lines may be.
    int longestWord() const {
        int longest = 0;
        for (const QString &word : text().split(u' ', Qt::SkipEmptyParts))
            longest = std::max(longest, fontMetrics().horizontalAdvance(word));
        return longest;
    }

    QPointer<QLineEdit> field;
    QList<QPointer<QWidget>> watched;
    QList<QMetaObject::Connection> overBlanks; // to the blank fields it stands over
    bool wanted = false;                       // shown while its field shows
    int room = 0;                 // kept under the field's line for it, where it found no free place
    QSize roomSeenAt;             // the page's size when it was last placed with that room
    std::optional<QSize> freedAt; // the page's size where the room was last given back for a free place
    QSize falselyFreedAt;         // where that place was none once laid out without the room
};

} // namespace

Beside::Beside(QWidget *field, QLabel *reasons, bool untilTyped, bool onlyReasons)
    : QObject(field), label(reasons), reasonsOnly(onlyReasons) {
    if (!onlyReasons)
        label->setProperty(namesFieldKey, true);
    if (auto *line = qobject_cast<QLineEdit *>(field); line && untilTyped)
        connect(line, &QLineEdit::textChanged, this, &Beside::withdraw);
    connect(label, &QObject::destroyed, this, &Beside::labelGone);
}

void Beside::labelGone() {
    reason = nullptr; // nothing stands in a label that is gone
    setParent(nullptr);
    deleteLater();
}

bool namesField(const QWidget *label) {
    return label && label->property(namesFieldKey).toBool();
}

Beside *Beside::of(const QWidget *field) {
    return field ? field->findChild<Beside *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *Beside::field() const {
    return static_cast<QWidget *>(parent());
}

void Beside::refuse(const std::exception_ptr &error) {
    if (!reason) {
        before = label->text();
        hiddenBefore = label->isHidden();
    }
    reason = error;
    after.clear();
    label->setText(kit::Texts::shared().error(error));
    setTone(label, Tone::warning);
    // Where a screen hides the label while it has nothing to say (an invoice's cash customer has no name),
    // the reason shows all the same; one floating over the page shows with its field.
    if (dynamic_cast<FloatingReason *>(label))
        label->show();
    bringIntoView();
}

void Beside::sayAfter(std::function<QString()> wording) {
    if (!reason)
        return;
    label->setText(label->text() + u' ' + wording());
    after.append(std::move(wording));
    // Shown again, one floating over the page finds its place for its longer words.
    bringIntoView();
}

void Beside::bringIntoView() {
    if (!label->parentWidget() || !field()->isVisible())
        return;
    label->show();
    QTimer::singleShot(0, label, [reasons = label, typed = QPointer<QWidget>(field())] {
        if (!typed || !reasons->isVisible())
            return;
        showInView(reasons);
        showInView(typed);
    });
}

bool Beside::withdraw() {
    if (!reason)
        return false;
    reason = nullptr;
    after.clear();
    setTone(label, Tone::plain);
    label->setText(before);
    // The row gives back the room the reason took, and the field moves with it: the field being typed in,
    // whole in view as its reason goes (its first key brought it there), stays so once the layout has run.
    QWidget *typed = field();
    const bool keepInView = typed->hasFocus() && showsWhole(typed);
    if (hiddenBefore)
        label->hide();
    if (keepInView)
        QTimer::singleShot(0, typed, [typed] {
            if (typed->hasFocus() && !showsWhole(typed))
                showInView(typed);
        });
    return true;
}

namespace {

QLabel *reasonsIn(QLineEdit *field, QLabel *label) {
    label->hide();
    ownUnplaced(field, {label});
    new Beside(field, label, true, true);
    return label;
}

// A reason floating over the field's page, which no layout holds.
void floatReasons(QLineEdit *field) {
    new Beside(field, new FloatingReason(field), true, true);
}

} // namespace

void floatReasonsBeside(QLineEdit *cell) {
    if (cell && !Beside::of(cell))
        floatReasons(cell);
}

void saysBeside(QLineEdit *field, QLabel *label) {
    new Beside(field, label, true);
}

void showNamed(QLineEdit *field, QLabel *label, const QString &code, const QString &name) {
    label->setProperty("namedCode", code);
    label->setProperty("namedName", name);
    if (!label->property("followsCode").toBool()) {
        label->setProperty("followsCode", true);
        QObject::connect(field, &QLineEdit::textChanged, label, [field, label] {
            if (const Beside *beside = Beside::of(field); beside && beside->refusal())
                return; // its reason stays
            const bool names = kit::Digits::latin(kit::drafts::trimmedSpaces(field->text())) ==
                               label->property("namedCode").toString();
            label->setText(names ? label->property("namedName").toString() : QString());
        });
    }
    field->setText(code);
    label->setText(name);
}

namespace {

// In a grid (a column of figures, each with its account or total beside it) the reason takes a line of its
// own right under the field's row, from the field's column to the last, its words going on in further lines
// where that is short of room: beside the field it would widen the field's column and push the figures
// beside it off the page. The rows under it go one down, each with its least height and stretch.
void placeUnder(QGridLayout *grid, int at, QLineEdit *field) {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    const int under = row + rows;
    struct Moved {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QList<Moved> moved;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int r = 0;
        int c = 0;
        int rs = 1;
        int cs = 1;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r >= under)
            moved.append({grid->takeAt(i), r + 1, c, rs, cs});
        else if (r + rs > under)
            moved.append({grid->takeAt(i), r, c, rs + 1, cs});
    }
    for (int r = grid->rowCount() - 1; r >= under; --r) {
        grid->setRowMinimumHeight(r + 1, grid->rowMinimumHeight(r));
        grid->setRowStretch(r + 1, grid->rowStretch(r));
    }
    grid->setRowMinimumHeight(under, 0);
    grid->setRowStretch(under, 0);
    for (const Moved &each : std::as_const(moved))
        grid->addItem(each.item, each.row, each.column, each.rows, each.columns, each.item->alignment());
    QLabel *label = reasonsIn(field, new QLabel);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Its words take the width the row has, and ask for none of their own.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(label, under, column, 1, grid->columnCount() - column, Qt::AlignTop);
}

// The field's reasons float over its page where it stands in a row or a box, and take a line of their own
// under it in a grid (above). The field keeps its parent, its focus and its caret. False, making none, in
// another layout.
bool placeReasons(QLineEdit *field, QLayout *holder, int at) {
    if (dynamic_cast<FlowLayout *>(holder) || qobject_cast<QBoxLayout *>(holder)) {
        floatReasons(field);
        return true;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(holder)) {
        placeUnder(grid, at, field);
        return true;
    }
    return false;
}

} // namespace

Beside *besideOf(QWidget *field) {
    Beside *beside = Beside::of(field);
    // A label of reasons left out of a row built again stands nowhere: the field takes a new one.
    if (beside && (!beside->saysReasonsOnly() || placeOf(beside->label).first ||
                   dynamic_cast<FloatingReason *>(beside->label)))
        return beside;
    if (beside) {
        QLabel *old = beside->label;
        delete beside;
        deleteSoon(old);
    }
    auto *line = qobject_cast<QLineEdit *>(field);
    const auto [holder, at] = line ? placeOf(line) : std::pair<QLayout *, int>(nullptr, -1);
    return holder && placeReasons(line, holder, at) ? Beside::of(line) : nullptr;
}

bool sayBeside(QWidget *field, const std::exception_ptr &error) {
    Beside *beside = besideOf(field);
    if (!beside)
        return false;
    beside->refuse(error);
    return true;
}

bool refuseBeside(QWidget *field, const std::exception_ptr &error) {
    if (!sayBeside(field, error))
        return false;
    QApplication::beep();
    return true;
}

} // namespace ui
