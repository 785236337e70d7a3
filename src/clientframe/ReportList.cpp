#include "clientframe/ReportList.h"
#include "clientframe/core/ColumnWidths.h"

#include "framework/Controls.h"
#include "framework/Utf.h"

#include <algorithm>

namespace clientframe {

namespace {
constexpr wchar_t kContainerClass[] = L"VantorixReportList";
constexpr UINT_PTR kFlushTimer = 1;
// The control learns a new row count without repainting what it shows already or scrolling.
constexpr LPARAM kCountFlags = LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL;
} // namespace

CReportList::~CReportList() {
    Destroy();
}

bool CReportList::Create(HWND parent, int id) {
    fw::InitCommonControlsOnce();
    if (!RegisterWindowClass(kContainerClass)) return false;
    m_id = id;
    if (!CreateEx(0, kContainerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))))
        return false;
    m_list = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0, 0, 0,
        Hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!m_list) {
        Destroy();
        return false;
    }
    SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(fw::DefaultGuiFont()), FALSE);
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    return true;
}

int CReportList::AddColumn(std::string_view title, int width, int format) {
    if (!m_list) return -1;
    std::wstring text = fw::ToWide(title);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = format;
    col.cx = width;
    col.pszText = text.data();
    col.iSubItem = m_columns;
    int index = static_cast<int>(SendMessageW(m_list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(m_columns),
                                              reinterpret_cast<LPARAM>(&col)));
    if (index < 0) return -1;
    // Rows added before this column get an empty cell for it.
    size_t rows = RowCount();
    if (rows > 0) {
        std::vector<std::wstring> cells;
        cells.reserve(rows * static_cast<size_t>(m_columns + 1));
        for (size_t r = 0; r < rows; ++r) {
            for (int c = 0; c < m_columns; ++c)
                cells.push_back(std::move(m_cells[r * m_columns + c]));
            cells.emplace_back();
        }
        m_cells = std::move(cells);
    }
    ++m_columns;
    return index;
}

size_t CReportList::AppendRow(std::span<const std::string> cells) {
    size_t row = RowCount();
    if (m_columns == 0) return row;
    for (int c = 0; c < m_columns; ++c)
        m_cells.push_back(static_cast<size_t>(c) < cells.size() ? fw::ToWide(cells[c]) : std::wstring());
    ScheduleFlush();
    return row;
}

size_t CReportList::AppendRow(std::initializer_list<std::string_view> cells) {
    size_t row = RowCount();
    if (m_columns == 0) return row;
    auto it = cells.begin();
    for (int c = 0; c < m_columns; ++c)
        m_cells.push_back(it != cells.end() ? fw::ToWide(*it++) : std::wstring());
    ScheduleFlush();
    return row;
}

void CReportList::AppendRows(std::span<const std::vector<std::string>> rows) {
    if (m_columns == 0) return;
    m_cells.reserve(m_cells.size() + rows.size() * static_cast<size_t>(m_columns));
    for (const auto& r : rows)
        for (int c = 0; c < m_columns; ++c)
            m_cells.push_back(static_cast<size_t>(c) < r.size() ? fw::ToWide(r[c]) : std::wstring());
    Flush();
}

void CReportList::SetCell(size_t row, int column, std::string_view text) {
    if (column < 0 || column >= m_columns || row >= RowCount()) return;
    m_cells[row * m_columns + column] = fw::ToWide(text);
    if (!m_list || row >= m_shown) return;
    // Rows on screen are repainted with the next flush, all changed ones at once: a sweep sets
    // several cells of a row per answer, and each repaint is a round trip under Wine.
    m_dirtyFirst = std::min(m_dirtyFirst, row);
    m_dirtyLast = m_dirtyLast == kNoRow ? row : std::max(m_dirtyLast, row);
    ScheduleFlush();
}

std::string CReportList::Cell(size_t row, int column) const {
    if (column < 0 || column >= m_columns || row >= RowCount()) return {};
    return fw::ToUtf8(m_cells[row * m_columns + column]);
}

void CReportList::SetImageList(HIMAGELIST images) const noexcept {
    if (m_list) SendMessageW(m_list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
}

void CReportList::SetRowImage(size_t row, int image) {
    if (row >= RowCount()) return;
    if (m_images.size() <= row) m_images.resize(row + 1, -1);
    m_images[row] = image;
    if (m_list && row < m_shown)
        SendMessageW(m_list, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

void CReportList::DeleteAllRows() {
    m_images.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_shown = 0;
    if (m_flushPending && Hwnd()) KillTimer(Hwnd(), kFlushTimer);
    m_flushPending = false;
    if (m_list) SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
}

void CReportList::InsertRow(size_t row, std::span<const std::string> cells) {
    if (m_columns == 0) return;
    const size_t rows = RowCount();
    if (row >= rows) {
        AppendRow(cells);
        return;
    }
    std::vector<std::wstring> inserted;
    for (int c = 0; c < m_columns; ++c)
        inserted.push_back(static_cast<size_t>(c) < cells.size() ? fw::ToWide(cells[c]) : std::wstring());
    m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns), inserted.begin(),
                   inserted.end());
    if (row < m_images.size()) m_images.insert(m_images.begin() + static_cast<std::ptrdiff_t>(row), -1);
    // Rows on screen moved: the control learns the count now and repaints from the new row down.
    Flush();
    if (m_list) InvalidateRect(m_list, nullptr, FALSE);
}

void CReportList::DeleteRow(size_t row) {
    if (row >= RowCount()) return;
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns);
    m_cells.erase(first, first + m_columns);
    if (row < m_images.size()) m_images.erase(m_images.begin() + static_cast<std::ptrdiff_t>(row));
    if (m_shown > RowCount()) {
        m_shown = RowCount();
        if (m_list) SendMessageW(m_list, LVM_SETITEMCOUNT, static_cast<WPARAM>(m_shown), kCountFlags);
    }
    if (m_list) InvalidateRect(m_list, nullptr, FALSE);
}

