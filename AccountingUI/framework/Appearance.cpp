#include "AccountingUI/framework/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace ui {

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

void useLanguage(kit::Language language) {
    kit::Texts &texts = kit::Texts::shared();
    if (texts.language() != language)
        texts.use(language);
    QGuiApplication::setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QFont font = QApplication::font();
    font.setFamilies(language.isRightToLeft() ? QStringList{u"Noto Sans Arabic UI"_s, u"Noto Sans UI"_s}
                                              : QStringList{u"Noto Sans UI"_s, u"Noto Sans Arabic UI"_s});
    font.setPointSizeF(10);
    QApplication::setFont(font);
}

Qt::LayoutDirection interfaceDirection() {
    return kit::Texts::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace ui
