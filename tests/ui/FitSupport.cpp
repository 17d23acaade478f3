/*
 * Measures a live screen's widgets and describes in words what a user cannot read whole; an empty
 * list means the check found nothing. The screen checks walk the visible widgets of the screen's
 * own window, compare the width of each text with the room it has, and name what fails through one
 * shared helper. Table cells take a longer path: the delegate paints into a device that keeps only
 * the text, so the check sees what is really shown. Other functions judge a sheet against its
 * window and a reason against the field it stands beside, or prepare the window and its
 * permissions. No results are kept between calls, and geometry is read as it stands, so the layout
 * must be settled before a check runs.
 */
#include "ui/FitSupport.h"

#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/UiSupport.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace ui_testing {

namespace {

// Builds the name a fault carries, for example "QLabel total '5'" for a label with object name
// total. An empty line edit gives its placeholder, and a widget of a kind not listed here gives
// empty quotes.
QString named(const QWidget *view) {
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(view))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(view))
        text = button->text();
    else if (const auto *field = qobject_cast<const QLineEdit *>(view))
        text = field->text().isEmpty() ? field->placeholderText() : field->text();
    else if (const auto *choice = qobject_cast<const QComboBox *>(view))
        text = choice->currentText();
    // The space belongs to the name, so a widget with no object name leaves no double gap before
    // its text.
    const QString name = view->objectName().isEmpty() ? QString() : u' ' + view->objectName();
    return QString::fromLatin1(view->metaObject()->className()) + name + QStringLiteral(" '") + text + u'\'';
}

// The scroll area around the widget, up to `within`; none when there is none below it.
const QAbstractScrollArea *paneAround(const QWidget *widget, const QWidget *within) {
    // The walk starts at the parent, so a scroll area is not counted as its own pane, and it stops
    // before `within`. If `within` is not an ancestor, the walk runs up to the top and may return
    // a pane further out.
    for (const QWidget *outer = widget->parentWidget(); outer && outer != within;
         outer = outer->parentWidget())
        if (const auto *pane = qobject_cast<const QAbstractScrollArea *>(outer))
            return pane;
    return nullptr;
}

// Whether a large figure's type, shrunk as far as it goes, is still wider than its room.
bool fittedCut(const ui::FittedFigure *fitted) {
    return QFontMetrics(fitted->shownFont()).horizontalAdvance(fitted->text()) >
           fitted->contentsRect().width();
}

// Whether the view's text is cut at its width.
bool cutShort(const QWidget *view) {
    // The two special labels come first because they are QLabels too: the plain label test below
    // would judge them by their size hint and not by what they show.
    if (const auto *elided = qobject_cast<const ui::ElidedLabel *>(view))
        return elided->shownText() != elided->text();
    // A large figure shrinks its type to its width.
    if (const auto *fitted = qobject_cast<const ui::FittedFigure *>(view))
        return fittedCut(fitted);
    // A wrapped label goes on to another line and a picture has no text to cut, so neither counts
    // here.
    if (const auto *label = qobject_cast<const QLabel *>(view))
        return !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull() &&
               label->width() < label->sizeHint().width();
    // A button narrower than its label and the least room Fusion leaves each side of it.
    if (const auto *button = qobject_cast<const QPushButton *>(view))
        return !button->text().isEmpty() &&
               button->width() < button->fontMetrics().horizontalAdvance(button->text()) + 12;
    // The size hint of these two includes the indicator and its gap as well as the text, so no
    // allowance is added by hand.
    if (qobject_cast<const QCheckBox *>(view) || qobject_cast<const QRadioButton *>(view))
        return !static_cast<const QAbstractButton *>(view)->text().isEmpty() &&
               view->width() < view->sizeHint().width();
    // Line edits, combo boxes and other kinds of button end here. For them sidewaysFaults checks
    // only the position.
    return false;
}

} // namespace

