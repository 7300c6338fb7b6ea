#include "Balloon.h"

#include "FontDefinitions.h"
#include "font_manager.h"

#include "gdi/CFont.h"

namespace vudo {

namespace {

IBalloonHost* g_host = nullptr;

constexpr unsigned kDefaultTimeoutMs = 2000;

HFONT FontHandle(int font_id)
{
    CFont* font = get_font_manager().get_font(font_id);
    return font == nullptr ? nullptr : font->GetSafeHandle();
}

IBalloonHost* Show(int x, int y, const std::wstring& title, HFONT title_font, const std::wstring& text,
                   HFONT text_font, unsigned timeout_ms)
{
    if (g_host == nullptr)
        return nullptr;
    g_host->ShowGlobalBalloon(BalloonContent{POINT{x, y}, title, text, title_font, text_font, nullptr,
                                             timeout_ms == 0 ? kDefaultTimeoutMs : timeout_ms, 0, 0, 0});
    return g_host;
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

void HideBalloon()
{
    if (vudo::g_host != nullptr)
        vudo::g_host->HideGlobalBalloon();
}
