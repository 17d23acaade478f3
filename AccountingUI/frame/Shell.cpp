#include "AccountingUI/frame/Shell.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/StartPage.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/ShownCommands.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

QFrame *divider(QFrame::Shape shape, int length) {
    auto *line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    if (shape == QFrame::VLine)
        line->setFixedHeight(length);
    return line;
}

QToolButton *linkButton(const QString &title) {
    auto *button = new QToolButton;
    button->setText(title);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    keepColour(button, QPalette::ButtonText, accentColour);
    return button;
}

// The arrow between crumbs points the way the trail is read.
QIcon onwardIcon() {
    return commandIcon(interfaceDirection() == Qt::RightToLeft ? u"chevron.backward"_s
                                                               : u"chevron.forward"_s);
}

QIcon backIcon() {
    return commandIcon(interfaceDirection() == Qt::RightToLeft ? u"chevron.forward"_s
                                                               : u"chevron.backward"_s);
}

// The page in the tab's scroll area. A wrapping label anywhere in a screen gives the page a height for its
// width, and the scroll area then keeps the page at least that tall; a layout answers that with every part
// at its preferred height, so lists keep theirs and the page scrolls where it would fit. The page asks for
// the least height its width allows instead.
class PageBody final : public QWidget {
public:
    int heightForWidth(int width) const override {
        const QLayout *column = layout();
        if (!column || !column->hasHeightForWidth())
            return QWidget::heightForWidth(width);
        return column->totalMinimumHeightForWidth(width);
    }
};

} // namespace

void ShellState::set(const QStringList &trail, const Buttons &commands) {
    if (trail == titles && commands == buttons)
        return;
    titles = trail;
    buttons = commands;
    Q_EMIT changed();
}

ShellState::Buttons ShellState::buttonsOf(const ScreenController *screen) {
    Buttons out;
    if (!screen)
        return out;
    auto *shown = const_cast<ScreenController *>(screen);
    for (const std::optional<Command> &command : shown->commands()) {
        if (!command)
            out.append(std::nullopt);
        else if (command->inToolbar)
            out.append(Button{command->id, command->icon, showsEnabled(shown, *command)});
    }
    while (!out.isEmpty() && !out.last())
        out.removeLast();
    return out;
}

ShellTop::ShellTop(ShellState *state, QPointer<AppHost> app, QWidget *parent)
    : QWidget(parent), state(state), app(std::move(app)), crumbs(new QHBoxLayout), buttons(new QToolBar) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    crumbs->setSpacing(6);
    crumbs->setContentsMargins(12, 8, 12, 2);
    // A toolbar of its own: buttons that do not fit go behind its overflow button rather than being
    // squeezed over each other.
    buttons->setObjectName(u"commands"_s);
    buttons->setMovable(false);
    buttons->setFloatable(false);
    buttons->setIconSize(QSize(20, 20));
    buttons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    buttons->setContentsMargins(8, 0, 8, 2);
    column->addLayout(crumbs);
    column->addWidget(buttons);
    column->addWidget(divider(QFrame::HLine, 1));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(state, &ShellState::changed, this, &ShellTop::rebuild);
    // The back text and the arrows follow the language even where the titles stay the same.
    connect(&kit::Texts::shared(), &kit::Texts::languageChanged, this, &ShellTop::languageChanged);
    rebuild();
}

void ShellTop::languageChanged() {
    // A tab out of view costs a switch nothing: its bar is built again when it is shown.
    if (isVisible())
        rebuild();
    else
        stale = true;
}

void ShellTop::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (stale)
        rebuild();
}

QStringList ShellTop::shapeOf(const ShellState::Buttons &commands) {
    QStringList shape;
    for (const std::optional<ShellState::Button> &entry : commands)
        shape.append(entry ? entry->id + u' ' + entry->icon : QString());
    return shape;
}

