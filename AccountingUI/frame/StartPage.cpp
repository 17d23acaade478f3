/*
 * Paints a faint chart across the page and, when the books allow it, sets a card with today's
 * cheques on top. The first show starts the work: showEvent puts the load off to the next turn of
 * the event loop, load waits for the server without blocking, and showCard fills the card from the
 * answer left in due. Without the permission, or after a failed request, due stays empty and the
 * card hidden, yet loadEnded is still sent. The started flag lets load run at most once per page.
 */
#include "AccountingUI/frame/StartPage.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/Colours.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

class Card : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the pen's width is taken off each side, so the 0.5 wide outline falls inside the
        // widget and is not clipped at its edge.
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(separatorColour(), 0.5));
        painter.setBrush(panelColour());
        painter.drawRoundedRect(box, 10, 10);
    }
};

// The label has no parent here; adding it to the card's grid gives it one. Plain text keeps Qt
// from reading a text with tags as rich text.
QLabel *cell(const QString &text, Qt::Alignment alignment, bool secondary = false) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

StartPage::StartPage(std::shared_ptr<kit::CompanyBooks> books, QWidget *parent)
    : QWidget(parent), books(std::move(books)), panel(new Card(this)), grid(new QGridLayout),
      title(new QLabel) {
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    QFont headline = title->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    title->setFont(headline);
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(4);
    column->addLayout(grid);
    // No layout holds the panel, so it stays hidden until showCard has filled, sized and placed
    // it.
    panel->hide();
}

void StartPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A tab that is never looked at asks the server nothing, nor one whose page a screen replaces at once
    // (the tabs a sign-in reopens): asked on the next turn, by a page still shown.
    if (started)
        return;
    // Set before the timer fires, so that a page hidden and shown again within the same turn does
    // not queue a second load. A page found hidden then gets the flag back as false, and its next
    // show tries again.
    started = true;
    QPointer<StartPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible())
            self->load();
        else if (self)
            self->started = false;
    });
}

QList<QRectF> StartPage::bars(QSizeF size) {
    static constexpr double heights[] = {0.8, 0.68, 0.71, 0.55, 0.4};
    QList<QRectF> out;
    for (int i = 0; i < 5; ++i) {
        // The listed fraction is the bar's top edge, measured downwards, so a smaller one makes a
        // taller bar; each bar ends at 0.98 of the height. On a canvas of 1000 by 500 the second
        // bar starts at x 250 and y 340, is 90 wide and 150 high, and ends at 490.
        const double h = heights[i];
        out.append(QRectF((0.06 + 0.19 * i) * size.width(), h * size.height(), 0.09 * size.width(),
                          (0.98 - h) * size.height()));
    }
    return out;
}

QList<QPointF> StartPage::trend(QSizeF size) {
    // Fractions of the canvas with y growing downwards, so the line climbs: on 1000 by 500 it runs
    // from (30, 390) to (970, 40).
    static constexpr QPointF points[] = {{0.03, 0.78}, {0.24, 0.52}, {0.4, 0.6},
                                         {0.62, 0.33}, {0.76, 0.4},  {0.97, 0.08}};
    QList<QPointF> out;
    for (const QPointF &p : points)
        out.append(QPointF(p.x() * size.width(), p.y() * size.height()));
    return out;
}

void StartPage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn left to right in both languages, 40 points in from every side.
    const QRectF canvas = QRectF(rect()).adjusted(40, 40, -40, -40);
    // A page 80 points wide or high, or less, has no room left between the margins.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    painter.translate(canvas.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(chartColour(), 0.16));
    for (const QRectF &bar : bars(canvas.size()))
        painter.drawRoundedRect(bar, 4, 4);
    QPen line(faded(chartColour(), 0.55), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    const QList<QPointF> points = trend(canvas.size());
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
}

QCoro::Task<void> StartPage::load() {
    QPointer<StartPage> self(this);
    // The coroutine's own share keeps the books alive while it waits, even if the page is deleted
    // meanwhile.
    std::shared_ptr<kit::CompanyBooks> open = books;
    std::optional<S::DueCheques> answer;
    if (open && open->can(u"treasury.view"_s)) {
        try {
            S::DueCheques read = co_await open->dueCheques(kit::Day::today());
            answer = std::move(read);
        } catch (...) {
            // The page shows the backdrop alone; the start page reports nothing.
        }
    }
    // The page may have been deleted during the wait; from here on its members are used, so this
    // test must stay ahead of them.
    if (!self)
        co_return;
    // The answer, the flag and the card are all in place before the signal, so a receiver can read
    // them at once.
    due = std::move(answer);
    loaded = true;
    showCard();
    Q_EMIT loadEnded();
}

void StartPage::showCard() {
    if (!due) {
        panel->hide();
        return;
    }
    auto &t = kit::Texts::shared();
    title->setText(t(u"home.cheques", {{u"date"_s, kit::Day::today().shown()}}));
    const Qt::Alignment leading = Qt::AlignLeading;
    const Qt::Alignment trailing = Qt::AlignTrailing;
    grid->addWidget(cell(QString(), leading, true), 0, 0);
    grid->addWidget(cell(t(u"home.count"), trailing, true), 0, 1);
    grid->addWidget(cell(t(u"home.value"), trailing, true), 0, 2);
    // The rows point into due, which must not be replaced before the loop ends.
    const std::pair<QString, const S::ChequeCount *> rows[] = {
        {t(u"home.underCollection"), &due->receivedUnderCollection},
        {t(u"home.inSafe"), &due->receivedInSafe},
        {t(u"home.postDated"), &due->issuedOutstanding},
    };
    // Row 0 holds the column headings.
    int row = 1;
    for (const auto &[label, count] : rows) {
        grid->addWidget(cell(label, leading), row, 0);
        QLabel *number = cell(QString::number(count->count), trailing);
        QLabel *amount = cell(kit::Amount::show(kit::Amount::api(count->amount)), trailing);
        grid->addWidget(number, row, 1);
        grid->addWidget(amount, row, 2);
        ++row;
    }
    panel->adjustSize();
    // Top left in both languages, 12 points in.
    panel->move(12, 12);
    panel->show();
}

} // namespace ui
