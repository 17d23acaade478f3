/*
 * Drives widgets from tests and reports what they show: it sends key, mouse and wheel events,
 * takes pictures, compares places and texts, and waits for the event loop to calm down. The
 * geometry checks read sizes as they stand and do not wait, so a window has to be settled before
 * they are asked. settleLayout is the wait beneath showWindow and settleScreen; it repeats rounds
 * of the event loop until an event filter and a snapshot of places both report no change.
 * shownPart clips a widget by its ancestors, and textInView, cutAtTheTop and sheetFaults judge by
 * its result. Language, palette and icon theme belong to the whole application, so what changes
 * them here also sets them back.
 */
#include "ui/UiSupport.h"

#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace ui_testing {

namespace {

// A tooltip shown over the widget's window, drawn where it stands.
QImage withTooltip(QWidget *widget, QImage own) {
    // Tooltips are windows of their own, so grabbing the widget does not include them; they are
    // looked up among the top-level widgets instead.
    for (QWidget *tip : QApplication::topLevelWidgets()) {
        if (tip->windowType() != Qt::ToolTip || !tip->isVisible())
            continue;
        // Both points are global, so the difference is the tooltip's place in the widget's own
        // picture. It may be negative, in which case the painter clips the part outside.
        const QPoint at = tip->geometry().topLeft() - widget->mapToGlobal(QPoint());
        if (!QRect(QPoint(), own.size()).intersects(QRect(at, tip->size())))
            continue;
        QPainter painter(&own);
        painter.drawImage(at, tip->grab().toImage());
    }
    return own;
}

} // namespace

QImage shownPicture(QWidget *widget) {
    // Only a window with a parent has an owner. A plain child widget, or a window without a
    // parent, leaves this null and is pictured alone.
    QWidget *owner =
        widget->isWindow() && widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    const QImage own = withTooltip(widget, widget->grab().toImage());
    if (!owner || !owner->isVisible() || !qobject_cast<QDialog *>(widget))
        return own;
    const QImage under = owner->grab().toImage();
    // Both are windows, so both geometries are in screen coordinates. A sheet 50 to the left of
    // its window and 20 below its top gives (-50, 20); the union then starts at (-50, 0), and the
    // window is drawn at (50, 0) and the sheet at (0, 20).
    const QPoint at = widget->geometry().topLeft() - owner->geometry().topLeft();
    const QRect whole = QRect(QPoint(), under.size()).united(QRect(at, own.size()));
    QImage canvas(whole.size(), QImage::Format_ARGB32);
    // Where the sheet reaches past its window, the window's own colour goes on under it: a grey of its own
    // there read as a strip along the sheet's edge.
    canvas.fill(owner->palette().color(QPalette::Window));
    QPainter painter(&canvas);
    painter.drawImage(-whole.topLeft(), under);
    // The dimming covers the whole canvas and must come after the window and before the sheet, or
    // the sheet would be darkened too.
    painter.fillRect(canvas.rect(), QColor(0, 0, 0, 40));
    painter.drawImage(at - whole.topLeft(), own);
    return canvas;
}

void saveScreenshot(QWidget *widget, const QString &name) {
    // With the variable unset or empty nothing is grabbed or switched, so a test can call this
    // unconditionally.
    const QString folder = qEnvironmentVariable("ACCOUNTING_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    const QString language = kit::Texts::shared().language().raw();
    const QString path = QDir(folder).filePath(name + u'-' + language + QStringLiteral(".png"));
    // The expectation is not fatal: a picture that cannot be written fails the test, but the code
    // below still runs.
    EXPECT_TRUE(shownPicture(widget).save(path, "PNG")) << path.toStdString();
    if (ui::isDarkAppearance())
        return;
    // The same widget in the dark appearance, switched as the settings window switches it, so that what
    // is open repaints as it would for the user; then back to exactly what the test had.
    const QPalette light = QApplication::palette();
    // Palette and icon theme are both read before the switch, because applyAppearance is followed
    // by a restore of exactly these two.
    const QString icons = QIcon::themeName();
    ui::applyAppearance(true);
    // Delivers what the switch has posted to the widgets before the picture is taken. The same
    // call after the restore keeps those events from reaching the test's next step.
    QCoreApplication::sendPostedEvents();
    const QString dark = QDir(folder).filePath(name + u'-' + language + QStringLiteral("-dark.png"));
    EXPECT_TRUE(shownPicture(widget).save(dark, "PNG")) << dark.toStdString();
    QApplication::setPalette(light);
    QIcon::setThemeName(icons);
    QCoreApplication::sendPostedEvents();
}

QRect inkBounds(const QImage &picture, QRect within) {
    // One fixed format without transparency, so that equal colours give equal keys in the count
    // below.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Clipped to the picture because pixel() needs coordinates inside it. An area wholly outside
    // leaves the loops with nothing to visit and the result empty.
    within &= image.rect();
    QHash<QRgb, int> counts;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The ground is the most frequent colour, not a colour of the palette, so the measure works in
    // any appearance. It needs an area where the background outnumbers the drawing.
    QRgb ground = 0;
    int most = -1;
    for (auto i = counts.cbegin(); i != counts.cend(); ++i)
        if (i.value() > most) {
            most = i.value();
            ground = i.key();
        }
    // The sum of the three channel differences, from 0 to 765. On white, a grey of 220 is 105 away
    // and is passed over as a faint line or soft edge; a grey of 200 is 165 away and counts as
    // ink.
    const auto distance = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) +
               std::abs(qBlue(c) - qBlue(ground));
    };
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so the first hit
    // sets the bounds.
    QRect ink;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (distance(image.pixel(x, y)) > 120)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

