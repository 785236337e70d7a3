// Building a kind's default bars from the table of kinds, and keeping the embedded fields over
// their slots when the frame changes size.
#include "toolbars/QZFrameBars.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"
#include "ToolbarResources.h"
#include "resource.h"

#include <algorithm>
#include <array>

namespace toolbars {

namespace {

using clientframe::ToolItem;
using clientframe::ToolItemType;

constexpr int kLabelGap = 4;                      // between a label and its field
constexpr int kDropHeight = 200;                  // of a combo box's list when dropped
constexpr int kSlotExtra = 2;                     // a field's slot is its width plus this
constexpr int kHolderBarId = ID_BAR_STANDARD - 1; // no bar's id, never shown
constexpr int kPlaceholderCommand = ID_TOOLBAR_PLACEHOLDER;

// How a button looks: its cell in the bar images (resources/icons/Toolbar.bmp, drawn by
// scripts/make-toolbar-images.py in this order) and its short name, which is its tooltip. A string
// resource of the command ("long\nshort") takes precedence over the name, so translated resources
// change the bars without touching this table.
struct ButtonFace {
    int command;
    int image;
    const char* text;
};

constexpr ButtonFace kFaces[] = {
    {57603, 0, "Save"},
    {57607, 1, "Print"},
    {57609, 2, "Print Preview"},
    {57605, 3, "Page Setup"},
    {57635, 4, "Cut"},
    {57634, 5, "Copy"},
    {57637, 6, "Paste"},
    {33308, 7, "Find"},
    {33309, 8, "Find Next"},
    {33208, 9, "Refresh"},
    {33338, 10, "Add Task"},
    {33339, 11, "Delete Task"},
    {33230, 12, "View"},
    {33217, 13, "Grid Lines"},
    {33200, 14, "Go"},
    {33201, 15, "Stop"},
    {33220, 16, "History"},
    {33305, 17, "Smart WhoIs"},
    {33311, 18, "Domain Sweep"},
    {33322, 19, "Synchronize"},
    {33209, 20, "Switch"},
    {33210, 21, "Close"},
    {33202, 22, "Options"},
    {33300, 23, "Font"},
    {32969, 24, "Window List"},
    {32968, 25, "Scheduler"},
    {32950, 26, "New"},
    {33000, 27, "Transform"},
    {57667, 28, "Help Topics"},
    {33203, 29, "About"},
    {33373, 30, "Homepage"},
    {33371, 31, "Feedback"},
    {33372, 32, "Report a Problem"},
    {ID_TOOLBAR_PLACEHOLDER, 33, "Add buttons here ..."},
};
constexpr int kImageCount = 34;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

const ButtonFace* FindFace(int command) {
    for (const ButtonFace& face : kFaces)
        if (face.command == command) return &face;
    return nullptr;
}

// The short name of a command: the part after the line break of its string resource, else the
// table's text, else the number.
std::string ButtonText(int command, const ButtonFace* face) {
    wchar_t buffer[256] = {};
    if (command > 0 && command <= 0xFFFF &&
        LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(command), buffer, 256) > 0) {
        std::wstring_view text(buffer);
        const size_t nl = text.find(L'\n');
        if (nl != std::wstring_view::npos) text.remove_prefix(nl + 1);
        if (!text.empty()) return fw::ToUtf8(text);
    }
    if (face) return face->text;
    return std::to_string(command);
}

std::string_view LongPart(std::string_view tip) {
    return tip.substr(0, tip.find('\n'));
}

const ToolItem* FindItem(const std::vector<ToolItem>& catalogue, int id) {
    for (const ToolItem& item : catalogue)
        if (item.id == id) return &item;
    return nullptr;
}

int SlotWidth(int labelWidth, int width) {
    return (labelWidth > 0 ? labelWidth + kLabelGap : 0) + width + kSlotExtra;
}

// The state bits of the item at `index` (TBSTATE_*); 0 for a bad index.
BYTE ItemState(const fw::CToolBar& bar, int index) noexcept {
    TBBUTTON item{};
    return bar.GetItem(index, item) ? item.fsState : 0;
}

// Sets the state bits of the item at `index`. By index, because the bar's separators all share
// command 0; the bar lays its items out again when a wrap or hidden bit changes.
void SetItemState(const fw::CToolBar& bar, int index, BYTE state) noexcept {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = state;
    bar.Send(TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

// One item of a bar as the row breaking sees it: its extent in a single unbroken row.
struct FlowItem {
    int left = 0;
    int right = 0;
    bool separator = false; // a plain gap; field slots are units like buttons
    bool absent = false;    // a button hidden by its owner: it takes no room
};

// Where a bar breaks: the items after which a new row starts, and the gaps that are dropped
// because they would stand at the start or the end of a row.
struct Flow {
    std::vector<bool> wrapAfter;
    std::vector<bool> hidden;
};

// Flows the items left to right into rows `width` wide, every row starting at `indent` (where the
// first item stands in a single row). A row breaks before an item that would cross the right
// edge; an item wider than the whole width gets a row of its own, so each row takes at least one
// item and the flow always ends.
Flow FlowRows(const std::vector<FlowItem>& items, int indent, int width) {
    const size_t n = items.size();
    Flow flow{std::vector<bool>(n, false), std::vector<bool>(n, false)};
    bool rowOpen = false;
    int rowLeft = 0;     // single-row x of the row's first item
    size_t lastItem = 0; // the row's last button or field so far
    auto closeRow = [&](size_t end) {
        // Gaps after the row's last item would dangle at its end.
        for (size_t j = lastItem + 1; j < end; ++j)
            if (items[j].separator) flow.hidden[j] = true;
        flow.wrapAfter[lastItem] = true;
        rowOpen = false;
    };
    for (size_t i = 0; i < n; ++i) {
        const FlowItem& item = items[i];
        if (item.absent) continue;
        if (rowOpen && indent + (item.right - rowLeft) > width) closeRow(i);
        if (!rowOpen) {
            if (item.separator) { // a gap never opens a row
                flow.hidden[i] = true;
                continue;
            }
            rowOpen = true;
            rowLeft = item.left;
        }
        if (!item.separator) lastItem = i;
    }
    if (rowOpen) {
        closeRow(n);
        flow.wrapAfter[lastItem] = false; // the last row ends with the bar
    }
    return flow;
}

} // namespace

HIMAGELIST CreateButtonImages() noexcept {
    // Magenta is the background, so the toolbar draws the greyed state from the mask.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, kImageCount, 0);
    HBITMAP strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (images && (!strip || ImageList_AddMasked(images, strip, kTransparent) < 0 ||
                   ImageList_GetImageCount(images) != kImageCount)) {
        ImageList_Destroy(images);
        images = nullptr;
    }
    if (strip) DeleteObject(strip);
    return images;
}

int ButtonImage(int command) noexcept {
    const ButtonFace* face = FindFace(command);
    return face ? face->image : -1;
}

std::string ItemText(int kind, int id) {
    if (const clientframe::ClientKind* k = clientframe::FindClientKind(kind)) {
        for (const clientframe::AddressField& f : k->addressFields)
            if (f.controlId == id) return std::string(f.tip);
        for (const clientframe::SpinField& f : k->spinFields)
            if (f.editId == id) return std::string(f.tip);
    }
    wchar_t buffer[256] = {};
    if (id > 0 && id <= 0xFFFF &&
        LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), buffer, 256) > 0)
        return fw::ToUtf8(buffer);
    const ButtonFace* face = FindFace(id);
    return face ? std::string(face->text) + "\n" + face->text : std::to_string(id);
}

