#include "AccountingUI/framework/Appearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTranslator>
#include <QWidget>

#include <atomic>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Sets a colour of one widget's palette again whenever the palette around it changes.
class PaletteKeeper : public QObject {
public:
    explicit PaletteKeeper(QWidget *widget) : QObject(widget), widget(widget) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        // A window hears of the application's palette; the widgets in it, of their parent's.
        const QEvent::Type type = event->type();
        if (watched == widget && (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange))
            apply();
        return false;
    }

protected:
    virtual void apply() = 0;
    void watch() { widget->installEventFilter(this); }

    QWidget *const widget;
};

class ColourKeeper : public PaletteKeeper {
public:
    ColourKeeper(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> colour,
                 QPalette::ColorGroup group)
        : PaletteKeeper(widget), role(role), group(group), colour(std::move(colour)) {
        apply();
        watch();
    }

private:
    void apply() override {
        const QColor wanted = colour();
        QPalette own = widget->palette();
        const QPalette::ColorGroup shown = group == QPalette::All ? QPalette::Active : group;
        if (own.color(shown, role) == wanted && own.isBrushSet(shown, role))
            return;
        own.setColor(group, role, wanted);
        widget->setPalette(own);
    }

    const QPalette::ColorRole role;
    const QPalette::ColorGroup group;
    const std::function<QColor()> colour;
};

class ToneKeeper : public PaletteKeeper {
public:
    explicit ToneKeeper(QWidget *widget) : PaletteKeeper(widget) {
        setObjectName(QStringLiteral("toneKeeper"));
        watch();
    }

    void use(Tone wanted) {
        tone = wanted;
        apply();
    }

private:
    void apply() override {
        const QPalette::ColorRole role =
            qobject_cast<QAbstractButton *>(widget) ? QPalette::ButtonText : widget->foregroundRole();
        QColor wanted;
        if (tone == Tone::warning) {
            wanted = warningColour();
        } else if (tone == Tone::good) {
            wanted = goodColour();
        } else {
            const QWidget *parent = widget->isWindow() ? nullptr : widget->parentWidget();
            const QPalette natural = parent ? parent->palette() : QApplication::palette();
            wanted = natural.color(tone == Tone::faint ? QPalette::PlaceholderText : role);
        }
        QPalette own = widget->palette();
        if (own.color(role) == wanted && own.isBrushSet(QPalette::Active, role))
            return;
        own.setColor(role, wanted);
        widget->setPalette(own);
    }

    Tone tone = Tone::plain;
};

// Each widget ever put aside (until it goes), with what it missed while it waited. Asked at every event of
// a switch that reaches a window, where a property would be sought by name among its class's first.
QHash<const QWidget *, int> &asideMissed() {
    // Never freed: a widget may go after the program's statics.
    static auto *const missed = new QHash<const QWidget *, int>;
    return *missed;
}

void noteMissed(QWidget *root, int missed) {
    asideMissed()[root] |= missed;
}

constexpr int missedLanguage = 1;
constexpr int missedFont = 2;
constexpr int missedPalette = 4;

// On a window made without a parent: what it belongs to, while that lives.
class OwnerLink : public QObject {
public:
    OwnerLink(QWidget *window, QObject *owner) : QObject(window), owner(owner) {
        setObjectName(QStringLiteral("madeFor"));
    }
    const QPointer<QObject> owner;
};

// The widget put aside that the widget lies in, crossing windows (a popup of a screen put aside), while
// it waits out of view; none when a window shown comes first (a sheet still open on it).
QWidget *asideRoot(QWidget *widget) {
    for (QWidget *at = widget; at;) {
        if (at->isWindow()) {
            if (at->isVisible())
                return nullptr;
            if (asideMissed().contains(at))
                return at;
        }
        QWidget *up = at->parentWidget();
        if (!up && at->isWindow()) {
            // The widget its owner lies in.
            const auto *link = static_cast<const OwnerLink *>(
                at->findChild<QObject *>(QStringLiteral("madeFor"), Qt::FindDirectChildrenOnly));
            for (QObject *owner = link ? link->owner.data() : nullptr; owner && !up; owner = owner->parent())
                up = qobject_cast<QWidget *>(owner);
        }
        at = up;
    }
    return nullptr;
}

// The widget an object lies in: itself, or the nearest widget it belongs to.
QWidget *widgetOf(QObject *object) {
    for (QObject *at = object; at; at = at->parent())
        if (at->isWidgetType())
            return static_cast<QWidget *>(at);
    return nullptr;
}

// The application hears of a new palette before its widgets do: the work waits for the event loop, and
// runs once however many palettes were set meanwhile. A follower within a widget put aside waits until
// that widget is back in a window, as its palette does.
class AppearanceFollower : public QObject {
public:
    AppearanceFollower(QObject *owner, std::function<void()> apply)
        : QObject(owner), apply(std::move(apply)) {
        this->apply();
    }

    void paletteChanged() {
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            this, [this] { run(); }, Qt::QueuedConnection);
    }
    // Runs what a follower put aside missed, once it is back.
    void catchUp() {
        if (missed && !pending)
            run();
    }

