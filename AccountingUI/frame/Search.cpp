/*
 * Searches screens, accounts and saved documents for one typed text and shows the hits in a panel
 * over a dimmed window. A change of text runs the screen and account search at once and rebuilds
 * the rows; if the text has the form of a document number, a timer then starts the asynchronous
 * document search. A generation counter ties that answer to the text it was asked for, and its
 * hits go after the local ones. Row widgets and the combined result list share one index, which
 * the highlight, the keys and the clicks use. A chosen hit goes to the host's callback.
 */
#include "AccountingUI/frame/Search.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Command.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// The two limits count separately: a text with eight screen hits still leaves room for twelve
// accounts, so up to 20 rows can stand before any document.
constexpr int screenLimit = 8;
constexpr int accountLimit = 12;

// Strips spaces and tabs from both ends and leaves other whitespace alone. For " 12\t" start stops
// at 1 and end at 3, giving "12"; a text of blanks alone gives an empty string, because the second
// loop stops where the first one did.
QString trimmedOfBlanks(const QString &text) {
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// The parameters are taken by value because a coroutine keeps its own copies of them: references
// could dangle once it is suspended. The finder's captures thus also live until its answer is in.
QCoro::Task<QList<SearchHit>> fetchDocuments(SearchHits::Finder finder, bool allowed, QString text) {
    QList<SearchHit> found;
    // Checked again here, so a direct caller of documents() cannot send a text that is not a
    // number.
    if (!allowed || !finder || !SearchHits::isDocumentNumber(text))
        co_return found;
    try {
        QList<S::FoundDocument> documents = co_await finder(trimmedOfBlanks(text));
        for (S::FoundDocument &document : documents)
            found.append(SearchHit::ofDocument(std::move(document)));
    } catch (...) {
        found.clear(); // the screens and accounts stay; no message
    }
    co_return found;
}

// Plain text is set explicitly because a QLabel otherwise guesses the format, and a name that
// looks like markup would be rendered as such.
QLabel *plain(const QString &text, QWidget *parent = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A hit's name: a long one ends in an ellipsis within its row rather than widening the list.
QLabel *hitName(const QString &text) {
    return new ElidedLabel(text);
}

// Makes the small text beside a title, at 85 % of the font size. The 70 % colour is worked out
// from the application's palette, so it does not depend on what the label's own palette holds at
// the time.
QLabel *detail(const QString &text, bool tertiary) {
    QLabel *label = plain(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(tertiary ? QPalette::PlaceholderText : QPalette::WindowText);
    if (!tertiary) {
        keepColour(label, QPalette::WindowText,
                   [] { return faded(QApplication::palette().color(QPalette::WindowText), 0.7); });
    }
    keepLeftToRight(label);
    return label;
}

// One line of the results; the palette paints the highlight and takes the clicks.
class HitRow : public QWidget {
public:
    // In the initialiser the inner `clicked` is the parameter and the outer one the member.
    HitRow(const SearchHit &hit, std::function<void()> clicked) : clicked(std::move(clicked)) {
        // SearchPalette::rebuild counts 30 for each row when it sizes the list, so the two numbers
        // must change together.
        setFixedHeight(30);
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(10, 0, 10, 0);
        line->setSpacing(10);
        auto &t = kit::Texts::shared();
        QString symbol;
        QLabel *title = nullptr;
        QList<QLabel *> details;
        switch (hit.kind) {
        case SearchHit::Kind::screen:
            symbol = u"square.grid.2x2"_s;
            title = hitName(t.find(u"map."_s + hit.code).value_or(hit.code));
            // front() needs at least one character, so a screen hit must carry a non-empty code.
            if (hit.code.front().isDigit()) // a menu code; a top bar button's screen has none to show
                details.append(detail(hit.code, true));
            break;
        case SearchHit::Kind::account:
            symbol = u"person.text.rectangle"_s;
            title = hitName(t.name(hit.account.nameAr, hit.account.nameEn));
            details.append(detail(hit.account.code, true));
            break;
        case SearchHit::Kind::document: {
            symbol = u"doc.text"_s;
            const S::FoundDocument &document = hit.document;
            title = hitName(t.find(u"documentType."_s + document._type).value_or(document._type) + u' ' +
                            document.number);
            if (document.isVoided) {
                QFont struck = title->font();
                struck.setStrikeOut(true);
                title->setFont(struck);
            }
            // A zero amount gets no label, so such a row shows just its date at the far end.
            const kit::Decimal amount = kit::Amount::api(document.amount);
            if (!amount.isZero())
                details.append(detail(kit::Amount::show(amount), false));
            // A date that cannot be parsed is shown as it came rather than left out.
            const auto day = kit::Day::fromIso(document.date);
            details.append(detail(day ? day->shown() : document.date, true));
            break;
        }
        }
        auto *icon = new QLabel;
        icon->setFixedWidth(18);
        followAppearance(icon, [icon, symbol] { icon->setPixmap(commandIcon(symbol).pixmap(16, 16)); });
        line->addWidget(icon);
        title->setObjectName(u"title"_s);
        line->addWidget(title);
        // Added here and not to the details, because the mark belongs right after the title, while
        // the details come after the stretch at the far end of the row.
        if (hit.kind == SearchHit::Kind::document && hit.document.isVoided)
            line->addWidget(detail(t(u"journal.status.voided"), false));
        line->addStretch(1);
        line->addSpacing(8);
        for (QLabel *label : details)
            line->addWidget(label);
    }

    // Read when painting, so a change on a visible row needs an update() call as well, as the key
    // handling does.
    bool isHighlighted = false;

protected:
    void paintEvent(QPaintEvent *) override {
        if (!isHighlighted)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(accentColour(), 0.14));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // The event is accepted first, so the press does not travel on to the parents; neither the
    // event nor the row is touched after the callback, which hands control to the host.
    void mousePressEvent(QMouseEvent *event) override {
        event->accept();
        clicked();
    }

private:
    std::function<void()> clicked;
};

// A box blur of the alpha channel along rows (or columns), `radius` pixels each side; three in each
// direction come close to a Gaussian.
void blurAlpha(QImage &image, int radius, bool rows) {
    // Keeps a running sum over the window instead of adding it up for each pixel, so the cost does
    // not grow with the radius. The image must have 32-bit pixels, since its lines are read as
    // QRgb.
    const int length = rows ? image.width() : image.height();
    const int lines = rows ? image.height() : image.width();
    QList<int> line(length);
    for (int i = 0; i < lines; ++i) {
        const auto at = [&](int k) -> QRgb & {
            return rows ? reinterpret_cast<QRgb *>(image.scanLine(i))[k]
                        : reinterpret_cast<QRgb *>(image.scanLine(k))[i];
        };
        // The line is copied first because the loop below overwrites pixels whose old values later
        // windows still need.
        for (int k = 0; k < length; ++k)
            line[k] = qAlpha(at(k));
        // The sum starts as the window around pixel 0; positions outside the image count as
        // transparent.
        int sum = 0;
        for (int k = -radius; k <= radius; ++k)
            sum += k >= 0 && k < length ? line[k] : 0;
        const int width = 2 * radius + 1;
        for (int k = 0; k < length; ++k) {
            // Adding half the width rounds to the nearest value: with radius 8 the width is 17, so
            // a sum of 12 gives 20 / 17 = 1 and a sum of 8 gives 16 / 17 = 0. Black has zero
            // colour channels, so the pixel is valid premultiplied at any alpha.
            at(k) = qRgba(0, 0, 0, (sum + width / 2) / width);
            // Moves the window one pixel on: at k = 10 with radius 8 it covers 2 to 18, so pixel 2
            // leaves and pixel 19 enters.
            const int leaving = k - radius, entering = k + radius + 1;
            sum += (entering < length ? line[entering] : 0) - (leaving >= 0 ? line[leaving] : 0);
        }
    }
}

// The panel's shadow: black at 18 %, 18 points soft, 8 points down, as an image `margin` larger on each
// side than the panel. Drawn stacked rings would leave a flat band of one grey under the panel.
constexpr int shadowSpread = 24; // how far the blur reaches past the panel's edge

// Three passes of 8 pixels reach 24; the 2 more leave a transparent rim, so the blur is not cut
// off at the image's edge.
constexpr int shadowMargin = shadowSpread + 2; // the shadow image's room on each side of the panel
constexpr int shadowDrop = 8;                  // how far the shadow stands below the panel

// Where the shadow of a panel at `panel` is drawn.
QRect shadowArea(const QRect &panel) {
    // The top moves by 8 - 26 = -18 and the bottom by 8 + 26 = 34, so the area is 52 higher and 52
    // wider than the panel: the same size as the image from panelShadow.
    return panel.adjusted(-shadowMargin, shadowDrop - shadowMargin, shadowMargin, shadowDrop + shadowMargin);
}

QImage panelShadow(QSize panel, int margin) {
    QImage image(panel + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the blur starts to write to the same image's
        // pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.18)));
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), QSizeF(panel)), 10, 10);
    }
    // Three passes of 8 pixels on each side: close to a Gaussian blur of 18 points.
    for (const bool rows : {true, false})
        for (int pass = 0; pass < 3; ++pass)
            blurAlpha(image, shadowSpread / 3, rows);
    return image;
}

