// How the copy of a document screen made in its place (a language switch) opens: the invoices, orders and
// stock vouchers, the treasury vouchers and the cheque operations. A copy made once the screen has opened
// carries what it shows and keeps it (`isRebuilt`). One made while the screen still opens carries what the
// screen was given (its draft, a prepared one included, its saved document, `startsNew`) and opens as the
// screen would have: the kind's newest document or a new one, and the new one's number; what the user gave
// meanwhile follows it there.
#pragma once

#include <QObject>
#include <QPointer>

namespace ui {

class OpeningCopy {
public:
    // A copy of a screen that had opened: its opening keeps the state copied.
    bool isRebuilt = false;
    // The screen opens on a new document, never on the kind's newest (the first steps' opening stock and
    // cheques).
    bool startsNew = false;
    // The opening has ended, however it ended.
    bool hasOpened = false;
    // What the screen shows is still being read as it opens (from its first showing): its own commands wait
    // for it, as a loading screen has them.
    bool readsOpening = false;

protected:
    // What `copy` takes of how this screen opens.
    void openingInto(OpeningCopy &copy) const {
        copy.isRebuilt = hasOpened || isRebuilt;
        copy.startsNew = startsNew;
    }

    // Held by an opening: the screen reads as opened once it ends, however it ends.
    class OpeningEnds {
    public:
        template <class Screen> explicit OpeningEnds(Screen *on) : screen(on), opening(on) {}
        OpeningEnds(const OpeningEnds &) = delete;
        OpeningEnds &operator=(const OpeningEnds &) = delete;
        ~OpeningEnds() {
            if (screen)
                opening->hasOpened = true;
        }

    private:
        QPointer<QObject> screen;
        OpeningCopy *opening;
    };
};

} // namespace ui