fw::CStatusBar CreateFrameStatusBar(HWND frame) noexcept {
    fw::CStatusBar status = fw::CStatusBar::Create(frame, kStatusBarId);
    if (status) {
        const std::array<int, 1> parts{-1};
        status.SetParts(parts);
        status.Reposition();
    }
    return status;
}

bool CQZFrameBars::Create(HWND parent, int kind) {
    return Create(parent, kind, DefaultLayout(kind));
}

bool CQZFrameBars::Create(HWND parent, int kind, const std::vector<BarLayout>& layout) {
    Destroy();
    if (!parent || !clientframe::FindClientKind(kind)) return false;
    m_parent = parent;
    m_kind = kind;
    m_layout = layout;
    if (!m_images) m_images = CreateButtonImages(); // without it the buttons show their names
    if (!Build({})) {
        Destroy();
        return false;
    }
    return true;
}

bool CQZFrameBars::SetLayout(const std::vector<BarLayout>& layout) {
    if (!m_parent) return false;
    const std::vector<FieldState> states = TakeFieldStates();
    DestroyWindows();
    m_layout = layout;
    if (!Build(states)) {
        DestroyWindows();
        return false;
    }
    return true;
}

bool CQZFrameBars::Build(const std::vector<FieldState>& states) {
    for (const BarLayout& bar : m_layout) {
        if (!CreateBar(bar)) return false;
        // The bar's name is its window text, as a floating bar would show it.
        SetWindowTextW(m_bars.back().bar.Hwnd(), fw::ToWide(bar.name).c_str());
        if (!bar.visible) ShowWindow(m_bars.back().bar.Hwnd(), SW_HIDE);
    }
    // Every field of the kind exists; those no bar holds wait on the holder, which forwards their
    // notifications to the frame like any bar but is never shown.
    for (const ToolItem& item : clientframe::ToolbarCatalogue(m_kind)) {
        if (item.type == ToolItemType::Button || FindField(item.id)) continue;
        if (!m_holder) {
            fw::CToolBar holder = fw::CToolBar::Create(m_parent, kHolderBarId);
            if (!holder) return false;
            ShowWindow(holder.Hwnd(), SW_HIDE);
            m_holder = holder.Hwnd();
        }
        if (!CreateField(fw::CToolBar(m_holder), 0, item.id, false)) return false;
        ShowWindow(m_fields.back().control, SW_HIDE);
        if (m_fields.back().upDown) ShowWindow(m_fields.back().upDown, SW_HIDE);
    }
    GiveFieldStates(states);
    return true;
}

