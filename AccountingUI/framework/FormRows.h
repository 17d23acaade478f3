// The pieces the document screens lay their header and footer rows out with: rows of views, the spacer
// that takes a row's spare width, figure fonts, the two-button choice and the branch choice.
#pragma once

#include "company/Records.h"

#include <QFont>
#include <QList>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

namespace ui {

// A widget that takes the row's spare width.
QWidget *rowSpacer();
// The views side by side, 8 points apart, without margins.
QWidget *formRow(const QList<QWidget *> &views);
// The view's font at that point size and weight, for the figures a screen shows large.
void setFigureFont(QWidget *view, int size, QFont::Weight weight);
// The same with digits of one width, for figures that stand in columns (a document's totals).
void setEvenDigitsFont(QWidget *view, int size, QFont::Weight weight);
// Two exclusive checkable buttons side by side, ids 0 and 1 in `group`. They never take the focus: the
// field being typed keeps it until it is taken in.
QWidget *twoChoices(QButtonGroup *group, const QString &first, const QString &second);
// The name beside an account field takes room of its own in its row, up to `maxWidth`: an ignored width
// would leave it none, and the next caption would be drawn over it.
void giveNameRoom(QLabel *name, int maxWidth);
// One item per branch, "code - name", in order; an inactive branch is shown but cannot be chosen.
void addBranchChoices(QComboBox *choice, const QList<Components::Schemas::BranchInfo> &branches);

} // namespace ui
