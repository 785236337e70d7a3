// A client's top-level frame: menu, accelerators, bars, status bar and one view, all of the
// client's kind. It lives on the client's own thread and is its view's host: it and the main window
// are the only places that know the main window's messages and how data travels with them (posted
// numbers, or a typed payload sent and waited for). "Transform to" changes the kind in place.
#pragma once

#include "clientframe/ClientEnvironment.h"
#include "clientframe/SDIView.h"
#include "framework/Window.h"
#include "toolbars/QZCustomizeDialog.h"
#include "toolbars/QZFrameBars.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>
#include <string>

namespace clientframe {

class CSDIFrame final : public fw::CWindow, public IViewHost, public toolbars::ICustomizeHost {
public:
    // `environment` must outlive the frame.
    CSDIFrame(ClientIdentity identity, HWND mainWindow, const ClientEnvironment& environment);
    ~CSDIFrame() override;

    // Creates, places and shows the frame, hands the command line to the view and reports the
    // title to the main window. False when the window could not be created.
    bool Create(const std::string& commandLine);

    // Accelerators of the kind; true when the message was consumed.
    bool PreTranslateMessage(MSG& msg);
    // The thread has nothing else to do: the tool bar buttons take the states the view gives their
    // commands (Go grey during a run, Stop grey without one, ...).
    void OnIdle();
    // The commands the frame itself carries out (Close, Exit, the Window and Help commands, New and
    // Transform, Options): always enabled.
    [[nodiscard]] static bool HandlesFrameCommand(int id);
    // The state a menu item or button of `id` shows: the view's for what it handles, enabled for the
    // frame's own, disabled for anything nothing handles.
    [[nodiscard]] CSDIView::CommandState CommandState(int id) const;

    [[nodiscard]] int Kind() const { return m_record.kind; }
    [[nodiscard]] CSDIView* View() const { return m_view.get(); }

    // What the view uses of its frame (IViewHost). The frame alone knows which main-window message
    // each request becomes; a frame on its way out sends nothing that carries pointers.
    [[nodiscard]] HWND FrameWindow() const override { return Hwnd(); }
    [[nodiscard]] int ClientIndex() const override { return m_record.index; }
    [[nodiscard]] HWND FieldWindow(int id) const override { return m_bars.FieldWindow(id); }
    void SetFieldsEnabled(bool enabled) override { m_bars.SetFieldsEnabled(enabled); }
    void SetStatusText(std::string_view text) override;
    void SetTitle(std::string_view title) override;
    void TransformTo(int kind, std::string_view commandLine) override;
    void CloseClient() override;
    [[nodiscard]] platform::ISettings& Settings() const override { return *m_environment.settings; }
    [[nodiscard]] CPrinterSetup* Printer() const override { return m_environment.printer; }
    void PrinterChanged() override;
    [[nodiscard]] const std::string& ProgramDirectory() const override {
        return m_environment.programDirectory;
    }
    void ReportBusy(bool busy) override;
    void FollowFocus() override;
    void AddHistory(std::string_view entry) override;
    [[nodiscard]] std::optional<std::string> HistoryEntry(int position) override;
    void ShowOptions(int page) override;
    void StartClient(std::string_view commandLine) override;
    void QuitProgram() override;
    void ReportTimeRun(bool started) override;
    void ReportTaskFinished(int taskNumber) override;
    void ReportTaskEvent(int taskNumber, std::string_view text) override;
    void ScheduleChanged() override;
    void ReportMailCheck(bool started) override;
    void ReportNewMail(const NewMailReport& report) override;
    [[nodiscard]] std::vector<std::string> NotifiedMail(bool fromMemory) override;
    int FillWindowList(HWND listView) override;
    void ActivateClient(int index) override;
    void EndClient(int index) override;
    void SwitchToWindow(int command) override;
    void ClearHistory() override;
    void ShellOpen(std::string_view file, std::string_view parameters) override;

    // What the customize dialog uses of its frame (SDIFrameBars.cpp).
    [[nodiscard]] int BarKind() const override { return m_record.kind; }
    [[nodiscard]] const std::vector<toolbars::BarLayout>& Bars() const override {
        return m_bars.CurrentLayout();
    }
    void ApplyBars(const std::vector<toolbars::BarLayout>& bars) override { ApplyBarLayout(bars); }
    void ResetAllBars() override;
    // The customize dialog while it exists (tests look at it).
    [[nodiscard]] toolbars::CQZCustomizeDialog* CustomizeDialog() const { return m_customize.get(); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadKindResources();
    bool CreateView();
    void CreateBars();
    void RecalcLayout();
    void OnCommand(int id);
    void OnInitMenuPopup(HMENU popup);
    void UpdateCommandItems(HMENU popup) const;
    void Transform(int kind);
    void SavePlacement() const;
    void ApplyCommandLine(const std::string& commandLine);
    void ReportTitle();
    // Posts to the main window; a post that fails (a full queue) is traced, never dropped unseen.
    void PostToMain(UINT message, WPARAM wParam, LPARAM lParam, const char* what) const;
    void ToggleDropDown(bool first);
    void HookFieldContextMenus();
    // The bars of the user (SDIFrameBars.cpp): the stored layout of the kind, the show, label and
    // customize commands, the "&Toolbars" submenu and the bars' context menu.
    void SaveBars() const;
    void ApplyBarLayout(const std::vector<toolbars::BarLayout>& layout);
    [[nodiscard]] bool BarCommandState(int id, CSDIView::CommandState& state) const;
    bool OnBarCommand(int id);
    void RebuildToolbarsMenu(HMENU viewPopup) const;
    bool OnBarContextMenu(HWND window, POINT at);
    void ShowAddressMenu(HWND field, POINT at);
    static LRESULT CALLBACK FieldEditProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id,
                                          DWORD_PTR frame) noexcept;

    ClientIdentity m_record;
    HWND m_mainWindow;
    const ClientEnvironment& m_environment;
    HMENU m_menu = nullptr;
    HACCEL m_accel = nullptr;
    HWND m_status = nullptr;
    toolbars::CQZFrameBars m_bars;
    std::vector<int> m_buttonCommands; // of m_bars, taken when they are made
    // The state last set on each of those buttons (none: set it at the next idle).
    std::vector<std::optional<CSDIView::CommandState>> m_shownButtonStates;
    // Per bar (index bar id - 400): the field last right-clicked on it, whose label "&Label" toggles.
    std::array<int, toolbars::kMaxBars> m_labelField{};
    std::unique_ptr<toolbars::CQZCustomizeDialog> m_customize; // from the first Customize on
    std::unique_ptr<CSDIView> m_view;
    std::string m_pendingCommandLine;
    bool m_destroyed = false;
};

} // namespace clientframe
