/*
 * Builds the frame's bars: the top bar, the tab row, the sidebar menu and the status line. The
 * first three read FrameState, follow its signals and send what the user asks for to the AppHost,
 * then show what the state says, not what was clicked. The host is held through a QPointer and
 * tested before use. On a language switch the top bar and the status line are torn down and built
 * anew, the sidebar refills its tree, and the tab row only changes its texts. While the tab row
 * updates its strip, the `syncing` flag keeps the strip's own signals from going back to the host
 * as user actions.
 */
#include "AccountingUI/frame/Bars.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// The hint of a shortcut the application menu carries: two blanks and the key in the desktop's form.
QString shortcutHint(int key) {
    // Qt::Key_K reads Ctrl+K on Windows and Linux and shows the Command sign on macOS, where Qt
    // maps Qt::CTRL to that key.
    return u"  "_s + QKeySequence(Qt::CTRL | key).toString(QKeySequence::NativeText);
}

// The size is a nominal one: the default 20 gives a 16 pixel icon in a 28 pixel button, which fits
// the 32 pixel row of the top bar.
QToolButton *iconButton(const QString &symbol, int size = 20) {
    auto *button = new QToolButton;
    button->setIcon(commandIcon(symbol));
    button->setIconSize(QSize(size - 4, size - 4));
    button->setAutoRaise(true);
    button->setFixedSize(size + 8, size + 8);
    return button;
}

