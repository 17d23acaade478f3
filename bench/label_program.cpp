// The least a start can cost: a program of its own that links Qt Widgets alone and shows one Arabic label
// in the font the program uses, right to left. bench_start starts it beside the program's login.
#include "FirstPaint.h"

#include <QFontInfo>
#include <QLabel>

#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans")});
    font.setPointSizeF(10);
    QApplication::setFont(font);
    QLabel label(QStringLiteral("تسجيل الدخول إلى المحاسبة"));
    // A family that is not installed would measure a fallback's start, not this one.
    if (QFontInfo(label.font()).family() != QStringLiteral("Noto Sans Arabic UI")) {
        std::fputs("bench_label: the font family Noto Sans Arabic UI is not installed\n", stderr);
        return 2;
    }
    label.resize(400, 330);
    FirstPaint watch;
    label.show();
    return QApplication::exec();
}
