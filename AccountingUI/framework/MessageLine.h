// A screen's message line: whenever it is given a text it scrolls itself into view in the scroll areas
// around it (the tab scrolls a screen taller than its window), so that what it says is seen.
#pragma once

#include <QLabel>
#include <QList>
#include <QMargins>
#include <QPointer>

namespace ui {

class MessageLine : public QLabel {
public:
    using QLabel::QLabel;
    // Hides QLabel's: every text put on the line through it is brought into view.
    void setText(const QString &text);
    // Brings a line that says something into view once the layouts have taken its text.
    void reveal();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void watchPlace();
    void stopWatching();
    void scrollIntoView(int tries);
    void setRoomBelow(QWidget *screen, int height);

    int following = 0;     // how many more layout turns after it spoke the line follows
    bool pending = false;  // a pass is queued for this turn
    bool scrolled = false; // the line's passes have moved the view since it spoke
    // The height the screen around the line keeps under itself so that the view can start on a whole row,
    // and the screen's own margins.
    int roomBelow = 0;
    QPointer<QWidget> padded;
    QMargins paddedMargins;
    QList<QPointer<QWidget>> watched; // the widgets whose size or place moves the line in its scroll areas
};

} // namespace ui
