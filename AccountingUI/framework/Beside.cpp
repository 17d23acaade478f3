#include "AccountingUI/framework/Beside.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace ui {

Beside::Beside(QWidget *field, QLabel *reasons, bool untilTyped, bool onlyReasons)
    : QObject(field), label(reasons), reasonsOnly(onlyReasons) {
    if (auto *line = qobject_cast<QLineEdit *>(field); line && untilTyped)
        connect(line, &QLineEdit::textChanged, this, &Beside::withdraw);
    connect(label, &QObject::destroyed, this, &Beside::labelGone);
}

void Beside::labelGone() {
    reason = nullptr; // nothing stands in a label that is gone
    setParent(nullptr);
    deleteLater();
}

Beside *Beside::of(const QWidget *field) {
    return field ? field->findChild<Beside *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *Beside::field() const {
    return static_cast<QWidget *>(parent());
}

void Beside::refuse(const std::exception_ptr &error) {
    if (!reason) {
        before = label->text();
        hiddenBefore = label->isHidden();
    }
    reason = error;
    label->setText(kit::Texts::shared().error(error));
    setTone(label, Tone::warning);
    // Where a screen hides the label while it has nothing to say (an invoice's cash customer has no name),
    // the reason shows all the same.
    if (!label->parentWidget() || !field()->isVisible())
        return;
    label->show();
    // Once laid out, the reason comes into view with its field, the field first where both cannot.
    QTimer::singleShot(0, label, [reasons = label, typed = QPointer<QWidget>(field())] {
        if (!typed || !reasons->isVisible())
            return;
        showInView(reasons);
        showInView(typed);
    });
}

bool Beside::withdraw() {
    if (!reason)
        return false;
    reason = nullptr;
    setTone(label, Tone::plain);
    label->setText(before);
    // The row gives back the room the reason took, and the field moves with it: the field being typed in,
    // whole in view as its reason goes (its first key brought it there), stays so once the layout has run.
    QWidget *typed = field();
    const bool keepInView = typed->hasFocus() && showsWhole(typed);
    if (hiddenBefore)
        label->hide();
    if (keepInView)
        QTimer::singleShot(0, typed, [typed] {
            if (typed->hasFocus() && !showsWhole(typed))
                showInView(typed);
        });
    return true;
}

namespace {

QLabel *reasonsIn(QLineEdit *field, QLabel *label) {
    label->hide();
    ownUnplaced(field, {label});
    new Beside(field, label, true, true);
    return label;
}

} // namespace

QLabel *reasonBeside(QLineEdit *field) {
    return reasonsIn(field, new ElidedLabel);
}

void saysBeside(QLineEdit *field, QLabel *label) {
    new Beside(field, label, true);
}

void showNamed(QLineEdit *field, QLabel *label, const QString &code, const QString &name) {
    label->setProperty("namedCode", code);
    label->setProperty("namedName", name);
    if (!label->property("followsCode").toBool()) {
        label->setProperty("followsCode", true);
        QObject::connect(field, &QLineEdit::textChanged, label, [field, label] {
            if (const Beside *beside = Beside::of(field); beside && beside->refusal())
                return; // its reason stays
            const bool names = kit::Digits::latin(kit::drafts::trimmedSpaces(field->text())) ==
                               label->property("namedCode").toString();
            label->setText(names ? label->property("namedName").toString() : QString());
        });
    }
    field->setText(code);
    label->setText(name);
}

namespace {

// The layout within `layout` that holds `view` as one of its items, with the item's index there.
std::pair<QLayout *, int> holderOf(QLayout *layout, const QWidget *view) {
    if (!layout)
        return {nullptr, -1};
    for (int at = 0; at < layout->count(); ++at) {
        QLayoutItem *item = layout->itemAt(at);
        if (item->widget() == view)
            return {layout, at};
        if (const auto inner = holderOf(item->layout(), view); inner.first)
            return inner;
    }
    return {nullptr, -1};
}

std::pair<QLayout *, int> placeOf(const QWidget *view) {
    const QWidget *parent = view->parentWidget();
    return holderOf(parent ? parent->layout() : nullptr, view);
}

// In a grid (a column of figures, each with its account or total beside it) the reason takes a line of its
// own right under the field's row, from the field's column to the last, its words going on in further lines
// where that is short of room: beside the field it would widen the field's column and push the figures
// beside it off the page. The rows under it go one down, each with its least height and stretch.
void placeUnder(QGridLayout *grid, int at, QLineEdit *field) {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    const int under = row + rows;
    struct Moved {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QList<Moved> moved;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int r = 0;
        int c = 0;
        int rs = 1;
        int cs = 1;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r >= under)
            moved.append({grid->takeAt(i), r + 1, c, rs, cs});
        else if (r + rs > under)
            moved.append({grid->takeAt(i), r, c, rs + 1, cs});
    }
    for (int r = grid->rowCount() - 1; r >= under; --r) {
        grid->setRowMinimumHeight(r + 1, grid->rowMinimumHeight(r));
        grid->setRowStretch(r + 1, grid->rowStretch(r));
    }
    grid->setRowMinimumHeight(under, 0);
    grid->setRowStretch(under, 0);
    for (const Moved &each : std::as_const(moved))
        grid->addItem(each.item, each.row, each.column, each.rows, each.columns, each.item->alignment());
    QLabel *label = reasonsIn(field, new QLabel);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Its words take the width the row has, and ask for none of their own.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(label, under, column, 1, grid->columnCount() - column, Qt::AlignTop);
}

// A label for the field's reasons stands right after it in the field's layout: next in its row or box; in
// a grid under it (above). Neither moves to another parent: the field keeps its focus and its caret. False,
// making none, in another layout.
bool placeReasons(QLineEdit *field, QLayout *holder, int at) {
    if (auto *flow = dynamic_cast<FlowLayout *>(holder))
        return flow->insertAfter(field, reasonBeside(field));
    if (auto *box = qobject_cast<QBoxLayout *>(holder)) {
        box->insertWidget(at + 1, reasonBeside(field));
        return true;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(holder)) {
        placeUnder(grid, at, field);
        return true;
    }
    return false;
}

} // namespace

Beside *besideOf(QWidget *field) {
    Beside *beside = Beside::of(field);
    // A label of reasons left out of a row built again stands nowhere: the field takes a new one.
    if (beside && (!beside->saysReasonsOnly() || placeOf(beside->label).first))
        return beside;
    if (beside) {
        QLabel *old = beside->label;
        delete beside;
        deleteSoon(old);
    }
    auto *line = qobject_cast<QLineEdit *>(field);
    const auto [holder, at] = line ? placeOf(line) : std::pair<QLayout *, int>(nullptr, -1);
    return holder && placeReasons(line, holder, at) ? Beside::of(line) : nullptr;
}

bool sayBeside(QWidget *field, const std::exception_ptr &error) {
    Beside *beside = besideOf(field);
    if (!beside)
        return false;
    beside->refuse(error);
    return true;
}

bool refuseBeside(QWidget *field, const std::exception_ptr &error) {
    if (!sayBeside(field, error))
        return false;
    QApplication::beep();
    return true;
}

} // namespace ui
