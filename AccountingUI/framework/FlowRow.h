// A row of views that goes on in a second line, and more, when its room is short of their widths: a
// filter bar or a totals row gives way at the smallest window instead of widening its form past the view.
// Given more height than its lines take, it stands at the top of it, or in the middle or at the bottom as
// its layout's alignment says (QLayout::setAlignment), where a box row stretched high had its views.
// It measures as high as its lines at the width it was last given (no height for a width): a screen's scroll
// area would give every view of a page with a height for its width the height it prefers, where it gives
// them their least while the page fits its view. A width that takes another number of lines lays it out
// again, and its holders with it.
#pragma once

#include <QLayout>
#include <QList>

class QLabel;
class QString;

namespace ui {

class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 8, int lineSpacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // Lays the items out in the rectangle's width (placing them when asked) and gives the height taken.
    int arrange(const QRect &rect, bool place) const;
    // The height of its lines at the width last given, of one line before any.
    int measuredHeight() const;

    QList<QLayoutItem *> items;
    const int lineSpacing;
    int givenWidth = -1;          // the width of the rectangle last given
    mutable int linesHeight = -1; // its lines' height at that width, measured again after an invalidate
};

// The view stays on the line of the view after it: a caption beside its field, a total's name beside
// its figure.
void keepWithNext(QWidget *view);

// The flowing row keeps `height` more under the line the view stands on, the lines after it going down by
// that (a field's reason floating there); 0 gives it back.
void keepRoomUnder(QWidget *view, int height);

// The view shows in the room of a field's name label in a flowing row while the label is hidden (the name
// typed for a customer no account stands for, where a chosen customer's name stands): one room, as wide as
// the wider of the two, whichever shows, so that nothing beside or under it moves as they change places.
void showInPlaceOf(QWidget *view, QLabel *name);

// The line (an ElidedLabel) takes the room of `sample` in a flowing row from the start, empty or filled, and
// shares the room over on its line: what a late read brings to it (a party's balance) moves nothing beside
// or under it. A text longer than its room takes the room over on its line first, the views beside it
// giving way; short of that it ends in an ellipsis, whole in its tip.
void keepRoomFor(QLabel *line, const QString &sample);
// The room kept for such a line (its sample's width, a line's height even while empty), its own for any
// other.
QSize keptRoom(const QWidget *line);
// How much wider such a line's text is than the room kept for it: 0 while it fits there.
int pastKeptRoom(const QWidget *line);

// The views in a flowing row, spacing 8, without margins, at the reading start, in `row` (a new widget when
// none; it has no layout yet); a caption (a label before a field), a field's name label and the label of
// its refusals stay on the line of their field. A field's name keeps its room, shown or hidden, while its
// field shows, and keeps it too in a row apart from its field.
QWidget *flowRow(const QList<QWidget *> &views, QWidget *row = nullptr);
// The flowing row's lines that leave room over stand at its trailing end (a row of totals).
void flowToEnd(QWidget *row);
// The room over a line goes to its growing views as a box layout (QHBoxLayout) gives it, the narrowest
// brought up to one width first: a row that stood in a box before stands as it did while it has room.
void shareAsABox(QWidget *row);

} // namespace ui
