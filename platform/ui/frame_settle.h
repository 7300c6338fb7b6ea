#pragma once
// The toolkit's Wayland platform before 6.5 (Debian 12 ships 6.4.2) ends a window's wait for the
// compositor's answer to its last drawing (its frame callback) without a lock when the window is
// hidden or destroyed, while its own frame thread may be ending the same wait on that answer:
// released twice, the callback aborts the program inside libwayland ("wl_proxy_unref: Assertion
// `proxy->refcount > 0' failed"). Later versions (Debian 13 ships 6.8.2) take a lock on both
// ends. Under a platform of the first kind every window the toolkit shows is let finish its last
// drawing before it goes: the program's own, and those the toolkit makes by itself (an edit's
// context menu, the file dialog with its lists, menus and tips, a drag's picture).

namespace platform::ui {

// Once the toolkit has started: holds each hide of a window, from then on, until the toolkit has
// handled the compositor's answer to the window's last drawing, or at most as long as the
// toolkit waits for such an answer. Nothing under a platform that needs it not.
void SettleFramesOnHide();

}  // namespace platform::ui
