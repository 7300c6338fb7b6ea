#pragma once

#include "CTsWTipCtrl.h"

#include "gdi/gdi_handles.h"
#include "ui/CDialog.h"

#include <string>
#include <vector>

class CDC;
class CFont;

// The base of every dialog, page and popup: its resource id is also its module id in the
// skin layout, so each control is skinned by (module id, control id). It keeps the skin
// background stretched once to the client size, hands that bitmap to the transparent children
// that paint the dialog's background behind themselves, and owns the tooltip of its controls.
class CDialogBase : public CDialog {
public:
    CDialogBase(UINT resource_id, CWnd* parent);
    ~CDialogBase() override;

    int GetModuleId() const { return m_moduleId; }

    // Background.
    void SetBkBitmap(HBITMAP picture, bool resize);
    void ResizeToBitmap(HBITMAP picture);
    void RenderBackground();
    HBITMAP GetSkinPicture() const { return m_skinPicture; }
    HBITMAP GetRenderedBackground() const { return m_rendered; }
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Geometry; invalid windows give the empty rectangle.
    RECT GetChildRect(CWnd* child) const;
    RECT GetWndScreenRect(CWnd* wnd) const;
    RECT GetClientArea() const;
    RECT GetClientScreenRect() const;
    RECT GetWindowRectInClient(CWnd* wnd) const;
    RECT GetWindowArea() const;
    void InflateChild(CWnd* child, int dl, int dt, int dr, int db);
    void OffsetChild(CWnd* child, int dx, int dy);
    void OffsetChildById(int id, int dx, int dy);
    void ScaleChildPosition(CWnd* child, double sx, double sy);

    // Single skin steps.
    void ApplyCtrlRect(CWnd* ctrl);
    void SetCtrlRect(CWnd* ctrl, const RECT& rect);
    void ApplyCtrlText(CWnd* ctrl, int value);
    void SetCtrlText(CWnd* ctrl, const std::wstring& text, int value);
    void ApplyCtrlFont(CWnd* ctrl, int font_id);
    void SetCtrlFont(CWnd* ctrl, CFont* font);
    void ApplyCtrlPictures(CWnd* ctrl, int columns, int rows);
    void SetCtrlPictures(CWnd* ctrl, HBITMAP picture, int columns, int rows);
    void ApplyCtrlPicture2(CWnd* ctrl);
    void SetCtrlBorderColor(CWnd* ctrl, COLORREF colour);
    void AddTransparentCtrl(CWnd* ctrl);
    void ApplyCtrlTips(CWnd* ctrl);
    void AddCtrlTip(CWnd* ctrl, const std::wstring& text);

    // Skin operations: the steps in a fixed order per kind of control.
    void SkinCtrl(CWnd* ctrl, int columns, int rows, int font_id);
    void SkinButton(CWnd* ctrl, int columns, int rows);
    void SkinCheckBox(CWnd* ctrl, int columns, int rows);
    void SkinRadio(CWnd* ctrl, int columns, int rows);
    void SkinEditEx(CWnd* ctrl, COLORREF border);
    void SkinEdit(CWnd* ctrl);
    void SkinStaticEx(CWnd* ctrl, int value);
    void SkinStatic(CWnd* ctrl);
    void SkinComboBoxEx(CWnd* ctrl, int columns, int rows, COLORREF border);
    void SkinComboBox(CWnd* ctrl, int columns, int rows);
    void SkinSlider(CWnd* ctrl);
    void SkinGenericCtrl(CWnd* ctrl);
    void SkinGenericCtrlById(int id);
    void SkinAndHideCtrl(int id);
    void SkinView(CWnd* ctrl, int a, int b);

    // Message boxes owned by this dialog.
    int ShowMessage(const std::wstring& text, int flags);
    int ShowMessageTitled(const std::wstring& text, const std::wstring& title, int flags);
    // A balloon at the control, its tail on the control's edge; time-out 0 means 2000 ms. It
    // closes when this window is hidden or another page or popup opens. With `focus` the control
    // takes the focus, when it is shown and the focus is in this window or nowhere.
    void ShowCtrlBalloon(CWnd* ctrl, const std::wstring& text, bool focus, unsigned timeout_ms);

    CTsWTipCtrl& GetTooltip() { return m_tooltip; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    virtual void DrawBackground(CDC* dc);

private:
    void DeleteRendered();
    HWND ValidWindow() const;
    bool UserWorksIn(const CWnd* ctrl) const;

    int m_moduleId;
    HBITMAP m_skinPicture = nullptr;  // the picture cache's
    HBITMAP m_rendered = nullptr;     // ours
    CTsWTipCtrl m_tooltip;
    std::vector<CWnd*> m_transparent;
};

