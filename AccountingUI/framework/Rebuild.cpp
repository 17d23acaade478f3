#include "AccountingUI/framework/Rebuild.h"

#include "AccountingUI/framework/Appearance.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace ui {

void deleteSoon(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

namespace {

class Unplaced : public QObject {
public:
    Unplaced(QObject *owner, const QList<QWidget *> &widgets) : QObject(owner) {
        for (QWidget *widget : widgets)
            if (widget) {
                kept.append(widget);
                // A widget without a parent is a window of its own, which hears every switch of language,
                // direction, font and palette: while its owner is put aside, it waits with it.
                if (!widget->parent())
                    madeFor(widget, owner);
            }
    }
    ~Unplaced() override {
        for (const QPointer<QWidget> &widget : std::as_const(kept))
            if (widget && !widget->parent())
                delete widget.data();
    }

private:
    QList<QPointer<QWidget>> kept;
};

} // namespace

void ownUnplaced(QObject *owner, const QList<QWidget *> &widgets) {
    if (owner)
        new Unplaced(owner, widgets);
}

void clearLater(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        deleteSoon(item->widget());
        if (QLayout *inner = item->layout())
            clearLater(inner);
        delete item;
    }
}

} // namespace ui
