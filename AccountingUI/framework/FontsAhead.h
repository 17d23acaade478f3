// What a start's first text would otherwise load on the window's thread, done on a thread of its own
// while the window's thread is busy elsewhere: the font configuration while the application object
// connects to the display (some 8 ms, most of it the platform plugin's libraries), then the font
// database while the first window is built (each 3 to 5 ms).
#pragma once

#include <future>
#include <thread>

namespace ui {

class FontsAhead {
public:
    // Before the application object is made.
    FontsAhead();
    // Waits for the thread, which ends at once when it was never told the application object was made.
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

    // Right after the application object is made, before the first window: waits for the font
    // configuration, then has the font database filled on the thread. Qt's font database takes one
    // caller at a time, so the first text laid out waits for it rather than filling it again.
    void applicationMade();

private:
    std::promise<void> configured;
    std::future<void> configuredRead = configured.get_future();
    std::promise<bool> made;
    bool told = false;
    std::thread fonts;
};

} // namespace ui
