#pragma once
// What the control settings push into each kind of skinned control. The controls themselves
// live above this library; each implements the interface named after it, and the settings
// find a control's kind by a checked cast to these interfaces. Pictures are borrowed: the
// picture cache or the dialog keeps owning them.

#include "gdi/gdi_handles.h"
#include "platform/core/win32_types.h"

#include <string>

class CWnd;

namespace vudo {

class ITsButtonST {
public:
    virtual void SetText(const std::wstring& text) = 0;
    virtual BOOL SetPicture(HBITMAP picture, int columns, int rows, BOOL resize) = 0;

protected:
    ~ITsButtonST() = default;
};

// Check boxes and radios that draw a box cell and their caption over the parent's background.
class IExCheckBox {
public:
    virtual void SetText(const std::wstring& text) = 0;
    virtual BOOL SetPicture(HBITMAP picture, int columns, int rows) = 0;
    virtual void SetParentBackground(HBITMAP picture) = 0;

protected:
    ~IExCheckBox() = default;
};

class IExRadio {
public:
    virtual void SetText(const std::wstring& text) = 0;
    virtual BOOL SetPicture(HBITMAP picture, int columns, int rows) = 0;
    virtual void SetParentBackground(HBITMAP picture) = 0;

protected:
    ~IExRadio() = default;
};

class ITsStaticBasic {
public:
    virtual BOOL SetPicture(HBITMAP picture, int columns, int rows, BOOL resize) = 0;
    // A null owner means the static's parent.
    virtual void SetParentBackground(HBITMAP picture, CWnd* owner) = 0;

protected:
    ~ITsStaticBasic() = default;
};

// A static that draws its own text; format 0 keeps its current DrawText format.
class ITsStaticText {
public:
    virtual void SetText(const std::wstring& text, UINT format) = 0;

protected:
    ~ITsStaticText() = default;
};

class ITsEditBase {
public:
    virtual void SetBorderColor(COLORREF colour) = 0;

protected:
    ~ITsEditBase() = default;
};

class ITsSliderCtrl {
public:
    virtual void SetBackground(HBITMAP picture) = 0;
    virtual void SetThumbPicture(HBITMAP picture, int columns, int rows) = 0;
    virtual void SetParentBackground(HBITMAP picture, CWnd* owner) = 0;

protected:
    ~ITsSliderCtrl() = default;
};

class ITsComboBox {
public:
    virtual void SetBorderColor(COLORREF colour) = 0;
    virtual void SetBorder(BOOL draw) = 0;
    virtual BOOL SetArrowPicture(HBITMAP picture, int columns, int rows) = 0;
    // The closed box at the rectangle's left, top and width; a non-zero height becomes the
    // height of its selection field.
    virtual void SetWindowRect(const RECT* rect, BOOL unused) = 0;

protected:
    ~ITsComboBox() = default;
};

} // namespace vudo