class Panel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards puts the one-pixel border on pixel centres, so its straight edges
        // stay sharp and are not clipped by the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(faded(palette().color(QPalette::WindowText), 0.12), 1));
        painter.setBrush(panelColour());
        painter.drawRoundedRect(box, 10, 10);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); } // not the backdrop
};

} // namespace

// Equality of hits rests on this string. The leading letter keeps the kinds apart: a screen with
// code 12 is "s12", an account with id 12 is "a12".
QString SearchHit::id() const {
    switch (kind) {
    case Kind::screen:
        return u"s"_s + code;
    case Kind::account:
        return u"a"_s + account.id;
    case Kind::document:
        return u"d"_s + document._type + document.id;
    }
    return QString();
}

// A leaf 11, an empty entry and a menu holding 21 and 22 give 11, 21, 22. Empty entries are
// skipped because they have no code to offer.
QStringList SearchHits::leafCodes(const QList<std::optional<MenuMap::Entry>> &entries) {
    QStringList codes;
    for (const auto &entry : entries) {
        if (!entry)
            continue;
        if (entry->isLeaf())
            codes.append(entry->id);
        else
            codes += leafCodes(entry->children);
    }
    return codes;
}

SearchHits::SearchHits(std::shared_ptr<kit::CompanyBooks> openBooks, const AppHost *app, Finder find)
    : books(std::move(openBooks)), finder(std::move(find)) {
    // The top entries are wrapped in optionals to match the type of an entry's children, so one
    // recursive function serves every level.
    QList<std::optional<MenuMap::Entry>> tree;
    for (const MenuMap::Entry &entry : MenuMap::entries())
        tree.append(entry);
    const auto &t = kit::Texts::shared();
    QStringList codes = leafCodes(tree);
    // A top bar button's screen that no menu holds (the dashboard) is found by its name too.
    for (const TopBar::Quick &button : TopBar::quickButtons())
        if (!codes.contains(button.code))
            codes.append(button.code);
    for (const QString &code : std::as_const(codes))
        if (app && app->isAllowed(code))
            screenCodes.append(code);
    // Built even when no code is allowed or there is no app, because hits() uses it without a null
    // check. The account search may be null, and hits() tests for that.
    screens = std::make_shared<const kit::CodeSearch<QString>>(
        screenCodes, [](const QString &code) { return code; },
        [&t](const QString &code) {
            const QString key = u"map."_s + code;
            return kit::CodeSearch<QString>::Names(t.text(key, kit::Language::ar),
                                                   t.text(key, kit::Language::en));
        });
    if (books && isAllowed(ScreenKind::statement, *books))
        accounts = std::make_shared<const kit::AccountSearch>(books->accounts(), false);
    // Without books this stays false, so even a finder passed in is not asked.
    canFindDocuments = books && books->can(u"reports.view"_s);
    // A finder passed in takes precedence. The default one holds its own shared pointer, which
    // keeps the books alive for as long as any copy of the finder exists, a running request's
    // included.
    if (!finder && books)
        finder = [open = books](QString number) { return open->findDocuments(std::move(number)); };
}

