// A report list for tabular output (one row per host, per hop, per port ...) that stays fast with
// tens of thousands of rows. The rows live here, in one flat array of cells; the list-view control
// inside only asks for the cells it paints (an owner-data list), so adding a row costs no control
// item, no copy inside the control and no repaint. Rows appended during a run are shown in batches:
// the control learns the new row count at most every kFlushMs, or at once through Flush(); changed
// cells of rows on screen are repainted the same way.
//
// Ownership: the object owns a small container window (a child of the view, with the list's
// control id) and through it the list-view control, which fills the container. The container answers
// the list's requests for cell text and passes every other notification on to its parent, so the
// parent sees the list's NM_RCLICK, LVN_COLUMNCLICK ... as usual. Use it only on the thread that
// created it.
#pragma once

#include "framework/Window.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

class CReportList final : public fw::CWindow {
public:
    static constexpr UINT kFlushMs = 100;

    CReportList() = default;
    ~CReportList() override;

    // Creates the container and the list (report mode, full-row selection, the default GUI font).
    // False when a window cannot be created.
    bool Create(HWND parent, int id);
    [[nodiscard]] HWND ListHwnd() const noexcept { return m_list; }
    [[nodiscard]] int Id() const noexcept { return m_id; }

    // Adds a column at the right end; returns its index, or -1.
    int AddColumn(std::string_view title, int width, int format = LVCFMT_LEFT);
    [[nodiscard]] int ColumnCount() const noexcept { return m_columns; }

    // Appends a row and returns its index. Cells beyond the column count are dropped, missing ones
    // are empty. The row is shown with the next flush (at once when batching is off).
    size_t AppendRow(std::span<const std::string> cells);
    size_t AppendRow(std::initializer_list<std::string_view> cells);
    // Appends many rows and shows them with one update.
    void AppendRows(std::span<const std::vector<std::string>> rows);
    // Replaces one cell; a row on screen is repainted with the next flush.
    void SetCell(size_t row, int column, std::string_view text);
    [[nodiscard]] std::string Cell(size_t row, int column) const;
    [[nodiscard]] size_t RowCount() const noexcept { return m_columns ? m_cells.size() / m_columns : 0; }
    // Rows the control shows; lags RowCount() until the next flush.
    [[nodiscard]] size_t ShownRowCount() const noexcept { return m_shown; }
    void DeleteAllRows();
    // Inserts a row before `row` (appends when row is past the end); the rows below move down.
    void InsertRow(size_t row, std::span<const std::string> cells);
    void DeleteRow(size_t row);
    // Deletes every row and column (a new column layout follows).
    void RemoveAllColumns();
    // The width of a column in pixels as the user left it; -1 when there is no such column.
    [[nodiscard]] int ColumnWidth(int column) const;
    // A column layout as the settings keep it: `widths` is a "25;90;...;" value (a missing or
    // non-numeric width gives the title's width plus 15). With `reset`, or when the column count
    // differs, every row and column goes and the titled columns come anew; else only the widths
    // change.
    void SetColumnLayout(std::span<const char* const> titles, std::string_view widths, bool reset);
    // The current widths in that form.
    [[nodiscard]] std::string ColumnLayout() const;

    // Shows every row appended so far.
    void Flush();
    // With batching off every appended row updates the control at once (the slow way, kept for
    // comparison and for callers that must see each row immediately).
    void SetBatching(bool on) noexcept { m_batching = on; }
    [[nodiscard]] bool Batching() const noexcept { return m_batching; }

    // Row images (the mail checker's new-mail mark): the small image list the rows draw from (the
    // caller keeps it alive while the list exists), and one row's image index, -1 for none. Rows
    // keep their image when rows above them are inserted or deleted.
    void SetImageList(HIMAGELIST images) const noexcept;
    void SetRowImage(size_t row, int image);
    [[nodiscard]] int RowImage(size_t row) const noexcept {
        return row < m_images.size() ? m_images[row] : -1;
    }

    void Enable(bool enable) const noexcept;
    // Grid lines between the rows and columns, on or off.
    void SetGridLines(bool on) const noexcept;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ScheduleFlush();
    LRESULT OnListNotify(NMHDR* header);

    HWND m_list = nullptr;
    int m_id = 0;
    int m_columns = 0;
    std::vector<std::wstring> m_cells; // row-major, m_columns cells per row
    std::vector<int> m_images;         // per row from the first; rows past its end have none
    size_t m_shown = 0;
    // The rows on screen whose cells changed since the last flush (kNoRow: none).
    static constexpr size_t kNoRow = static_cast<size_t>(-1);
    size_t m_dirtyFirst = kNoRow, m_dirtyLast = kNoRow;
    bool m_batching = true;
    bool m_flushPending = false;
};

} // namespace clientframe