QFrame *rule(QFrame::Shape shape) {
    auto *line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

void paintBar(QWidget *bar) {
    bar->setAutoFillBackground(true);
    keepColour(bar, QPalette::Window, barColour);
}

// The owner is the connection's context object, so the slot is dropped when the owner is
// destroyed.
template <class Slot> void onLanguage(QObject *owner, Slot slot) {
    QObject::connect(&kit::Texts::shared(), &kit::Texts::languageChanged, owner, slot);
}

// Takes the bar's widgets and layout away and builds them again in the language in force; the language
// button that asked for the switch is still in its click. The keys on one of its buttons (a Tab from a
// screen's last field put them there) go on the button made in its place, never nowhere.
template <class Build> void buildAgain(QWidget *bar, Build build) {
    QWidget *focus = QApplication::focusWidget();
    // The name is kept, not the pointer, because the widget itself is about to go. A button takes
    // part in this only if it has an object name, and build() must give its successor the same
    // one.
    const QString had = focus && bar->isAncestorOf(focus) ? focus->objectName() : QString();
    if (!had.isEmpty())
        focus->clearFocus(); // not handed on to the next widget as it hides
    for (QWidget *child : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        deleteSoon(child);
    // A widget holds one layout at a time, so the old one has to be gone before build() installs
    // the next.
    delete bar->layout();
    build();
    if (!had.isEmpty())
        if (QWidget *again = bar->findChild<QWidget *>(had); again && again->focusPolicy() != Qt::NoFocus) {
            // Shown now, not on the layout's next turn: a focus waiting for its widget to show is lost to
            // any focus change meanwhile (the click that switched ending).
            again->show();
            again->setFocus(Qt::OtherFocusReason);
        }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Top bar

const QList<TopBar::Quick> &TopBar::quickButtons() {
    // The order counts: refresh() derives each shortcut from the position, so the first entry gets
    // the key 1 and the ninth the key 9. A tenth would run past the digit keys.
    static const QList<Quick> buttons = {
        {u"1.09"_s, u"externaldrive"_s},
        {u"3.01"_s, u"shippingbox"_s},
        {u"2.01"_s, u"key"_s},
        {u"2.15"_s, u"list.bullet.indent"_s},
        {u"6.01"_s, u"tray.and.arrow.down"_s},
        {u"6.02"_s, u"tray.and.arrow.up"_s},
        {u"5.01"_s, u"book"_s},
        {u"4.02"_s, u"cart"_s},
        {u"dashboard"_s, u"chart.bar"_s},
    };
    return buttons;
}

TopBar::TopBar(std::shared_ptr<kit::CompanyBooks> books, FrameState *state, QPointer<AppHost> app,
               QWidget *parent)
    : QWidget(parent), books(std::move(books)), state(state), app(std::move(app)) {
    paintBar(this);
    // 32 for the row of buttons and 1 for the line under it.
    setFixedHeight(32 + 1);
    build();
    connect(state, &FrameState::baseChanged, this, &TopBar::refresh);
    connect(state, &FrameState::sidebarChanged, this, &TopBar::refresh);
    onLanguage(this, [this] {
        buildAgain(this, [this] {
            // build() appends to `quick`. Without the clear the old buttons would stay at 0 to 8
            // and refresh() would index the nine quickButtons() entries past their end.
            quick.clear();
            build();
        });
    });
}

// Without books the title is empty; without a fiscal year it is the company's name alone.
QString TopBar::title() const {
    if (!books)
        return QString();
    const auto company = books->company();
    QString text = kit::Texts::shared().name(company.nameAr, company.nameEn);
    if (const auto &year = books->year())
        text += u" · "_s + year->name;
    return text;
}

// Runs at construction and again after each language switch, so it connects only the widgets it
// has just made. Connections to `state` belong in the constructor, where they are made once.
void TopBar::build() {
    auto &t = kit::Texts::shared();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);
    column->addLayout(row, 1);
    column->addWidget(rule(QFrame::HLine));

    switcher = iconButton(u"sidebar.leading"_s);
    switcher->setCheckable(true);
    switcher->setObjectName(u"sidebarSwitch"_s);
    switcher->setToolTip(t(u"menu.sidebar") + shortcutHint(Qt::Key_B));
    switcher->setAccessibleName(t(u"menu.sidebar"));
    connect(switcher, &QToolButton::clicked, this, [this] {
        if (app)
            app->toggleSidebar();
        // The click has already flipped the checkable button; refresh() sets it back to the real
        // state, for instance when the host is gone and nothing was toggled.
        refresh();
    });
    row->addWidget(switcher);
    QFrame *gap = rule(QFrame::VLine);
    gap->setFixedHeight(16);
    row->addSpacing(6);
    row->addWidget(gap);
    row->addSpacing(6);

    const QList<Quick> &list = quickButtons();
    for (int i = 0; i < list.size(); ++i) {
        QToolButton *button = iconButton(list[i].symbol);
        button->setCheckable(true);
        button->setObjectName(u"quick."_s + list[i].code);
        // A code without a text of its own is shown as the code itself.
        button->setAccessibleName(t.find(u"bar."_s + list[i].code).value_or(list[i].code));
        connect(button, &QToolButton::clicked, this, [this, code = list[i].code] {
            if (app)
                app->runEntry(code);
            // As with the sidebar switch, this undoes the button's own flip: it stays checked only
            // if its code is now the state's base.
            refresh();
        });
        quick.append(button);
        row->addWidget(button);
    }
    row->addSpacing(12);
    // This stretch and its twin after the heading share the spare room equally, so the heading
    // sits midway between the buttons on either side, not at the middle of the window.
    row->addStretch(1);
    heading = new ElidedLabel(title());
    heading->setTextFormat(Qt::PlainText);
    heading->setForegroundRole(QPalette::PlaceholderText);
    QFont medium = heading->font();
    medium.setWeight(QFont::Medium);
    heading->setFont(medium);
    heading->setObjectName(u"title"_s);
    row->addWidget(heading);
    row->addSpacing(12);
    row->addStretch(1);

    searcher = new QToolButton;
    searcher->setObjectName(u"searchField"_s);
    searcher->setIcon(commandIcon(u"magnifyingglass"_s));
    searcher->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    searcher->setText(t(u"menu.search") + u"    "_s +
                      QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText));
    searcher->setToolTip(t(u"menu.search") + shortcutHint(Qt::Key_K));
    searcher->setFixedSize(220, 22);
    // A sheet keeps the palette it was polished with: it is set again for each appearance.
    followAppearance(searcher, [button = searcher] {
        // arg() replaces both places marked %1 with the same ink. The alpha values count to 255,
        // so 26 is about a tenth for the border and 13 about a twentieth for the fill.
        const QString ink = isDarkAppearance() ? u"255,255,255"_s : u"0,0,0"_s;
        button->setStyleSheet(u"QToolButton { border: 1px solid rgba(%1,26); border-radius: 6px;"
                              " background: rgba(%1,13); padding: 0 10px; text-align: left; }"_s.arg(ink));
    });
    connect(searcher, &QToolButton::clicked, this, [this] {
        if (app)
            app->search();
    });
    row->addWidget(searcher);
    row->addSpacing(12);

    auto *language = new QToolButton;
    // This name is what lets buildAgain() return the keyboard focus to the button after the very
    // switch it started.
    language->setObjectName(u"language"_s);
    language->setText(t(u"action.language"));
    language->setAutoRaise(true);
    connect(language, &QToolButton::clicked, this, [this] {
        if (app)
            app->runEntry(u"language"_s);
    });
    row->addWidget(language);
    row->addSpacing(6);
    auto *logoff = new QToolButton;
    logoff->setObjectName(u"logoff"_s);
    logoff->setText(t(u"action.logoff"));
    logoff->setAutoRaise(true);
    connect(logoff, &QToolButton::clicked, this, [this] {
        if (app)
            app->runEntry(u"logoff"_s);
    });
    row->addWidget(logoff);
    applyLayoutDirection(this);
    refresh();
}

// Sets checks, availability and tooltips from the state and the host. It needs `switcher` and
// `quick` in place, which is why build() calls it last. With the host gone nothing counts as
// allowed, and each quick button is disabled with the "not yet" tooltip.
void TopBar::refresh() {
    auto &t = kit::Texts::shared();
    switcher->setChecked(state->isSidebarOpen());
    const QList<Quick> &list = quickButtons();
    for (int i = 0; i < quick.size(); ++i) {
        const QString &code = list[i].code;
        const bool allowed = app && app->isAllowed(code);
        quick[i]->setEnabled(allowed);
        quick[i]->setChecked(state->base() == code);
        quick[i]->setToolTip(allowed ? t.find(u"bar."_s + code).value_or(code) + shortcutHint(Qt::Key_1 + i)
                                     : t(u"main.notYet"));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Tab row

const TabStrip::Sizes &TabStrip::sizesOf(int index) const {
    // The style decides on which side a tab's mark sits, so both are tried.
    const QWidget *mark =
        tabButton(index, RightSide) ? tabButton(index, RightSide) : tabButton(index, LeftSide);
    // The zero character keeps title and mark width apart: without it the title "A1" with width 22
    // and the title "A12" with width 2 would share a key. The font is not in the key, because
    // changeEvent() swaps the whole cache with the font.
    const QString key = tabText(index) + QChar(0) + QString::number(mark ? mark->width() : 0);
    const auto kept = sizes.constFind(key);
    if (kept != sizes.cend())
        return *kept;
    // Keeps the cache from growing without bound. The returned reference points into this cache
    // and a later call may invalidate it, so callers copy what they need at once.
    if (sizes.size() > 2000)
        sizes.clear();
    // The style's own padding and mark, with the title's part cut at its widest.
    QSize size = QTabBar::tabSizeHint(index);
    // sync() doubles each "&" for the tab bar; the width is measured on the title as it is drawn,
    // with a single one.
    const int text = fontMetrics().horizontalAdvance(tabText(index).replace(u"&&"_s, u"&"_s));
    // A title 50 pixels wider than maxTitleWidth makes the tab 50 narrower than the style's hint,
    // and the fixed 12 are then added, 38 less in all.
    size.setWidth(size.width() - text + std::min(text, maxTitleWidth) + 12);
    size.setHeight(32);
    // The least width swaps the title's part for at most minTitleWidth. A title already shorter
    // than that gives a least width equal to the full one.
    const int cut = std::min(text, maxTitleWidth);
    return *sizes.insert(key, {size, size.width() - cut + std::min(cut, minTitleWidth)});
}

QSize TabStrip::tabSizeHint(int index) const {
    return sizesOf(index).full;
}

QSize TabStrip::minimumTabSizeHint(int index) const {
    return {sizesOf(index).least, sizesOf(index).full.height()};
}

void TabStrip::initStyleOption(QStyleOptionTab *option, int index) const {
    // A tab well out of view is neither drawn nor seen: it gets what placing its mark needs, and its title is
    // not measured and cut again, which with every screen open was most of the time a switch took.
    const QRect place = tabRect(index);
    const int margin = 2 * maxTitleWidth; // a tab sliding in while another is dragged
    if (place.right() >= -margin && place.left() <= width() + margin) {
        QTabBar::initStyleOption(option, index);
        return;
    }
    // Only geometry and the sizes of the side buttons are filled in here; the text is deliberately
    // not set on this path.
    option->rect = place;
    option->direction = layoutDirection();
    option->shape = shape();
    option->documentMode = documentMode();
    option->iconSize = iconSize();
    if (const QWidget *mark = tabButton(index, LeftSide))
        option->leftButtonSize = mark->size();
    if (const QWidget *mark = tabButton(index, RightSide))
        option->rightButtonSize = mark->size();
    option->tabIndex = index;
}

void TabStrip::changeEvent(QEvent *event) {
    // Paddings and mark sizes come from the style, so the sizes kept for other fonts are void too.
    if (event->type() == QEvent::StyleChange) {
        sizes.clear();
        sizesOfFonts.clear();
    } else if (event->type() == QEvent::FontChange) {
        // Each switch of language retitled every tab in the other font: the titles of a font come back.
        const QString now = font().key();
        if (now != sizesFont) {
            // At most five fonts are kept; a font dropped here is simply measured again when it
            // returns.
            if (sizesOfFonts.size() > 4)
                sizesOfFonts.clear();
            // On the first change `sizesFont` is still empty, so the sizes measured until then
            // have no font to be filed under and are replaced below. take() yields an empty cache
            // for a font not met before.
            if (!sizesFont.isEmpty())
                sizesOfFonts.insert(sizesFont, std::exchange(sizes, {}));
            sizes = sizesOfFonts.take(now);
            sizesFont = now;
        }
    }
    // The base class comes last, so that any layout it starts already finds the cache of the new
    // font.
    QTabBar::changeEvent(event);
}

void TabStrip::paintEvent(QPaintEvent *event) {
    QTabBar::paintEvent(event);
    // The selected tab carries the accent along its top edge.
    if (currentIndex() < 0)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(tabRect(currentIndex()).topLeft(), QSize(tabRect(currentIndex()).width(), 2)),
                     accentColour());
}

void TabStrip::mouseMoveEvent(QMouseEvent *event) {
    QTabBar::mouseMoveEvent(event);
    // tabAt() gives -1 beside the tabs. The signal goes out only when the tab changes, since mouse
    // moves are frequent and each signal makes updateMarks() walk the tabs.
    const int at = tabAt(event->position().toPoint());
    if (at != over) {
        over = at;
        Q_EMIT hoverChanged();
    }
}

void TabStrip::leaveEvent(QEvent *event) {
    QTabBar::leaveEvent(event);
    if (over != -1) {
        over = -1;
        Q_EMIT hoverChanged();
    }
}

namespace {

// The mark of a tab: its close button (a plain cross, lightly filled under the pointer), or the unsaved dot
// drawn in its place.
class TabMark : public QToolButton {
public:
    // Either "close", "unsaved" or empty, set by updateMarks(). An empty mode paints nothing, and
    // a click has an effect only in "close".
    QString mode;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The centre is taken in fractions: for the 22 pixel mark QRectF gives 11, while QRect
        // would round to 10 and set the drawing off centre.
        const QPointF centre = QRectF(rect()).center();
        if (mode == u"unsaved") {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::PlaceholderText));
            painter.drawEllipse(centre, 3.5, 3.5);
            return;
        }
        if (mode != u"close")
            return;
        const QColor ink = palette().color(QPalette::ButtonText);
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(faded(ink, isDown() ? 0.16 : 0.08));
            painter.drawRoundedRect(QRectF(centre.x() - 9, centre.y() - 9, 18, 18), 5, 5);
        }
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        const double arm = 3.5;
        painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    }
};

} // namespace

