// The item lookup behind the code cells of a lines table and the other item-code fields: while the user
// types, the company's active items matching the text are shown under the field with their unit, prices
// and stock; on commit the text becomes one item. A finder made without books refuses every code.
#pragma once

#include "AccountingUI/framework/ChoicePopup.h"
#include "items/Records.h"
#include "stockreports/Records.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLineEdit;

namespace kit {
class CompanyBooks;
}

namespace ui {

class ItemFinder : public QObject {
    Q_OBJECT

public:
    explicit ItemFinder(std::shared_ptr<kit::CompanyBooks> books = nullptr, QObject *parent = nullptr);

    ChoicePopup *const popup;
    // Runs when the user clicks a candidate.
    std::function<void()> onPick;
    bool isClicked = false;
    // Purchase screens show the purchase price and the average cost too.
    bool showsCost = false;

    // Each change of the code field's text: a search after a short pause; an empty text closes the
    // candidates at once.
    virtual void textChanged(QLineEdit *field);
    // The item the text typed into the field stands for: the clicked or chosen candidate, the item whose
    // code is the text, or the one active item that matches it. A ServerError ("item.unknown",
    // "client.chooseItem") says why there is none. The field may be gone by the time the answer comes.
    virtual QCoro::Task<Components::Schemas::ItemView> lookUp(QPointer<QLineEdit> field, QString text);
    // Stops the pending search and closes the candidates.
    virtual void cancel();
    // Down, Up and Escape while the candidates show; true when consumed.
    bool doCommand(int key);
    // The popup's click.
    void picked();

    // The pause between the last keystroke and the search.
    static constexpr int searchPauseMs = 150;

private:
    QCoro::Task<void> search(QPointer<QLineEdit> field, QString text, quint64 run);
    QCoro::Task<QList<Components::Schemas::ItemSummary>> candidates(QString text);
    void show(const QList<Components::Schemas::ItemSummary> &found, const QString &text, QLineEdit *field);
    QCoro::Task<void> fillStock(QList<Components::Schemas::ItemSummary> found, QString text, quint64 run);
    Choice choice(const Components::Schemas::ItemSummary &item,
                  const QMap<QString, Components::Schemas::ItemQuantities> &quantities) const;
    QCoro::Task<Components::Schemas::ItemView> resolved(QPointer<QLineEdit> field, QString text,
                                                        std::optional<Choice> winner,
                                                        std::optional<Choice> fallback);

    std::shared_ptr<kit::CompanyBooks> books;
    QTimer pause;
    QPointer<QLineEdit> typedInto;
    QString shownFor;
    // Each keystroke, lookup or cancel starts a new run; a search or stock answer of an older run is dropped.
    quint64 run = 0;
    // The active stores, once the user may see stock and they were read.
    std::optional<QList<Components::Schemas::StoreInfo>> stores;
};

} // namespace ui
