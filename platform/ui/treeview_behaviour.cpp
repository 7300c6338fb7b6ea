// The tree view: items in a hierarchy, each with a label, images, a state and a value of the
// program's, drawn one per line with buttons to expand and collapse, optional check boxes
// (TVS_CHECKBOXES: state image 1 unchecked, 2 checked) and the parent's custom drawing.
// TVIS_SELECTED is a state bit of each item that the program may set on many items; the caret
// is the one item the tree itself calls selected, moved by clicks, keys and TVM_SELECTITEM with
// TVN_SELCHANGINGW (refusable) and TVN_SELCHANGEDW. Item handles are never reused. Lines that do
// not fit, and labels wider than the tree (unless TVS_NOHSCROLL), scroll under bars of their own.

#include "gdi/CDC.h"
#include "ui/child_scroll_bars.h"
#include "ui/common_controls.h"
#include "ui/control_behaviours.h"
#include "ui/image_list.h"
#include "ui/kept_widest.h"
#include "ui/keyboard_cues.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <map>
#include <vector>

namespace platform::ui {

namespace {

constexpr int kDefaultIndent = 19;
// Added on each side of the text, so a label is 6 pixels wider than the text it holds.
constexpr int kLabelPadding = 3;
// Lines scrolled for each wheel step of 120.
constexpr int kTreeWheelLines = 3;
constexpr int kTreeHorizontalStep = 10;
// The number of an item's state image sits in its state from bit 12 up: image 1 is 0x1000 and
// image 2 is 0x2000.
constexpr UINT kCheckShift = 12;

// Shared by all trees in the process, so two trees do not hand out the same handle. Starting at
// 0x100 keeps null free to mean "no item", which Find and the caret rely on.
std::atomic<ULONG_PTR> next_item{0x100};

// One item. The tree's nodes_ map owns it; parent and children are plain pointers into that map.
// Items at the top level point to the tree's hidden root_, and only root_ itself has a null
// parent, which is how the walks upwards know where to stop.
struct Node {
    HTREEITEM handle = nullptr;
    Node* parent = nullptr;
    std::vector<Node*> children;
    std::wstring text;
    int image = 0;
    int selected_image = 0;
    // Once an item has children, TVIS_EXPANDED must change through SetExpanded, which also counts
    // the lines below in or out. Writing the bit alone would leave shown_ and widest_ out of step
    // with what is visible.
    UINT state = 0;
    LPARAM data = 0;
    int has_children = 0;  // cChildren: 1 shows a button without children
    // Mutable because AcrossOf fills it in while laying out a const node.
    mutable int text_width = -1;  // measured when first needed, again after the text or the font changes
    int counted_right = -1;  // the right end the kept widest holds for this line while it shows, else -1
};

// What every line's right end depends on besides the line's own level, state image and label.
struct Ruler {
    DWORD style = 0;  // the bits of the window's style that move labels
    int indent = 0;
    int state_width = 0;  // of a line with a state image
    int image_width = 0;  // with the gap before the label
    bool operator==(const Ruler&) const = default;
};

// A line's parts from its left end, unscrolled.
struct Across {
    int state_left = 0;
    int icon_left = 0;
    int label_left = 0;
    int label_right = 0;
};

// Geometry of one line, in client coordinates.
struct Line {
    int top = 0;
    int bottom = 0;
    int button_left = 0;  // the indent ends here; the button spans one indent
    int state_left = 0;
    int icon_left = 0;
    int label_left = 0;
    int label_right = 0;
};

// Handle turns each message into a call on the items, the caret, the scrolling or the painting. A
// change that can alter the number or width of the lines ends in Clamp, which refits the scroll
// bars, and then in Redraw. NotifyParent runs the program's own code in the middle of several
// methods, and that code may delete items, so those methods keep the handle and look the node up
// again afterwards.
class TreeViewBehaviour : public ControlBehaviour {
public:
    explicit TreeViewBehaviour(HWND window) : window_(window), bars_(window) {}

    // True means the message is answered with result. False lets the default handling go on, also
    // after the tree has done its own part, as for WM_SETFONT, WM_SIZE and the focus messages.
    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case TVM_INSERTITEMW: result = reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCTW*>(lparam))); return true;
        case TVM_DELETEITEM: result = Delete(reinterpret_cast<HTREEITEM>(lparam)); return true;
        case TVM_EXPAND: result = Expand(Find(reinterpret_cast<HTREEITEM>(lparam)), static_cast<UINT>(wparam)); return true;
        case TVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            // The caller passes the item's handle in the first bytes of the rectangle that
            // receives the answer. It is read into a by-value argument before ItemRect writes over
            // it.
            result = rect != nullptr ? ItemRect(*reinterpret_cast<HTREEITEM*>(rect), wparam != 0, *rect) : FALSE;
            return true;
        }
        case TVM_GETCOUNT: result = static_cast<LRESULT>(nodes_.size()); return true;
        case TVM_GETINDENT: result = indent_; return true;
        case TVM_SETINDENT:
            // An indent below 1 is raised to 1. The kept widths need no explicit recount here:
            // Clamp asks for the widest line, and Widest notices that the indent differs from the
            // one they were measured with.
            indent_ = std::max(static_cast<int>(wparam), 1);
            Clamp();
            Redraw();
            return true;
        case TVM_GETIMAGELIST: result = reinterpret_cast<LRESULT>(wparam == TVSIL_STATE ? state_images_ : images_); return true;
        case TVM_SETIMAGELIST: {
            // Any kind other than TVSIL_STATE means the normal images. The previous list is handed
            // back and the tree destroys neither. Image sizes set both the row height and where
            // labels start, hence the full Remeasure.
            HIMAGELIST& slot = wparam == TVSIL_STATE ? state_images_ : images_;
            result = reinterpret_cast<LRESULT>(std::exchange(slot, reinterpret_cast<HIMAGELIST>(lparam)));
            Remeasure();
            return true;
        }
        case TVM_GETNEXTITEM: result = reinterpret_cast<LRESULT>(Next(reinterpret_cast<HTREEITEM>(lparam), static_cast<UINT>(wparam))); return true;
        case TVM_SELECTITEM: result = Select(static_cast<UINT>(wparam), reinterpret_cast<HTREEITEM>(lparam)); return true;
        case TVM_GETVISIBLECOUNT: result = LinesPerPage(); return true;
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lparam);
            result = info != nullptr ? reinterpret_cast<LRESULT>(HitTest(*info)) : 0;
            return true;
        }
        case TVM_ENSUREVISIBLE: result = EnsureVisible(Find(reinterpret_cast<HTREEITEM>(lparam))); return true;
        case TVM_SETITEMHEIGHT: {
            // The old height is the answer, so it is read before Remeasure replaces it.
            result = item_height_;
            // The signed cast makes -1 arrive as a negative number, and Remeasure then goes back
            // to the height derived from the font and images. A positive value such as 24 is used
            // as it stands.
            fixed_height_ = static_cast<int>(static_cast<SHORT>(LOWORD(wparam)));
            Remeasure();
            return true;
        }
        case TVM_GETITEMHEIGHT: result = item_height_; return true;
        case TVM_SETBKCOLOR: result = static_cast<LRESULT>(std::exchange(bk_colour_, static_cast<COLORREF>(lparam))); Redraw(); return true;
        case TVM_GETBKCOLOR: result = static_cast<LRESULT>(bk_colour_); return true;
        case TVM_SETTEXTCOLOR: result = static_cast<LRESULT>(std::exchange(text_colour_, static_cast<COLORREF>(lparam))); Redraw(); return true;
        case TVM_GETTEXTCOLOR: result = static_cast<LRESULT>(text_colour_); return true;
        case TVM_GETITEMSTATE: {
            const Node* node = Find(reinterpret_cast<HTREEITEM>(wparam));
            result = node != nullptr ? (node->state & static_cast<UINT>(lparam)) : 0;
            return true;
        }
        case TVM_GETITEMW: result = GetItem(reinterpret_cast<TVITEMW*>(lparam)); return true;
        case TVM_SORTCHILDREN: result = SortChildren(ParentOf(reinterpret_cast<HTREEITEM>(lparam)), wparam != 0); return true;
        case TVM_SETITEMW: result = SetItem(reinterpret_cast<const TVITEMW*>(lparam)); return true;
        case WM_SETFONT:
            // The generic default keeps the font only after this: the lines are measured in the new one.
            if (UiWindow* state = FindUiWindow(window))
                state->font = reinterpret_cast<HFONT>(wparam);
            Remeasure();
            return false;
        case WM_SIZE: Clamp(); return false;
        case WM_LBUTTONDOWN: Press(PointOf(lparam)); return true;
        case WM_RBUTTONDOWN: {
            NMHDR note{};
            // A right press only tells the parent; the caret stays where it is.
            NotifyParent(window, note, NM_RCLICK);
            return true;
        }
        case WM_LBUTTONDBLCLK: DoubleClick(PointOf(lparam)); return true;
        case WM_KEYDOWN: Key(static_cast<UINT>(wparam)); return true;
        case WM_GETDLGCODE: result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        case WM_SETFOCUS:
        // The selection colours and the focus rectangle depend on the focus, so both changes
        // repaint.
        case WM_KILLFOCUS: Redraw(); return false;
        case WM_VSCROLL: VScroll(LOWORD(wparam), static_cast<SHORT>(HIWORD(wparam))); return true;
        case WM_HSCROLL: HScroll(LOWORD(wparam), HIWORD(wparam)); return true;
        // Turning the wheel away from the user gives a positive delta: 120 moves the first line up
        // by 3, and -240 moves it down by 6. ScrollTo keeps the result in range.
        case WM_MOUSEWHEEL: ScrollTo(top_ - static_cast<short>(HIWORD(wparam)) / 120 * kTreeWheelLines); return true;
        case WM_ENABLE: Redraw(); return true;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            CDC::FromHandle(reinterpret_cast<HDC>(wparam))->FillSolidRect(&client, Background());
            result = TRUE;
            return true;
        }
        case WM_PAINT:
            PaintWith(window, wparam, [&](HDC dc) {
                Paint(dc);
                bars_.PaintCorner(dc);
            });
            return true;
        default: return false;
        }
    }