// The lambdas write this->app and this->state because the parameters hide the members of the same
// name, and the parameter `app` has been moved from by then.
TabRow::TabRow(FrameState *state, QPointer<AppHost> app, QWidget *parent)
    : QWidget(parent), state(state), app(std::move(app)), bar(new TabStrip), adder(new QToolButton) {
    paintBar(this);
    setFixedHeight(32);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    bar->setMovable(true);
    bar->setExpanding(false);
    bar->setDrawBase(false);
    bar->setElideMode(Qt::ElideRight);
    bar->setUsesScrollButtons(true);
    bar->setMouseTracking(true);
    bar->setDocumentMode(true);
    row->addWidget(bar);
    adder->setIcon(commandIcon(u"plus"_s));
    adder->setIconSize(QSize(16, 16));
    adder->setAutoRaise(true);
    adder->setObjectName(u"newTab"_s);
    row->addSpacing(6);
    row->addWidget(adder);
    row->addSpacing(6);
    row->addStretch(1);
    // The marks are included because their tooltips are translated too. The first call finds no
    // tabs yet and changes only the adder.
    auto retitle = [this] {
        auto &t = kit::Texts::shared();
        adder->setToolTip(t(u"menu.newTab") + shortcutHint(Qt::Key_T));
        adder->setAccessibleName(t(u"menu.newTab"));
        updateMarks();
    };
    retitle();
    onLanguage(this, retitle);

    connect(adder, &QToolButton::clicked, this, [this] {
        if (!this->app || !this->app->isOpen())
            return;
        if (Tab *tab = this->app->newTab()) {
            tab->isOwn = true;
            this->app->select(tab);
        }
    });
    connect(bar, &QTabBar::currentChanged, this, [this](int index) {
        // sync() and select() also change the current tab, and those changes must not be reported
        // as the user's. The index is -1 when the last tab has gone.
        if (syncing || index < 0)
            return;
        // A moved tab changes the index, not the tab.
        const QString key = bar->tabData(index).toString();
        if (key.isEmpty() || key == this->state->selected())
            return;
        if (this->app)
            this->app->selectTab(key);
        sync(); // the shell decides; the strip shows what it decided
    });
    connect(bar, &QTabBar::tabMoved, this, [this](int, int to) {
        if (syncing || !this->app)
            return;
        // The strip has moved the tab already, one place at a time while it is dragged; the shell puts it
        // before the tab now after it, or at the end.
        const QString moved = bar->tabData(to).toString();
        // With tabs A, B, C, dragging A past B gives `to` = 1 and `before` = C. Dragging it on
        // past C gives `to` = 2 and an empty `before`, which stands for the end.
        const QString before = to + 1 < bar->count() ? bar->tabData(to + 1).toString() : QString();
        if (!moved.isEmpty())
            this->app->moveTab(moved, before);
    });
    connect(bar, &TabStrip::tabBarClicked, this, [this](int index) {
        // currentChanged stays silent when the tab that is already current is clicked again, so
        // that click is passed on here.
        if (index >= 0 && index == bar->currentIndex() && this->app)
            this->app->selectTab(bar->tabData(index).toString());
    });
    connect(bar, &TabStrip::hoverChanged, this, &TabRow::updateMarks);
    connect(state, &FrameState::itemsChanged, this, &TabRow::sync);
    connect(state, &FrameState::selectedChanged, this, &TabRow::select);
    sync();
}

