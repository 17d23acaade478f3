// The search palette: screens of the menu the user may open, accounts of the chart and saved documents
// whose number was typed, in one list over the main window.
#pragma once

#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingUI/frame/MenuMap.h"
#include "accounts/Records.h"
#include "reports/Records.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AppHost;

struct SearchHit {
    enum class Kind { screen, account, document };
    Kind kind = Kind::screen;
    QString code; // screen
    Components::Schemas::AccountInfo account;
    Components::Schemas::FoundDocument document;

    static SearchHit screen(QString code) { return {Kind::screen, std::move(code), {}, {}}; }
    static SearchHit ofAccount(Components::Schemas::AccountInfo account) {
        return {Kind::account, {}, std::move(account), {}};
    }
    static SearchHit ofDocument(Components::Schemas::FoundDocument document) {
        return {Kind::document, {}, {}, std::move(document)};
    }

    // "s" and the code, "a" and the account's id, "d" and the document's type and id.
    QString id() const;
    bool operator==(const SearchHit &other) const { return id() == other.id(); }
};

class SearchHits {
public:
    using Hit = SearchHit;
    // The server's document finder; by default the books'.
    using Finder = std::function<QCoro::Task<QList<Components::Schemas::FoundDocument>>(QString number)>;

    // Built once per opening: the permissions, the lock and the accounts of this moment.
    SearchHits(std::shared_ptr<kit::CompanyBooks> books, const AppHost *app, Finder finder = {});

    // The allowed leaf codes, found by their titles in both languages.
    std::shared_ptr<const kit::CodeSearch<QString>> screens;
    QStringList screenCodes;
    std::shared_ptr<const kit::AccountSearch> accounts; // none when the statement is not allowed
    std::shared_ptr<kit::CompanyBooks> books;
    bool canFindDocuments = false;
    Finder finder;

    // Screens (at most 8) then accounts (at most 12); nothing for a blank text.
    QList<Hit> hits(const QString &text) const;
    // One to nine digits, optionally a slash and one to nine more, blanks around allowed.
    static bool isDocumentNumber(const QString &text);
    // The documents of a number, asked without delay; none without the permission, for another text or
    // when the call fails.
    QCoro::Task<QList<Hit>> documents(QString text) const;
    // The leaf codes below the entries, depth first in menu order; menus themselves are never hits.
    static QStringList leafCodes(const QList<std::optional<MenuMap::Entry>> &entries);
};

// The palette over the frame: a dimmed backdrop, and a panel with the search field and the hits. It never
// removes itself: `open` and `close` are its host's.
class SearchPalette : public QWidget {
    Q_OBJECT

public:
    // The pause in typing before a document number is sent.
    static constexpr int documentPauseMs = 250;

    SearchPalette(SearchHits hits, std::function<void(const SearchHit &)> open, std::function<void()> close,
                  QWidget *parent = nullptr);

    const SearchHits hits;
    QLineEdit *field() const { return input; }
    // Screens and accounts of the text, then the documents of the last finished search.
    QList<SearchHit> results() const;
    int selected() const { return highlighted; }
    QWidget *panel() const { return box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void textChanged();
    void rebuild();
    void choose(int row);
    QCoro::Task<void> askDocuments(QString text, quint64 generation);

    std::function<void(const SearchHit &)> open;
    std::function<void()> close;
    QWidget *box;
    QLineEdit *input;
    QWidget *listArea;
    QScrollArea *scroll;
    QVBoxLayout *rows;
    QLabel *none;
    QList<SearchHit> local;
    QList<SearchHit> documentHits;
    QList<QWidget *> rowViews;
    int highlighted = 0;
    quint64 generation = 0; // a late answer for an older text is dropped
    QTimer pause;
    QImage shadow; // made again when the panel's size changes
};

} // namespace ui