// Works in two passes over the nearest QScrollArea above the screen: first whether the whole
// screen is too wide, and which rows make it so, then whether each label, field, choice or button
// lies inside the view and shows its text.
QStringList sidewaysFaults(const QWidget *screen) {
    QStringList faults;
    const QScrollArea *area = nullptr;
    // The test of `area` ends the walk at the innermost scroll area; the screen itself is not
    // looked at, only what is around it.
    for (const QWidget *outer = screen->parentWidget(); outer && !area; outer = outer->parentWidget())
        area = qobject_cast<const QScrollArea *>(outer);
    // Without a view there is no width to measure against, so this is a fault and not an empty
    // list, which would read as a pass.
    if (!area)
        return {QStringLiteral("no scroll area around the screen")};
    const QWidget *view = area->viewport();
    // A scroll area sets the bar's range from 0 to the content's width less the view's, so the
    // maximum is the overflow: content 1000 wide in a view of 900 gives 100.
    if (const int past = area->horizontalScrollBar()->maximum(); past > 0) {
        // The innermost views that ask for more than the view has: the rows to look at.
        QStringList widest;
        for (const QWidget *widget : screen->findChildren<QWidget *>()) {
            // Compares the least width a widget can take, not its present one, since that is what
            // forces the screen wide. A widget with no layout and no hint of its own reports an
            // invalid width of -1 and so is never too wide.
            const auto tooWide = [&](const QWidget *w) {
                return w->isVisible() && w->window() == screen->window() &&
                       w->minimumSizeHint().width() > view->width() && !paneAround(w, area);
            };
            if (!tooWide(widget))
                continue;
            // A widget with a direct child that is too wide is left out, because that child is
            // visited by the same loop and points closer to the cause.
            bool inner = true;
            for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                inner = inner && !tooWide(child);
            // A row is named by its captions.
            QStringList captions;
            for (const QLabel *label : widget->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (!label->text().isEmpty())
                    captions.append(label->text());
            if (inner)
                widest.append(named(widget) + QStringLiteral(" %1 (%2)")
                                                  .arg(widget->minimumSizeHint().width())
                                                  .arg(captions.join(u", ")));
        }
        // Added even when no single widget was found too wide, as the overflow can come from the
        // screen's own layout; the list after the colon is then empty.
        faults.append(
            QStringLiteral("the screen is %1 wider than its view: %2").arg(past).arg(widest.join(u", ")));
    }
    // Second pass. It runs whether or not the screen overflowed, since a label can be cut within a
    // screen that fits.
    for (const QWidget *widget : screen->findChildren<QWidget *>()) {
        const bool field = qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
                           qobject_cast<const QComboBox *>(widget) ||
                           qobject_cast<const QAbstractButton *>(widget);
        // A sheet the screen opened is a window of its own.
        if (!field || widget->window() != screen->window() || !widget->isVisible() ||
            paneAround(widget, area))
            continue;
        // Taken in the viewport's coordinates, so the present scroll position counts: a view
        // scrolled to the right gives negative values. A button 100 wide at 850 ends at 950 and is
        // past a view of 900.
        const int left = widget->mapTo(view, QPoint(0, 0)).x();
        if (left < 0 || left + widget->width() > view->width())
            faults.append(QStringLiteral("past the view: %1 at %2..%3 of %4")
                              .arg(named(widget))
                              .arg(left)
                              .arg(left + widget->width())
                              .arg(view->width()));
        else if (cutShort(widget))
            faults.append(QStringLiteral("cut: %1, %2 of %3")
                              .arg(named(widget))
                              .arg(widget->width())
                              .arg(widget->sizeHint().width()));
    }
    return faults;
}

namespace {

// The labels of one line the screen shows in its own window, with a text and no picture.
QList<const QLabel *> shownLines(const QWidget *screen) {
    // The shared filter for the name checks. Only widgets below the screen are searched, and those
    // in another window, such as an opened sheet, are dropped.
    QList<const QLabel *> lines;
    for (const QLabel *label : screen->findChildren<QLabel *>()) {
        // Rich text is left out because its markup would be measured along with its words. With
        // AutoText the label decides by the text itself, so the same question is asked here.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (label->isVisible() && label->window() == screen->window() && !label->wordWrap() && !rich &&
            !label->text().isEmpty() && label->pixmap().isNull())
            lines.append(label);
    }
    return lines;
}

// A figure, or a number read left to right: digits with their marks, a code's letters, no words.
bool isFigure(const QString &text) {
    // Allows one leading sign or bracket, then needs a letter or digit, then takes any run of
    // letters, digits and marks, with no space inside. "1,234.50", "(5)" and "INV-12" match; "12
    // items" does not.
    static const QRegularExpression figure(
        QStringLiteral("^[-+(]?[0-9A-Za-z\u0660-\u0669][0-9A-Za-z\u0660-\u0669,.\u066b\u066c/%:)-]*$"));
    // The first pattern also accepts a plain word such as "Total", so at least one digit, Western
    // or Arabic-Indic, is asked for as well.
    static const QRegularExpression digit(QStringLiteral("[0-9\u0660-\u0669]"));
    return figure.match(text.trimmed()).hasMatch() && text.contains(digit);
}

// A paint engine that keeps the texts painted and draws nothing: what a delegate shows of a cell.
class PaintedTexts : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating what an engine lacks, so text arrives
    // in drawTextItem as text.
    PaintedTexts() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QString texts;
    // QPainter does not start on an engine whose begin fails, so this must return true though
    // there is nothing to prepare.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    // One cell can arrive as several items, for instance one for each run of a font. They are
    // joined in the order painted, with nothing between them.
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts += item.text(); }
    Type type() const override { return QPaintEngine::User; }
};