// Brings the strip to the state's items in three steps: tabs whose id is gone are removed, then
// each place is filled in order by moving or adding a tab and correcting its text, and last the
// selection is set.
void TabRow::sync() {
    // Every text set and every tab added lays the whole strip out again, shaping each title: the strip is
    // brought to the list by ids, and a tab's text is set only when it changed.
    syncing = true;
    const QList<FrameState::Item> &items = state->items();
    QSet<QString> ids;
    for (const FrameState::Item &item : items)
        ids.insert(item.id);
    // Runs backwards so that removing a tab does not shift the ones still to be looked at.
    for (int i = bar->count() - 1; i >= 0; --i)
        if (!ids.contains(bar->tabData(i).toString()))
            bar->removeTab(i);
    // A language switch retitles every tab at once: a hidden strip only notes that its layout is due, and
    // lays its tabs out once when it is shown again, instead of once for each title.
    int retitled = 0;
    for (int i = 0; i < items.size() && i < bar->count(); ++i)
        if (bar->tabData(i).toString() == items[i].id &&
            bar->tabText(i) != QString(items[i].title).replace(u'&', u"&&"_s))
            ++retitled;
    // A single changed title is cheaper set in place. Hiding the strip would take the keyboard
    // focus from it, so that is noted first and given back after the strip is shown.
    const bool batch = retitled > 1 && bar->isVisible();
    const bool focused = batch && bar->hasFocus();
    if (batch)
        bar->hide();
    for (int i = 0; i < items.size(); ++i) {
        // Verbatim: a tab bar reads "&" as the mark of a shortcut letter.
        const QString text = QString(items[i].title).replace(u'&', u"&&"_s);
        if (i >= bar->count() || bar->tabData(i).toString() != items[i].id) {
            // Places before `i` are settled, so the search starts after it. With the strip A, B, C
            // and the list C, A, B, the tab C is found at 2 and moved to 0, after which the others
            // match. An id not found runs to the end and becomes a new tab at `i`.
            int at = i + 1;
            while (at < bar->count() && bar->tabData(at).toString() != items[i].id)
                ++at;
            if (at < bar->count())
                bar->moveTab(at, i);
            else
                addTab(i, text, items[i].id);
        }
        if (bar->tabText(i) != text)
            bar->setTabText(i, text);
        if (bar->tabToolTip(i) != items[i].title)
            bar->setTabToolTip(i, items[i].title);
    }
    if (batch) {
        bar->show();
        if (focused)
            bar->setFocus(Qt::OtherFocusReason);
    }
    syncing = false;
    // Called after the flag is lowered, because select() raises and lowers it itself.
    select();
}

