/*
 * Builds the content of a balloon tip and hands it to the one installed host, which does the
 * showing and hiding. The host and the owner window are shared by all the functions here. Show
 * clears the owner, so only a balloon at a control has one, and the two closing functions act only
 * on such a balloon.
 */
#include "Balloon.h"

#include "FontDefinitions.h"
#include "font_manager.h"

#include "gdi/CFont.h"
#include "ui/window_ops.h"

namespace vudo {

namespace {

// Not owned: nothing here deletes it, so it must be replaced through SetBalloonHost before the
// host goes away.
IBalloonHost* g_host = nullptr;
// The window whose control the balloon points at; null when no balloon belongs to a window.
HWND g_owner = nullptr;

constexpr unsigned kDefaultTimeoutMs = 2000;

HFONT FontHandle(int font_id)
{
    CFont* font = get_font_manager().get_font(font_id);
    return font == nullptr ? nullptr : font->GetSafeHandle();
}

// Forgets the previous owner even when there is no host to show anything. The empty default target
// stands for a balloon at a bare point.
IBalloonHost* Show(int x, int y, const std::wstring& title, HFONT title_font, const std::wstring& text,
                   HFONT text_font, unsigned timeout_ms, const RECT& target = RECT{0, 0, 0, 0})
{
    g_owner = nullptr;
    if (g_host == nullptr)
        return nullptr;
    g_host->ShowGlobalBalloon(BalloonContent{POINT{x, y}, title, text, title_font, text_font, nullptr,
                                             timeout_ms == 0 ? kDefaultTimeoutMs : timeout_ms, 0, 0, 0, target});
    return g_host;
}

void CloseOwned()
{
    // Cleared before the host is called, so a close request arriving during the hide finds no
    // owner and does nothing.
    g_owner = nullptr;
    if (g_host != nullptr)
        g_host->HideGlobalBalloon();
}

} // namespace

void SetBalloonHost(IBalloonHost* host) { g_host = host; }
IBalloonHost* GetBalloonHost() { return g_host; }

} // namespace vudo

vudo::IBalloonHost* ShowBalloonAt(int x, int y, const std::wstring& text, unsigned timeout_ms)
{
    // The text alone stands in the title's place.
    return vudo::Show(x, y, text, vudo::FontHandle(vudo::Font_Ball_Text::kId), L"", nullptr, timeout_ms);
}

vudo::IBalloonHost* ShowBalloonTitled(int x, int y, const std::wstring& text, const std::wstring& title,
                                      unsigned timeout_ms)
{
    return vudo::Show(x, y, title, vudo::FontHandle(vudo::Font_Ball_Title::kId), text,
                      vudo::FontHandle(vudo::Font_Ball_Text::kId), timeout_ms);
}

// Hides the balloon whether or not it has an owner.
void HideBalloon()
{
    vudo::g_owner = nullptr;
    if (vudo::g_host != nullptr)
        vudo::g_host->HideGlobalBalloon();
}

// The balloon's point is the control's centre: edges 100 to 140 and 20 to 40 give (120, 30).
vudo::IBalloonHost* ShowBalloonAtControl(HWND owner, const RECT& control, const std::wstring& text,
                                         unsigned timeout_ms)
{
    // The text alone stands in the title's place, as at a point.
    vudo::IBalloonHost* host = vudo::Show((control.left + control.right) / 2, (control.top + control.bottom) / 2, text,
                                          vudo::FontHandle(vudo::Font_Ball_Text::kId), L"", nullptr, timeout_ms, control);
    // Must follow Show, which resets the owner.
    vudo::g_owner = host != nullptr ? owner : nullptr;
    return host;
}

void CloseBalloonOf(HWND window)
{
    if (vudo::g_owner != nullptr && (vudo::g_owner == window || ::IsChild(window, vudo::g_owner)))
        vudo::CloseOwned();
}

void CloseBalloonForPage(HWND page)
{
    // IsChild looks only downwards from its first argument, so it is asked both ways; a sibling
    // page fails both tests and closes the balloon.
    if (vudo::g_owner != nullptr && vudo::g_owner != page && !::IsChild(page, vudo::g_owner) &&
        !::IsChild(vudo::g_owner, page))
        vudo::CloseOwned();
}
