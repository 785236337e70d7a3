// Building a kind's default bars from the table of kinds, and keeping the embedded fields over
// their slots when the frame changes size.
#include "toolbars/QZFrameBars.h"

#include "clientframe/core/ClientKinds.h"
#include "framework/Utf.h"

#include <algorithm>
#include <array>

namespace toolbars {

namespace {

using clientframe::ToolItem;
using clientframe::ToolItemType;

constexpr int kLabelGap = 4;     // between a label and its field
constexpr int kDropHeight = 200; // of a combo box's list when dropped
constexpr int kSlotExtra = 2;    // a field's slot is its width plus this

enum class ImageSet { None, Standard, View };

// How a button looks: an image of the system's sets where one fits the command, else its text.
// The text is also the button's tooltip; a string resource of the command ("long\nshort") takes
// precedence over it, so translated resources change the bars without touching this table.
struct ButtonFace {
    int command;
    ImageSet set;
    int image;
    const char* text;
};

constexpr ButtonFace kFaces[] = {
    {57603, ImageSet::Standard, STD_FILESAVE, "Save"},
    {57607, ImageSet::Standard, STD_PRINT, "Print"},
    {57609, ImageSet::Standard, STD_PRINTPRE, "Print Preview"},
    {57605, ImageSet::None, 0, "Page Setup"},
    {57635, ImageSet::Standard, STD_CUT, "Cut"},
    {57634, ImageSet::Standard, STD_COPY, "Copy"},
    {57637, ImageSet::Standard, STD_PASTE, "Paste"},
    {33308, ImageSet::Standard, STD_FIND, "Find"},
    {33309, ImageSet::None, 0, "Find Next"},
    {33208, ImageSet::None, 0, "Refresh"},
    {33338, ImageSet::Standard, STD_FILENEW, "Add Task"},
    {33339, ImageSet::Standard, STD_DELETE, "Delete Task"},
    {33230, ImageSet::View, VIEW_LARGEICONS, "View"},
    {33217, ImageSet::View, VIEW_DETAILS, "Grid Lines"},
    {33200, ImageSet::None, 0, "Go"},
    {33201, ImageSet::None, 0, "Stop"},
    {33220, ImageSet::None, 0, "History"},
    {33305, ImageSet::None, 0, "Smart WhoIs"},
    {33311, ImageSet::None, 0, "Domain Sweep"},
    {33322, ImageSet::None, 0, "Synchronize"},
    {33209, ImageSet::None, 0, "Switch"},
    {33210, ImageSet::None, 0, "Close"},
    {33202, ImageSet::Standard, STD_PROPERTIES, "Options"},
    {33300, ImageSet::None, 0, "Font"},
    {32969, ImageSet::View, VIEW_LIST, "Window List"},
    {32968, ImageSet::None, 0, "Scheduler"},
    {32950, ImageSet::Standard, STD_FILENEW, "New"},
    {33000, ImageSet::None, 0, "Transform"},
    {57667, ImageSet::Standard, STD_HELP, "Help Topics"},
    {33203, ImageSet::None, 0, "About"},
    {33373, ImageSet::None, 0, "Homepage"},
    {33371, ImageSet::None, 0, "Feedback"},
    {33372, ImageSet::None, 0, "Report a Problem"},
};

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
    Destroy();
    if (!parent || !clientframe::FindClientKind(kind)) return false;
    m_parent = parent;
    m_kind = kind;
    for (const clientframe::DefaultBar& bar : clientframe::DefaultBars(kind)) {
        if (!CreateBar(bar.id, bar.items)) {
            Destroy();
            return false;
        }
        // The bar's name is its window text, as a floating bar would show it.
        SetWindowTextW(m_bars.back().bar.Hwnd(), fw::ToWide(bar.name).c_str());
    }
    return true;
}

bool CQZFrameBars::CreateBar(int barId, const std::vector<int>& items) {
    fw::CToolBar bar = fw::CToolBar::Create(m_parent, barId);
    if (!bar) return false;
    m_bars.push_back({barId, bar});

    const std::vector<ToolItem> catalogue = clientframe::ToolbarCatalogue(m_kind);
    // The fields first: the tallest of them decides the height of the bar's row.
    int fieldHeight = 0;
    for (int id : items) {
        const ToolItem* item = id ? FindItem(catalogue, id) : nullptr;
        if (!item || item->type == ToolItemType::Button) continue;
        if (!CreateField(bar, barId, id)) return false;
        fieldHeight = std::max(fieldHeight, m_fields.back().height);
    }

    const int standardImages = bar.AddSystemImages(fw::CToolBar::SystemImages::Standard);
    const int viewImages = bar.AddSystemImages(fw::CToolBar::SystemImages::View);
    for (int id : items) {
        if (id == 0) {
            if (!bar.AddSeparator()) return false;
            continue;
        }
        const ToolItem* item = FindItem(catalogue, id);
        if (!item) continue; // the default bars name only catalogue items
        if (item->type != ToolItemType::Button) {
            const Field* field = FindField(id);
            if (!field || !bar.AddPlaceholder(id, SlotWidth(field->labelWidth, field->width))) return false;
            continue;
        }
        const ButtonFace* face = FindFace(id);
        int image = I_IMAGENONE;
        if (face && face->set == ImageSet::Standard && standardImages >= 0)
            image = standardImages + face->image;
        if (face && face->set == ImageSet::View && viewImages >= 0) image = viewImages + face->image;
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

bool CQZFrameBars::CreateField(const fw::CToolBar& bar, int barId, int controlId) {
    const clientframe::ClientKind* kind = clientframe::FindClientKind(m_kind);
    if (!kind) return false;
    HWND parent = bar.Hwnd();
    HFONT font = fw::DefaultGuiFont();
    Field field;
    field.controlId = controlId;
    field.barId = barId;

    for (const clientframe::AddressField& address : kind->addressFields) {
        if (address.controlId != controlId) continue;
        fw::CLabel label = fw::CLabel::Create(parent, controlId + 1, address.label);
        const auto type = address.dropList ? fw::CComboBox::Kind::List : fw::CComboBox::Kind::Editable;
        fw::CComboBox combo =
            fw::CComboBox::Create(parent, controlId, type, clientframe::kComboWidth, kDropHeight);
        if (!label || !combo) return false;
        field.label = label.Hwnd();
        field.labelWidth = fw::MeasureText(font, address.label).cx;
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
        fw::CLabel label = fw::CLabel::Create(parent, controlId + 1, spin.label);
        const int height = fw::MeasureText(font, {}).cy + 8; // text, margins and border
        fw::CEdit edit = fw::CEdit::Create(parent, controlId, clientframe::kEditWidth, height);
        // Created right after its edit, so that the up-down takes the edit as its buddy.
        fw::CUpDown upDown = edit ? fw::CUpDown::Create(parent, spin.UpDownId()) : fw::CUpDown();
        if (!label || !edit || !upDown) return false;
        const clientframe::ParameterLimits limits = spin.Limits();
        upDown.SetRange(limits.min, limits.max);
        field.spin = true;
        field.label = label.Hwnd();
        field.labelWidth = fw::MeasureText(font, spin.label).cx;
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

void CQZFrameBars::Destroy() noexcept {
    for (const Bar& bar : m_bars) {
        HWND hwnd = bar.bar.Hwnd();
        // The frame may have gone first and taken its children with it.
        if (IsWindow(hwnd) && GetParent(hwnd) == m_parent) DestroyWindow(hwnd);
    }
    m_bars.clear();
    m_fields.clear();
    m_parent = nullptr;
    m_kind = 0;
}

int CQZFrameBars::Layout(int clientWidth) {
    const int width = std::max(clientWidth, 0);
    int y = 0;
    for (const Bar& bar : m_bars) {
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

} // namespace toolbars
