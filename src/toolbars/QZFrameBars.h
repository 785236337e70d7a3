// The bars at the top of a client frame: for a client kind, its default bars ("Standard" 400 and,
// for some kinds, a second bar 401) with their buttons and the address and spin fields embedded in
// them, each field preceded by its label. Built from the portable table of kinds, so the frame and
// the customisation code share one description of what a kind's bars hold.
//
// Ownership: the object owns the bar windows it creates (children of the frame) and destroys them
// in Destroy() or its destructor; the fields are children of their bar and go with it. Use it only
// on the frame's thread. Buttons send WM_COMMAND (and TBN_DROPDOWN for drop-down arrows) to the
// frame; the fields' notifications (CBN_*, EN_*) reach the frame as WM_COMMAND too, because a bar
// passes its children's commands on to its parent.
#pragma once

#include "framework/Controls.h"
#include "toolbars/core/ToolbarLayout.h"

#include <string>
#include <vector>

namespace toolbars {

// Control id of the frame's status bar (the id frames of this kind traditionally give it).
inline constexpr int kStatusBarId = 0xE801;

// A status bar for the bottom of a frame, one part stretching over the whole width. The frame calls
// Reposition() from its WM_SIZE and gives the view what is left between the bars and the status bar.
[[nodiscard]] fw::CStatusBar CreateFrameStatusBar(HWND frame) noexcept;

// The buttons' images as one masked image list (the caller destroys it); null when the bitmap
// cannot be loaded. The image of a command in it, -1 for a command without one.
[[nodiscard]] HIMAGELIST CreateButtonImages() noexcept;
[[nodiscard]] int ButtonImage(int command) noexcept;
// A catalogue item's text ("long\nshort"): a command's string resource, a field's tip, else a
// name of the program's own.
[[nodiscard]] std::string ItemText(int kind, int id);

class CQZFrameBars {
public:
    CQZFrameBars() = default;
    ~CQZFrameBars() { Destroy(); }
    CQZFrameBars(const CQZFrameBars&) = delete;
    CQZFrameBars& operator=(const CQZFrameBars&) = delete;

    // Creates the default bars of `kind` as children of `parent`, replacing any bars made before
    // (a transform to another kind). False for an unknown kind or when a window cannot be created;
    // then no bar is left.
    bool Create(HWND parent, int kind);
    // The same with the bars of `layout` (as read by LoadLayout). Every field of the kind exists
    // whether a bar holds it or not: one on no bar waits, hidden, on a bar that is never shown, so
    // the view reads and writes it as always (an "Address=" still reaches a host field the user
    // took off the bars).
    bool Create(HWND parent, int kind, const std::vector<BarLayout>& layout);
    // Rebuilds the bars from `layout`; the fields keep their text, their lists, their selection and
    // whether they are enabled. False (and the old bars are gone) when a window cannot be created.
    bool SetLayout(const std::vector<BarLayout>& layout);
    [[nodiscard]] const std::vector<BarLayout>& CurrentLayout() const noexcept { return m_layout; }

    // Shows or hides a bar (a hidden bar takes no room); false for an unknown bar.
    bool SetBarVisible(int barId, bool visible);
    [[nodiscard]] bool IsBarVisible(int barId) const noexcept;
    [[nodiscard]] std::string BarName(int barId) const;
    // The field whose slot on bar `barId` holds the screen point, 0 for none.
    [[nodiscard]] int FieldAt(int barId, POINT screen) const;
    // The bar a window is or belongs to (a bar, a field on it, a label); 0 for none.
    [[nodiscard]] int BarOf(HWND window) const noexcept;
    // Whether the field shows its label on its bar.
    [[nodiscard]] bool FieldLabelShown(int controlId) const noexcept;
    // Destroys the bars and their fields. Safe when there are none or the frame is already gone.
    void Destroy() noexcept;

    // Stacks the bars at the top of the parent's client area, each `clientWidth` wide, and places
    // the fields over their slots. A bar whose items do not fit the width wraps onto further rows:
    // buttons and fields (a label with its field, an edit with its up-down) flow left to right and
    // a row breaks before an item that would cross the right edge; gaps at a row's start or end are
    // dropped. A wider width joins the rows again. The row breaks (TBSTATE_WRAP) and the showing of
    // plain gaps belong to the layout; buttons hidden by others stay hidden and take no room.
    // Returns the height the bars take (0 without bars).
    int Layout(int clientWidth);

    [[nodiscard]] int Kind() const noexcept { return m_kind; }
    // The bar ids in top-to-bottom order (400, 401).
    [[nodiscard]] std::vector<int> BarIds() const;
    [[nodiscard]] HWND BarWindow(int barId) const noexcept;

    // A field's window by any of its ids: the combo box or edit (the field's control id), its label
    // (id + 1) or the up-down of a spin field (edit id + 2). Null when the bars hold no such window.
    [[nodiscard]] HWND FieldWindow(int id) const noexcept;
    // The control ids of the fields on the bars, in bar order.
    [[nodiscard]] std::vector<int> FieldIds() const;
    // The tooltip of a field: the long text of its control's string; empty for an unknown id.
    [[nodiscard]] std::string FieldTip(int controlId) const;

    // Enables or disables every field and up-down (a run keeps the address bar from being edited).
    void SetFieldsEnabled(bool enabled) noexcept;

    // The commands of the buttons on the bars (no separators, no field slots), in bar order.
    [[nodiscard]] std::vector<int> ButtonCommands() const;
    // Sets a button's enabled and checked state on every bar that has it; a state that is already
    // so is left alone (no repaint).
    void SetButtonState(int command, bool enabled, bool checked) const noexcept;

private:
    struct Bar {
        int id = 0;
        fw::CToolBar bar;
    };
    struct Field {
        int controlId = 0;
        int barId = 0; // 0: on the holder
        bool spin = false;
        int width = 0;      // of the control, from the table (the up-down sits inside it)
        int labelWidth = 0; // 0 without a label
        int height = 0;     // of the closed combo box or the edit
        HWND label = nullptr;
        HWND control = nullptr;
        HWND upDown = nullptr;
        std::string tip;
    };

    // What a field holds, taken before a rebuild and given back after it.
    struct FieldState {
        int controlId = 0;
        std::wstring text;
        std::vector<std::wstring> items;
        int selection = -1;
        bool enabled = true;
    };

    bool Build(const std::vector<FieldState>& states);
    bool CreateBar(const BarLayout& layout);
    bool CreateField(const fw::CToolBar& bar, int barId, int controlId, bool label);
    [[nodiscard]] std::vector<FieldState> TakeFieldStates() const;
    void GiveFieldStates(const std::vector<FieldState>& states) const;
    void DestroyWindows() noexcept;
    static void WrapItems(const fw::CToolBar& bar, int width);
    void PlaceFields(const Bar& bar) const;
    [[nodiscard]] const Field* FindField(int controlId) const noexcept;

    HWND m_parent = nullptr;
    int m_kind = 0;
    std::vector<Bar> m_bars;
    std::vector<Field> m_fields;
    std::vector<BarLayout> m_layout;
    HIMAGELIST m_images = nullptr; // the buttons' images, shared by the bars
    HWND m_holder = nullptr;       // the never-shown bar of the fields no bar holds
};

} // namespace toolbars