QList<SearchHit> SearchHits::hits(const QString &text) const {
    QList<Hit> found;
    if (trimmedOfBlanks(text).isEmpty())
        return found;
    for (const QString &code : screens->find(text, screenLimit))
        found.append(Hit::screen(code));
    if (accounts)
        for (S::AccountInfo &account : accounts->find(text, accountLimit))
            found.append(Hit::ofAccount(std::move(account)));
    return found;
}

// "7", " 12 " and "12/2024" pass; "12/", "/5" and a run of ten digits do not. The class lists the
// digits 0 to 9 alone, so Arabic-Indic digits do not match. The expression is static and so built
// once.
bool SearchHits::isDocumentNumber(const QString &text) {
    static const QRegularExpression number(u"^[0-9]{1,9}(/[0-9]{1,9})?$"_s);
    return number.isValid() && number.match(trimmedOfBlanks(text)).hasMatch();
}

// Not a coroutine itself: it hands copies of the finder and the permission to one, which therefore
// needs nothing from this object after the call.
QCoro::Task<QList<SearchHit>> SearchHits::documents(QString text) const {
    return fetchDocuments(finder, canFindDocuments, std::move(text));
}

// Inside the body `open` and `close` still name the parameters, which have been moved from; code
// added here must reach the members through `this`. Widgets created without a parent get one when
// their layouts are put in place.
SearchPalette::SearchPalette(SearchHits searched, std::function<void(const SearchHit &)> open,
                             std::function<void()> close, QWidget *parent)
    : QWidget(parent), hits(std::move(searched)), open(std::move(open)), close(std::move(close)),
      box(new Panel(this)), input(new QLineEdit), listArea(new QWidget), scroll(new QScrollArea),
      rows(new QVBoxLayout), none(plain(QString())) {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 0, 0);
    outer->addWidget(box, 0, Qt::AlignTop | Qt::AlignHCenter);
    outer->addStretch(1);
    box->setFixedWidth(560);
    // Reports the panel's moves and resizes to eventFilter, which repaints the shadow around it.
    box->installEventFilter(this);

    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *searchRow = new QWidget;
    searchRow->setFixedHeight(40);
    auto *line = new QHBoxLayout(searchRow);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    auto *glass = new QLabel;
    followAppearance(glass, [glass] { glass->setPixmap(commandIcon(u"magnifyingglass"_s).pixmap(16, 16)); });
    line->addWidget(glass);
    input->setFrame(false);
    input->setPlaceholderText(kit::Texts::shared()(u"search.hint"));
    QFont large = input->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    input->setFont(large);
    input->setAttribute(Qt::WA_MacShowFocusRect, false);
    followAppearance(input, [field = input] { field->setStyleSheet(u"background: transparent"_s); });
    line->addWidget(input, 1);
    column->addWidget(searchRow);

    // The rule, the rows and the "none" message share one container, so hiding it for a blank text
    // shrinks the panel to the search row.
    auto *below = new QVBoxLayout(listArea);
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setForegroundRole(QPalette::Mid);
    below->addWidget(rule);
    auto *content = new QWidget;
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    content->setLayout(rows);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    below->addWidget(scroll);
    none->setText(kit::Texts::shared()(u"search.none"));
    none->setContentsMargins(12, 12, 12, 12);
    none->setForegroundRole(QPalette::PlaceholderText);
    none->setObjectName(u"none"_s);
    below->addWidget(none);
    column->addWidget(listArea);
    listArea->hide();

    pause.setSingleShot(true);
    pause.setInterval(documentPauseMs);
    // Reading the text and the generation at the timeout is sound because any change of text stops
    // the timer first, so both belong to the same input.
    connect(&pause, &QTimer::timeout, this, [this] { askDocuments(input->text(), generation); });
    connect(input, &QLineEdit::textChanged, this, &SearchPalette::textChanged);
    // The filter sees the keys before the line edit does, which lets the arrows, Return and Escape
    // steer the list while the field keeps the focus.
    input->installEventFilter(this);
    applyLayoutDirection(this);
}