// A device of the table's size and resolution that paints into PaintedTexts.
class TextsDevice : public QPaintDevice {
public:
    explicit TextsDevice(const QWidget *like) : like(like) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    QString texts() const { return engine.texts; }

protected:
    // Answers with the widget's own size and resolution, so that fonts and the delegate's layout
    // come out as they do in the table.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return like->width();
        case PdmHeight:
            return like->height();
        case PdmWidthMM:
            return like->widthMM();
        case PdmHeightMM:
            return like->heightMM();
        case PdmDpiX:
            return like->logicalDpiX();
        case PdmDpiY:
            return like->logicalDpiY();
        case PdmPhysicalDpiX:
            return like->physicalDpiX();
        case PdmPhysicalDpiY:
            return like->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        // This metric is the ratio times a fixed scale, so the bare scale says 1.0 and agrees with
        // the case above.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        }
        return 0;
    }

private:
    // Not owned: the widget must outlive the device.
    const QWidget *like;
    // Mutable because paintEngine is const in QPaintDevice yet hands out an engine that the
    // painter changes.
    mutable PaintedTexts engine;
};

} // namespace

// Painted within the grid's line.
QString paintedText(const QTableView *table, const QModelIndex &index) {
    QStyleOptionViewItem option;
    // Must come before the lines below: it fills the option from the viewport, font and rectangle
    // among them, and these are then replaced with the table's font and the cell's rectangle.
    option.initFrom(table->viewport());
    option.font = table->font();
    option.fontMetrics = QFontMetrics(table->font());
    option.widget = table;
    option.textElideMode = table->textElideMode();
    option.showDecorationSelected = true;
    const int grid = table->showGrid() ? 1 : 0;
    // The grid takes one pixel at the right and bottom, so a column of 100 gives the delegate 99.
    // Without this a text that just fails to fit could seem whole.
    option.rect = table->visualRect(index).adjusted(0, 0, -grid, -grid);
    TextsDevice device(table->viewport());
    QPainter painter(&device);
    table->itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return device.texts();
}

