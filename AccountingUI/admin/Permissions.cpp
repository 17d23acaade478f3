/*
 * Sorts permission keys into areas through one fixed table, which sets both the area a key falls
 * in and the order in which the areas come out.
 */
#include "AccountingUI/admin/Permissions.h"

#include <QMap>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

struct Area {
    QString name;
    QStringList prefixes;
};

// Built on the first call and shared afterwards. The order of the rows matters: it is the order of
// the sections, and the first row with a matching prefix wins.
const QList<Area> &areas() {
    static const QList<Area> table = {
        {u"company"_s, {u"company"_s, u"fiscal"_s}},
        {u"documents"_s, {u"documents"_s}},
        {u"accounts"_s, {u"accounts"_s, u"journals"_s}},
        {u"treasury"_s, {u"treasury"_s}},
        {u"invoices"_s, {u"sales"_s, u"purchases"_s, u"invoices"_s}},
        {u"stock"_s, {u"items"_s, u"stock"_s}},
        {u"reports"_s, {u"reports"_s, u"audit"_s}},
        {u"assets"_s, {u"assets"_s}},
        {u"employees"_s, {u"employees"_s, u"scheduling"_s}},
        {u"instalments"_s, {u"instalments"_s}},
        {u"maintenance"_s, {u"maintenance"_s}},
        {u"manufacturing"_s, {u"manufacturing"_s}},
        {u"subscriptions"_s, {u"subscriptions"_s}},
    };
    return table;
}

} // namespace

// For `sales.edit` the prefix is `sales`, which gives `invoices`; a key without a dot is its own
// prefix.
QString permissionGroup(const QString &key) {
    const QString prefix = key.section(u'.', 0, 0);
    for (const Area &area : areas())
        if (area.prefixes.contains(prefix))
            return area.name;
    return u"other"_s;
}

QList<std::pair<QString, QList<QString>>> permissionSections(const QList<QString> &keys) {
    // The map sorts by area name, so the table is walked again below to restore its order. Without
    // keys the result is empty.
    QMap<QString, QList<QString>> grouped;
    for (const QString &key : keys)
        grouped[permissionGroup(key)].append(key);
    QList<std::pair<QString, QList<QString>>> sections;
    for (const Area &area : areas())
        if (grouped.contains(area.name))
            sections.append({area.name, grouped.value(area.name)});
    if (grouped.contains(u"other"_s))
        sections.append({u"other"_s, grouped.value(u"other"_s)});
    return sections;
}

} // namespace ui
