#include "ui/window_manager_move.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform::ui {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager says in _NET_SUPPORTED that it takes the request.
bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == request)
            return true;
    }
    return false;
}

// The extended window manager hints' values for a move by the pointer's first button, asked
// for by an application.
constexpr uint32_t kMoveByPointer = 8;
constexpr uint32_t kFirstButton = 1;
constexpr uint32_t kFromApplication = 1;

}  // namespace

bool StartWindowManagerMove(QWindow& window, QPoint pressed_at)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    const auto native = static_cast<xcb_window_t>(window.winId());
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, native), nullptr));
    if (tree == nullptr)
        return false;
    const xcb_atom_t move_resize = Atom(connection, "_NET_WM_MOVERESIZE");
    if (move_resize == XCB_ATOM_NONE || !Supported(connection, tree->root, move_resize))
        return false;
    // The press in the root window's device pixels, through the window's own place there: the
    // toolkit's global positions are scaled, and with several screens offset, its own way.
    const QPoint in_window = (pressed_at - window.mapToGlobal(QPoint(0, 0))) * window.devicePixelRatio();
    const Reply<xcb_translate_coordinates_reply_t> at_root(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, native, tree->root, static_cast<int16_t>(in_window.x()),
                                  static_cast<int16_t>(in_window.y())),
        nullptr));
    if (at_root == nullptr)
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = native;
    request.type = move_resize;
    request.data.data32[0] = static_cast<uint32_t>(at_root->dst_x);
    request.data.data32[1] = static_cast<uint32_t>(at_root->dst_y);
    request.data.data32[2] = kMoveByPointer;
    request.data.data32[3] = kFirstButton;
    request.data.data32[4] = kFromApplication;
    // The window manager cannot take the pointer while the press's implicit grab holds it.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

}  // namespace platform::ui