// The figures of the table's rows in view, in columns wholly in view, that their cells cut: painted
// elided ("0.0…" of a zero, "1,234,…"), or wider than their room. A zero shown as its one zero reads whole.
QStringList cutCells(const QTableView *table) {
    QStringList faults;
    const QAbstractItemModel *model = table->model();
    if (!model || model->rowCount() == 0)
        return faults;
    const QRect view = table->viewport()->rect();
    // rowAt gives -1 where there is no row, which is raised to the first row.
    const int first = std::max(0, table->rowAt(0));
    const int below = table->rowAt(view.height() - 1);
    // No row at the bottom edge means the rows end above it, so the last one is the model's last.
    // Five rows of 30 in a view of 400 give -1 here and a last row of 4.
    const int last = below < 0 ? model->rowCount() - 1 : below;
    for (int row = first; row <= last; ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(); ++column) {
            // Measured from the viewport's left edge, so a column partly scrolled away has a
            // negative position and is skipped below.
            const int left = table->columnViewportPosition(column);
            const int width = table->columnWidth(column);
            // A column the table's edge cuts shows what it can; one in view shows its figures whole.
            if (table->isColumnHidden(column) || left < 0 || left + width > view.width())
                continue;
            const QModelIndex index = model->index(row, column);
            // The model's text decides whether the cell is a figure; the width is judged on the
            // painted text, since a delegate may show it differently.
            const QString text = index.data().toString();
            if (!isFigure(text))
                continue;
            // A cell's own font wins over the table's: a bold total is wider than the same digits
            // in plain type.
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : table->font());
            // The grid's line, three points each side of a cell's text and the gap before the next column;
            // the type's width to the part of a point.
            const int room = width - 1 - 6 - 8;
            const QString painted = paintedText(table, index);
            // An ellipsis that is already in the model's text is part of the value and no sign of
            // cutting.
            const bool elided = painted.contains(QChar(0x2026)) && !text.contains(QChar(0x2026));
            // Rounded up so that part of a point counts: 84.2 becomes 85 and fits a room of 85,
            // while 85.1 becomes 86 and does not. The message gives the width of the model's text,
            // as an elided text may itself fit.
            if (elided || std::ceil(metrics.horizontalAdvance(painted)) > room)
                faults.append(QStringLiteral("cell cut: %1 row %2 '%3' painted '%4', %5 of %6")
                                  .arg(model->headerData(column, Qt::Horizontal).toString())
                                  .arg(row)
                                  .arg(text, painted)
                                  .arg(room)
                                  .arg(metrics.horizontalAdvance(text)));
        }
    }
    return faults;
}

namespace {

// The room a field gives its text: within its frame, margins and the inset Qt keeps either side.
int fieldRoom(const QLineEdit *field) {
    // The style is asked only when the field draws a frame; a frameless field loses nothing to it.
    const int frame =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
    const QMargins margins = field->textMargins();
    // The frame and the inset count on both sides, the inset as 2 and 2. Contents of 100 with a
    // frame of 2 and no text margins leave 92.
    return field->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 4;
}

// The pane that cuts the label sideways where no scroll bar can bring it into view: a scroll area whose
// horizontal bar is off (a sheet's body) showing only a part of it.
const QAbstractScrollArea *paneCutting(const QLabel *label) {
    // Goes on past panes that can scroll sideways, because one further out may still cut the
    // label.
    for (const QWidget *up = label->parentWidget(); up; up = up->parentWidget()) {
        const auto *pane = qobject_cast<const QAbstractScrollArea *>(up);
        // The last test leaves out a label that sits in the pane but outside its viewport, which
        // the viewport does not clip.
        if (!pane || pane->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
            !pane->viewport()->isAncestorOf(label))
            continue;
        const QRect box(label->mapTo(pane->viewport(), QPoint()), label->size());
        // QRect's right is the last pixel inside, so a label 200 wide at 0 ends at 199 and fits a
        // view of 200; at 1 it is cut.
        if (box.left() < 0 || box.right() >= pane->viewport()->width())
            return pane;
    }
    return nullptr;
}

} // namespace

QStringList namesCutWithoutEllipsis(const QWidget *screen) {
    QStringList faults;
    for (const QLabel *label : shownLines(screen)) {
        // Asked before the ellipsis test, because a pane's edge can hide the ellipsis too. A plain
        // label can earn both faults.
        if (paneCutting(label))
            faults.append(QStringLiteral("cut by its pane: %1").arg(named(label)));
        if (qobject_cast<const ui::ElidedLabel *>(label))
            continue; // cut, it ends in its ellipsis
        // A label's margin lies inside its contents rectangle and is taken off both sides.
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (label->fontMetrics().horizontalAdvance(label->text()) > room)
            faults.append(QStringLiteral("cut with no ellipsis: %1, %2 of %3")
                              .arg(named(label))
                              .arg(room)
                              .arg(label->fontMetrics().horizontalAdvance(label->text())));
    }
    return faults;
}