void TabRow::select() {
    syncing = true;
    const QList<FrameState::Item> &items = state->items();
    // If no item matches the selected id, the strip's current tab is left as it was.
    for (int i = 0; i < items.size() && i < bar->count(); ++i)
        if (state->selected() == items[i].id)
            bar->setCurrentIndex(i);
    syncing = false;
    updateMarks();
}

void TabRow::addTab(int index, const QString &text, const QString &id) {
    bar->insertTab(index, text);
    // The id is the tab's identity throughout this class: places change with every move, so
    // handlers read the id from the tab's data.
    bar->setTabData(index, id);
    auto *mark = new TabMark;
    mark->setAutoRaise(true);
    mark->setFixedSize(22, 22);
    connect(mark, &QToolButton::clicked, this, [this, mark] {
        // The tab is looked up at the click, since moves may have changed its place after the mark
        // was made. An index captured in the lambda could close a different tab.
        for (int at = 0; at < bar->count(); ++at)
            if (bar->tabButton(at, QTabBar::LeftSide) == mark ||
                bar->tabButton(at, QTabBar::RightSide) == mark) {
                if (mark->mode == u"close" && app)
                    app->closeTab(bar->tabData(at).toString());
                return;
            }
    });
    const auto side = static_cast<QTabBar::ButtonPosition>(
        bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    // The strip becomes the mark's parent and places it within the tab.
    bar->setTabButton(index, side, mark);
}

QToolButton *TabRow::closeButton(int index) const {
    for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (auto *button = qobject_cast<QToolButton *>(bar->tabButton(index, side)))
            return button;
    return nullptr;
}

QString TabRow::markOf(int index) const {
    // TabMark has no Q_OBJECT, so qobject_cast cannot be used for it. The static cast holds
    // because addTab() puts nothing but a TabMark on a tab; any other button there would break it.
    const auto *mark = static_cast<const TabMark *>(closeButton(index));
    return mark ? mark->mode : QString();
}

// Chooses what each mark shows. The pointer comes first, so an unsaved tab swaps its dot for the
// cross while hovered and can be closed; then comes the unsaved dot, then the cross of the
// selected tab, and the rest show nothing. Tabs and items are paired by index, which relies on
// sync() having put them in the same order.
void TabRow::updateMarks() {
    auto &t = kit::Texts::shared();
    const QString unsavedTip = t(u"tab.unsaved");
    const QString closeTip = t(u"menu.close");
    const QString selectedTip = closeTip + shortcutHint(Qt::Key_W);
    const QList<FrameState::Item> &items = state->items();
    for (int i = 0; i < bar->count() && i < items.size(); ++i) {
        auto *mark = static_cast<TabMark *>(closeButton(i));
        if (!mark)
            continue;
        const bool selected = state->selected() == items[i].id;
        QString mode;
        if (bar->hovered() == i)
            mode = u"close"_s;
        else if (items[i].isUnsaved)
            mode = u"unsaved"_s;
        else if (selected)
            mode = u"close"_s;
        // Only a mark that changed is told: a tab switch touches two of them.
        const bool unsaved = mode == u"unsaved";
        const QString &tip = unsaved ? unsavedTip : selected ? selectedTip : closeTip;
        if (mark->mode != mode) {
            mark->mode = mode;
            mark->update();
        }
        if (mark->toolTip() != tip) {
            mark->setToolTip(tip);
            // The accessible name leaves out the shortcut that the selected tab's tooltip carries.
            mark->setAccessibleName(unsaved ? unsavedTip : closeTip);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sidebar

namespace {

// Set on leaves only, while Qt::UserRole carries the id of groups as well. An empty value here is
// how the delegate recognises a group.
constexpr int leafCodeRole = Qt::UserRole + 1;

// A leaf's row: its title, cut only where the code beside it needs the room, and the code small and quiet
// at the trailing edge, over the rounded highlight of the current tab's entry. A title cut short shows
// whole in its tooltip; one shown whole has none.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const std::optional<Leaf> leaf = leafOf(row, index);
        if (!leaf) {
            // The base class fills in the option itself, so it gets the untouched one.
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The brush is the tint that addChildren() sets on the entry of the current base.
        if (row.backgroundBrush.style() != Qt::NoBrush) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(row.backgroundBrush);
            painter->drawRoundedRect(QRectF(row.rect).adjusted(0, 1, -2, -1), 4, 4);
        }
        const bool mirrored = row.direction == Qt::RightToLeft;
        // AlignAbsolute stops Qt from swapping left and right again in a right-to-left layout,
        // since the swap is already made here.
        const Qt::Alignment leading = Qt::AlignAbsolute | (mirrored ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::Alignment trailing = Qt::AlignAbsolute | (mirrored ? Qt::AlignLeft : Qt::AlignRight);
        painter->setFont(row.font);
        painter->setPen(row.palette.color(QPalette::Text));
        painter->drawText(leaf->title, Qt::AlignVCenter | leading,
                          QFontMetrics(row.font).elidedText(row.text, Qt::ElideRight, leaf->title.width()));
        painter->setFont(leaf->small);
        painter->setPen(row.palette.color(QPalette::PlaceholderText));
        painter->drawText(leaf->code, Qt::AlignVCenter | trailing, leaf->codeText);
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        // A title shown whole gets no tooltip, and one still open from another row is taken away.
        if (!isCut(row, index, view)) {
            QToolTip::hideText();
            return false;
        }
        // The row's rectangle is passed along so that the tooltip closes once the pointer leaves
        // that row.
        QToolTip::showText(event->globalPos(), row.text, view->viewport(), option.rect);
        return true;
    }

private:
    struct Leaf {
        QRect title;
        QRect code;
        QString codeText;
        QFont small;
    };

    // Where a leaf's title and code go; none for a group, which the style draws.
    static std::optional<Leaf> leafOf(const QStyleOptionViewItem &row, const QModelIndex &index) {
        const QString code = index.data(leafCodeRole).toString();
        if (code.isEmpty())
            return std::nullopt;
        QFont small = row.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        const QRect area = row.rect.adjusted(4, 0, -6, 0);
        const int codeWidth = QFontMetrics(small).horizontalAdvance(code);
        const bool mirrored = row.direction == Qt::RightToLeft;
        const int gap = 6;
        // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 99 a code
        // 30 wide starts at 70 and ends at 99. The title then keeps 100 - 30 - 6 = 64.
        const QRect codeBox(mirrored ? area.left() : area.right() - codeWidth + 1, area.top(), codeWidth,
                            area.height());
        const QRect titleBox =
            mirrored ? area.adjusted(codeWidth + gap, 0, 0, 0) : area.adjusted(0, 0, -codeWidth - gap, 0);
        return Leaf{titleBox, codeBox, code, small};
    }

    // Whether the row's title is drawn cut short.
    static bool isCut(const QStyleOptionViewItem &row, const QModelIndex &index, const QWidget *view) {
        const int needed = QFontMetrics(row.font).horizontalAdvance(row.text);
        // Measures against the same box that paint() draws in, so the tooltip appears exactly for
        // the titles that paint() shortens.
        if (const std::optional<Leaf> leaf = leafOf(row, index))
            return needed > leaf->title.width();
        // The style draws a group's title within its text area less a margin on either side.
        const QStyle *style = view ? view->style() : QApplication::style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        return needed > text.width() - 2 * margin;
    }
};

} // namespace

Sidebar::Sidebar(FrameState *state, QPointer<AppHost> app, QWidget *parent)
    : QTreeWidget(parent), state(state), app(std::move(app)) {
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new EntryDelegate(this));
    setRootIsDecorated(true);
    // The tree neither selects nor takes the keyboard: the current entry is marked by the tint set
    // in addChildren(), and a click leaves the focus where it was.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    setIndentation(12);
    setTextElideMode(Qt::ElideRight);
    paintBar(this);
    // Otherwise the viewport would fill itself and cover the bar's colour.
    viewport()->setAutoFillBackground(false);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The code is copied out first: runEntry() may change the base, and the rebuild that
        // follows deletes `item`.
        const QString code = item->data(0, Qt::UserRole).toString();
        if (item->childCount() == 0 && !code.isEmpty() && this->app)
            this->app->runEntry(code);
    });
    // `opened` holds ids, not items, because items die with each rebuild. Clearing the tree sends
    // no collapse signals, so the set survives, and the expansions made by rebuild() insert ids
    // that are already there.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { opened.insert(item->data(0, Qt::UserRole).toString()); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { opened.remove(item->data(0, Qt::UserRole).toString()); });
    connect(state, &FrameState::baseChanged, this, &Sidebar::rebuild);
    onLanguage(this, [this] { rebuild(); });
    // Built now, and again for a new appearance: the current entry's tint is the appearance's accent.
    followAppearance(this, [this] { rebuild(); });
}