private:
    // ---- items ----
    Node* Find(HTREEITEM item)
    {
        const auto it = nodes_.find(item);
        return it == nodes_.end() ? nullptr : it->second.get();
    }

    Node* ParentOf(HTREEITEM item)
    {
        // Null and TVI_ROOT both name the hidden root. An unknown handle gives null, which the
        // callers treat as failure.
        return item == nullptr || item == TVI_ROOT ? &root_ : Find(item);
    }

    // Builds the node, links it among its siblings, hands its ownership to nodes_ and counts its
    // line if it shows. Returns null when there is no data or the parent is unknown. Callback text
    // is not kept: such an item has an empty label.
    HTREEITEM Insert(const TVINSERTSTRUCTW* insert)
    {
        if (insert == nullptr)
            return nullptr;
        Node* parent = ParentOf(insert->hParent);
        if (parent == nullptr)
            return nullptr;
        auto node = std::make_unique<Node>();
        node->handle = reinterpret_cast<HTREEITEM>(next_item.fetch_add(1));
        node->parent = parent;
        // Every item of a check box tree starts unchecked. A state given by the caller replaces
        // this only if its stateMask covers the state image bits.
        if (GetWindowLongW(window_, GWL_STYLE) & TVS_CHECKBOXES)
            node->state = 1u << kCheckShift;
        const TVITEMW& item = insert->item;
        if ((item.mask & TVIF_TEXT) && item.pszText != nullptr && item.pszText != LPSTR_TEXTCALLBACKW) {
            node->text = item.pszText;
            // This may remeasure the whole tree. The new node is not linked yet, so it is left out
            // of that recount and ShowLine counts it once further down.
            RoomFor(node->text);
        }
        if (item.mask & TVIF_IMAGE)
            node->image = item.iImage;
        if (item.mask & TVIF_SELECTEDIMAGE)
            node->selected_image = item.iSelectedImage;
        if (item.mask & TVIF_PARAM)
            node->data = item.lParam;
        // Only the bits in stateMask are taken over, and TVIS_FOCUSED is dropped even when the
        // mask asks for it.
        if (item.mask & TVIF_STATE)
            node->state = (node->state & ~item.stateMask) | (item.state & item.stateMask & ~TVIS_FOCUSED);
        if (item.mask & TVIF_CHILDREN)
            node->has_children = item.cChildren;
        auto& siblings = parent->children;
        auto at = siblings.end();
        if (insert->hInsertAfter == TVI_FIRST) {
            at = siblings.begin();
        } else if (insert->hInsertAfter == TVI_SORT) {
            // Goes before the first sibling with a greater label, so an equal label lands after
            // those already there. The place is only right if the siblings are in order already.
            at = std::find_if(siblings.begin(), siblings.end(), [&](const Node* n) { return n->text > node->text; });
        } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr) {
            const auto after = std::find_if(siblings.begin(), siblings.end(),
                                            [&](const Node* n) { return n->handle == insert->hInsertAfter; });
            // When hInsertAfter is not among the siblings, the item goes to the end.
            if (after != siblings.end())
                at = after + 1;
        }
        Node* made = node.get();
        siblings.insert(at, made);
        nodes_.emplace(made->handle, std::move(node));
        // An item under a collapsed ancestor adds no line, so count and widths stay as they are
        // until SetExpanded opens that ancestor.
        if (IsVisible(made)) {
            ShowLine(made);
            Clamp();
        }
        Redraw();
        return made->handle;
    }

    LRESULT Delete(HTREEITEM item)
    {
        // Null and TVI_ROOT clear the whole tree. The bars are refitted once after all the
        // removals and not for each item.
        if (item == nullptr || item == TVI_ROOT) {
            while (!root_.children.empty())
                Remove(root_.children.back());
        } else {
            Node* node = Find(item);
            if (node == nullptr)
                return FALSE;
            Remove(node);
        }
        Clamp();
        Redraw();
        return TRUE;
    }

    // Deletes an item with everything below it, children before their parent and the last child
    // first. Each one is announced with TVN_DELETEITEMW while it still exists, so the program can
    // release the value it stored there. The node is gone on return, and callers must not use the
    // pointer again.
    void Remove(Node* node)
    {
        while (!node->children.empty())
            Remove(node->children.back());
        NMTREEVIEWW note{};
        note.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        note.itemOld.hItem = node->handle;
        note.itemOld.lParam = node->data;
        NotifyParent(window_, note.hdr, TVN_DELETEITEMW);
        // The caret and the drop target must not name a deleted item. No TVN_SELCHANGEDW is sent
        // for a caret lost this way.
        if (caret_ == node->handle)
            caret_ = nullptr;
        if (drop_ == node->handle)
            drop_ = nullptr;
        HideLine(node);
        // From the end, where a removal of all the children finds each at once.
        auto& siblings = node->parent->children;
        // A reverse iterator's base() lies one past the element it refers to, so one is subtracted
        // to erase the node itself.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), node).base() - 1);
        nodes_.erase(node->handle);
    }

    // A program can set has_children to 1 to show a button first, and insert the children when
    // TVN_ITEMEXPANDINGW arrives.
    static bool HasButton(const Node& node) { return !node.children.empty() || node.has_children == 1; }

    // Asks the parent with TVN_ITEMEXPANDINGW, which a nonzero answer refuses, changes the state,
    // then reports TVN_ITEMEXPANDEDW. Returns FALSE for an unknown item, one without a button, or
    // a refusal.
    LRESULT Expand(Node* node, UINT code)
    {
        if (node == nullptr || !HasButton(*node))
            return FALSE;
        const bool expanded = (node->state & TVIS_EXPANDED) != 0;
        const UINT action = code & 0x3;
        // The low two bits hold the action and the reset flag lies above them. With TVE_COLLAPSE
        // and TVE_COLLAPSERESET together the action is still a collapse.
        const bool expand = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
        // Already in the wanted state: nothing is sent and the call succeeds. A reset goes on even
        // for a collapsed item, because its children still have to be removed.
        if (expand == expanded && !(code & TVE_COLLAPSERESET))
            return TRUE;
        NMTREEVIEWW note{};
        note.action = expand ? TVE_EXPAND : (code & (TVE_COLLAPSE | TVE_COLLAPSERESET));
        note.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        note.itemNew.hItem = node->handle;
        note.itemNew.state = node->state;
        note.itemNew.lParam = node->data;
        const HTREEITEM handle = node->handle;
        // The parent may insert children or delete this very item while it handles the message, so
        // the node is looked up again. Children inserted now are still hidden, and SetExpanded
        // counts them.
        if (NotifyParent(window_, note.hdr, TVN_ITEMEXPANDINGW) != 0 || (node = Find(handle)) == nullptr)
            return FALSE;
        SetExpanded(node, expand);
        if (expand) {
            node->state |= TVIS_EXPANDEDONCE;
        } else {
            // A reset forgets that the item was ever expanded and deletes its children, so the
            // next expand can fill it afresh. SetExpanded has already closed the item, so their
            // lines are no longer counted.
            if (code & TVE_COLLAPSERESET) {
                node->state &= ~TVIS_EXPANDEDONCE;
                while (!node->children.empty())
                    Remove(node->children.back());
            }
        }
        Clamp();
        Redraw();
        NMTREEVIEWW done{};
        done.action = note.action;
        done.itemNew = note.itemNew;
        // The second message carries the state after the change, unless a handler has deleted the
        // item in the meantime; then the earlier state stands.
        if ((node = Find(handle)) != nullptr)
            done.itemNew.state = node->state;
        NotifyParent(window_, done.hdr, TVN_ITEMEXPANDEDW);
        // The caret does not stay hidden: the collapsed item takes it.
        if (!expand && caret_ != nullptr && !IsVisible(Find(caret_)) && Find(handle) != nullptr)
            SelectCaret(handle, TVC_UNKNOWN);
        return TRUE;
    }

    // By label, the order of equal labels kept.
    LRESULT SortChildren(Node* parent, bool recurse)
    {
        if (parent == nullptr)
            return FALSE;
        std::stable_sort(parent->children.begin(), parent->children.end(),
                         [](const Node* a, const Node* b) { return a->text < b->text; });
        if (recurse) {
            for (Node* child : parent->children)
                SortChildren(child, true);
        }
        // Sorting changes neither the number of lines nor their widths, so the scroll bars stay as
        // they are. The first line keeps its index, though another item may now stand there.
        Redraw();
        return TRUE;
    }

    LRESULT GetItem(TVITEMW* item)
    {
        const Node* node = item != nullptr ? Find(item->hItem) : nullptr;
        if (node == nullptr)
            return FALSE;
        if (item->mask & TVIF_TEXT)
            CopyOut(node->text, item->pszText, item->cchTextMax);
        if (item->mask & TVIF_IMAGE)
            item->iImage = node->image;
        if (item->mask & TVIF_SELECTEDIMAGE)
            item->iSelectedImage = node->selected_image;
        if (item->mask & TVIF_PARAM)
            item->lParam = node->data;
        if (item->mask & TVIF_STATE)
            item->state = node->state & item->stateMask;
        // Real children always count. Without them the answer is 1 only if the program set
        // has_children to 1; any other value reads as 0.
        if (item->mask & TVIF_CHILDREN)
            item->cChildren = node->children.empty() ? (node->has_children == 1 ? 1 : 0) : 1;
        return TRUE;
    }

    LRESULT SetItem(const TVITEMW* item)
    {
        Node* node = item != nullptr ? Find(item->hItem) : nullptr;
        if (node == nullptr)
            return FALSE;
        if (item->mask & TVIF_TEXT) {
            // The old width has to leave the kept widest before the text changes, and the new one
            // enters it afterwards. Setting text_width to -1 makes AcrossOf measure the new label.
            Restyle(node, [&] {
                node->text = item->pszText != nullptr && item->pszText != LPSTR_TEXTCALLBACKW ? item->pszText : L"";
                node->text_width = -1;
            });
            RoomFor(node->text);
            Clamp();
        }
        if (item->mask & TVIF_IMAGE)
            node->image = item->iImage;
        if (item->mask & TVIF_SELECTEDIMAGE)
            node->selected_image = item->iSelectedImage;
        if (item->mask & TVIF_PARAM)
            node->data = item->lParam;
        if (item->mask & TVIF_STATE) {
            const UINT mask = item->stateMask & ~TVIS_FOCUSED;
            const UINT state = (node->state & ~mask) | (item->state & mask);
            // SetExpanded must come before the whole state is stored. If the new bits were written
            // first, it would find the item already in the wanted state and leave the lines below
            // uncounted.
            SetExpanded(node, (state & TVIS_EXPANDED) != 0);
            Restyle(node, [&] { node->state = state; });  // a state image moves the label
            Clamp();
        }
        if (item->mask & TVIF_CHILDREN)
            node->has_children = item->cChildren;
        Redraw();
        return TRUE;
    }

    // ---- walks ----
    bool IsVisible(const Node* node) const
    {
        // Visible means that every ancestor is expanded; the line may still be scrolled out of
        // view. The walk stops at root_, whose own state is never asked.
        if (node == nullptr)
            return false;
        for (const Node* p = node->parent; p != &root_; p = p->parent) {
            if (!(p->state & TVIS_EXPANDED))
                return false;
        }
        return true;
    }

    // Lists the shown lines from top to bottom, and top_ is an index into this list. Children go
    // on the stack in reverse so that the first comes off first: with A expanded over a1 and a2,
    // followed by B, the result is A, a1, a2, B. Each call walks all the shown lines.
    std::vector<Node*> Visible()
    {
        std::vector<Node*> out;
        out.reserve(nodes_.size());
        std::vector<Node*> stack(root_.children.rbegin(), root_.children.rend());
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            out.push_back(node);
            if (node->state & TVIS_EXPANDED)
                stack.insert(stack.end(), node->children.rbegin(), node->children.rend());
        }
        return out;
    }

    // ---- the lines shown ----
    // Their count and their widest right end are kept as lines show and hide, so that an insert,
    // a removal, an expand or a new label costs the lines it changes and not a walk of them all.
    void ShowLine(Node* node)
    {
        // Must run once for each line that starts to show; a second call without HideLine in
        // between would count the line twice.
        node->counted_right = AcrossOf(*node, ruler_).label_right;
        widest_.Add(node->counted_right);
        ++shown_;
    }

    void HideLine(Node* node)
    {
        // -1 means the line is not counted, so hiding it again does nothing. What is taken out is
        // the stored number and not a new measurement, since widest_ must lose exactly the value
        // it was given.
        if (node->counted_right < 0)
            return;
        widest_.Remove(node->counted_right);
        node->counted_right = -1;
        --shown_;
    }

    // The lines that show below a shown node while it is expanded.
    template <class Visit>
    void ForEachLineBelow(Node* node, const Visit& visit)
    {
        if (!(node->state & TVIS_EXPANDED))
            return;
        // The order of the visits does not matter for counting, so the children are pushed as they
        // come. A collapsed item is visited itself, but nothing below it.
        std::vector<Node*> stack(node->children.begin(), node->children.end());
        while (!stack.empty()) {
            Node* line = stack.back();
            stack.pop_back();
            visit(line);
            if (line->state & TVIS_EXPANDED)
                stack.insert(stack.end(), line->children.begin(), line->children.end());
        }
    }

    // Opens or closes a node, the lines below it shown or hidden with it.
    void SetExpanded(Node* node, bool expanded)
    {
        if (((node->state & TVIS_EXPANDED) != 0) == expanded)
            return;
        const bool shown = IsVisible(node);
        // ForEachLineBelow visits nothing under a closed node. The lines are therefore hidden
        // before the bit flips and shown after it. If the node itself is not visible, no line
        // below it was or becomes counted, and only the bit changes.
        if (shown && !expanded)
            ForEachLineBelow(node, [&](Node* line) { HideLine(line); });
        node->state ^= TVIS_EXPANDED;
        if (shown && expanded)
            ForEachLineBelow(node, [&](Node* line) { ShowLine(line); });
    }

    // Changes what one line's width depends on.
    template <class Change>
    void Restyle(Node* node, const Change& change)
    {
        // A line that was not counted before stays uncounted, so this also works for items under a
        // collapsed parent.
        const bool shown = node->counted_right >= 0;
        HideLine(node);
        change();
        if (shown)
            ShowLine(node);
    }

    // After a change of what every line's width depends on.
    void RecountLines()
    {
        // The ruler is renewed first because ShowLine measures with it.
        ruler_ = CurrentRuler();
        widest_.Clear();
        shown_ = 0;
        // The marks are reset directly and not through HideLine: widest_ is already empty, and
        // taking the old values out of it would be wrong.
        for (auto& [handle, node] : nodes_)
            node->counted_right = -1;
        for (Node* line : Visible())
            ShowLine(line);
    }

    // The right end of the longest label, unscrolled. A style changed under the tree is found here.
    int Widest()
    {
        // A new tree also passes here: its default ruler has an indent of 0, so the first call
        // finds a difference and measures.
        if (CurrentRuler() != ruler_)
            RecountLines();
        return widest_.Widest();
    }

    int VisibleIndex(const Node* node)
    {
        // Null and hidden items give -1, which callers treat as "no line".
        if (!IsVisible(node))
            return -1;
        const std::vector<Node*> lines = Visible();
        const auto it = std::find(lines.begin(), lines.end(), node);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    // The line after a visible item: its first child when expanded, else the next sibling of
    // it or of its nearest ancestor that has one.
    const Node* NextVisible(const Node* node) const
    {
        if ((node->state & TVIS_EXPANDED) && !node->children.empty())
            return node->children.front();
        for (const Node* n = node; n != &root_; n = n->parent) {
            const auto& siblings = n->parent->children;
            const auto at = std::find(siblings.begin(), siblings.end(), n);
            if (at + 1 != siblings.end())
                return *(at + 1);
        }
        return nullptr;
    }

    // The line before a visible item: the last visible line under its previous sibling, else
    // its parent.
    const Node* PreviousVisible(const Node* node) const
    {
        const auto& siblings = node->parent->children;
        const auto at = std::find(siblings.begin(), siblings.end(), node);
        if (at == siblings.begin())
            return node->parent == &root_ ? nullptr : node->parent;
        const Node* last = *(at - 1);
        while ((last->state & TVIS_EXPANDED) && !last->children.empty())
            last = last->children.back();
        return last;
    }

    static int Level(const Node* node)
    {
        int level = 0;
        // Items at the top level are level 0, because their parent root_ has no parent. A child of
        // such an item is level 1.
        for (const Node* p = node->parent; p != nullptr && p->parent != nullptr; p = p->parent)
            ++level;
        return level;
    }

    HTREEITEM Next(HTREEITEM item, UINT code)
    {
        Node* node = Find(item);
        auto sibling = [&](int step) -> HTREEITEM {
            if (node == nullptr)
                return nullptr;
            const auto& siblings = node->parent->children;
            // The position is worked out as a signed number, so stepping back from the first
            // sibling gives -1 and fails the range check.
            const auto at = std::find(siblings.begin(), siblings.end(), node) - siblings.begin() + step;
            return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<size_t>(at)]->handle : nullptr;
        };
        switch (code) {
        case TVGN_ROOT: return root_.children.empty() ? nullptr : root_.children.front()->handle;
        case TVGN_NEXT: return sibling(1);
        case TVGN_PREVIOUS: return sibling(-1);
        case TVGN_PARENT: return node == nullptr || node->parent == &root_ ? nullptr : node->parent->handle;
        case TVGN_CHILD: {
            // With no item or TVI_ROOT this gives the first item at the top level, so a program
            // can start a walk without a handle.
            const Node* parent = item == nullptr || item == TVI_ROOT ? &root_ : node;
            return parent == nullptr || parent->children.empty() ? nullptr : parent->children.front()->handle;
        }
        case TVGN_FIRSTVISIBLE: {
            const std::vector<Node*> lines = Visible();
            return top_ < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(top_)]->handle : nullptr;
        }
        case TVGN_NEXTVISIBLE: {
            // Here too, visible means not inside a collapsed item. The neighbour may lie outside
            // the scrolled view, while TVGN_FIRSTVISIBLE answers with the line at the top of the
            // view.
            const Node* next = IsVisible(node) ? NextVisible(node) : nullptr;
            return next == nullptr ? nullptr : next->handle;
        }
        case TVGN_PREVIOUSVISIBLE: {
            const Node* previous = IsVisible(node) ? PreviousVisible(node) : nullptr;
            return previous == nullptr ? nullptr : previous->handle;
        }
        case TVGN_LASTVISIBLE: {
            const std::vector<Node*> lines = Visible();
            return lines.empty() ? nullptr : lines.back()->handle;
        }
        case TVGN_CARET: return caret_;
        case TVGN_DROPHILITE: return drop_;
        default: return nullptr;
        }
    }

    // ---- the caret ----
    LRESULT Select(UINT code, HTREEITEM item)
    {
        switch (code) {
        case TVGN_CARET: return SelectCaret(item, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            // Null is accepted and clears the highlight; an unknown handle leaves the present one
            // in place.
            if (item != nullptr && Find(item) == nullptr)
                return FALSE;
            drop_ = item;
            Redraw();
            return TRUE;
        case TVGN_FIRSTVISIBLE: {
            const int index = VisibleIndex(Find(item));
            if (index < 0)
                return FALSE;
            ScrollTo(index);
            return TRUE;
        }
        default: return FALSE;
        }
    }

    static TVITEMW Record(const Node* node)
    {
        TVITEMW record{};
        // Without a node the record stays all zero, which stands for "no item" in the selection
        // messages.
        if (node != nullptr) {
            record.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
            record.hItem = node->handle;
            record.state = node->state;
            record.lParam = node->data;
        }
        return record;
    }

    // The one way the caret is set: ask with TVN_SELCHANGINGW, move it, scroll to it, report with
    // TVN_SELCHANGEDW. A null item takes the caret away. Returns FALSE for an unknown item or when
    // the parent refuses.
    LRESULT SelectCaret(HTREEITEM item, UINT action)
    {
        Node* node = Find(item);
        if (item != nullptr && node == nullptr)
            return FALSE;
        // Selecting the caret again sends no message. It does not scroll the item into view
        // either.
        if (item == caret_)
            return TRUE;
        NMTREEVIEWW note{};
        note.action = action;
        note.itemOld = Record(Find(caret_));
        note.itemNew = Record(node);
        if (NotifyParent(window_, note.hdr, TVN_SELCHANGINGW) != 0)
            return FALSE;
        // The parent may have deleted the new item while it was asked.
        if (item != nullptr && (node = Find(item)) == nullptr)
            return FALSE;
        // Only the old caret loses its selected bit; items the program marked as selected through
        // their state keep theirs.
        if (Node* old = Find(caret_))
            old->state &= ~TVIS_SELECTED;
        caret_ = item;
        if (node != nullptr) {
            node->state |= TVIS_SELECTED;
            EnsureVisible(node);
        }
        Redraw();
        NMTREEVIEWW done{};
        done.action = action;
        // The record made before the change is used again, as the old item may no longer exist.
        // The new item is recorded afresh, so its state now includes TVIS_SELECTED.
        done.itemOld = note.itemOld;
        done.itemNew = Record(Find(item));
        NotifyParent(window_, done.hdr, TVN_SELCHANGEDW);
        return TRUE;
    }

    // ---- geometry ----
    // Rows hold the glyphs of the kinds of text the tree has held: a face's Chinese reaches past
    // its line, and measuring it loads the Chinese faces, which a tree of Latin names never needs.
    void RoomFor(const std::wstring& text)
    {
        // This goes one way: once a Chinese label has been seen the taller rows stay, even after
        // that label is gone, and no further text is examined.
        if (rows_sample_ == LineSample::kChinese ||
            CharactersOf(QString::fromStdWString(text)).sample != LineSample::kChinese)
            return;
        rows_sample_ = LineSample::kChinese;
        Remeasure();
    }

    // Needed after a change of font, images or fixed height. It works out the row height, drops
    // the measured text widths and recounts the lines. With a line height of 15, a reach of 17 and
    // 32-pixel images the candidates are 17, 19, 16 and 32, so rows are 32 high.
    void Remeasure()
    {
        // The deepest descenders reach past a face's line: the row holds them, off its last
        // pixel row, where an owner draws the line between rows.
        int height = std::max({LineHeight(window_) + 2, ReachHeight(window_, rows_sample_) + 2, 16});
        int cx = 0, cy = 0;
        if (images_ != nullptr && ImageList_GetIconSize(images_, &cx, &cy))
            height = std::max(height, cy);
        if (state_images_ != nullptr && ImageList_GetIconSize(state_images_, &cx, &cy))
            height = std::max(height, cy);
        // Set before the recount, since without state images a check box column is as wide as a
        // row is high.
        item_height_ = fixed_height_ > 0 ? fixed_height_ : height;
        for (auto& [handle, node] : nodes_)
            node->text_width = -1;
        RecountLines();
        Clamp();
        Redraw();
    }

    RECT Client() const
    {
        RECT client;
        GetClientRect(window_, &client);
        return client;
    }

    // Counts the rows that fit whole: a view 100 high with rows of 18 holds 5. It is at least 1,
    // so that paging and scrolling also work out in a tiny window.
    int LinesPerPage() const { return std::max(1, static_cast<int>(bars_.View().bottom) / std::max(1, item_height_)); }

    int ContentRight() const { return static_cast<int>(bars_.View().right); }

    Ruler CurrentRuler() const
    {
        Ruler ruler;
        ruler.style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)) & (TVS_LINESATROOT | TVS_CHECKBOXES);
        ruler.indent = indent_;
        int cx = 0, cy = 0;
        // State images set the width of their column. Without them, check boxes get a square cell
        // as high as the row, in which PaintLine draws the box.
        if (state_images_ != nullptr && ImageList_GetIconSize(state_images_, &cx, &cy))
            ruler.state_width = cx;
        else if (ruler.style & TVS_CHECKBOXES)
            ruler.state_width = item_height_;
        if (images_ != nullptr && ImageList_GetIconSize(images_, &cx, &cy))
            ruler.image_width = cx + 2;
        return ruler;
    }

    // Adds up the parts of a line from the left. With an indent of 19, TVS_LINESATROOT, a state
    // column of 18 and 16-pixel images, a checked item at level 1 has its state image at 38, its
    // icon at 56 and its label at 74. A text 50 wide ends the label at 130.
    Across AcrossOf(const Node& node, const Ruler& ruler) const
    {
        Across across;
        const int steps = Level(&node) + ((ruler.style & TVS_LINESATROOT) ? 1 : 0);
        across.state_left = steps * ruler.indent;
        across.icon_left = across.state_left + ((node.state & TVIS_STATEIMAGEMASK) != 0 ? ruler.state_width : 0);
        across.label_left = across.icon_left + ruler.image_width;
        if (node.text_width < 0)
            node.text_width = static_cast<int>(TextSize(window_, node.text).cx);
        across.label_right = across.label_left + node.text_width + 2 * kLabelPadding;
        return across;
    }

    Line LineOf(const Node& node, int index) const
    {
        const Across across = AcrossOf(node, CurrentRuler());
        Line line;
        line.top = (index - top_) * item_height_;
        line.bottom = line.top + item_height_;
        line.state_left = across.state_left - scroll_x_;
        // The button takes the indent just left of the state image. Without TVS_LINESATROOT a
        // top-level item has no indent of its own, so its button falls left of the window.
        line.button_left = line.state_left - indent_;
        line.icon_left = across.icon_left - scroll_x_;
        line.label_left = across.label_left - scroll_x_;
        line.label_right = across.label_right - scroll_x_;
        return line;
    }

    LRESULT ItemRect(HTREEITEM item, bool text_only, RECT& out)
    {
        Node* node = Find(item);
        const int index = VisibleIndex(node);
        if (index < 0)
            return FALSE;
        const Line line = LineOf(*node, index);
        // The whole line runs across the view whatever the scroll offset, while the label's
        // rectangle moves with it.
        out = text_only ? RECT{line.label_left, line.top, line.label_right, line.bottom}
                        : RECT{0, line.top, ContentRight(), line.bottom};
        return TRUE;
    }

    // Fills in both fields of info and returns the item. A point outside the window sets one flag
    // per side it lies beyond, so above and to the left can come together, and names no item.
    HTREEITEM HitTest(TVHITTESTINFO& info)
    {
        info.flags = 0;
        info.hItem = nullptr;
        const RECT client = Client();
        const POINT p = info.pt;
        if (p.y < 0)
            info.flags |= TVHT_ABOVE;
        if (p.y >= client.bottom)
            info.flags |= TVHT_BELOW;
        if (p.x < 0)
            info.flags |= TVHT_TOLEFT;
        if (p.x >= client.right)
            info.flags |= TVHT_TORIGHT;
        if (info.flags != 0)
            return nullptr;
        const std::vector<Node*> lines = Visible();
        const int index = top_ + p.y / std::max(1, item_height_);
        if (index >= static_cast<int>(lines.size())) {
            info.flags = TVHT_NOWHERE;
            return nullptr;
        }
        Node& node = *lines[static_cast<size_t>(index)];
        const Line line = LineOf(node, index);
        info.hItem = node.handle;
        // The parts are tested from left to right, each ending where the next begins. For a line
        // with the button at 19, state image at 38, icon at 56 and label from 74 to 130, x = 25
        // hits the button, 60 the icon and 140 the space to the right.
        if (p.x < line.button_left)
            info.flags = TVHT_ONITEMINDENT;
        else if (p.x < line.state_left)
            info.flags = HasButton(node) && (GetWindowLongW(window_, GWL_STYLE) & TVS_HASBUTTONS) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        else if (p.x < line.icon_left)
            info.flags = TVHT_ONITEMSTATEICON;
        else if (p.x < line.label_left)
            info.flags = TVHT_ONITEMICON;
        else if (p.x < line.label_right)
            info.flags = TVHT_ONITEMLABEL;
        else
            info.flags = TVHT_ONITEMRIGHT;
        return node.handle;
    }

    // ---- scrolling ----
    // Keeps the first line and the sideways offset inside what there is to show, and the bars
    // in step with them.
    void Clamp()
    {
        // Uses the kept count, so the tree is not walked for each change.
        const int count = shown_;
        const bool sideways = !(GetWindowLongW(window_, GWL_STYLE) & TVS_NOHSCROLL);
        // With TVS_NOHSCROLL the width counts as 0, which leaves no sideways range and brings
        // scroll_x_ back to 0.
        const int widest = sideways ? Widest() : 0;
        // The bars come first: LinesPerPage and ContentRight read the view from bars_, and the
        // limits below depend on both.
        bars_.Arrange(ChildScrollBars::Decide(Client(), 0, widest, count * item_height_));
        const int page = std::max(1, ContentRight());
        // The last page stays full: with 12 lines and 5 to a page, top_ goes no further than 7.
        // When all the lines fit it is 0.
        top_ = std::clamp(top_, 0, std::max(0, count - LinesPerPage()));
        scroll_x_ = std::clamp(scroll_x_, 0, std::max(0, widest - page));
        // The end of a scroll range is itself included, hence the count less 1.
        const SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, count - 1), static_cast<UINT>(LinesPerPage()), top_, top_};
        const SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, widest - 1), static_cast<UINT>(page), scroll_x_, scroll_x_};
        bars_.Show(vertical, horizontal);
    }

    void ScrollTo(int top)
    {
        const int old = top_;
        top_ = top;
        Clamp();
        // Compared after clamping, so scrolling on at either end does not repaint.
        if (top_ != old)
            Redraw();
    }

    // Opens the collapsed ancestors, which sends the expand messages for each, then scrolls just
    // far enough. Returns FALSE if the item is still hidden, as when the parent refuses one of the
    // expansions.
    LRESULT EnsureVisible(Node* node)
    {
        if (node == nullptr)
            return FALSE;
        for (Node* p = node->parent; p != &root_; p = p->parent) {
            if (!(p->state & TVIS_EXPANDED))
                Expand(p, TVE_EXPAND);
        }
        const int index = VisibleIndex(node);
        if (index < 0)
            return FALSE;
        if (index < top_)
            ScrollTo(index);
        else if (index >= top_ + LinesPerPage())
            ScrollTo(index - LinesPerPage() + 1);
        return TRUE;
    }

    void VScroll(UINT code, int thumb)
    {
        switch (code) {
        case SB_LINEUP: ScrollTo(top_ - 1); break;
        case SB_LINEDOWN: ScrollTo(top_ + 1); break;
        case SB_PAGEUP: ScrollTo(top_ - LinesPerPage()); break;
        case SB_PAGEDOWN: ScrollTo(top_ + LinesPerPage()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(thumb); break;
        case SB_TOP: ScrollTo(0); break;
        // There are never more shown lines than items, so this reaches the end or goes past it,
        // and ScrollTo brings it back.
        case SB_BOTTOM: ScrollTo(static_cast<int>(nodes_.size())); break;
        default: break;
        }
    }

    void HScroll(UINT code, int thumb)
    {
        if (GetWindowLongW(window_, GWL_STYLE) & TVS_NOHSCROLL)
            return;
        const int old = scroll_x_;
        switch (code) {
        case SB_LINELEFT: scroll_x_ -= kTreeHorizontalStep; break;
        case SB_LINERIGHT: scroll_x_ += kTreeHorizontalStep; break;
        case SB_PAGELEFT: scroll_x_ -= ContentRight(); break;
        case SB_PAGERIGHT: scroll_x_ += ContentRight(); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: scroll_x_ = thumb; break;
        case SB_LEFT: scroll_x_ = 0; break;
        // Goes past the largest offset on purpose; Clamp takes off the width of the page.
        case SB_RIGHT: scroll_x_ = Widest(); break;
        default: break;
        }
        Clamp();
        if (scroll_x_ != old)
            Redraw();
    }

    void Redraw() { InvalidateRect(window_, nullptr, TRUE); }

    // A disabled tree shows its items on the button face.
    COLORREF Background() const { return IsWindowEnabled(window_) ? bk_colour_ : GetSysColor(COLOR_BTNFACE); }

    // ---- input ----
    bool ToggleCheck(Node* node)
    {
        const UINT check = (node->state & TVIS_STATEIMAGEMASK) >> kCheckShift;
        // State image 0 means that this item has no check box.
        if (check == 0)
            return false;
        // Changes 1 to 2 and any other image to 1. The column is as wide for either, so no Restyle
        // is needed.
        node->state = (node->state & ~TVIS_STATEIMAGEMASK) | ((check == 1 ? 2u : 1u) << kCheckShift);
        Redraw();
        return true;
    }

    // A press on a button only expands or collapses and sends no NM_CLICK. One on the icon or
    // label moves the caret first, then the parent hears NM_CLICK, and a check box is toggled
    // last.
    void Press(POINT p)
    {
        if (GetFocus() != window_)
            SetFocus(window_);
        TVHITTESTINFO info{p, 0, nullptr};
        // Hit-tested before anything is sent: moving the caret can scroll the tree, and the point
        // would then lie on another line.
        const HTREEITEM item = HitTest(info);
        if (info.flags & TVHT_ONITEMBUTTON) {
            Expand(Find(item), TVE_TOGGLE);
            return;
        }
        if (info.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))
            SelectCaret(item, TVC_BYMOUSE);
        NMHDR note{};
        const LRESULT answer = NotifyParent(window_, note, NM_CLICK);
        // A nonzero answer from the parent keeps the check box as it is. The item is looked up
        // again because the parent may have deleted it.
        if (answer == 0 && (info.flags & TVHT_ONITEMSTATEICON) && (GetWindowLongW(window_, GWL_STYLE) & TVS_CHECKBOXES)) {
            if (Node* node = Find(item))
                ToggleCheck(node);
        }
    }

    void DoubleClick(POINT p)
    {
        TVHITTESTINFO info{p, 0, nullptr};
        const HTREEITEM item = HitTest(info);
        NMHDR note{};
        // The parent is asked first, and a nonzero answer stops the expand or collapse.
        if (NotifyParent(window_, note, NM_DBLCLK) == 0 && (info.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
            Expand(Find(item), TVE_TOGGLE);
    }

    void Key(UINT key)
    {
        // Enter is the parent's to act on, as on a double click; the parent may destroy the tree.
        if (key == VK_RETURN) {
            NMHDR note{};
            NotifyParent(window_, note, NM_RETURN);
            return;
        }
        const std::vector<Node*> lines = Visible();
        if (lines.empty())
            return;
        Node* caret = Find(caret_);
        // Without a caret, or with a hidden one, paging starts from the first line.
        const int index = std::max(0, VisibleIndex(caret));
        const int last = static_cast<int>(lines.size()) - 1;
        // Clamped, so keys that go past either end stop at the first or last line.
        auto go = [&](int to) { SelectCaret(lines[static_cast<size_t>(std::clamp(to, 0, last))]->handle, TVC_BYKEYBOARD); };
        // Ctrl with Up or Down scrolls the tree and leaves the caret where it is.
        if ((key == VK_UP || key == VK_DOWN) && (GetKeyState(VK_CONTROL) & 0x8000)) {
            ScrollTo(top_ + (key == VK_UP ? -1 : 1));
            return;
        }
        switch (key) {
        case VK_UP: go(caret == nullptr ? 0 : index - 1); break;
        case VK_DOWN: go(caret == nullptr ? 0 : index + 1); break;
        case VK_HOME: go(0); break;
        case VK_END: go(last); break;
        case VK_PRIOR: go(index - LinesPerPage() + 1); break;
        case VK_NEXT: go(index + LinesPerPage() - 1); break;
        case VK_LEFT:
            if (caret == nullptr)
                break;
            // Left closes an open item and otherwise goes to its parent. Right does the reverse:
            // it opens a closed item, and from an open one goes to its first child.
            if (caret->state & TVIS_EXPANDED)
                Expand(caret, TVE_COLLAPSE);
            else if (caret->parent != &root_)
                SelectCaret(caret->parent->handle, TVC_BYKEYBOARD);
            break;
        case VK_RIGHT:
            if (caret == nullptr || !HasButton(*caret))
                break;
            if (!(caret->state & TVIS_EXPANDED))
                Expand(caret, TVE_EXPAND);
            else if (!caret->children.empty())
                SelectCaret(caret->children.front()->handle, TVC_BYKEYBOARD);
            break;
        case VK_SPACE:
            if (caret != nullptr && (GetWindowLongW(window_, GWL_STYLE) & TVS_CHECKBOXES))
                ToggleCheck(caret);
            break;
        default: break;
        }
    }

    // ---- painting ----
    void Paint(HDC handle)
    {
        CDC& dc = *CDC::FromHandle(handle);
        const RECT client = Client();
        dc.FillSolidRect(&client, Background());  // also when painting into a caller's DC
        const bool focused = GetFocus() == window_;
        const bool cues = focused && ShowsFocusCues(window_);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
        NMTVCUSTOMDRAW whole{};
        whole.nmcd.hdc = handle;
        whole.nmcd.rc = client;
        whole.nmcd.dwDrawStage = CDDS_PREPAINT;
        // The parent's answer steers the rest: it may take over the whole painting, or ask to be
        // told of each line.
        const LRESULT answer = NotifyParent(window_, whole.nmcd.hdr, NM_CUSTOMDRAW);
        if (answer & CDRF_SKIPDEFAULT)
            return;
        // Listed only after the parent was asked, as its handler may have changed the items.
        const std::vector<Node*> lines = Visible();
        // One line more than fits whole, for the row cut off at the bottom edge.
        const int end = std::min(static_cast<int>(lines.size()), top_ + LinesPerPage() + 1);
        const int right = ContentRight();
        for (int i = top_; i < end; ++i) {
            const HTREEITEM handle_of_line = lines[static_cast<size_t>(i)]->handle;
            Node* node = Find(handle_of_line);
            if (node == nullptr)
                continue;
            // Without the focus a selected item is drawn as a plain one, unless TVS_SHOWSELALWAYS
            // is set.
            const bool shown_selected = (node->state & TVIS_SELECTED) && (focused || (style & TVS_SHOWSELALWAYS));
            NMTVCUSTOMDRAW item{};
            item.nmcd.hdc = handle;
            const Line line = LineOf(*node, i);
            item.nmcd.rc = RECT{0, line.top, right, line.bottom};
            item.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(node->handle);
            // With no caret yet the keys start at the first line: the focus shows there.
            const bool caret_line = caret_ != nullptr ? caret_ == node->handle : i == 0;
            item.nmcd.uItemState = (shown_selected ? CDIS_SELECTED : 0) | (focused && caret_line ? CDIS_FOCUS : 0) |
                                   (cues ? CDIS_SHOWKEYBOARDCUES : 0);
            item.nmcd.lItemlParam = node->data;
            item.clrText = shown_selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour_;
            item.clrTextBk = shown_selected ? GetSysColor(COLOR_HIGHLIGHT) : Background();
            item.iLevel = Level(node);
            LRESULT item_answer = CDRF_DODEFAULT;
            if (answer & CDRF_NOTIFYITEMDRAW) {
                item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
                item_answer = NotifyParent(window_, item.nmcd.hdr, NM_CUSTOMDRAW);
                // PaintLine reads the node, and the handler may have deleted it.
                if ((node = Find(handle_of_line)) == nullptr)
                    continue;
            }
            // Colours and state are read back from the record, so what the handler changed there
            // takes effect. Clearing CDIS_FOCUS, for example, leaves out the focus rectangle,
            // which needs both bits.
            if (!(item_answer & CDRF_SKIPDEFAULT))
                PaintLine(dc, *node, line, item.clrText, item.clrTextBk, (item.nmcd.uItemState & (CDIS_FOCUS | CDIS_SHOWKEYBOARDCUES)) == (CDIS_FOCUS | CDIS_SHOWKEYBOARDCUES));
            // Sent when asked for, even if the parent drew the line itself.
            if (item_answer & CDRF_NOTIFYPOSTPAINT) {
                item.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
                NotifyParent(window_, item.nmcd.hdr, NM_CUSTOMDRAW);
            }
        }
    }

    // Draws from back to front: the dotted lines, the button over their crossing, the state image
    // or check box, the icon, and the label with its text.
    void PaintLine(CDC& dc, const Node& node, const Line& line, COLORREF text, COLORREF back, bool focus)
    {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
        const COLORREF ink = GetSysColor(COLOR_BTNSHADOW);
        if (style & TVS_HASLINES)
            PaintLines(dc, node, line, ink);
        // The indent left of the item must reach into the window. At the top level without
        // TVS_LINESATROOT it ends at 0 or further left, so no button is drawn.
        if ((style & TVS_HASBUTTONS) && HasButton(node) && line.button_left + indent_ > 0) {
            const int cx = line.button_left + indent_ / 2;
            const int cy = (line.top + line.bottom) / 2;
            // A box of 9 by 9 pixels around the centre. Filling it clears the dotted lines behind
            // the sign, which is a minus, or a plus once the upright stroke is added for a closed
            // item.
            CRect box(cx - 4, cy - 4, cx + 5, cy + 5);
            dc.FillSolidRect(&box, Background());
            dc.Draw3dRect(&box, ink, ink);
            dc.FillSolidRect(cx - 2, cy, 5, 1, text_colour_);
            if (!(node.state & TVIS_EXPANDED))
                dc.FillSolidRect(cx, cy - 2, 1, 5, text_colour_);
        }
        const UINT check = (node.state & TVIS_STATEIMAGEMASK) >> kCheckShift;
        if (check != 0 && state_images_ != nullptr) {
            ImageList_Draw(state_images_, static_cast<int>(check), dc.GetSafeHdc(), line.state_left, line.top, ILD_TRANSPARENT);
        } else if (check != 0 && (style & TVS_CHECKBOXES)) {
            // At most 13 pixels, and smaller in low rows to leave a pixel above and below. In a
            // column 18 wide the box starts 2 pixels in.
            const int size = std::min(13, item_height_ - 2);
            const int x = line.state_left + (line.icon_left - line.state_left - size) / 2;
            const int y = line.top + (item_height_ - size) / 2;
            CRect box(x, y, x + size, y + size);
            dc.FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
            dc.Draw3dRect(&box, text_colour_, text_colour_);
            if (check == 2) {
                for (int k = 0; k < size - 6; ++k) {
                    const int px = x + 3 + k;
                    // The tick goes down for a third of its width and then up. In a box of 13 it
                    // has 7 columns, whose middles lie at y + 6, 7, 8, 7, 6, 5 and 4.
                    const int py = k < (size - 6) / 3 ? y + size / 2 + k : y + size / 2 + (size - 6) / 3 - (k - (size - 6) / 3);
                    dc.FillSolidRect(px, py - 1, 1, 3, text_colour_);
                }
            }
        }
        if (images_ != nullptr) {
            // The selected image follows the state bit alone, so it also shows while the tree
            // lacks the focus and the label is drawn plain.
            const int image = (node.state & TVIS_SELECTED) ? node.selected_image : node.image;
            ImageList_Draw(images_, image, dc.GetSafeHdc(), line.icon_left, line.top, node.state & TVIS_OVERLAYMASK);
        }
        CRect label(line.label_left, line.top, line.label_right, line.bottom);
        // An ordinary label needs no fill, since Paint has already laid the background. A drop
        // target is filled with the highlight colour whatever back says.
        if (back != Background() || drop_ == node.handle)
            dc.FillSolidRect(&label, drop_ == node.handle ? GetSysColor(COLOR_HIGHLIGHT) : back);
        if (focus) {
            DrawFocusRect(dc.GetSafeHdc(), &label);
        }
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(IsWindowEnabled(window_) ? text : GetSysColor(COLOR_GRAYTEXT));
        // Done after the fill and the focus rectangle, which both take in the padding.
        label.DeflateRect(kLabelPadding, 0);
        dc.DrawText(node.text, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    static bool HasNextSibling(const Node* node)
    {
        // The hidden root has no parent and so no sibling.
        return node->parent != nullptr && node->parent->children.back() != node;
    }

    // Dotted lines joining an item to its parent and siblings: across to the item, up to the
    // line above, down when a sibling follows, and a column for every ancestor with siblings
    // still to come. Items at the root are joined only with TVS_LINESATROOT.
    void PaintLines(CDC& dc, const Node& node, const Line& line, COLORREF ink)
    {
        const bool at_root = node.parent == &root_;
        if (at_root && !(GetWindowLongW(window_, GWL_STYLE) & TVS_LINESATROOT))
            return;
        auto dotted = [&](int x0, int y0, int x1, int y1) {
            // Every second pixel gives the dots. The upright and level strokes are calls in which
            // x or y does not change.
            for (int x = x0; x <= x1; x += 2)
                for (int y = y0; y <= y1; y += 2)
                    dc.SetPixel(x, y, ink);
        };
        const int cx = line.button_left + indent_ / 2;
        const int cy = (line.top + line.bottom) / 2;
        dotted(cx, cy, line.state_left - 2, cy);
        const bool first_at_root = at_root && root_.children.front() == &node;
        // The first item of the tree has nothing above it, so its upright starts at the middle.
        // The last among its siblings ends there.
        dotted(cx, first_at_root ? cy : line.top, cx, HasNextSibling(&node) ? line.bottom - 1 : cy);
        int x = cx;
        for (const Node* up = node.parent; up != &root_ && up != nullptr; up = up->parent) {
            // Each ancestor's column lies one indent further left. One that is the last of its
            // siblings gets no stroke, as nothing follows below it to be joined.
            x -= indent_;
            if (HasNextSibling(up) && (up->parent != &root_ || (GetWindowLongW(window_, GWL_STYLE) & TVS_LINESATROOT)))
                dotted(x, line.top, x, line.bottom - 1);
        }
    }

    HWND window_;
    ChildScrollBars bars_;
    // Stands above the top-level items and is never shown. It is not in nodes_, so no handle leads
    // to it.
    Node root_;
    // Owns the items. Each has its own allocation, so the pointers in parent and children hold
    // while others come and go.
    std::map<HTREEITEM, std::unique_ptr<Node>> nodes_;
    // Kept as a handle and not a pointer, so that Find can tell when the item is gone. The same
    // goes for drop_.
    HTREEITEM caret_ = nullptr;
    HTREEITEM drop_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HIMAGELIST state_images_ = nullptr;
    COLORREF bk_colour_ = GetSysColor(COLOR_WINDOW);
    COLORREF text_colour_ = GetSysColor(COLOR_WINDOWTEXT);
    int indent_ = kDefaultIndent;
    int item_height_ = 18;
    // 0 or less means that Remeasure derives the row height.
    int fixed_height_ = 0;
    LineSample rows_sample_ = LineSample::kLatin;
    // Index of the first line in view, counted over the shown lines.
    int top_ = 0;
    // Pixels by which the lines are shifted to the left.
    int scroll_x_ = 0;
    KeptWidest widest_;
    Ruler ruler_;  // what the kept right ends were measured with
    int shown_ = 0;  // visible lines
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeTreeViewBehaviour(UiWindow& window)
{
    return std::make_unique<TreeViewBehaviour>(window.handle);
}

}  // namespace platform::ui