private:
    void run() {
        pending = false;
        if (QWidget *root = asideRoot(widgetOf(parent()))) {
            missed = true;
            noteMissed(root, missedPalette);
            return;
        }
        missed = false;
        apply();
    }

    const std::function<void()> apply;
    bool pending = false;
    bool missed = false;
};

// One filter on the application for every follower, so that other events pay for one check only.
class AppearanceWatch : public QObject {
public:
    static AppearanceWatch &shared() {
        static QPointer<AppearanceWatch> watch;
        if (!watch)
            watch = new AppearanceWatch;
        return *watch;
    }

    void add(AppearanceFollower *follower) {
        followers.append(follower);
        connect(follower, &QObject::destroyed, this, [this](QObject *gone) { followers.removeOne(gone); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            for (QObject *follower : std::as_const(followers))
                static_cast<AppearanceFollower *>(follower)->paletteChanged();
        return false;
    }

    // The followers that missed a switch while put aside and are back.
    void catchUp() {
        const QList<QObject *> all = followers;
        for (QObject *follower : all)
            static_cast<AppearanceFollower *>(follower)->catchUp();
    }

private:
    AppearanceWatch() : QObject(qApp) { qApp->installEventFilter(this); }

    QList<QObject *> followers;
};

} // namespace

bool isDarkAppearance() {
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

QColor warningColour() {
    return isDarkAppearance() ? QColor(0xF8, 0x71, 0x71) : QColor(0xC0, 0x1C, 0x28);
}

QColor goodColour() {
    return isDarkAppearance() ? QColor(0x4A, 0xDE, 0x80) : QColor(0x1A, 0x7F, 0x37);
}

void setTone(QWidget *widget, Tone tone) {
    QObject *found = widget->findChild<QObject *>(QStringLiteral("toneKeeper"), Qt::FindDirectChildrenOnly);
    auto *keeper = found ? static_cast<ToneKeeper *>(found) : new ToneKeeper(widget);
    keeper->use(tone);
}

void followAppearance(QObject *owner, std::function<void()> apply) {
    AppearanceWatch::shared().add(new AppearanceFollower(owner, std::move(apply)));
}

void keepColour(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> colour,
                QPalette::ColorGroup group) {
    new ColourKeeper(widget, role, std::move(colour), group);
}

void installIconTheme(bool dark) {
    QStringList paths = QIcon::themeSearchPaths();
    QStringList data = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    if (data.isEmpty())
        data = {u"/usr/local/share"_s, u"/usr/share"_s};
    for (const QString &folder : data) {
        const QString icons = QDir(folder).filePath(u"icons"_s);
        if (!paths.contains(icons) && QDir(icons).exists())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(dark ? u"breeze-dark"_s : u"breeze"_s);
}

namespace {

// The texts of Qt's dialogs that its Arabic catalogue lacks (the kind of a folder in the file dialog, the
// page ranges and two-sided printing of the print dialog), from the program's own tables. Filled once when
// made and never changed: Qt's file model asks for its texts on a thread of its own.
class MissingQtTexts : public QTranslator {
public:
    explicit MissingQtTexts(QObject *parent) : QTranslator(parent) {
        const kit::Texts &texts = kit::Texts::shared();
        const auto add = [&](const char *context, const char *source, const QString &text) {
            known.insert(key(context, source), text);
        };
        const kit::Language ar = kit::Language::ar;
        add("QAbstractFileIconProvider", "Folder", texts.text(u"qt.folder", ar));
        add("QAbstractFileIconProvider", "Drive", texts.text(u"qt.drive", ar));
        add("QPrintSettingsOutput", "Pages", texts.text(u"qt.pages", ar));
        add("QPrintSettingsOutput",
            "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
            "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
            texts.text(u"qt.pagesHint", ar));
        add("QPrintSettingsOutput", "Double Sided Printing", texts.text(u"qt.twoSided", ar));
        add("QPrintSettingsOutput", "Off", texts.text(u"qt.oneSided", ar));
        add("QPrintSettingsOutput", "Long side binding", texts.text(u"qt.longSide", ar));
        add("QPrintSettingsOutput", "Short side binding", texts.text(u"qt.shortSide", ar));
        add("QPrintPropertiesWidget", "Advanced", texts.text(u"qt.advanced", ar));
        add("QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
            texts.text(u"qt.conflicts", ar));
    }

    // Installed once and kept: it answers only while Qt's Arabic catalogue is in, and tells no widget of
    // its coming (Qt's catalogue does).
    bool isEmpty() const override { return true; }
    QString translate(const char *context, const char *source, const char *, int) const override {
        return answers.load(std::memory_order_relaxed) ? known.value(key(context, source)) : QString();
    }
    inline static std::atomic<bool> answers = false;

private:
    static QByteArray key(const char *context, const char *source) {
        return QByteArray(context) + '\x04' + QByteArray(source);
    }

    QHash<QByteArray, QString> known;
};

// Qt's own dialogs and buttons (the file dialog, the standard buttons) in the interface language: Debian
// ships its catalogues in the translations folder of the Qt build. English needs none.
void useQtTranslations(kit::Language language) {
    static QPointer<QTranslator> installed;
    static QPointer<MissingQtTexts> filling;
    // Each catalogue put in or taken out tells every widget: a switch does it once, not again for the
    // language already in place.
    static std::optional<kit::Language> inPlace;
    if (!qApp || inPlace == language)
        return;
    inPlace = language;
    MissingQtTexts::answers = false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    if (!language.isRightToLeft())
        return;
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Arabic), u"qt"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    // Asked after Qt's own catalogue, which is installed after it: it fills only what Qt has no text for.
    if (!filling) {
        filling = new MissingQtTexts(qApp);
        QCoreApplication::installTranslator(filling);
    }
    MissingQtTexts::answers = true;
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace

void useLanguage(kit::Language language) {
    kit::Texts &texts = kit::Texts::shared();
    if (texts.language() != language)
        texts.use(language);
    useQtTranslations(language);
    QGuiApplication::setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QFont font = QApplication::font();
    font.setFamilies(language.isRightToLeft() ? QStringList{u"Noto Sans Arabic UI"_s, u"Noto Sans"_s}
                                              : QStringList{u"Noto Sans"_s, u"Noto Sans Arabic UI"_s});
    font.setPointSizeF(10);
    // Qt tells every window of a new font, even an equal one.
    if (font != QApplication::font())
        QApplication::setFont(font);
}

namespace {

// One for the application: the font, palette, direction and language changes of a switch stop at what
// is put aside, which notes the font, palette and language ones. Given a parent again, a widget takes its
// font, palette and direction from it as any widget does.
class AsideGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ApplicationFontChange && type != QEvent::LanguageChange &&
            type != QEvent::ApplicationLayoutDirectionChange && type != QEvent::ApplicationPaletteChange)
            return false;
        QWidget *root = watched->isWidgetType() ? asideRoot(static_cast<QWidget *>(watched)) : nullptr;
        if (!root)
            return false;
        const int missed = type == QEvent::LanguageChange             ? missedLanguage
                           : type == QEvent::ApplicationFontChange    ? missedFont
                           : type == QEvent::ApplicationPaletteChange ? missedPalette
                                                                      : 0;
        noteMissed(root, missed);
        return true;
    }
};

// The windows that belong to a widget: those within it (a toolbar's menu) and those made for an object
// within it (a field's popup).
QList<QWidget *> windowsWithin(QWidget *widget) {
    QList<QWidget *> windows;
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->isWindow())
            windows.append(child);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const auto *link = static_cast<const OwnerLink *>(
            top->findChild<QObject *>(QStringLiteral("madeFor"), Qt::FindDirectChildrenOnly));
        const QWidget *owner = link ? widgetOf(link->owner.data()) : nullptr;
        if (owner && (owner == widget || widget->isAncestorOf(owner)) && !windows.contains(top))
            windows.append(top);
    }
    return windows;
}

