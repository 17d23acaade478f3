#include "AccountingUI/frame/Frame.h"

#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

void FrameState::setItems(const QList<Item> &value) {
    if (value == tabs)
        return;
    tabs = value;
    Q_EMIT itemsChanged();
}

void FrameState::setSelected(const std::optional<QString> &value) {
    if (value == current)
        return;
    current = value;
    Q_EMIT selectedChanged();
}

void FrameState::setBase(const std::optional<QString> &value) {
    if (value == opened)
        return;
    opened = value;
    Q_EMIT baseChanged();
}

void FrameState::setSidebarOpen(bool value) {
    if (value == sidebarOpen)
        return;
    sidebarOpen = value;
    Q_EMIT sidebarChanged();
}

FrameController::FrameController(std::shared_ptr<kit::CompanyBooks> openBooks, QPointer<AppHost> host,
                                 QWidget *parent)
    : QWidget(parent), state(new FrameState(this)), books(std::move(openBooks)), app(std::move(host)),
      stage(new QWidget), top(new TopBar(books, state, app)), side(new Sidebar(state, app)),
      divider(new QFrame), tabs(new TabRow(state, app)), status(new StatusLine(books)),
      shellHost(new QWidget), stageLayout(new QVBoxLayout(shellHost)) {
    resize(1240, 780);
    setAutoFillBackground(true);
    keepColour(this, QPalette::Window, barColour);
    stage->setAutoFillBackground(true);
    keepColour(stage, QPalette::Window, panelColour);
    // The shells stand on a widget of the stage's colours that sets none of its own. Put straight under
    // the stage, which sets them, a shell would take a fresh copy of them each time it is shown, and the
    // style keeps the pieces it draws (a button's face, a table's heading) under the name of that copy:
    // every tab shown again would have them drawn anew and one more name each kept until the program ends.
    auto *onStage = new QVBoxLayout(stage);
    onStage->setContentsMargins(0, 0, 0, 0);
    onStage->addWidget(shellHost);
    stageLayout->setContentsMargins(0, 0, 0, 0);

    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(top);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(side);
    middle->addWidget(divider);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(tabs);
    column->addWidget(stage, 1);
    middle->addLayout(column, 1);
    root->addLayout(middle, 1);
    root->addWidget(status);

    setSidebar(state->isSidebarOpen());
    applyDirection();
}

void FrameController::show(ShellController *shell) {
    if (!shell || shell == current)
        return;
    if (current) {
        stageLayout->removeWidget(current);
        putAside(current);
    }
    current = shell;
    // A tab that waited behind another through a language switch still reads the old way, and a screen
    // rebuilt into it meanwhile took that way from it.
    if (shell->layoutDirection() != interfaceDirection())
        applyLayoutDirection(shell);
    shell->setParent(shellHost);
    stageLayout->addWidget(shell);
    shell->setVisible(true);
}

void FrameController::setSidebar(bool open) {
    state->setSidebarOpen(open);
    side->setVisible(open);
    divider->setVisible(open);
    side->setFixedWidth(open ? sidebarWidth : 0);
    divider->setFixedWidth(open ? 1 : 0);
}

void FrameController::toggleSearch(SearchHits hits, std::function<void(const SearchHit &)> open) {
    if (searching) {
        closePalette(true);
        return;
    }
    QWidget *focused = QApplication::focusWidget();
    focusBefore = focused && focused->window() == window() ? focused : nullptr;
    QPointer<FrameController> self(this);
    auto close = [self] {
        if (self)
            self->closePalette(true);
    };
    auto chosen = [self, open = std::move(open)](const SearchHit &hit) {
        const SearchHit kept = hit; // the row that calls this goes with the palette
        if (self) {
            if (self->searching) {
                self->searching->hide();
                self->searching->deleteLater();
            }
            self->searching = nullptr;
            self->focusBefore = nullptr;
        }
        if (open)
            open(kept);
    };
    searching = new SearchPalette(std::move(hits), chosen, close, this);
    placePalette();
    searching->raise();
    searching->show();
}

void FrameController::closePalette(bool restoreFocus) {
    if (searching) {
        searching->hide();
        searching->deleteLater();
        searching = nullptr;
    }
    if (restoreFocus && focusBefore && focusBefore->window() == window())
        giveFocusBack(focusBefore);
    focusBefore = nullptr;
}

void FrameController::placePalette() {
    if (!searching)
        return;
    // Everything below the top bar: the tab row, the stage, the sidebar and the status line.
    const int below = top->geometry().bottom() + 1;
    searching->setGeometry(0, below, width(), height() - below);
}

void FrameController::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placePalette();
}

void FrameController::applyDirection() {
    const Qt::LayoutDirection wanted = interfaceDirection();
    if (direction == wanted)
        return;
    direction = wanted;
    // A search standing over the frame reads the language before and loses the keys the switch takes: it
    // closes, as a click outside it closes it.
    closePalette(false);
    applyLayoutDirection(this);
    refreshBars();
}

void FrameController::refreshBars() {
    top->refresh();
    side->rebuild();
}

} // namespace ui
