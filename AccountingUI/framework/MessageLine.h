// A screen's message line: whenever it says something new, however its text was set, it brings it into view
// in the scroll areas around it (the tab scrolls a screen taller or wider than its window), and keeps it
// there through the moves of its place until the user acts, so that what it says is seen; the user's key
// then brings the field it goes to back into view. It watches only while it is shown: a line in a tab put
// aside costs nothing, and follows again once it shows.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

namespace ui {

class MessageLine : public QLabel {
public:
    explicit MessageLine(QWidget *parent = nullptr);
    // Brings the line into view as for a new text: the same text said once more. A text about a field (a
    // value it refused) comes only as near as leaves that field in view.
    void reveal(QWidget *field = nullptr);
    // The text it shows was read already, in the question the user has just answered: the line stays where
    // it stands, and the view where the user left it.
    void leaveInPlace();

    // Saying nothing, the line keeps the room of one line of text, whether it said something before or not:
    // what stands above it stays where it stood on the screen's first document.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void noticeText();
    void watchParent();
    void stopFollowing();
    void startWatching();
    void stopWatching();
    void follow();
    void bringIntoView();
    void keepRoomBelow(int height);

    QString said;            // the text last brought into view
    bool following = false;  // from a text said until the user's next key, click or wheel
    bool pending = false;    // a pass is queued
    bool watching = false;   // while following and shown: the widgets below and the user's input
    int roomBelow = 0;       // the line's own bottom margin, which lets the view start on a whole row
    QPointer<QWidget> place; // the parent, whose layout takes every text set on the line
    QPointer<QWidget> about; // the field the text is about, which stays in view
    QList<QPointer<QObject>> watched; // the widgets whose size or place moves the line in its scroll areas
};

} // namespace ui
