/*
 * Turns a list of pages into a tab bar over a scrolling area of button rows. setPages keeps the
 * pages that have buttons, replaces the tab bar and calls showButtons, which rebuilds the rows for
 * the selected tab; a change of tab calls showButtons again. A press carries only the button's
 * position, and sell looks that position up in the page selected at that moment before it hands
 * the item to onSell. The steps share the kept pages and the tab bar, so the pages are stored
 * first, then the tabs are made, then the buttons.
 */
#include "AccountingUI/framework/SaleButtonsView.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/Layout.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace ui {

namespace {

// A long item name is cut at its end rather than widening the row.
class SaleButton final : public QPushButton {
public:
    explicit SaleButton(QString title) : whole(std::move(title)) {
        setFocusPolicy(Qt::NoFocus); // a press leaves the focus in the lines
        setAutoDefault(false);
        // Ignored across: the title's width has no say in the layout, so the equal stretches alone
        // divide a row among its buttons.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(0);
        setText(whole);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QPushButton::resizeEvent(event);
        // 16 pixels of the width are kept from the text: a button 120 wide leaves 104 for it, one
        // under 16 leaves none rather than a negative room.
        const int room = qMax(0, event->size().width() - 16);
        setText(elidedText(fontMetrics(), whole, room, layoutDirection()));
    }

private:
    // The full title. Each resize cuts from this and not from the text on show, so a button that
    // grows gets its letters back.
    const QString whole;
};

} // namespace

SaleButtonsView::SaleButtonsView(QWidget *parent)
    : QWidget(parent), tabsRow(new QWidget), grid(new QWidget), rows(new QVBoxLayout(grid)),
      scroll(new QScrollArea) {
    auto *tabsLine = new QHBoxLayout(tabsRow);
    tabsLine->setContentsMargins(0, 0, 0, 0);
    tabsLine->setSpacing(8);
    // Keeps the tab bar at the row's start; setPages inserts the bar at index 0, ahead of this
    // stretch.
    tabsLine->addStretch(1);

    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(106);
    scroll->viewport()->setAutoFillBackground(false);
    grid->setAutoFillBackground(false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    outer->addWidget(tabsRow);
    outer->addWidget(scroll);
    // As tall as the tabs over the buttons' area: room the owner's layout has to spare stays outside, never
    // between the tabs and their buttons.
    tabsRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
}

void SaleButtonsView::setPages(const QList<S::ButtonPageView> &pages) {
    // Tab i stands for shown[i]: the tabs are numbered after the empty pages have been dropped.
    shown.clear();
    for (const S::ButtonPageView &page : pages)
        if (!page.buttons.isEmpty())
            shown.append(page);
    setVisible(!shown.isEmpty());

    delete pageTabs;
    QStringList names;
    QList<int> indexes;
    for (int i = 0; i < shown.size(); ++i) {
        names.append(shown[i].name); // the page's own name, no text key
        indexes.append(i);
    }
    auto *bar = new ChoiceBar<int>(indexes, names, [this](const int &) { showButtons(); });
    pageTabs = bar;
    static_cast<QHBoxLayout *>(tabsRow->layout())->insertWidget(0, bar);
    if (!shown.isEmpty())
        bar->setSelectedSegment(0);
    // Called outright, because with no page left no tab is selected and the old buttons still have
    // to go.
    showButtons();
}

int SaleButtonsView::selectedPage() const {
    return pageTabs ? pageTabs->selectedSegment() : -1;
}

void SaleButtonsView::enableButtons(bool enabled) {
    buttonsEnabled = enabled;
    for (QPushButton *button : pageButtons)
        button->setEnabled(enabled);
}

void SaleButtonsView::showButtons() {
    // Deleting a row's widget deletes the buttons in it, so the pointers in pageButtons dangle
    // until the list is cleared below.
    while (QLayoutItem *row = rows->takeAt(0)) {
        delete row->widget();
        delete row;
    }
    pageButtons.clear();
    const int page = selectedPage();
    if (page < 0 || page >= shown.size())
        return;
    auto &t = kit::Texts::shared();
    const QList<S::SaleButtonView> &items = shown[page].buttons;
    QHBoxLayout *line = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const S::SaleButtonView &item = items[i];
        auto *button =
            new SaleButton(item.displayName && !item.displayName->isEmpty() ? *item.displayName
                                                                            : t.name(item.name, item.nameEn));
        button->setEnabled(buttonsEnabled);
        button->setToolTip(item.code + u"  "_s + kit::Amount::show(kit::Amount::api(item.salePrice)));
        connect(button, &QPushButton::clicked, this, [this, i] { sell(i); });
        pageButtons.append(button);
        // Items 0, 8 and 16 each begin a new row, so `line` is set before the first button is
        // added to it.
        if (i % perRow == 0) {
            auto *row = new QWidget;
            line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            rows->addWidget(row);
        }
        line->addWidget(button, 1);
    }
    // The last row is filled up with empty cells, so its buttons are as wide as those above.
    for (int i = int(items.size()); i % perRow != 0; ++i) {
        // With 10 items i runs from 10 to 15 and adds six cells; with 0, 8 or 16 the loop does not
        // start, so `line` is never null here.
        auto *gap = new QWidget;
        gap->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(gap, 1);
    }
    applyLayoutDirection(grid);
}

void SaleButtonsView::sell(int index) {
    const int page = selectedPage();
    if (!onSell || page < 0 || page >= shown.size() || index < 0 || index >= shown[page].buttons.size())
        return;
    onSell(shown[page].buttons[index]);
}

} // namespace ui