double inkCentre(QWidget *widget, QRect area) {
    // The default area leaves out 4 pixels at the left and right and 3 at the top and bottom, so
    // that a frame is not taken for ink.
    if (area.isNull())
        area = widget->rect().adjusted(4, 3, -4, -3);
    const QRect ink = inkBounds(widget->grab().toImage(), area);
    // With an area starting at 4 and 100 wide, ink from 24 to 43 has its middle at 33.5 and gives
    // 29.5 / 100 = 0.295. Real results are not negative, since the ink lies inside the area, which
    // leaves -1 free to mean no ink.
    return ink.isEmpty() ? -1 : ((ink.left() + ink.right()) / 2.0 - area.left()) / area.width();
}

// The size is set before showing, so the first layout already uses it. Exposure is awaited before
// the layout is settled, because showing and exposing bring layout events of their own.
void showWindow(QWidget *widget, QSize size) {
    widget->resize(size);
    widget->show();
    QApplication::setActiveWindow(widget->window());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    widget->window()->activateWindow();
    settleLayout(widget);
}

void BothLanguages::SetUp() {
    ui::useLanguage(GetParam());
}

// Google Test runs this after a failed test body too, so a failure in one language does not carry
// it into the next test.
void BothLanguages::TearDown() {
    ui::useLanguage(kit::Language::ar);
}

// Becomes the suffix of each test's name. Google Test takes only letters, digits and underscores
// there and needs a different name for each parameter.
std::string languageName(const ::testing::TestParamInfo<kit::Language> &info) {
    return info.param.raw().toStdString();
}

