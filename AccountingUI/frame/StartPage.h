// What a tab shows while it has no screen: a quiet backdrop of bars and a trend line and, for a user who
// may see the treasury, a card with today's cheques: under collection, in the safe, issued post-dated.
#pragma once

#include "cheques/Records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QFrame;
class QGridLayout;
class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class StartPage : public QWidget {
    Q_OBJECT

public:
    // Loads the cheques when first shown; a refusal or a failure leaves the backdrop alone.
    explicit StartPage(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent = nullptr);

    const std::shared_ptr<kit::CompanyBooks> books;
    const std::optional<Components::Schemas::DueCheques> &cheques() const { return due; }
    QFrame *card() const { return panel; }
    // Tells when the load has ended, with or without a card.
    bool isLoaded() const { return loaded; }

    // The backdrop's shapes for a canvas of that size, in drawing order.
    static QList<QRectF> bars(QSizeF size);
    static QList<QPointF> trend(QSizeF size);

Q_SIGNALS:
    void loadEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> load();
    void showCard();

    std::optional<Components::Schemas::DueCheques> due;
    QFrame *panel;
    QGridLayout *grid;
    QLabel *title;
    bool started = false;
    bool loaded = false;
};

} // namespace ui