// A group counts as allowed if at least one leaf at any depth below it is, so a group without
// usable entries is left out. With the host gone nothing is allowed and the tree stays empty.
bool Sidebar::hasAllowed(const MenuMap::Entry &entry) const {
    if (entry.isLeaf())
        return app && app->isAllowed(entry.id);
    for (const auto &child : entry.children)
        if (child && hasAllowed(*child))
            return true;
    return false;
}

void Sidebar::addChildren(QTreeWidgetItem *parent, const MenuMap::Entry &entry) {
    auto &t = kit::Texts::shared();
    for (const auto &child : entry.children) {
        if (!child || !hasAllowed(*child))
            continue;
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, t.find(u"map."_s + child->id).value_or(child->id));
        item->setData(0, Qt::UserRole, child->id);
        if (!child->isLeaf()) {
            addChildren(item, *child);
            continue;
        }
        item->setData(0, leafCodeRole, child->id);
        if (state->base() == child->id)
            item->setBackground(0, faded(accentColour(), 0.12));
    }
}

// Deletes every item and makes the permitted ones anew, so a pointer from itemOf() must not be
// kept across a change of base, language or appearance, or a new showing. Open groups are restored
// at the end, once the whole tree stands.
void Sidebar::rebuild() {
    clear();
    auto &t = kit::Texts::shared();
    for (const MenuMap::Entry &entry : MenuMap::entries()) {
        if (!hasAllowed(entry))
            continue;
        auto *group = new QTreeWidgetItem(this);
        group->setText(0, t.find(u"map."_s + entry.id).value_or(entry.id));
        group->setData(0, Qt::UserRole, entry.id);
        QFont strong = font();
        strong.setWeight(QFont::DemiBold);
        group->setFont(0, strong);
        addChildren(group, entry);
    }
    // Every group starts folded; those the user opened stay open while the sidebar lives.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (opened.contains((*it)->data(0, Qt::UserRole).toString()))
            (*it)->setExpanded(true);
}