namespace {

// The window hands the wheel to the innermost widget under the pointer, as it does a real one.
void turnWheelOver(QWidget *under, QWidget *window, QPoint inWindow, int notches) {
    // The event carries the position in the receiver's own coordinates, and the global one beside
    // it.
    const QPoint at = under->mapFrom(window, inWindow);
    // Qt counts 120 units to a notch, so -2 notches send an angle delta of -240. The pixel delta
    // stays empty, as with an ordinary mouse wheel.
    QWheelEvent wheel(QPointF(at), QPointF(under->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a spontaneous wheel gives the focus by the widgets' policies and goes on to the parents while
    // each leaves it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Calls notify directly because sendEvent would clear the spontaneous mark just set.
    QApplication::instance()->notify(under, &wheel);
}

} // namespace

void turnWheel(QWidget *widget, int notches) {
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    // childAt finds the innermost visible child at the point, which may be something lying over
    // the widget or a child inside it. It gives null where no child stands, and the widget itself
    // then gets the wheel.
    QWidget *under = window->childAt(inWindow);
    turnWheelOver(under ? under : widget, window, inWindow, notches);
}

void turnWheelAt(QWidget *window, QPoint inWindow, int notches) {
    QWidget *under = window->childAt(inWindow);
    turnWheelOver(under ? under : window, window, inWindow, notches);
}

void typeText(QWidget *widget, const QString &text) {
    for (QChar c : text) {
        // Qt's key codes for ASCII letters are those of the capitals: 'a' becomes 0x41, Key_A. A
        // character beyond ASCII, such as an Arabic letter, goes as Key_unknown, and the field
        // takes it from the event's text.
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

namespace {

// Column headers first, then the cells row by row, joined by bars. Only top-level rows are read,
// so the children of a tree's rows do not appear.
QString modelTexts(const QAbstractItemModel *model) {
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts.append(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
    return texts.join(u'|');
}

} // namespace

QStringList overlappingViews(QWidget *root) {
    // Names a view by class and text; one that is neither label nor button gets an empty text
    // between the quotes.
    const auto named = [](QWidget *view) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(view))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(view))
            text = button->text();
        return QString::fromLatin1(view->metaObject()->className()) + QStringLiteral(" '") + text + u'\'';
    };
    QStringList found;
    QList<QWidget *> widgets{root};
    // findChildren does not return the root itself, which is put first so that its own layout is
    // checked as well.
    widgets.append(root->findChildren<QWidget *>());
    for (QWidget *widget : std::as_const(widgets)) {
        QLayout *layout = widget->layout();
        if (!layout || !widget->isVisible())
            continue;
        QList<QWidget *> placed;
        // Spacers and nested layouts have no widget and drop out, so the views compared are those
        // placed directly in this layout. They share one parent, which lets their geometries be
        // compared without mapping.
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *view = layout->itemAt(i)->widget(); view && view->isVisible() && !view->isWindow())
                placed.append(view);
        for (qsizetype i = 0; i < placed.size(); ++i)
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                if (placed[i]->geometry().intersects(placed[j]->geometry()))
                    found.append(named(placed[i]) + QStringLiteral(" / ") + named(placed[j]));
    }
    return found;
}

// Judged by structure: an item view's editors are children of its viewport. A widget put in a cell
// with setIndexWidget has the same place and passes too. Null gives false.
bool isCellEditor(const QWidget *widget) {
    const QWidget *viewport = widget ? widget->parentWidget() : nullptr;
    const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport;
}

bool wholeInView(const QWidget *widget, QRect part) {
    if (!widget || !widget->isVisible())
        return false;
    if (part.isNull())
        part = widget->rect();
    const auto placed = [&](const QWidget *in) { return part.translated(widget->mapTo(in, QPoint(0, 0))); };
    // The walk goes on past the widget's own window to the owners of that window, but isAncestorOf
    // holds only within one window, so a scroll area around a dialog's owner does not count
    // against the dialog. Nor does a viewport limit its area's scroll bars, which are not inside
    // it.
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(outer);
        if (area && area->viewport()->isAncestorOf(widget) &&
            !area->viewport()->rect().contains(placed(area->viewport())))
            return false;
    }
    const QWidget *window = widget->window();
    return window->rect().contains(placed(window));
}

bool textInView(const QLabel *label) {
    if (!label)
        return false;
    // A line as wide as a screen wider than its window is read from its leading side, where its text is.
    // Within its contents: the margins it keeps around its text are not read.
    const QRect box = label->contentsRect();
    // The margin is kept on both sides of the text, hence twice.
    const int advance = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
    const int span = std::min(box.width(), advance);
    // right() is the last pixel inside, hence the + 1. In a box from 0 to 199 with a span of 50,
    // right-to-left text starts at 150 and left-to-right text at 0.
    const int at = label->layoutDirection() == Qt::RightToLeft ? box.right() + 1 - span : box.left();
    const QRect text(at, box.top(), span, box.height());
    return wholeInView(label, text) && shownPart(label, text) == text;
}

QRect shownPart(const QWidget *widget, QRect part) {
    if (!widget || !widget->isVisible())
        return {};
    QRect shown = part.isNull() ? widget->rect() : part;
    for (const QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        // The ancestor's bounds moved into the widget's coordinates. A widget at (10, -5) in a
        // parent of 100 by 50 sees it at (-10, 5), so its first five rows fall away and the
        // result's top is 5.
        shown &= outer->rect().translated(-widget->mapTo(outer, QPoint(0, 0)));
        // Checked after clipping, so the window's own edge counts, while the owner of a dialog,
        // which does not clip it, is not reached.
        if (outer->isWindow())
            break;
    }
    return shown;
}

QStringList cutAtTheTop(const QWidget *root) {
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        const bool field = qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
                           qobject_cast<const QComboBox *>(widget) ||
                           qobject_cast<const QAbstractButton *>(widget);
        if (!field || !widget->isVisible() || widget->isWindow() || isCellEditor(widget))
            continue;
        // Set by any scroll area between the field and the root, whether or not it is a table,
        // since a field scrolled partly out of one is normal. The root itself is not looked at, so
        // it may be a scroll area.
        bool inTable = false;
        for (const QWidget *outer = widget->parentWidget(); outer && outer != root;
             outer = outer->parentWidget())
            inTable = inTable || qobject_cast<const QAbstractScrollArea *>(outer);
        const QRect shown = shownPart(widget);
        // An empty part means the field is wholly out of sight, which is not a cut. A field 30
        // high that loses its first 8 rows has a top of 8 and is listed as "22 of 30"; one cut
        // only at its bottom is not listed.
        if (!inTable && !shown.isEmpty() && shown.top() > 0)
            cut.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName() +
                       QStringLiteral(" %1 of %2").arg(shown.height()).arg(widget->height()));
    }
    return cut;
}

