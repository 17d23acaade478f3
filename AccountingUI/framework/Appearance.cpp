#include "AccountingUI/framework/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

class ColourKeeper : public QObject {
public:
    ColourKeeper(QWidget *widget, QPalette::ColorRole role, std::function<QColor()> colour,
                 QPalette::ColorGroup group)
        : QObject(widget), widget(widget), role(role), group(group), colour(std::move(colour)) {
        apply();
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // A window hears of the application's palette; the widgets in it, of their parent's.
        const QEvent::Type type = event->type();
        if (watched == widget && (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange))
            apply();
        return false;
    }

private:
    void apply() {
        const QColor wanted = colour();
        QPalette own = widget->palette();
        const QPalette::ColorGroup shown = group == QPalette::All ? QPalette::Active : group;
        if (own.color(shown, role) == wanted && own.isBrushSet(shown, role))
            return;
        own.setColor(group, role, wanted);
        widget->setPalette(own);
    }

    QWidget *const widget;
    const QPalette::ColorRole role;
    const QPalette::ColorGroup group;
    const std::function<QColor()> colour;
};

} // namespace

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

void useLanguage(kit::Language language) {
    kit::Texts &texts = kit::Texts::shared();
    if (texts.language() != language)
        texts.use(language);
    QGuiApplication::setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QFont font = QApplication::font();
    font.setFamilies(language.isRightToLeft() ? QStringList{u"Noto Sans Arabic UI"_s, u"Noto Sans"_s}
                                              : QStringList{u"Noto Sans"_s, u"Noto Sans Arabic UI"_s});
    font.setPointSizeF(10);
    QApplication::setFont(font);
}

Qt::LayoutDirection interfaceDirection() {
    return kit::Texts::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace ui
