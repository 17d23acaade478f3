#include "AccountingUI/framework/HandedQuestions.h"

#include "AccountingUI/framework/Screen.h"

namespace ui {

namespace {

// How many of the screen's waiting questions its copy may ask.
constexpr const char *handedKey = "ui.handedQuestions";

int handed(const ScreenController *screen) {
    return screen->property(handedKey).toInt();
}

void countHanded(ScreenController *screen, int step) {
    screen->setProperty(handedKey, handed(screen) + step);
}

} // namespace

QCoro::Task<ScreenController *> untilAskableHere(QPointer<ScreenController> screen) {
    if (!screen)
        co_return nullptr;
    countHanded(screen, 1);
    const bool askable = co_await ScreenController::untilAskable(screen);
    if (!screen)
        co_return nullptr;
    countHanded(screen, -1);
    if (!askable)
        co_return nullptr;
    ScreenController *here = screen;
    while (here->replacedBy && here->replacedBy != here)
        here = here->replacedBy;
    co_return here;
}

void dropOnceAnswered(ScreenController *screen) {
    if (!screen)
        return;
    if (!screen->runsErrand())
        screen->deleteLater();
    else
        QObject::connect(screen, &ScreenController::errandsEnded, screen, &QObject::deleteLater,
                         Qt::SingleShotConnection);
}

bool handsOverQuestions(const ScreenController *screen) {
    // Counted here before untilAskable counts it as held: both hold once it waits.
    return screen && screen->holdsQuestion() && handed(screen) > 0;
}

} // namespace ui