QStringList sheetFaults(const QWidget *sheet, const QLabel *message, const QList<const QWidget *> &buttons) {
    QStringList faults;
    // Returns at once, because the sizes and places of what is not shown would only add misleading
    // faults. The message and the buttons must be descendants of the sheet, as mapTo requires.
    if (!sheet || !sheet->isVisible() || !message || !message->isVisible())
        return {QStringLiteral("not shown")};
    // A wrapped message's height depends on the width it was really given; without wrapping, its
    // size hint is enough.
    const int needed =
        message->wordWrap() ? message->heightForWidth(message->width()) : message->sizeHint().height();
    if (message->height() < needed)
        faults.append(QStringLiteral("the message takes %1 of its %2").arg(message->height()).arg(needed));
    if (shownPart(message) != message->rect())
        faults.append(QStringLiteral("the message past the sheet's edge"));
    const int messageBottom = message->mapTo(sheet, QPoint(0, message->height())).y();
    for (const QWidget *button : buttons) {
        const QString name = button->objectName().isEmpty()
                                 ? QString::fromLatin1(button->metaObject()->className())
                                 : button->objectName();
        // A hidden button has an empty shown part and is reported here as cut.
        if (shownPart(button) != button->rect())
            faults.append(name + QStringLiteral(" cut"));
        // A button starting exactly at the message's bottom edge passes.
        if (button->mapTo(sheet, QPoint(0, 0)).y() < messageBottom)
            faults.append(name + QStringLiteral(" not below the message"));
    }
    // The frame is measured too, so a title bar beyond the usable area counts.
    if (const QScreen *screen = sheet->screen();
        screen && !screen->availableGeometry().contains(sheet->frameGeometry()))
        faults.append(QStringLiteral("the sheet past its screen"));
    return faults;
}

const QLabel *labelShowing(const QWidget *root, const QString &text) {
    // Compares the whole text and does not look at visibility, so a hidden label can be returned.
    // The root itself is not searched.
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

QStringList shownTexts(QWidget *root) {
    QStringList shown;
    QList<QWidget *> widgets{root};
    widgets.append(root->findChildren<QWidget *>());
    for (QWidget *widget : std::as_const(widgets)) {
        // Visibility is asked relative to the root, so the root need not be on screen itself.
        // Windows opened from inside it are left out.
        if (widget != root && (!widget->isVisibleTo(root) || widget->isWindow()))
            continue;
        // A cell's editor stands for a while where its cell is; the table's own texts are counted.
        if (isCellEditor(widget))
            continue;
        QString texts;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts = button->text();
        else if (auto *field = qobject_cast<QLineEdit *>(widget))
            texts = field->text() + u'|' + field->placeholderText();
        else if (auto *choice = qobject_cast<QComboBox *>(widget))
            texts = modelTexts(choice->model());
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model())
            texts = modelTexts(view->model());
        // A left-to-right label "Total" without a tooltip gives "QLabel ltr Total|".
        shown.append(QString::fromLatin1(widget->metaObject()->className()) +
                     (widget->layoutDirection() == Qt::RightToLeft ? QStringLiteral(" rtl ")
                                                                   : QStringLiteral(" ltr ")) +
                     texts + u'|' + widget->toolTip());
    }
    return shown;
}

void settleScreen(ui::ScreenController &screen, int timeoutMs) {
    // The screen may be destroyed while events run here. That counts as settled and ends the wait
    // without a failure.
    const QPointer<ui::ScreenController> shown(&screen);
    QElapsedTimer clock;
    clock.start();
    // A document's opening holds what is given it until it has ended: settled is after that too.
    const auto settled = [&] { return !shown || (!shown->isBusy && !ui::InputGate::keeps(*shown)); };
    // Settling the layout runs the event loop, which may start another load, so the condition is
    // asked again afterwards. The clock only decides whether a new round begins; settleLayout
    // keeps its own default limit, not timeoutMs.
    do {
        testing_support::spinUntil(settled, timeoutMs);
        if (!shown)
            return;
        settleLayout(shown);
    } while (!settled() && clock.elapsed() < timeoutMs);
    EXPECT_FALSE(shown && shown->isBusy) << "the screen was still busy after " << timeoutMs << " ms";
    EXPECT_FALSE(shown && ui::InputGate::keeps(*shown))
        << "the screen was still opening after " << timeoutMs << " ms";
}

