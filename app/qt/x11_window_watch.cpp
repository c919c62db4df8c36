#include "app/qt/x11_window_watch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace snoutsum {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

class WindowWatch : public QAbstractNativeEventFilter {
public:
    WindowWatch(const QWidget& window, xcb_connection_t* connection) :
        window_(window), protocols_(atom(connection, "WM_PROTOCOLS")),
        deleteWindow_(atom(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (ending_ || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_DESTROY_NOTIFY:
            // Qt selects structure events on its top-level windows, so the
            // destruction of ours is reported whoever caused it.
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == ours()) {
                std::fputs("snoutsum: the window was destroyed by another program\n", stderr);
                end(1);
            }
            break;
        case XCB_CLIENT_MESSAGE:
            if (closeRequest(*reinterpret_cast<const xcb_client_message_event_t*>(event)) &&
                QGuiApplication::modalWindow() != nullptr) {
                end(0);
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    bool closeRequest(const xcb_client_message_event_t& m) const
    {
        return m.window == ours() && m.format == 32 && m.type == protocols_ && protocols_ != XCB_ATOM_NONE &&
               m.data.data32[0] == deleteWindow_;
    }

    // Asked each time rather than kept: should Qt ever make the window anew,
    // the one it destroyed on the way is no longer ours.
    xcb_window_t ours() const { return static_cast<xcb_window_t>(window_.internalWinId()); }

    void end(int status)
    {
        ending_ = true;
        // exit() rather than quit(): the message box's own loop ends too.
        QCoreApplication::exit(status);
    }

    const QWidget& window_;
    xcb_atom_t protocols_, deleteWindow_;
    bool ending_ = false;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> watchWindowOnX(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen plugin offers the X11 interface too, with no connection
    // behind it when it draws into memory: no X, nothing to watch.
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return nullptr;
    auto watch = std::make_unique<WindowWatch>(window, connection);
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
    return watch;
}

} // namespace snoutsum