// Documents go last because they arrive later: appended there, they leave the indexes of the rows
// already shown, and so the highlight, unchanged.
QList<SearchHit> SearchPalette::results() const {
    return local + documentHits;
}

// The new generation makes any request under way out of date. The highlight and both hit lists
// must be set before rebuild(), which reads them. If "12" becomes "123" within the pause, the
// first timer is stopped and "123" alone is asked for.
void SearchPalette::textChanged() {
    ++generation;
    pause.stop();
    highlighted = 0;
    documentHits.clear();
    const QString text = input->text();
    local = hits.hits(text);
    rebuild();
    if (hits.canFindDocuments && SearchHits::isDocumentNumber(text))
        pause.start();
}

QCoro::Task<void> SearchPalette::askDocuments(QString text, quint64 asked) {
    // The palette may be destroyed while the request runs, so the guarded pointer has to be tested
    // before any member, `generation` included, is read.
    QPointer<SearchPalette> self(this);
    QList<SearchHit> found = co_await hits.documents(std::move(text));
    if (!self || asked != generation)
        co_return; // closed, or the text changed meanwhile
    documentHits = std::move(found);
    rebuild();
}

// Deletes the old rows at once, not on a later turn of the event loop, so it must not be called
// from within a row's own event handling.
void SearchPalette::rebuild() {
    // The trailing stretch is taken out too; it has no widget, and deleting a null pointer does
    // nothing.
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers have just become invalid and must go before anything uses the list again.
    rowViews.clear();
    const QList<SearchHit> all = results();
    const bool blank = trimmedOfBlanks(input->text()).isEmpty();
    // Three states: blank text shows the search row alone, hits show the list, and a text without
    // hits shows the message. A document number with no local hit shows that message until its
    // documents arrive.
    listArea->setVisible(!blank);
    scroll->setVisible(!all.isEmpty());
    none->setVisible(all.isEmpty() && !blank);
    for (int i = 0; i < all.size(); ++i) {
        auto *row = new HitRow(all[i], [this, i] { choose(i); });
        row->isHighlighted = i == highlighted;
        rows->addWidget(row);
        row->show(); // at once, not on the next pass of the event loop
        rowViews.append(row);
    }
    rows->addStretch(0);
    // The 8 is the layout's margin of 4 above and below. Eleven rows need 338 and fit; twelve
    // would need 368, so the height stays at 340 and the list scrolls.
    scroll->setFixedHeight(std::min(340, static_cast<int>(all.size()) * 30 + 8));
    if (highlighted < rowViews.size())
        scroll->ensureWidgetVisible(rowViews[highlighted], 0, 0);
    box->adjustSize();
}