QTreeWidgetItem *Sidebar::itemOf(const QString &code) const {
    // The iterator takes only a non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<Sidebar *>(this)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == code)
            return *it;
    return nullptr;
}

void Sidebar::showEvent(QShowEvent *event) {
    QTreeWidget::showEvent(event);
    rebuild(); // the permissions and the lock as they are now
}

// ---------------------------------------------------------------------------------------------------------
// Status line

StatusLine::StatusLine(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent)
    : QWidget(parent), books(std::move(books)) {
    paintBar(this);
    build();
    // The text shows minutes, but ticking each second keeps it from lagging a new minute by much
    // more than a second.
    ticks.setInterval(1000);
    // The slot reads the member `time` at each tick, so after a rebuild it writes to the new
    // label.
    connect(&ticks, &QTimer::timeout, this,
            [this] { time->setText(clockText(QDateTime::currentDateTime())); });
    ticks.start();
    onLanguage(this, [this] { buildAgain(this, [this] { build(); }); });
}

QString StatusLine::clockText(const QDateTime &moment) {
    // The C locale keeps the digits and the day-first form the same in either language.
    return QLocale::c().toString(moment, u"dd/MM/yyyy  HH:mm"_s);
}

void StatusLine::say(const QString &text) {
    // Kept so that build() can show the message again after a language switch, in the words it was
    // given. An empty text brings back the translated "ready".
    said = text;
    if (ready)
        ready->setText(said.isEmpty() ? kit::Texts::shared()(u"status.ready") : said);
}

void StatusLine::build() {
    auto &t = kit::Texts::shared();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rule(QFrame::HLine));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(18);
    column->addLayout(row);
    QStringList parts{t(u"status.ready")};
    // Adds a small quiet label to the row and returns it, for the callers that change it later or
    // fix its direction. The object name is how a label can be found from outside.
    auto add = [&](const QString &text, const QString &name) {
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(name);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        label->setFont(small);
        label->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(label);
        return label;
    };
    ready = add(said.isEmpty() ? t(u"status.ready") : said, u"ready"_s);
    row->addStretch(1);
    // Without books the line carries only the message and the clock; the year also needs a fiscal
    // year to be set.
    if (books) {
        add(books->session()->me.displayName, u"user"_s);
        const auto company = books->company();
        add(t.name(company.nameAr, company.nameEn), u"company"_s);
        if (const auto &year = books->year())
            keepLeftToRight(add(year->name, u"year"_s));
    }
    time = add(clockText(QDateTime::currentDateTime()), u"clock"_s);
    keepLeftToRight(time);
    applyLayoutDirection(this);
}

} // namespace ui
