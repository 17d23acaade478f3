// The item lookup behind the code cells of a lines table: the candidates popup under the cell, its keys
// and its click, and turning the typed text into one item. The books give no item search yet: a screen
// family that has one derives from this finder and answers textChanged and lookUp with it.
#pragma once

#include "AccountingUI/framework/ChoicePopup.h"
#include "items/Records.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;

namespace ui {

class ItemFinder : public QObject {
    Q_OBJECT

public:
    explicit ItemFinder(QObject *parent = nullptr);

    ChoicePopup *const popup;
    // Runs when the user clicks a candidate.
    std::function<void()> onPick;
    bool isClicked = false;

    // Each change of the code field's text: a search of its own in a finder that has one; an empty text
    // closes the candidates.
    virtual void textChanged(QLineEdit *field);
    // The item the text typed into the field stands for; a ServerError ("item.unknown", "client.chooseItem")
    // says why there is none. The field may be gone by the time the answer comes.
    virtual QCoro::Task<Components::Schemas::ItemView> lookUp(QPointer<QLineEdit> field, QString text);
    // Stops the pending search and closes the candidates.
    virtual void cancel();
    // Down, Up and Escape while the candidates show; true when consumed.
    bool doCommand(int key);
    // The popup's click.
    void picked();
};

} // namespace ui
