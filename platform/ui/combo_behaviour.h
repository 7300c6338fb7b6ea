#pragma once
// The standard combo box's behaviour (see combo_behaviour.cpp); its drop-down list is a window
// of its own that draws and picks the combo's items.

#include "ui/control_behaviours.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace platform::ui {

class ComboBehaviour : public QObject, public ControlBehaviour {
public:
    explicit ComboBehaviour(UiWindow& state);
    ~ComboBehaviour() override;

    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
    int AdjustHeight(int requested) override;

    // For the drop-down list.
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int ItemAt(int y) const;
    RECT ItemRect(int index, int width) const;
    int Hot() const { return hot_; }
    void SetHot(int index)
    {
        hot_ = index;
        hot_follows_field_ = false;
    }
    void DrawItem(HDC dc, int index, RECT rect, UINT state, HWND painted_for);
    void ShowList(bool show, bool accept);
    void Key(UINT key);
    // A list with more items than fit scrolls: by pixels, or just enough to show an item.
    void ScrollList(int pixels);
    void ShowInList(int index);
    // The part of the list in view, for its scroll bar: first and last pixel row shown, total.
    int ListScroll() const { return list_scroll_; }
    int ListContentHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // DrawItem with the combo box's font selected into the DC.
    void DrawItemWithFont(HDC dc, int index, RECT rect, UINT state);
    struct Item {
        std::wstring text;
        ULONG_PTR data = 0;
        int height = 0;
    };

    DWORD Style() const;
    DWORD Type() const;
    bool OwnerDrawn() const;
    bool HasStrings() const;
    void Notify(UINT code);
    UINT Measure(int index, ULONG_PTR data, UINT proposed);
    void MeasureNew(size_t index);
    size_t SortedPosition(const Item& item);
    LRESULT Insert(int index, LPARAM value, bool sort);
    void Delete(size_t index);
    int Find(int start, const std::wstring& text, bool exact) const;
    void Select(int index, bool notify);
    void SetFieldHeight(int height);
    void Refresh();
    RECT FieldRect() const;
    void Layout();
    void SelectInField(int start, int end);
    std::wstring Text() const;
    void Paint();
    static bool IsListKey(UINT key);
    void HandToField(Qt::Key key, Qt::KeyboardModifiers held);
    void TypeInField(wchar_t character);
    void SendToField(QKeyEvent& press);
    void FollowField();

    HWND window_;
    QPointer<QLineEdit> edit_;
    HWND list_ = nullptr;
    std::vector<Item> items_;
    int selection_ = -1;
    int hot_ = -1;
    bool hot_follows_field_ = false;  // the open list's highlight shows the item the typed text begins
    int chosen_before_drop_ = -1;  // what Escape in the open list goes back to
    int item_height_ = 16;
    int field_height_ = 18;
    int dropped_height_ = 100;
    int list_scroll_ = 0;  // pixels of the list scrolled out at the top
    bool measured_ = false;
    bool dropped_ = false;
    bool focused_ = false;
    bool field_has_key_ = false;  // the field is handling a key press of its own
};

std::unique_ptr<ControlBehaviour> MakeComboListBehaviour(UiWindow& list, ComboBehaviour& combo);

}  // namespace platform::ui