// Return on an empty list arrives here with row 0, which the range check turns away. The hit
// passed on belongs to the local copy, so it stays valid even if the callback changes the
// palette's lists.
void SearchPalette::choose(int row) {
    const QList<SearchHit> all = results();
    if (row < 0 || row >= all.size())
        return;
    if (open)
        open(all[row]);
}

bool SearchPalette::eventFilter(QObject *watched, QEvent *event) {
    // The shadow reaches past the panel, where the panel's own repaint does not: a panel grown shorter
    // would leave its old shadow's lower edge behind as a grey band.
    if (watched == box && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // When these events arrive the panel already has its new geometry, so the old one is put
        // together from the event. Both shadow areas are repainted, and false lets the panel
        // handle the event itself.
        QRect before = box->geometry();
        if (event->type() == QEvent::Resize)
            before.setSize(static_cast<QResizeEvent *>(event)->oldSize());
        else
            before.moveTopLeft(static_cast<QMoveEvent *>(event)->oldPos());
        update(shadowArea(before) | shadowArea(box->geometry()));
        return false;
    }
    if (watched == input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int count = static_cast<int>(results().size());
        int next = highlighted;
        switch (key->key()) {
        case Qt::Key_Down:
            // Stops at the last row without wrapping: with 3 hits and row 2 highlighted, min(3, 2)
            // stays 2. With no hits the inner max gives 0 rather than -1.
            next = std::min(highlighted + 1, std::max(count - 1, 0));
            break;
        case Qt::Key_Up:
            next = std::max(highlighted - 1, 0);
            break;
        case Qt::Key_Escape:
            if (close)
                close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(highlighted);
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
        // The repaint is skipped when the highlight stays put, but the key is still consumed, so
        // the up and down arrows do not reach the field.
        if (next != highlighted && next < rowViews.size()) {
            // The cast relies on rowViews holding nothing but the HitRow objects made in
            // rebuild().
            static_cast<HitRow *>(rowViews[highlighted])->isHighlighted = false;
            static_cast<HitRow *>(rowViews[next])->isHighlighted = true;
            rowViews[highlighted]->update();
            rowViews[next]->update();
            highlighted = next;
            scroll->ensureWidgetVisible(rowViews[next], 0, 0);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Presses on the panel or a row are accepted there and do not travel up to this handler, so a
// click inside does not close the palette.
void SearchPalette::mousePressEvent(QMouseEvent *event) {
    // The dimmed area outside the panel.
    event->accept();
    if (close)
        close();
}

void SearchPalette::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 20));
    // The blur is costly, so the image is kept until the panel's size changes. It starts out
    // empty, and the first paint therefore makes it.
    if (shadow.size() != box->size() + QSize(2 * shadowMargin, 2 * shadowMargin))
        shadow = panelShadow(box->size(), shadowMargin);
    painter.drawImage(shadowArea(box->geometry()).topLeft(), shadow);
}

// Gives the field the keys whenever the palette appears, so typing and the filtered keys work
// without a click first.
void SearchPalette::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    input->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
