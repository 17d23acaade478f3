// A grid of views in several arrangements, widest first, laid out in the first whose least width fits its
// room: a card's fields stand side by side in a wide view and go one under another in a narrow one (the
// smallest window with the sidebar open) instead of widening the form past the tab's view. Where the widest
// arrangement fits, the views stand exactly as a plain QGridLayout would place them.
#pragma once

#include <QLayout>
#include <QList>

class QGridLayout;

namespace ui {

class FittingGrid final : public QLayout {
public:
    explicit FittingGrid(QWidget *parent = nullptr);
    ~FittingGrid() override;

    // A new arrangement, after those before it: a grid without margins whose spacing, stretch and least
    // widths are set on it as on any grid; its views are put with `put`.
    QGridLayout *addArrangement();
    // Puts the view in the arrangement's cell, as QGridLayout::addWidget would; every arrangement holds
    // every view.
    void put(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan = 1,
             int columnSpan = 1, Qt::Alignment alignment = {});
    // The same for a field (a text field, or a row holding one): in every arrangement but the narrowest it
    // keeps at least the least field width, so that a view too narrow for that takes the next arrangement.
    void putField(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan = 1,
                  int columnSpan = 1);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    class Share;
    void place(QGridLayout *arrangement, QWidget *view, int row, int column, int rowSpan, int columnSpan,
               Qt::Alignment alignment, bool field);
    // The first arrangement whose least width fits the width, else the narrowest.
    int fitting(int width) const;

    QList<QLayoutItem *> items; // one item a view, owned here
    QList<QGridLayout *> grids; // their items stand for those above
    int inUse = 0;
    static constexpr int leastFieldWidth = 80; // a field's, in every arrangement but the narrowest
};

} // namespace ui