// On the widget put aside: back in a window, the windows that belong to it take the application's font
// and palette, which they do not inherit, what follows the appearance runs for the switches it missed,
// and it hears of a language change it missed (Qt's own texts).
class AsideReturn : public QObject {
public:
    explicit AsideReturn(QWidget *widget) : QObject(widget), widget(widget) {
        asideMissed().insert(widget, 0);
    }
    ~AsideReturn() override { asideMissed().remove(widget); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != widget || event->type() != QEvent::ParentChange || widget->isWindow())
            return false;
        const int missed = std::exchange(asideMissed()[widget], 0);
        if (missed & (missedFont | missedPalette)) {
            const QList<QWidget *> windows = windowsWithin(widget);
            for (const auto &[flag, type] : {std::pair{missedFont, QEvent::ApplicationFontChange},
                                             std::pair{missedPalette, QEvent::ApplicationPaletteChange}})
                if (missed & flag) {
                    QEvent changed(type);
                    for (QWidget *window : windows)
                        QCoreApplication::sendEvent(window, &changed);
                }
        }
        if (missed & missedPalette)
            QMetaObject::invokeMethod(
                &AppearanceWatch::shared(), [] { AppearanceWatch::shared().catchUp(); },
                Qt::QueuedConnection);
        if (missed & missedLanguage)
            QCoreApplication::postEvent(widget, new QEvent(QEvent::LanguageChange));
        return false;
    }

private:
    QWidget *const widget;
};

} // namespace

void madeFor(QWidget *window, QObject *owner) {
    new OwnerLink(window, owner);
}

void putAside(QWidget *widget) {
    if (!widget)
        return;
    static AsideGuard *const guard = [] {
        auto *made = new AsideGuard(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(guard);
    widget->hide();
    widget->setParent(nullptr);
    if (asideMissed().contains(widget))
        return;
    widget->installEventFilter(new AsideReturn(widget));
}

Qt::LayoutDirection interfaceDirection() {
    return kit::Texts::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace ui