bool clickOutlived(QAbstractButton *button) {
    if (!button)
        return false;
    // Shared, not local, because the connection can outlive this function: a button destroyed much
    // later still writes to the flag.
    auto clicking = std::make_shared<bool>(true);
    auto gone = std::make_shared<bool>(false);
    // Records whether the click was still running at the moment of destruction. A button that goes
    // later, as in settleEvents below, therefore counts as having outlived its click.
    QObject::connect(button, &QObject::destroyed, [clicking, gone] { *gone = *clicking; });
    QTest::mouseClick(button, Qt::LeftButton);
    *clicking = false;
    settleEvents();
    return !*gone;
}

void awaitLanguage(kit::Language language, int timeoutMs) {
    testing_support::spinUntil([language] { return kit::Texts::shared().language() == language; }, timeoutMs);
}

void settleEvents() {
    // What one pass posts the next can deliver. The number is fixed, so a longer chain of events
    // may be left over; settleLayout is the wait without such a count.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

namespace {

// Counts the events that lay out, move, show or hide a widget of one window as they are delivered, and every
// event delivered at all.
class LayoutWatch : public QObject {
public:
    // A filter on the application sees events before their receivers do, for every object of its
    // thread, so no widget has to be watched singly, not even one created during the wait.
    explicit LayoutWatch(QWidget *window) : window(window) { qApp->installEventFilter(this); }
    ~LayoutWatch() override { qApp->removeEventFilter(this); }

    int seen = 0;
    int delivered = 0;

    bool eventFilter(QObject *watched, QEvent *event) override {
        ++delivered;
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutDirectionChange:
            // Receivers need not be widgets, so the type is checked before the cast. Other windows
            // are ignored here, though their events still count in delivered.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window)
                ++seen;
            break;
        default:
            break;
        }
        // Never swallows an event: the watch must not change what it measures.
        return false;
    }

private:
    QPointer<QWidget> window;
};

using Placing = QList<std::tuple<QPointer<QWidget>, QRect, bool>>;

// Weak pointers keep a destroyed child from matching a new one at the same address. A child that
// is a window of its own is left out, and so are the widgets inside it.
Placing placingOf(QWidget *window) {
    Placing out{{window, window->geometry(), window->isVisible()}};
    for (QWidget *child : window->findChildren<QWidget *>())
        if (child->window() == window)
            out.append({child, child->geometry(), child->isVisible()});
    return out;
}

} // namespace

void settleLayout(QWidget *widget, int timeoutMs) {
    const QPointer<QWidget> window = widget->window();
    LayoutWatch watch(window);
    QElapsedTimer clock;
    clock.start();
    Placing before = placingOf(window);
    for (;;) {
        watch.seen = 0;
        QCoreApplication::sendPostedEvents();
        // Beyond posted events, this also handles timers, sockets and the window system, where new
        // work may come from.
        QCoreApplication::processEvents();
        // What landed in the round (a reply, a timer) may have asked for a layout the round did not deliver,
        // or handed its text on through queued calls, each posting what the next delivers: the round is
        // quiet only once a pass of the posted events delivers nothing.
        do {
            watch.delivered = 0;
            QCoreApplication::sendPostedEvents();
        } while (watch.delivered > 0 && clock.elapsed() <= timeoutMs);
        if (!window)
            return;
        Placing after = placingOf(window);
        // Both are needed: the count catches a widget that moved and came back, and the snapshot
        // catches a hidden widget's new geometry, whose move and resize events Qt holds back until
        // it is shown.
        if (watch.seen == 0 && after == before)
            return;
        // Reached only after a round that was not quiet, so a window that settles in its last
        // round still passes.
        if (clock.elapsed() > timeoutMs) {
            ADD_FAILURE() << "the window's layout did not settle in " << timeoutMs << " ms";
            return;
        }
        before = std::move(after);
    }
}

} // namespace ui_testing

// Defines the instantiations that the header declares extern from the same list, so a type added
// to the macro is covered on both sides. It must stand outside any namespace, since the macro
// opens namespace testing itself, and in one source file only.
UI_TESTING_COMPARISONS(template)
