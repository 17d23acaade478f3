// The quick sale's pages of sale buttons: a tab per page over rows of eight item buttons; a press hands
// the button's item to the owner. No server calls: the owner loads the pages and hands them over.
#pragma once

#include "salespapers/Records.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace ui {

class ChoiceSegments;

class SaleButtonsView : public QWidget {
    Q_OBJECT
public:
    explicit SaleButtonsView(QWidget *parent = nullptr);

    // Pages without buttons are left out; hidden when none is left; the first page is shown.
    void setPages(const QList<Components::Schemas::ButtonPageView> &pages);
    const QList<Components::Schemas::ButtonPageView> &pages() const { return shown; }

    // The buttons of the page shown, in page order.
    const QList<QPushButton *> &buttons() const { return pageButtons; }
    // Whether buttons are made enabled; changing it leaves the existing ones as they are.
    bool buttonsEnabled = false;
    // Sets `buttonsEnabled` and switches the existing buttons with it.
    void enableButtons(bool enabled);

    std::function<void(const Components::Schemas::SaleButtonView &)> onSell;

    ChoiceSegments *tabs() const { return pageTabs; }
    int selectedPage() const;

    static constexpr int perRow = 8;

private:
    void showButtons();
    void sell(int index);

    QList<Components::Schemas::ButtonPageView> shown;
    QList<QPushButton *> pageButtons;
    ChoiceSegments *pageTabs = nullptr;
    QWidget *tabsRow;
    QWidget *grid;
    QVBoxLayout *rows;
    QScrollArea *scroll;
};

} // namespace ui
