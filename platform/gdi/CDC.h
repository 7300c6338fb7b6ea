#pragma once
// The device-context object the drawing code is handed: wraps one HDC, which it deletes when it
// made it itself (CreateCompatibleDC) and leaves alone when it was attached.

#include "dc.h"

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL Attach(HDC dc);
    HDC Detach();
    // A memory DC compatible with the given one (null: the screen).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    HDC m_hDC = nullptr;

private:
    bool m_owned = false;
};
