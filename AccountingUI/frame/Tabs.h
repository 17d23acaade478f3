// A tab of the main window with its trail of screens, the place it leaves behind, and the tab memory that
// keeps one place per tab for every server, user, workspace, company and year.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/Place.h"
#include "AccountingUI/framework/keys/FocusSpot.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QSettings;
class QWidget;

namespace kit {
class CompanyBooks;
}

namespace ui {

class MainWindow;
class ScreenController;
class ShellController;

// One tab. Work started from a tab holds a QPointer to it and lands there, or nowhere once it is closed.
class Tab : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QPointer<ScreenController> screen;
        std::optional<ScreenKind> kind; // only the bottom entry can have one
        QPointer<QWidget> focus;        // had the focus when a screen was pushed over this one
        // Where that focus was, for the screen's fresh copy, which has widgets of its own.
        std::optional<FocusSpot> spot = std::nullopt;
        // The name of the button of the tab's bar it was (a Tab from the last field put the keys there):
        // the bar's buttons are made again for each screen shown, and the one of that name takes the keys.
        QString onBar{};
        // The interface language the screen was built in. A screen out of view through a language switch
        // keeps its own until it comes into view, when the shell puts its fresh copy in its place.
        kit::Language builtIn = kit::Texts::shared().language();
    };

    // A fresh UUID as key, an empty title and trail. The tab owns its shell.
    Tab(MainWindow *window, ShellController *shell, QObject *parent = nullptr);
    ~Tab() override;

    QPointer<MainWindow> window;
    QPointer<ShellController> shell;
    const QString key;
    QString title;
    bool isUnsaved = false;
    QList<Entry> trail;
    bool isOwn = false;
    std::optional<ScreenKind> kindToCome;
    bool isWaiting = false;
    // Closes begun and not yet ended or refused (one waits for a save on its way, or a question): the
    // tab memory leaves the tab out meanwhile, as the user closed it.
    int closing = 0;

    // What the memory keeps: the newest screen that has a place or a kind worth remembering.
    std::optional<Place> place() const;
};

class TabMemory {
public:
    struct Saved {
        QList<Place> tabs;
        int selected = 0;
        bool operator==(const Saved &) const = default;
    };

    // At most this many places are reopened.
    static constexpr int reopenLimit = 20;

    explicit TabMemory(QSettings *defaults) : defaults(defaults) {}
    QSettings *defaults;

    // "tabs|server|username|workspace|company|year" ("-" without a year).
    static QString key(const kit::CompanyBooks &books);
    // Replaces the record under the books' key.
    void save(const Saved &saved, const kit::CompanyBooks &books) const;
    // Nothing when the key holds no record or one that does not decode; the stored value stays.
    std::optional<Saved> load(const kit::CompanyBooks &books) const;

    // Compact JSON; reading ignores unknown keys and refuses a missing or mistyped one.
    static QByteArray encode(const Saved &saved);
    static std::optional<Saved> decode(const QByteArray &data);

    // The places of the tabs that have one and are not closing, in tab order, with the current tab's
    // position among them (0 when it was left out).
    static Saved collect(const QList<Tab *> &tabs, const Tab *current);
    // What a company's opening reopens: the first places up to the limit, and the position to select
    // (the first when out of range).
    static Saved toReopen(const Saved &saved);
};

} // namespace ui