void CReportList::RemoveAllColumns() {
    DeleteAllRows();
    if (m_list)
        while (SendMessageW(m_list, LVM_DELETECOLUMN, 0, 0)) {
        }
    m_columns = 0;
}

int CReportList::ColumnWidth(int column) const {
    if (!m_list || column < 0 || column >= m_columns) return -1;
    return static_cast<int>(SendMessageW(m_list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void CReportList::SetColumnLayout(std::span<const char* const> titles, std::string_view widths, bool reset) {
    const std::vector<int> parsed = ParseColumnWidths(widths, titles.size());
    auto width = [&](size_t c) {
        return parsed[c] >= 0 ? parsed[c] : fw::MeasureText(fw::DefaultGuiFont(), titles[c]).cx + 15;
    };
    if (reset || static_cast<size_t>(m_columns) != titles.size()) {
        RemoveAllColumns();
        for (size_t c = 0; c < titles.size(); ++c)
            AddColumn(titles[c], width(c));
        return;
    }
    for (size_t c = 0; c < titles.size(); ++c)
        if (m_list) SendMessageW(m_list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), width(c));
}

std::string CReportList::ColumnLayout() const {
    std::vector<int> widths;
    for (int c = 0; c < m_columns; ++c)
        widths.push_back(ColumnWidth(c));
    return FormatColumnWidths(widths);
}

void CReportList::ScheduleFlush() {
    if (!m_batching) {
        Flush();
        return;
    }
    if (m_flushPending || !Hwnd()) return;
    m_flushPending = SetTimer(Hwnd(), kFlushTimer, kFlushMs, nullptr) != 0;
    if (!m_flushPending) Flush(); // no timer to be had: show the row now rather than never
}

void CReportList::Flush() {
    if (m_flushPending && Hwnd()) KillTimer(Hwnd(), kFlushTimer);
    m_flushPending = false;
    size_t rows = RowCount();
    if (m_list && m_dirtyLast != kNoRow && m_dirtyFirst < m_shown)
        SendMessageW(m_list, LVM_REDRAWITEMS, static_cast<WPARAM>(m_dirtyFirst),
                     static_cast<LPARAM>(std::min(m_dirtyLast, m_shown - 1)));
    m_dirtyFirst = kNoRow;
    m_dirtyLast = kNoRow;
    if (!m_list || rows == m_shown) return;
    SendMessageW(m_list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), kCountFlags);
    m_shown = rows;
}

void CReportList::Enable(bool enable) const noexcept {
    if (m_list) EnableWindow(m_list, enable ? TRUE : FALSE);
}

void CReportList::SetGridLines(bool on) const noexcept {
    if (m_list)
        SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, on ? LVS_EX_GRIDLINES : 0);
}

LRESULT CReportList::OnListNotify(NMHDR* header) {
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        LVITEMW& item = info->item;
        if (item.mask & LVIF_IMAGE) {
            const int image = item.iItem >= 0 ? RowImage(static_cast<size_t>(item.iItem)) : -1;
            item.iImage = image >= 0 ? image : I_IMAGENONE;
        }
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            size_t row = static_cast<size_t>(item.iItem);
            if (item.iItem >= 0 && row < RowCount() && item.iSubItem >= 0 && item.iSubItem < m_columns) {
                const std::wstring& cell = m_cells[row * m_columns + item.iSubItem];
                lstrcpynW(item.pszText, cell.c_str(), item.cchTextMax);
            } else {
                item.pszText[0] = L'\0';
            }
        }
        return 0;
    }
    case LVN_ODFINDITEMW:
        return -1; // type-ahead search over owner data is not offered
    default: {
        HWND parent = GetParent(Hwnd());
        return parent ? SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(m_id),
                                     reinterpret_cast<LPARAM>(header))
                      : 0;
    }
    }
}

LRESULT CReportList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        if (m_list) MoveWindow(m_list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (m_list) SetFocus(m_list);
        return 0;
    case WM_TIMER:
        if (wParam == kFlushTimer) Flush();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == m_list) return OnListNotify(header);
        return 0;
    }
    case WM_DESTROY:
        if (m_flushPending) KillTimer(Hwnd(), kFlushTimer);
        m_flushPending = false;
        m_list = nullptr; // the control goes with its container
        return 0;
    default:
        return Default(msg, wParam, lParam);
    }
}

} // namespace clientframe
