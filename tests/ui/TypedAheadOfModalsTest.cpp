// Keys typed ahead of a modal window under X11: they come addressed to the window under it, blocked by then.
// Runs on an X server only (the suite's ui_tests_x11, on an Xvfb of its own); the offscreen platform routes
// no window system's keys. The keys are sent as the X server sends them, addressed to the window under the
// modal.
#include "AccountingUI/framework/keys/TypedAheadOfModals.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "support/Async.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using testing_support::spinUntil;

namespace {

xcb_connection_t *connection() {
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The key code the X server's keyboard gives a letter.
xcb_keycode_t keyCodeOf(char letter) {
    xcb_connection_t *c = connection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)),
                                       nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int at = 0; at < count; ++at)
        if (symbols[at * mapping->keysyms_per_keycode] == xcb_keysym_t(letter))
            return xcb_keycode_t(setup->min_keycode + at);
    return 0;
}

// A press and a release of each letter (with the modifiers of `state` held), addressed to the window as the
// X server addresses keys typed while it still has the keyboard.
void typeAddressedTo(QWidget *window, const char *letters, uint16_t state = 0) {
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (const char *letter = letters; *letter; ++letter)
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t key{};
            key.response_type = type;
            key.detail = keyCodeOf(*letter);
            key.time = XCB_CURRENT_TIME;
            key.root = root;
            key.event = xcb_window_t(window->winId());
            key.child = XCB_NONE;
            key.same_screen = 1;
            key.state = state;
            xcb_send_event(c, false, key.event, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&key));
        }
    xcb_flush(c);
}

// Counts the key events the program has taken from the X server, whatever became of them.
class KeysRead final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type == "xcb_generic_event_t") {
            const uint8_t kind = static_cast<xcb_generic_event_t *>(message)->response_type & 0x7f;
            if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE)
                ++count;
        }
        return false;
    }
    int count = 0;
};

struct Modal {
    const char *name;
    bool alwaysOpened; // the form its command always opens, else a question asked only sometimes
};

class TypedAheadOfModalsTest : public ::testing::TestWithParam<Modal> {};

INSTANTIATE_TEST_SUITE_P(Modals, TypedAheadOfModalsTest,
                         ::testing::Values(Modal{"question", false}, Modal{"form", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys typed as a modal opens, before it has the keyboard: into the form its command always opens, as the
// keys that follow that command; behind a question, given to the field they were typed for once it has gone,
// never answering it.
TEST_P(TypedAheadOfModalsTest, KeysTypedBeforeTheModalHasTheKeyboardGoWhereTypingAheadGoes) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "keys of the X server's own: run on X11 (ui_tests_x11)";
    ui::keepKeysTypedAheadOfModals();
    QWidget window;
    auto *typed = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(typed);
    // A command of the window's, by its key.
    QAction command(&window);
    command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    window.addAction(&command);
    int ran = 0;
    QObject::connect(&command, &QAction::triggered, [&] { ++ran; });
    window.resize(300, 80);
    window.show();
    window.activateWindow();
    typed->setFocus();
    spinUntil([&] { return window.isActiveWindow() && typed->hasFocus(); }, 5000);
    ASSERT_TRUE(typed->hasFocus());

    QDialog modal(&window);
    modal.setWindowModality(Qt::ApplicationModal);
    auto *inModal = new QLineEdit(&modal);
    new QVBoxLayout(&modal);
    modal.layout()->addWidget(inModal);
    if (GetParam().alwaysOpened)
        ui::markAlwaysOpened(&modal);
    modal.show();
    inModal->setFocus();
    spinUntil([&] { return modal.windowHandle() && modal.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(modal.isVisible());

    KeysRead read;
    qApp->installNativeEventFilter(&read);
    typeAddressedTo(&window, "ab");
    typeAddressedTo(&window, "l", XCB_MOD_MASK_CONTROL);
    spinUntil([&] { return read.count == 6; }, 5000);
    ASSERT_EQ(read.count, 6) << "the program took the keys while the modal stood";
    if (GetParam().alwaysOpened) {
        spinUntil([&] { return inModal->text() == u"ab"; }, 5000);
        EXPECT_EQ(inModal->text(), u"ab") << "the keys went into the form";
        EXPECT_EQ(typed->text(), QString()) << "and none under it";
        EXPECT_EQ(ran, 0) << "nor a command of the window under it";
    } else {
        EXPECT_EQ(inModal->text(), QString()) << "typing ahead answers no question";
        modal.reject();
        window.activateWindow(); // as the window manager gives it the keyboard back, a moment later
        spinUntil([&] { return typed->text() == u"ab"; }, 5000);
        EXPECT_EQ(typed->text(), u"ab") << "the keys went to their field once the question had gone";
        spinUntil([&] { return ran > 0; }, 5000);
        EXPECT_EQ(ran, 1) << "and the command's key ran it, once the window had the keyboard again";
    }
    qApp->removeNativeEventFilter(&read);
}

} // namespace
