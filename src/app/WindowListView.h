// The Window List client's view: one list of the running clients, filled by the main window on
// request (the view keeps no client data of its own), from which the user switches to a client,
// ends one or starts a new one. Its options live in section "WindowList"; a command line overrides
// them for this window only.
//
// Threads: the view lives on its client's thread. Refresh sends the main window the list control
// and waits while the main window fills it (the list's messages are served meanwhile).
#pragma once

#include "app/core/ClientRegistry.h"
#include "app/core/WindowListSettings.h"
#include "clientframe/SDIView.h"

#include <span>

// Empties the Window List's list control and fills it with `rows`, each item's data the client's
// index. Run by the main window while the view's thread waits in its send.
void FillWindowListControl(HWND list, std::span<const app::WindowListRow> rows);

class CWindowListView final : public clientframe::CSDIView {
public:
    CWindowListView();

    void OnInitialUpdate() override;
    void UpdateMenuPopup(HMENU popup) override;
    [[nodiscard]] CommandState GetCommandState(int id) const override;

    // The list control (id 1000); null before the view is created.
    [[nodiscard]] HWND ListWindow() const noexcept { return m_list; }
    [[nodiscard]] const app::WindowListOptions& Options() const noexcept { return m_settings.Current(); }

protected:
    bool CreateOutputPanes() override;
    void ProcessCommandLine(const std::string& commandLine) override;
    void LayoutPanes(int width, int height) override;
    [[nodiscard]] int GetFocusedControl() const override;
    bool OnViewCommand(int id) override;
    [[nodiscard]] bool HandlesCommand(int id) const override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Refresh();
    void Switch(int row);
    void CloseSelected();
    void Toggle(app::WindowListOption option);
    void ApplyTopmost() const;
    void ApplyGridLines() const;
    void SelectRow(int row) const;
    [[nodiscard]] int SelectedRow() const;
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] int ClientIndexOf(int row) const;
    void OnListNotify(const NMHDR& header);

    HWND m_list = nullptr;
    app::WindowListSettings m_settings;
    int m_selectedRow = 0; // the row to select again after the main window refilled the list
    bool m_refilling = false;
};