void ShellTop::rebuild() {
    // Hiding a button that has the focus moves the focus, and a screen taking it may change the state: the
    // build then runs once more, for the state as it is by then.
    if (rebuilding) {
        again = true;
        return;
    }
    rebuilding = true;
    stale = false;
    // The keys on the bar (a Tab from a document's last field) stay on it while it is built again: hiding
    // the button they were on would pass them on along the focus chain, into a field of the document or out
    // to the window's own bar. The bar holds them meanwhile.
    const QWidget *focused = window()->focusWidget();
    const std::optional<QString> onBar =
        focused && isAncestorOf(focused) ? std::optional(focused->objectName()) : std::nullopt;
    if (onBar)
        setFocus(Qt::OtherFocusReason);
    do {
        again = false;
        const QStringList trail = state->trail();
        const ShellState::Buttons commands = state->commands();
        const QString language = kit::Texts::shared().language().raw();
        setVisible(!trail.isEmpty());
        // The bar shows no commands without a trail.
        const Shape crumbsWanted{trail, language};
        const Shape buttonsWanted{trail.isEmpty() ? QStringList() : shapeOf(commands), language};
        if (crumbsBuilt != crumbsWanted)
            buildCrumbs(trail);
        if (again)
            continue;
        if (buttonsBuilt != buttonsWanted)
            buildButtons(trail.isEmpty() ? ShellState::Buttons() : commands);
        else
            updateEnabled(commands);
    } while (again);
    rebuilding = false;
    if (onBar)
        keepKeys(*onBar);
}

