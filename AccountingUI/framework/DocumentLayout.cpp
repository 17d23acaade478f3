#include "AccountingUI/framework/DocumentLayout.h"

#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FlowRow.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui::document_layout {

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    keepWithNext(label);
    return label;
}

QWidget *spacer() {
    auto *space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

QWidget *endSpacer() {
    QWidget *space = spacer();
    keepWithNext(space);
    return space;
}

QWidget *rowOf(const QList<QWidget *> &views, int spacing) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *view : views)
        layout->addWidget(view);
    // A value shown in a row's field (a saved document's notes) shows its start when cut.
    holdTextViews(views);
    return line;
}

} // namespace ui::document_layout
