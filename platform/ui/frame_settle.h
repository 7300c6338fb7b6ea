#pragma once
// The toolkit of Debian 12 (Qt 6.4) ends a Wayland window's wait for the compositor's answer to
// its last drawing (its frame callback) without a lock when the window is hidden or destroyed,
// while the toolkit's own frame thread may be ending the same wait on that answer: released
// twice, the callback aborts the program inside libwayland ("wl_proxy_unref: Assertion
// `proxy->refcount > 0' failed"). Later versions of the toolkit take a lock on both ends. Under
// those of that toolkit, a shown window is let finish its last drawing before it goes.

class QWidget;

namespace platform::ui {

// Returns once the toolkit has handled the compositor's answer to the window's last drawing, or
// at once when no answer is awaited; gives up after as long as the toolkit waits for such an
// answer before it takes the window for unseen. Nothing under another toolkit or platform.
void SettleLastFrame(QWidget& window);

}  // namespace platform::ui
