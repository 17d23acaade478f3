// The main window's content while a company is open: the top bar across the width; under it the sidebar
// on the leading side and the tab row over the stage that shows the current tab's shell; the status line
// at the bottom; and the search palette laid over everything below the top bar while it is open. The
// application shell keeps the state up to date; every action of the bars goes back to it.
#pragma once

#include "AccountingUI/frame/Search.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QFrame;
class QVBoxLayout;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AppHost;
class ShellController;
class Sidebar;
class StatusLine;
class TabRow;
class TopBar;

class FrameState : public QObject {
    Q_OBJECT

public:
    struct Item {
        QString id; // the tab's key
        QString title;
        bool isUnsaved = false;
        bool operator==(const Item &) const = default;
    };

    using QObject::QObject;

    const QList<Item> &items() const { return tabs; }
    const std::optional<QString> &selected() const { return current; }
    // The menu code of the kind the current tab was opened with.
    const std::optional<QString> &base() const { return opened; }
    bool isSidebarOpen() const { return sidebarOpen; }

    // Each setter tells the views only when the value changed.
    void setItems(const QList<Item> &value);
    void setSelected(const std::optional<QString> &value);
    void setBase(const std::optional<QString> &value);
    void setSidebarOpen(bool value);

Q_SIGNALS:
    void itemsChanged();
    void selectedChanged();
    void baseChanged();
    void sidebarChanged();

private:
    QList<Item> tabs;
    std::optional<QString> current;
    std::optional<QString> opened;
    bool sidebarOpen = false;
};

class FrameController : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 224;

    FrameController(std::shared_ptr<kit::CompanyBooks> books, QPointer<AppHost> app,
                    QWidget *parent = nullptr);

    FrameState *const state;
    const std::shared_ptr<kit::CompanyBooks> books;
    const QPointer<AppHost> app;
    QWidget *const stage;

    // Puts the tab's shell on the stage; nothing when it is already there.
    void show(ShellController *shell);
    ShellController *shown() const { return current; }
    void setSidebar(bool open);
    // Opens the palette over the frame, or closes it when it is open.
    void toggleSearch(SearchHits hits, std::function<void(const SearchHit &)> open);
    void closePalette(bool restoreFocus);
    SearchPalette *searchPalette() const { return searching; }
    // The layout direction of the interface language, on the frame and every view in it.
    void applyDirection();
    // The bars ask the shell again what is allowed (after a lock or a change of permissions).
    void refreshBars();

    TopBar *topBar() const { return top; }
    TabRow *tabRow() const { return tabs; }
    Sidebar *sidebar() const { return side; }
    QFrame *split() const { return divider; }
    StatusLine *statusLine() const { return status; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePalette();

    TopBar *top;
    Sidebar *side;
    QFrame *divider;
    TabRow *tabs;
    StatusLine *status;
    QWidget *shellHost; // on the stage: the shell shown stands on it
    QVBoxLayout *stageLayout;
    QPointer<ShellController> current;
    QPointer<SearchPalette> searching;
    QPointer<QWidget> focusBefore;
    std::optional<Qt::LayoutDirection> direction;
};

} // namespace ui
