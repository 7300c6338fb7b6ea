#pragma once

#include "CBalloonTipW.h"

#include "IBalloonHost.h"

// The balloon every window uses: a first text (the title place) and a second text below it in
// its own font. It is the process's balloon host.
class CExBalloonTipW : public CBalloonTipW, public vudo::IBalloonHost {
public:
    // Width and height both positive without autosize fix the content size; otherwise it is
    // measured from the texts.
    CExBalloonTipW* ShowGlobalBalloon(int x, int y, const std::wstring& text, const std::wstring& second,
                                      HFONT font, HFONT second_font, HBITMAP icon, UINT timeout_ms, int width,
                                      int height, BOOL autosize);
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override;
    void HideGlobalBalloon() override { HideBalloon(); }

protected:
    void DrawContent(CDC* dc) override;

private:
    SIZE Measure(const std::wstring& text, HFONT font, int wrap_width) const;

    bool m_measured = true;
    RECT m_secondRect{0, 0, 0, 0};
    std::wstring m_second;
    HFONT m_secondFont = nullptr;
};

// The process's balloon, made on first use. Release it (with its windows) before the windowing
// layer goes, at the end of the program.
CExBalloonTipW& GetGlobalBalloon();
void ReleaseGlobalBalloon();
CExBalloonTipW* ShowGlobalBalloon(int x, int y, const std::wstring& text, const std::wstring& second, HFONT font,
                                  HFONT second_font, HBITMAP icon, UINT timeout_ms, int width, int height,
                                  BOOL autosize);
void HideGlobalBalloon();