bool ShellTop::takesKeys(QWidget *widget) const {
    if (!widget || !isAncestorOf(widget) || !widget->isEnabled() ||
        (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    // A button just made is shown on a later turn: it counts as shown unless it was hidden (one that does
    // not fit the width).
    for (const QWidget *at = widget; at != this; at = at->parentWidget())
        if (at->isHidden() && at->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}

QWidget *ShellTop::buttonNamed(const QString &name) {
    QWidget *button = name.isEmpty() ? nullptr : findChild<QWidget *>(name);
    if (!takesKeys(button))
        return nullptr;
    // Its layout posts the showing of a button just laid out: shown now, to take the keys.
    QCoreApplication::sendPostedEvents(button, QEvent::MetaCall);
    return button;
}

void ShellTop::keepKeys(const QString &name) {
    if (window()->focusWidget() != this)
        return; // taken meanwhile
    // The button made in its stead, else the bar's first.
    QWidget *to = buttonNamed(name);
    for (QWidget *next = nextInFocusChain(); !to && next && next != this; next = next->nextInFocusChain())
        if (takesKeys(next))
            to = next;
    if (to)
        to->setFocus(Qt::OtherFocusReason);
}

void ShellTop::updateEnabled(const ShellState::Buttons &commands) {
    for (qsizetype i = 0; i < commands.size() && i < actions.size(); ++i)
        if (commands[i] && actions[i])
            actions[i]->setEnabled(commands[i]->isEnabled);
}

void ShellTop::buildCrumbs(const QStringList &trail) {
    // The button clicked may be the one going: a crumb or back.
    clearLater(crumbs);
    crumbsBuilt.reset();
    if (again)
        return;
    auto &t = kit::Texts::shared();
    crumbsBuilt = Shape{trail, t.language().raw()};
    if (trail.isEmpty())
        return;

    auto *back = new QToolButton;
    back->setText(t(u"action.back"));
    back->setIcon(backIcon());
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setToolTip(u"Esc"_s);
    back->setObjectName(u"back"_s);
    connect(back, &QToolButton::clicked, this, [host = app] {
        if (host)
            host->goBack();
    });
    crumbs->addWidget(back);
    crumbs->addWidget(divider(QFrame::VLine, 16));
    QToolButton *first = linkButton(t(u"main.title"));
    first->setObjectName(u"crumb0"_s);
    connect(first, &QToolButton::clicked, this, [host = app] {
        if (host)
            host->popTo(0);
    });
    crumbs->addWidget(first);
    for (int i = 0; i < trail.size(); ++i) {
        auto *chevron = new QLabel;
        chevron->setObjectName(u"onward"_s);
        followAppearance(chevron,
                         [chevron, icon = onwardIcon()] { chevron->setPixmap(icon.pixmap(10, 10)); });
        crumbs->addWidget(chevron);
        if (i == trail.size() - 1) {
            auto *title = new ElidedLabel(trail[i]);
            QFont font = title->font();
            font.setWeight(QFont::DemiBold);
            title->setFont(font);
            title->setObjectName(u"lastCrumb"_s);
            crumbs->addWidget(title);
        } else {
            QToolButton *crumb = linkButton(trail[i]);
            crumb->setObjectName(u"crumb"_s + QString::number(i + 1));
            connect(crumb, &QToolButton::clicked, this, [host = app, depth = i + 1] {
                if (host)
                    host->popTo(depth);
            });
            crumbs->addWidget(crumb);
        }
    }
    crumbs->addStretch(1);
}

void ShellTop::buildButtons(const ShellState::Buttons &commands) {
    // The toolbar hides the buttons of the actions it loses and deletes them later; the actions go later
    // too, the one whose button is in its click among them (a command whose work changed the commands).
    const QList<QAction *> old = buttons->actions();
    for (QAction *action : old) {
        if (QWidget *button = buttons->widgetForAction(action))
            button->setObjectName({});
        buttons->removeAction(action);
        action->deleteLater();
    }
    actions.clear();
    buttonsBuilt.reset();
    if (again)
        return;
    auto &t = kit::Texts::shared();
    for (const std::optional<ShellState::Button> &entry : commands) {
        if (!entry) {
            buttons->addSeparator();
            actions.append(nullptr);
            continue;
        }
        QAction *action = buttons->addAction(commandIcon(entry->icon),
                                             t.find(u"action."_s + entry->id).value_or(entry->id));
        action->setEnabled(entry->isEnabled);
        connect(action, &QAction::triggered, this, [host = app, id = entry->id] {
            if (host)
                host->runCommand(id);
        });
        QWidget *button = buttons->widgetForAction(action);
        button->setObjectName(u"command."_s + entry->id);
        // Never squeezed below its label: the toolbar moves a button that does not fit behind its overflow.
        button->setMinimumWidth(std::max(54, button->sizeHint().width()));
        actions.append(action);
    }
    buttonsBuilt = Shape{shapeOf(commands), t.language().raw()};
}

ShellController::ShellController(std::shared_ptr<kit::CompanyBooks> books, QPointer<AppHost> app,
                                 QWidget *parent)
    : QWidget(parent), state(new ShellState(this)), books(std::move(books)), app(std::move(app)),
      body(new PageBody), bar(new ShellTop(state, this->app)), bodyLayout(new QVBoxLayout(body)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // A screen taller or wider than the room the window leaves it scrolls rather than squeezing its
    // fields below their size; with room to spare it takes all of it.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"screenScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    followFocus(scroll);
    column->addWidget(scroll, 1);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    show(nullptr);
}

ShellController::~ShellController() {
    // The tab's screens are the tab's: only the start page goes with the shell.
    if (current && !ownsCurrent)
        current->setParent(nullptr);
}

void ShellController::show(ScreenController *screen) {
    // The start page shown in the language in use stays: another would ask for the cheques again.
    if (!screen && current && ownsCurrent && pageLanguage == kit::Texts::shared().language())
        return;
    // So does the screen already in place: taken out and put back it would be shown twice, and a screen
    // reads its saved document again each time it is shown (after an unlock, the window shows it first).
    if (screen && screen == current && screen->parentWidget() == body && !screen->isHidden())
        return;
    // Another screen, or a screen's copy in the other language, starts at its reading start, not cut where
    // the one before was scrolled to.
    if (!screen || screen != current)
        showFromTop(body);
    if (current) {
        bodyLayout->removeWidget(current);
        if (ownsCurrent)
            delete current.data();
        else
            putAside(current); // a screen lower in the trail
    }
    ownsCurrent = screen == nullptr;
    QWidget *next = screen;
    if (!next) {
        next = new StartPage(books);
        pageLanguage = kit::Texts::shared().language();
    }
    current = next;
    next->setParent(body);
    bodyLayout->addWidget(next);
    next->show();
}

void ShellController::renewStartPage() {
    if (ownsCurrent && pageLanguage != kit::Texts::shared().language())
        show(nullptr);
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && onEscape) {
        onEscape();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // A click on the window under a question or sheet (a window manager makes the window it was on active)
    // leaves that question holding the keys: the next key answers it rather than going nowhere.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == this || !modal->isVisible())
        return;
    QTimer::singleShot(0, modal, [modal = QPointer<QWidget>(modal)] {
        if (modal && modal->isVisible() && QApplication::activeModalWidget() == modal &&
            !modal->isActiveWindow())
            modal->activateWindow();
    });
}

} // namespace ui