bool CQZFrameBars::CreateBar(const BarLayout& layout) {
    const int barId = layout.id;
    fw::CToolBar bar = fw::CToolBar::Create(m_parent, barId);
    if (!bar) return false;
    m_bars.push_back({barId, bar});

    const std::vector<ToolItem> catalogue = clientframe::ToolbarCatalogue(m_kind);
    // The fields first: the tallest of them decides the height of the bar's row.
    int fieldHeight = 0;
    for (const BarEntry& entry : layout.items) {
        const ToolItem* item = entry.id ? FindItem(catalogue, entry.id) : nullptr;
        if (!item || item->type == ToolItemType::Button) continue;
        if (!CreateField(bar, barId, entry.id, entry.label)) return false;
        Field& field = m_fields.back();
        if (entry.width > 0 && !field.spin) {
            field.width = entry.width;
            SetWindowPos(field.control, nullptr, 0, 0, field.width, kDropHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (entry.width > 0) {
            field.width = entry.width;
        }
        fieldHeight = std::max(fieldHeight, field.height);
    }

    if (m_images) bar.Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
    if (layout.items.empty()) {
        // An empty bar keeps a button to be found by (and dropped on).
        fw::CToolBar::Button button;
        button.command = kPlaceholderCommand;
        button.image = m_images ? FindFace(kPlaceholderCommand)->image : I_IMAGENONE;
        button.text = "Add buttons here ...";
        if (!bar.AddButton(button)) return false;
    }
    for (const BarEntry& entry : layout.items) {
        const int id = entry.id;
        if (id == 0) {
            if (!bar.AddSeparator()) return false;
            continue;
        }
        const ToolItem* item = FindItem(catalogue, id);
        if (!item) continue; // layouts are checked against the catalogue when read
        if (item->type != ToolItemType::Button) {
            const Field* field = FindField(id);
            if (!field || !bar.AddPlaceholder(id, SlotWidth(field->labelWidth, field->width))) return false;
            continue;
        }
        const ButtonFace* face = FindFace(id);
        const int image = face && m_images ? face->image : I_IMAGENONE;
        const std::string text = ButtonText(id, face);
        fw::CToolBar::Button button;
        button.command = id;
        button.image = image;
        button.text = text;
        button.dropDown = item->dropDown;
        button.showText = image == I_IMAGENONE;
        if (!bar.AddButton(button)) return false;
    }
    // Fields sit in the row with a pixel to spare above and below.
    if (fieldHeight + 2 > bar.RowHeight()) bar.SetRowHeight(fieldHeight + 2);
    return true;
}

std::vector<CQZFrameBars::FieldState> CQZFrameBars::TakeFieldStates() const {
    std::vector<FieldState> states;
    for (const Field& field : m_fields) {
        if (!IsWindow(field.control)) continue;
        FieldState state;
        state.controlId = field.controlId;
        state.enabled = IsWindowEnabled(field.control) != FALSE;
        const int length = GetWindowTextLengthW(field.control);
        state.text.assign(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        state.text.resize(static_cast<size_t>(GetWindowTextW(field.control, state.text.data(), length + 1)));
        if (!field.spin) {
            const LRESULT count = SendMessageW(field.control, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                const LRESULT len = SendMessageW(field.control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
                if (len < 0) continue;
                std::wstring item(static_cast<size_t>(len) + 1, L'\0');
                SendMessageW(field.control, CB_GETLBTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(item.data()));
                item.resize(static_cast<size_t>(len));
                state.items.push_back(std::move(item));
            }
            state.selection = static_cast<int>(SendMessageW(field.control, CB_GETCURSEL, 0, 0));
        }
        states.push_back(std::move(state));
    }
    return states;
}

void CQZFrameBars::GiveFieldStates(const std::vector<FieldState>& states) const {
    for (const FieldState& state : states) {
        const Field* field = FindField(state.controlId);
        if (!field) continue;
        if (!field->spin) {
            SendMessageW(field->control, CB_RESETCONTENT, 0, 0);
            for (const std::wstring& item : state.items)
                SendMessageW(field->control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            const bool dropList = (GetWindowLongPtrW(field->control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
            if (dropList || state.selection >= 0)
                SendMessageW(field->control, CB_SETCURSEL, static_cast<WPARAM>(state.selection), 0);
            if (!dropList) SetWindowTextW(field->control, state.text.c_str());
        } else {
            SetWindowTextW(field->control, state.text.c_str());
        }
        EnableWindow(field->control, state.enabled ? TRUE : FALSE);
        if (field->upDown) EnableWindow(field->upDown, state.enabled ? TRUE : FALSE);
    }
}

bool CQZFrameBars::CreateField(const fw::CToolBar& bar, int barId, int controlId, bool withLabel) {
    const clientframe::ClientKind* kind = clientframe::FindClientKind(m_kind);
    if (!kind) return false;
    HWND parent = bar.Hwnd();
    HFONT font = fw::DefaultGuiFont();
    Field field;
    field.controlId = controlId;
    field.barId = barId;

    for (const clientframe::AddressField& address : kind->addressFields) {
        if (address.controlId != controlId) continue;
        fw::CLabel label =
            withLabel ? fw::CLabel::Create(parent, controlId + 1, address.label) : fw::CLabel();
        const auto type = address.dropList ? fw::CComboBox::Kind::List : fw::CComboBox::Kind::Editable;
        fw::CComboBox combo =
            fw::CComboBox::Create(parent, controlId, type, clientframe::kComboWidth, kDropHeight);
        if ((withLabel && !label) || !combo) return false;
        field.label = label.Hwnd();
        field.labelWidth = withLabel ? fw::MeasureText(font, address.label).cx : 0;
        field.control = combo.Hwnd();
        field.width = clientframe::kComboWidth;
        const RECT closed = combo.RectIn(); // a combo box's window is its closed part
        field.height = closed.bottom - closed.top;
        field.tip = LongPart(address.tip);
        bar.AddControlTip(combo.Hwnd(), field.tip);
        // Over the text of an editable combo box the pointer is on the edit inside it.
        if (HWND edit = combo.EditWindow()) bar.AddControlTip(edit, field.tip);
        m_fields.push_back(std::move(field));
        return true;
    }

    for (const clientframe::SpinField& spin : kind->spinFields) {
        if (spin.editId != controlId) continue;
        fw::CLabel label = withLabel ? fw::CLabel::Create(parent, controlId + 1, spin.label) : fw::CLabel();
        const int height = fw::MeasureText(font, {}).cy + 8; // text, margins and border
        fw::CEdit edit = fw::CEdit::Create(parent, controlId, clientframe::kEditWidth, height);
        // Created right after its edit, so that the up-down takes the edit as its buddy.
        fw::CUpDown upDown = edit ? fw::CUpDown::Create(parent, spin.UpDownId()) : fw::CUpDown();
        if ((withLabel && !label) || !edit || !upDown) return false;
        const clientframe::ParameterLimits limits = spin.Limits();
        upDown.SetRange(limits.min, limits.max);
        field.spin = true;
        field.label = label.Hwnd();
        field.labelWidth = withLabel ? fw::MeasureText(font, spin.label).cx : 0;
        field.control = edit.Hwnd();
        field.upDown = upDown.Hwnd();
        field.width = clientframe::kEditWidth;
        field.height = height;
        field.tip = LongPart(spin.tip);
        bar.AddControlTip(edit.Hwnd(), field.tip);
        bar.AddControlTip(upDown.Hwnd(), field.tip);
        m_fields.push_back(std::move(field));
        return true;
    }
    return false;
}

void CQZFrameBars::DestroyWindows() noexcept {
    for (const Bar& bar : m_bars) {
        HWND hwnd = bar.bar.Hwnd();
        // The frame may have gone first and taken its children with it.
        if (IsWindow(hwnd) && GetParent(hwnd) == m_parent) DestroyWindow(hwnd);
    }
    if (m_holder && IsWindow(m_holder) && GetParent(m_holder) == m_parent) DestroyWindow(m_holder);
    m_holder = nullptr;
    m_bars.clear();
    m_fields.clear();
}

void CQZFrameBars::Destroy() noexcept {
    DestroyWindows();
    if (m_images) ImageList_Destroy(m_images);
    m_images = nullptr;
    m_layout.clear();
    m_parent = nullptr;
    m_kind = 0;
}

int CQZFrameBars::Layout(int clientWidth) {
    const int width = std::max(clientWidth, 0);
    int y = 0;
    for (const Bar& bar : m_bars) {
        if (!IsBarVisible(bar.id)) continue;
        WrapItems(bar.bar, width);
        const int height = bar.bar.NeededHeight();
        bar.bar.Place(0, y, width, height);
        PlaceFields(bar);
        y += height;
    }
    return y;
}

void CQZFrameBars::WrapItems(const fw::CToolBar& bar, int width) {
    const int count = bar.ButtonCount();
    if (count <= 0) return;
    // Plain gaps (field slots are separators too, but carry their field's control id): the only
    // items the flow hides, so a button hidden by its owner stays hidden.
    std::vector<FlowItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TBBUTTON item{};
        items[static_cast<size_t>(i)].separator =
            bar.GetItem(i, item) && (item.fsStyle & BTNS_SEP) && item.idCommand == 0;
    }
    // Back to one row, where every item shows its natural extent.
    for (int i = 0; i < count; ++i) {
        const BYTE state = ItemState(bar, i);
        BYTE flowBits = TBSTATE_WRAP;
        if (items[static_cast<size_t>(i)].separator) flowBits |= TBSTATE_HIDDEN;
        if (state & flowBits) SetItemState(bar, i, static_cast<BYTE>(state & ~flowBits));
    }
    for (int i = 0; i < count; ++i) {
        FlowItem& flowItem = items[static_cast<size_t>(i)];
        const RECT rc = bar.ItemRect(i);
        flowItem.left = rc.left;
        flowItem.right = std::max(rc.left, rc.right);
        flowItem.absent = (ItemState(bar, i) & TBSTATE_HIDDEN) != 0;
    }
    // Rows start where the first shown item stands in one row.
    const auto first = std::find_if(items.begin(), items.end(), [](const FlowItem& f) { return !f.absent; });
    if (first == items.end()) return;
    const Flow flow = FlowRows(items, first->left, width);
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (!flow.wrapAfter[k] && !flow.hidden[k]) continue;
        const BYTE state = ItemState(bar, i);
        SetItemState(bar, i,
                     static_cast<BYTE>(state | (flow.wrapAfter[k] ? TBSTATE_WRAP : 0) |
                                       (flow.hidden[k] ? TBSTATE_HIDDEN : 0)));
    }
}

void CQZFrameBars::PlaceFields(const Bar& bar) const {
    for (const Field& field : m_fields) {
        if (field.barId != bar.id) continue;
        const int index = bar.bar.CommandToIndex(field.controlId);
        if (index < 0) continue;
        const RECT slot = bar.bar.ItemRect(index);
        const int rowHeight = slot.bottom - slot.top;
        int x = slot.left;
        if (field.label) {
            const fw::CLabel label(field.label);
            const RECT rc = label.RectIn();
            label.MoveTo(x, slot.top + (rowHeight - (rc.bottom - rc.top)) / 2);
            x += field.labelWidth + kLabelGap;
        }
        const int y = slot.top + (rowHeight - field.height) / 2;
        if (field.spin) {
            // Back to full width, then the up-down narrows the edit and sits at its right edge.
            fw::CEdit(field.control).Place(x, y, field.width, field.height);
            fw::CUpDown(field.upDown).SetBuddy(field.control);
        } else {
            fw::CComboBox(field.control).MoveTo(x, y);
        }
    }
}

std::vector<int> CQZFrameBars::BarIds() const {
    std::vector<int> ids;
    for (const Bar& bar : m_bars)
        ids.push_back(bar.id);
    return ids;
}

HWND CQZFrameBars::BarWindow(int barId) const noexcept {
    for (const Bar& bar : m_bars)
        if (bar.id == barId) return bar.bar.Hwnd();
    return nullptr;
}

const CQZFrameBars::Field* CQZFrameBars::FindField(int controlId) const noexcept {
    for (const Field& field : m_fields)
        if (field.controlId == controlId) return &field;
    return nullptr;
}

HWND CQZFrameBars::FieldWindow(int id) const noexcept {
    for (const Field& field : m_fields) {
        if (field.controlId == id) return field.control;
        if (field.label && field.controlId + 1 == id) return field.label;
        if (field.upDown && field.controlId + 2 == id) return field.upDown;
    }
    return nullptr;
}

std::vector<int> CQZFrameBars::FieldIds() const {
    std::vector<int> ids;
    for (const Field& field : m_fields)
        ids.push_back(field.controlId);
    return ids;
}

std::string CQZFrameBars::FieldTip(int controlId) const {
    const Field* field = FindField(controlId);
    return field ? field->tip : std::string();
}

void CQZFrameBars::SetFieldsEnabled(bool enabled) noexcept {
    for (const Field& field : m_fields) {
        EnableWindow(field.control, enabled ? TRUE : FALSE);
        if (field.upDown) EnableWindow(field.upDown, enabled ? TRUE : FALSE);
    }
}

std::vector<int> CQZFrameBars::ButtonCommands() const {
    std::vector<int> commands;
    for (const Bar& bar : m_bars) {
        for (int i = 0; i < bar.bar.ButtonCount(); ++i) {
            TBBUTTON item{};
            if (!bar.bar.GetItem(i, item) || (item.fsStyle & BTNS_SEP) || item.idCommand == 0) continue;
            if (FindField(item.idCommand)) continue;
            commands.push_back(item.idCommand);
        }
    }
    return commands;
}

void CQZFrameBars::SetButtonState(int command, bool enabled, bool checked) const noexcept {
    for (const Bar& bar : m_bars) {
        if (bar.bar.CommandToIndex(command) < 0) continue;
        if (bar.bar.IsButtonEnabled(command) != enabled) bar.bar.EnableButton(command, enabled);
        if (bar.bar.IsButtonChecked(command) != checked) bar.bar.CheckButton(command, checked);
    }
}

bool CQZFrameBars::SetBarVisible(int barId, bool visible) {
    for (BarLayout& layout : m_layout) {
        if (layout.id != barId) continue;
        layout.visible = visible;
        if (HWND bar = BarWindow(barId)) ShowWindow(bar, visible ? SW_SHOWNA : SW_HIDE);
        return true;
    }
    return false;
}

bool CQZFrameBars::IsBarVisible(int barId) const noexcept {
    for (const BarLayout& layout : m_layout)
        if (layout.id == barId) return layout.visible;
    return false;
}

std::string CQZFrameBars::BarName(int barId) const {
    for (const BarLayout& layout : m_layout)
        if (layout.id == barId) return layout.name;
    return {};
}

int CQZFrameBars::FieldAt(int barId, POINT screen) const {
    HWND barWindow = BarWindow(barId);
    if (!barWindow) return 0;
    const fw::CToolBar bar(barWindow);
    POINT pt = screen;
    ScreenToClient(barWindow, &pt);
    for (const Field& field : m_fields) {
        if (field.barId != barId) continue;
        const int index = bar.CommandToIndex(field.controlId);
        if (index < 0) continue;
        const RECT slot = bar.ItemRect(index);
        if (PtInRect(&slot, pt)) return field.controlId;
    }
    return 0;
}

int CQZFrameBars::BarOf(HWND window) const noexcept {
    for (const Bar& bar : m_bars)
        if (window && (window == bar.bar.Hwnd() || IsChild(bar.bar.Hwnd(), window))) return bar.id;
    return 0;
}

bool CQZFrameBars::FieldLabelShown(int controlId) const noexcept {
    const Field* field = FindField(controlId);
    return field && field->label != nullptr;
}

} // namespace toolbars