// Sends each visible widget to the rule for its kind: fields against fieldRoom, labels against
// their contents, tables to cutCells.
QStringList cutFigures(const QWidget *screen) {
    QStringList faults;
    for (const QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != screen->window())
            continue;
        if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            const QString text = field->text();
            // With another echo mode the field does not simply show its text, so the text's width
            // says nothing about it.
            if (!isFigure(text) || field->echoMode() != QLineEdit::Normal)
                continue;
            const int wide = field->fontMetrics().horizontalAdvance(text);
            if (wide <= fieldRoom(field))
                continue;
            // May be null when the field has no such sign. The sign changes only the wording: a
            // cut figure is a fault with it or without it.
            const QWidget *sign = ui::figureCutSign(field);
            const bool signed_ = sign && sign->isVisible();
            // In a figure wider than its field, a cursor away from the start can scroll the
            // leading digits out of view. A focused field is let off, since the user may be moving
            // through it.
            if (!field->hasFocus() && field->cursorPosition() != 0)
                faults.append(QStringLiteral("scrolled: %1").arg(named(field)));
            faults.append(QStringLiteral("cut%1: %2, %3 of %4")
                              .arg(signed_ ? QStringLiteral(" with its sign") : QString())
                              .arg(named(field))
                              .arg(fieldRoom(field))
                              .arg(wide));
        } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // Judged in the type it shows, and kept from the plain label test below, which
            // measures in the widget's own font.
            if (const auto *fitted = qobject_cast<const ui::FittedFigure *>(label)) {
                if (fittedCut(fitted))
                    faults.append(QStringLiteral("cut: %1").arg(named(label)));
                continue;
            }
            // An ElidedLabel is measured here by its full text, so an ellipsis that is fine for a
            // name does not excuse a figure.
            if (!label->wordWrap() && isFigure(label->text()) && label->pixmap().isNull() &&
                label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
                faults.append(QStringLiteral("cut: %1, %2 of %3")
                                  .arg(named(label))
                                  .arg(label->contentsRect().width())
                                  .arg(label->fontMetrics().horizontalAdvance(label->text())));
        } else if (const auto *table = qobject_cast<const QTableView *>(widget)) {
            faults += cutCells(table);
        }
    }
    return faults;
}

QStringList elidedNames(const QWidget *screen) {
    QStringList elided;
    for (const QLabel *label : shownLines(screen))
        if (const auto *name = qobject_cast<const ui::ElidedLabel *>(label);
            name && name->shownText() != name->text())
            elided.append(named(name) + QStringLiteral(" shows '") + name->shownText() + u'\'');
    return elided;
}

// Runs the rule of each screen kind with a grants callback that notes the key asked for, so the
// list follows the rules and need not be kept by hand. What the rules answer is ignored.
std::string everyPermission() {
    QSet<QString> keys;
    for (const ui::ScreenKind kind : ui::allScreenKinds())
        // Every key a rule asks, whether the ones before it are granted or not.
        for (const bool granted : {true, false})
            ui::isAllowed(kind, ui::Grants{[&](const QString &key) {
                                               keys.insert(key);
                                               return granted;
                                           },
                                           false});
    // A set has no fixed order; sorting makes the same rules give the same text on each run.
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    // Keys are quoted as they are, with no escaping, so they must hold no quotes or backslashes.
    // Keys a and b give ["a","b"].
    QStringList quoted;
    for (const QString &key : std::as_const(sorted))
        quoted.append(u'"' + key + u'"');
    return (u'[' + quoted.join(u',') + u']').toStdString();
}

// Compares frames in global coordinates, then checks each part for being shown whole. A missing or
// hidden sheet is itself the fault, and nothing more is measured.
QStringList sheetPastWindow(const QWidget *sheet, const QList<const QWidget *> &parts) {
    if (!sheet || !sheet->isVisible())
        return {QStringLiteral("the sheet not shown")};
    QStringList faults;
    const QWidget *window = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    QRect room = window ? window->frameGeometry() : QRect();
    // The room is what the window and the screen share: a window 900 wide at 200 on a screen 1000
    // wide leaves 800. A sheet with no parent has the screen's available area.
    if (const QScreen *screen = sheet->screen())
        room = room.isEmpty() ? screen->availableGeometry() : room & screen->availableGeometry();
    const QRect placed = sheet->frameGeometry();
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // If window and screen share nothing, the room is empty, contains nothing, and the sheet is
    // reported.
    if (!room.contains(placed))
        faults.append(QStringLiteral("the sheet at ") + rect(placed) + QStringLiteral(" past its room ") +
                      rect(room));
    for (const QWidget *part : parts) {
        // A null part is passed over, so a caller may list parts that a sheet does not have.
        if (!part)
            continue;
        if (!part->isVisible())
            faults.append(named(part) + QStringLiteral(" hidden"));
        else if (shownPart(part) != part->rect())
            faults.append(named(part) + QStringLiteral(" shows ") + rect(shownPart(part)) +
                          QStringLiteral(" of ") + rect(part->rect()));
    }
    return faults;
}

