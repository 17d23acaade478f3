/*
 * Builds and adjusts the small widgets that form rows are made of, keeping no state of its own
 * between calls. Rows and spacers come straight from document_layout, and the two-button choice is
 * built on such a row. The two font setters share one helper, so they differ only in the style
 * hint.
 */
#include "AccountingUI/framework/FormRows.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/DocumentLayout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

QWidget *rowSpacer() {
    return document_layout::spacer();
}

QWidget *formRow(const QList<QWidget *> &views) {
    return document_layout::rowOf(views);
}

namespace {
QFont figureFont(const QWidget *view, int size, QFont::Weight weight) {
    // Works on a copy, so the family and other traits stay as the view has them.
    QFont font = view->font();
    font.setPointSize(size);
    font.setWeight(weight);
    return font;
}
} // namespace

void setFigureFont(QWidget *view, int size, QFont::Weight weight) {
    view->setFont(figureFont(view, size, weight));
}

void setEvenDigitsFont(QWidget *view, int size, QFont::Weight weight) {
    QFont font = figureFont(view, size, weight);
    font.setStyleHint(QFont::Monospace);
    view->setFont(font);
}

QWidget *twoChoices(QButtonGroup *group, const QString &first, const QString &second) {
    auto *one = new QPushButton(first);
    auto *two = new QPushButton(second);
    QWidget *box = formRow({one, two});
    // Closes the gap between the buttons; the row must come with a layout, as it is used
    // unchecked.
    box->layout()->setSpacing(0);
    for (QPushButton *button : {one, two}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    // Neither button is checked here, so the group's checkedId() is -1 until one is.
    group->setExclusive(true);
    group->addButton(one, 0);
    group->addButton(two, 1);
    return box;
}

void giveNameRoom(QLabel *name, int maxWidth) {
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Holds the room even while the name is empty.
    name->setMinimumWidth(120);
    name->setMaximumWidth(maxWidth);
}

// Appends without clearing, so a second call on the same box repeats the branches.
void addBranchChoices(QComboBox *choice, const QList<S::BranchInfo> &branches) {
    const kit::Texts &t = kit::Texts::shared();
    for (const S::BranchInfo &branch : branches) {
        choice->addItem(branch.code + u" - "_s + t.name(branch.nameAr, branch.nameEn));
        // The item just added is the last one: with one item there before, the first branch is row
        // 2 - 1 = 1.
        if (!branch.isActive)
            if (auto *items = qobject_cast<QStandardItemModel *>(choice->model()))
                items->item(choice->count() - 1)->setEnabled(false);
    }
}

} // namespace ui
