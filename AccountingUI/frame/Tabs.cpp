/*
 * Reduces the open tabs to a small JSON record in QSettings, reads it back, and frees what a tab
 * holds when it goes. On the way out, collect asks the tabs for their places and save stores the
 * encoded result under a key made from the books. On the way in, load finds the record by the same
 * key, decode accepts it whole or not at all, and toReopen cuts it to what may be opened again.
 * TabMemory keeps no state but the settings pointer; when that is null, save does nothing and load
 * returns nothing.
 */
#include "AccountingUI/frame/Tabs.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <climits>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Kinds whose screens are one-off tasks, never reopened.
bool isRemembered(ScreenKind kind) {
    return kind != ScreenKind::backup && kind != ScreenKind::backupCopy &&
           kind != ScreenKind::mergeAccounts && kind != ScreenKind::closeMovements;
}

// Paired by index with placeKeys below: a new field needs an entry at the same position in both.
// Renaming a key makes decode pass over the values already stored under the old name.
constexpr std::optional<QString> Place::*placeFields[] = {&Place::kind, &Place::type, &Place::id,
                                                          &Place::from, &Place::to};
constexpr const char16_t *placeKeys[] = {u"kind", u"type", u"id", u"from", u"to"};

// QSettings reads "/" as a group separator and drops repeated ones; the key is kept whole.
QString storageKey(const QString &key) {
    // For example "tabs|x/y" becomes "tabMemory/tabs%7Cx%2Fy", with the one slash that makes the
    // group.
    return u"tabMemory/"_s + QString::fromLatin1(QUrl::toPercentEncoding(key));
}

} // namespace

Tab::Tab(MainWindow *window, ShellController *shell, QObject *parent)
    : QObject(parent), window(window), shell(shell), key(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
}

Tab::~Tab() {
    // The tab owns its shell and the screens of its trail.
    delete shell.data();
    // The entries hold QPointers, so a screen already deleted, on its own or along with the shell,
    // reads as null here and is not deleted twice.
    for (const Entry &entry : trail)
        delete entry.screen.data();
}

std::optional<Place> Tab::place() const {
    // Searched from the top of the trail down. A screen without a place of its own still counts if
    // its entry has a remembered kind; with neither, the entry below is tried.
    for (qsizetype i = trail.size() - 1; i >= 0; --i) {
        const Entry &entry = trail[i];
        std::optional<QString> kind;
        if (entry.kind && isRemembered(*entry.kind))
            kind = rawValue(*entry.kind);
        std::optional<Place> own = entry.screen ? entry.screen->place() : std::nullopt;
        if (!own) {
            if (!kind)
                continue;
            return Place{.kind = kind};
        }
        // Only the bottom entry's kind is written into the place, and it replaces whatever the
        // screen gave: for a one-off task it becomes absent.
        if (i == 0)
            own->kind = kind;
        return own;
    }
    return std::nullopt;
}

QString TabMemory::key(const kit::CompanyBooks &books) {
    const auto &year = books.year();
    return QStringList{u"tabs"_s,
                       books.session()->server.toString(),
                       books.session()->me.username,
                       books.workspace().id,
                       books.company().id,
                       year ? year->id : u"-"_s}
        .join(u'|');
}

void TabMemory::save(const Saved &saved, const kit::CompanyBooks &books) const {
    if (!defaults)
        return;
    defaults->setValue(storageKey(key(books)), encode(saved));
}

std::optional<TabMemory::Saved> TabMemory::load(const kit::CompanyBooks &books) const {
    if (!defaults)
        return std::nullopt;
    const QVariant stored = defaults->value(storageKey(key(books)));
    // A value of another type counts as no record.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return decode(stored.toByteArray());
}

QByteArray TabMemory::encode(const Saved &saved) {
    QJsonArray tabs;
    for (const Place &place : saved.tabs) {
        QJsonObject object;
        // An absent field gets no key while an empty string is written as one, so decode can tell
        // the two apart.
        for (size_t i = 0; i < std::size(placeFields); ++i)
            if (const auto &value = place.*placeFields[i])
                object.insert(QString::fromUtf16(placeKeys[i]), *value);
        tabs.append(object);
    }
    const QJsonObject record{{u"tabs"_s, tabs}, {u"selected"_s, saved.selected}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::optional<TabMemory::Saved> TabMemory::decode(const QByteArray &data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    const QJsonValue tabs = record.value(u"tabs"_s);
    const QJsonValue selected = record.value(u"selected"_s);
    // A whole number within the integer range; JSON numbers arrive as doubles.
    const double position = selected.toDouble(0.5);
    // A value that is no number reads as 0.5 and fails the whole number test; 2.0 passes and 2.5
    // does not. The range is checked before the cast, because converting a double outside the
    // range of int is undefined.
    if (!tabs.isArray() || !selected.isDouble() || position != std::floor(position) || position < INT_MIN ||
        position > INT_MAX)
        return std::nullopt;
    Saved saved;
    saved.selected = static_cast<int>(position);
    for (const QJsonValue &item : tabs.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject object = item.toObject();
        Place place;
        for (size_t i = 0; i < std::size(placeFields); ++i) {
            const QJsonValue value = object.value(QString::fromUtf16(placeKeys[i]));
            // A missing key leaves the field absent, but a JSON null is not undefined and makes
            // the whole record refused.
            if (value.isUndefined())
                continue;
            if (!value.isString())
                return std::nullopt;
            place.*placeFields[i] = value.toString();
        }
        saved.tabs.append(place);
    }
    return saved;
}

TabMemory::Saved TabMemory::collect(const QList<Tab *> &tabs, const Tab *current) {
    Saved saved;
    for (const Tab *tab : tabs) {
        if (tab->closing > 0)
            continue;
        const std::optional<Place> place = tab->place();
        if (!place)
            continue;
        // The size before the append is the position this tab will get. With tabs A, B and C,
        // where B is closing and C is current, C is saved at 1.
        if (tab == current)
            saved.selected = static_cast<int>(saved.tabs.size());
        saved.tabs.append(*place);
    }
    return saved;
}

TabMemory::Saved TabMemory::toReopen(const Saved &saved) {
    Saved reopen{saved.tabs.mid(0, reopenLimit), saved.selected};
    // With 25 places and position 22, the first 20 remain and the position falls back to 0. An
    // empty list also gives 0, which then names no place.
    if (reopen.selected < 0 || reopen.selected >= reopen.tabs.size())
        reopen.selected = 0;
    return reopen;
}

} // namespace ui
