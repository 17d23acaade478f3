/*
 * Builds a row of checkable buttons whose exclusive group holds the selection, so no separate
 * index is stored that could drift from what is shown. Clicks go on to the subclass through
 * picked().
 */
#include "AccountingUI/framework/ChoiceBar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

ChoiceSegments::ChoiceSegments(const QStringList &labels, QWidget *parent)
    : QWidget(parent), group(new QButtonGroup(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto *button = new QPushButton(labels[i]);
        button->setCheckable(true);
        // In a dialog an auto-default button with the focus would take Enter as its own click.
        button->setAutoDefault(false);
        // The id is the button's index, from 0, so checkedId() needs no translation and its -1
        // matches no segment.
        group->addButton(button, i);
        buttons.append(button);
        row->addWidget(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // idClicked follows clicks alone, not setChecked(), so setSelectedSegment() can't set off
    // picked().
    connect(group, &QButtonGroup::idClicked, this, [this] { picked(); });
}

int ChoiceSegments::segmentCount() const {
    return int(buttons.size());
}

int ChoiceSegments::selectedSegment() const {
    return group->checkedId();
}

void ChoiceSegments::setSelectedSegment(int index) {
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it for a moment to select none.
    if (QAbstractButton *checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

QPushButton *ChoiceSegments::segment(int index) const {
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

} // namespace ui