// A failed ASSERT leaves only this function, not the test that called it, so a caller that must
// stop has to check for a fatal failure.
void narrowWithSidebar(ui::AppController &app) {
    app.main->resize(900, 560);
    // The window's shortcut reaches it only while it is active (under a window manager too).
    app.main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.main));
    QTest::keyClick(app.main, Qt::Key_B, Qt::ControlModifier);
    // Makes sure the key opened the sidebar, as the checks would otherwise measure a wider screen
    // than intended.
    ASSERT_TRUE(app.frame->state->isSidebarOpen());
    // Last, so that positions read afterwards belong to the new size with the sidebar open.
    settleLayout(app.main);
}

// Needs all three: a label object, a refusal in force and the label on screen. Text left in a
// hidden label is not returned.
QString saidBeside(const QWidget *field) {
    const ui::Beside *beside = ui::Beside::of(field);
    return beside && beside->refusal() && beside->label->isVisible() ? beside->label->text() : QString();
}

bool standsBeside(const QWidget *label, const QWidget *field) {
    // Both rectangles are in the field's window, so the label must be in that window too.
    const QRect typed(field->mapTo(field->window(), QPoint()), field->size());
    const QRect place(label->mapTo(field->window(), QPoint()), label->size());
    // Whichever side the label is on, the larger difference is the gap. A field from 100 to 199
    // and a label from 210 give 11, within 16. If they overlap sideways both are negative, which
    // passes as well.
    const bool onItsLine = place.top() < typed.bottom() && typed.top() < place.bottom() &&
                           std::max(place.left() - typed.right(), typed.left() - place.right()) <= 16;
    // The gap is measured downwards and the two must share some width. A field ending at 129 with
    // a label starting at 134 has a gap of 5.
    const bool underIt = place.top() > typed.bottom() && place.top() - typed.bottom() <= 16 &&
                         place.left() <= typed.right() && typed.left() <= place.right();
    return onItsLine || underIt;
}

namespace {

// The part of the view its page and window show, in the window's coordinates.
QRect shownRect(const QWidget *view) {
    QRect shown(view->mapTo(view->window(), QPoint()), view->size());
    // Each parent below the window clips the rectangle, so a view scrolled out of its page ends up
    // empty and intersects nothing.
    for (const QWidget *outer = view->parentWidget(); outer && !outer->isWindow();
         outer = outer->parentWidget())
        shown &= QRect(outer->mapTo(outer->window(), QPoint()), outer->size());
    return shown;
}

} // namespace

// The views the reason stands over that a user reads (another field, a choice, a name or caption, a
// button, a table), each named by its class and text.
QStringList coveredBy(const QLabel *said, const QWidget *field) {
    QStringList covered;
    const QRect place = shownRect(said);
    for (const QWidget *view : said->window()->findChildren<QWidget *>()) {
        // The reason's own containers always overlap it, and the field's inner widgets and
        // containers belong to the field, so none of them counts as covered.
        if (view == said || view == field || !view->isVisible() || view->isWindow() ||
            view->isAncestorOf(said) || field->isAncestorOf(view) || view->isAncestorOf(field))
            continue;
        const auto *label = qobject_cast<const QLabel *>(view);
        const auto *line = qobject_cast<const QLineEdit *>(view);
        const auto *choice = qobject_cast<const QComboBox *>(view);
        // A field showing nothing (no text, no placeholder) holds nothing to read under the reason.
        const bool blank = line && line->text().isEmpty() && line->placeholderText().isEmpty();
        const bool reads = (label && !label->text().isEmpty()) || (line && !blank) || choice ||
                           qobject_cast<const QAbstractButton *>(view) ||
                           qobject_cast<const QAbstractItemView *>(view);
        if (!reads || !shownRect(view).intersects(place))
            continue;
        // Buttons and tables are reported with empty quotes, as is a field that shows only its
        // placeholder.
        const QString text = label    ? label->text()
                             : line   ? line->text()
                             : choice ? choice->currentText()
                                      : QString();
        covered.append(QString::fromLatin1(view->metaObject()->className()) + QStringLiteral(" '") + text +
                       u'\'');
    }
    return covered;
}

} // namespace ui_testing
