// The bars of the frame: the top bar (sidebar switch, quick buttons, company and year, search field,
// language and log-off), the tab row, the sidebar of the menu tree, and the status line.
#pragma once

#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/MenuMap.h"

#include <QDateTime>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

class QLabel;
class QToolButton;

namespace ui {

class TopBar : public QWidget {
    Q_OBJECT

public:
    struct Quick {
        QString code;
        QString symbol;
    };
    static const QList<Quick> &quickButtons();

    TopBar(std::shared_ptr<kit::CompanyBooks> books, FrameState *state, QPointer<AppHost> app,
           QWidget *parent = nullptr);

    // The company's name and, with a year, the year's, as the bar shows them.
    QString title() const;
    QToolButton *sidebarSwitch() const { return switcher; }
    QToolButton *quickButton(int position) const { return quick.value(position); }
    QToolButton *searchField() const { return searcher; }
    void refresh();

private:
    void build();

    std::shared_ptr<kit::CompanyBooks> books;
    FrameState *state;
    QPointer<AppHost> app;
    QToolButton *switcher = nullptr;
    QList<QToolButton *> quick;
    QToolButton *searcher = nullptr;
    QLabel *heading = nullptr;
};

// The strip of tabs: movable, titles cut at 200 points (at 110 when short of room, whole in the tooltip),
// each with its mark (close button or unsaved dot).
class TabStrip : public QTabBar {
    Q_OBJECT

public:
    using QTabBar::QTabBar;
    int hovered() const { return over; }
    static constexpr int maxTitleWidth = 200;
    // Short of room the titles are cut, to no less than this: past it the strip scrolls instead.
    static constexpr int minTitleWidth = 110;

Q_SIGNALS:
    void hoverChanged();

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void initStyleOption(QStyleOptionTab *option, int index) const override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Sizes {
        QSize full;
        int least = 0;
    };
    const Sizes &sizesOf(int index) const;

    int over = -1;
    // Each layout asks every tab for its sizes, which measures its title: they are kept by title and mark,
    // and those of the fonts the strip had before by font (a language switch changes the font and its
    // next switch changes it back, every title with it).
    mutable QHash<QString, Sizes> sizes;
    QString sizesFont; // the font `sizes` were measured in
    QHash<QString, QHash<QString, Sizes>> sizesOfFonts;
};

class TabRow : public QWidget {
    Q_OBJECT

public:
    TabRow(FrameState *state, QPointer<AppHost> app, QWidget *parent = nullptr);

    TabStrip *strip() const { return bar; }
    QToolButton *newTabButton() const { return adder; }
    // The mark beside the tab's title: "close", "unsaved" or "" for none.
    QString markOf(int index) const;
    QToolButton *closeButton(int index) const;

private:
    void sync();
    void select();
    // A new tab at `index`, with its mark.
    void addTab(int index, const QString &text, const QString &id);
    void updateMarks();

    FrameState *state;
    QPointer<AppHost> app;
    TabStrip *bar;
    QToolButton *adder;
    bool syncing = false;
};

class Sidebar : public QTreeWidget {
    Q_OBJECT

public:
    Sidebar(FrameState *state, QPointer<AppHost> app, QWidget *parent = nullptr);

    // A leaf when the shell allows its code; a menu when one of its entries may be shown.
    bool hasAllowed(const MenuMap::Entry &entry) const;
    void rebuild();
    QTreeWidgetItem *itemOf(const QString &code) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addChildren(QTreeWidgetItem *parent, const MenuMap::Entry &entry);

    FrameState *state;
    QPointer<AppHost> app;
    QSet<QString> opened; // the groups the user unfolded
};

class StatusLine : public QWidget {
    Q_OBJECT

public:
    StatusLine(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    // "dd/MM/yyyy  HH:mm" in Latin digits whatever the language.
    static QString clockText(const QDateTime &moment);
    QLabel *clock() const { return time; }
    // Says `text` in place of "ready" (what the program waits to do); an empty text says "ready" again.
    void say(const QString &text);
    QLabel *state() const { return ready; }

private:
    void build();

    std::shared_ptr<kit::CompanyBooks> books;
    QString said;
    QLabel *ready = nullptr;
    QLabel *time = nullptr;
    QTimer ticks;
};

} // namespace ui
