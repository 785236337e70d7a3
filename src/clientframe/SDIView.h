// The base of every client view (CPingView, CWhoIsView, CPortScannerView, ...): what all clients
// share. It owns the run cycle (Go starts a run, each query ends in Stop, which either starts the
// next target or ends the run), the walk over the targets of the address fields (one host, a comma
// list, an address range or a file of hosts, combined with every item of the query field), the task
// parameters of the client's command line, the output panes (report lists and a text pane), the one
// asynchronous name, address or service lookup it may have outstanding, and the bookkeeping with the
// main window (busy flag, title, history). Derived views carry out the queries by overriding the
// virtual operations.
//
// Threads: a view lives on its client's thread, inside its frame. It reaches the main window only
// through its host (IViewHost, which the frame implements); everything else it touches is its own.
#pragma once

#include "clientframe/AsyncLookup.h"
#include "clientframe/MyRichEditCtrl.h"
#include "clientframe/ReportList.h"
#include "clientframe/core/MailNotice.h"
#include "clientframe/core/TargetSource.h"
#include "framework/UniqueHandle.h"
#include "framework/Window.h"
#include "platform/Settings.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clientframe {

// A view's only way to reach the rest of the program: the frame around it and, through the frame,
// the main window and the program's services. CSDIFrame implements it and alone knows how each
// request travels to the main window (which messages, posted or sent, what payload); tests host a
// view in a stand-in that records what the view asked for.
//
// Threads: every call is made on the view's own (client) thread. Calls that reach the main window
// either post (and return at once) or send and wait until the main window has handled them; none
// keeps a pointer to the caller's data after it returns.
class CPrinterSetup;

class IViewHost {
public:
    virtual ~IViewHost() = default;

    // ---- The frame around the view ---------------------------------------------------------
    [[nodiscard]] virtual HWND FrameWindow() const = 0;
    // The client's number (1 ... 255) in the main window's registry.
    [[nodiscard]] virtual int ClientIndex() const = 0;
    // An address-bar window by control id (the combo box or edit of a field, its label at id + 1,
    // the up-down of a spin field at id + 2); null when the bars have no such window.
    [[nodiscard]] virtual HWND FieldWindow(int id) const = 0;
    // Enables or disables every field of the address bar.
    virtual void SetFieldsEnabled(bool enabled) = 0;
    // The text of the frame's status bar.
    virtual void SetStatusText(std::string_view text) = 0;
    // The frame's title, which the main window's menus and the Window List show as well.
    virtual void SetTitle(std::string_view title) = 0;
    // Turns this client into one of another kind whose view gets `commandLine` as its task
    // parameters ("ICMP Statistics"). Carried out once the current message is handled, since it
    // destroys the calling view.
    virtual void TransformTo(int kind, std::string_view commandLine) = 0;
    // Closes this client once the current message is handled (`Quit Client`).
    virtual void CloseClient() = 0;

    // ---- The program's services ------------------------------------------------------------
    // The settings store. Safe from any thread.
    [[nodiscard]] virtual platform::ISettings& Settings() const = 0;
    // The directory data files and relative output files default to (ends in a backslash).
    [[nodiscard]] virtual const std::string& ProgramDirectory() const = 0;
    // The margins and printer shared by every client (safe from any thread); null when the
    // program offers no printing.
    [[nodiscard]] virtual CPrinterSetup* Printer() const = 0;

    // ---- Reports and requests to the main window -------------------------------------------
    // A run started (true) or ended (false).
    virtual void ReportBusy(bool busy) = 0;
    // The client has just been shown: with "Mouse Follows Focus" the pointer moves onto it.
    virtual void FollowFocus() = 0;
    // The shared address history: add an entry (already normalised); the entry at a position (0
    // the newest; nothing past the end), whole however long it is.
    virtual void AddHistory(std::string_view entry) = 0;
    [[nodiscard]] virtual std::optional<std::string> HistoryEntry(int position) = 0;
    // Page Setup changed the margins or the printer: the main window tells every client
    // (`PrinterChanged`), which re-reads its page size.
    virtual void PrinterChanged() = 0;
    // Empties the shared history (Clear History).
    virtual void ClearHistory() = 0;
    // Hands a file or link to the shell's "open" verb, shown normally (the text editor with a
    // file, a mail link, the homepage). The shell's failure is not reported.
    virtual void ShellOpen(std::string_view file, std::string_view parameters) = 0;
    // The options dialog, opened at a page (0: the first).
    virtual void ShowOptions(int page) = 0;
    // Starts another client from a command line ("Client=Finger?Address=host": New, "Use in").
    virtual void StartClient(std::string_view commandLine) = 0;
    // Ends the program (`Quit Vantorix`).
    virtual void QuitProgram() = 0;
    // A Time query started (true) or ended (false): the tray icon flashes meanwhile.
    virtual void ReportTimeRun(bool started) = 0;
    // The end of a scheduled run ("Task finished"), and other events of it ("Local clock
    // synchronized with time server"), for the scheduler's event log.
    virtual void ReportTaskFinished(int taskNumber) = 0;
    virtual void ReportTaskEvent(int taskNumber, std::string_view text) = 0;
    // The Scheduler client changed the task list or the `Scheduler` `Enable` setting: the main
    // window reads them again.
    virtual void ScheduleChanged() = 0;
    // A mail check started (true) or ended (false): the tray icon flashes meanwhile.
    virtual void ReportMailCheck(bool started) = 0;
    // What a mail check found for one account; returns once the main window has taken it.
    virtual void ReportNewMail(const NewMailReport& report) = 0;
    // The notified-mail list ("account|identifier" entries): the main window's copy (fromMemory)
    // or the list file's.
    [[nodiscard]] virtual std::vector<std::string> NotifiedMail(bool fromMemory) = 0;
    // Fills the Window List's list view (a window of the caller's thread) with the running
    // clients; returns the active client's index.
    virtual int FillWindowList(HWND listView) = 0;
    // The Window List's requests: bring a running client to the front by its index (one in the
    // background, or one that has ended meanwhile, is left alone); end a client by its index
    // (posted); carry out a window-menu command (32710 ... 32718: the client at that position of
    // the main window's list; 32719 "More ...": bring up the Window List). The two that bring a
    // client to the front return once it is there, so the list may close itself right after.
    virtual void ActivateClient(int index) = 0;
    virtual void EndClient(int index) = 0;
    virtual void SwitchToWindow(int command) = 0;
};

class CFindDlg;
class CPrintJob;
class CPrintPreview;
struct PrinterPage;
struct PreparedPrint;

// Ids of the output panes, as the focused-control operation reports them.
inline constexpr int kReportList1Id = 1000;
inline constexpr int kReportList2Id = 1002;
inline constexpr int kTextPaneId = 1003;
inline constexpr int kSecondTextId = 1004;
inline constexpr int kStatusPaneId = 1005;

class CSDIView : public fw::CWindow {
public:
    explicit CSDIView(int kind);
    ~CSDIView() override;

    // Creates the view as a child of `parent` (the frame), working with `host` (which must outlive
    // the view's window). False on failure.
    bool Create(IViewHost& host, HWND parent, int id);
    [[nodiscard]] int Kind() const noexcept { return m_kind; }

    // Task parameters of a command line ("Address=...?Output File=..."); the frame hands them over
    // after creation and after a transform. Reads them (ProcessCommandLine), then the address bar.
    void ApplyCommandLine(const std::string& commandLine);
    [[nodiscard]] const std::string& LastCommandLine() const noexcept { return m_commandLine; }

    // The first address field's text as the title shows it (normalised, as the history stores it).
    // A derived view whose host box may show a text of its own (WhoIs) leaves that out.
    [[nodiscard]] virtual std::string AddressText() const;

    // The frame offers the view every command and control notification first (menus, accelerators,
    // buttons, address-bar fields); true when the view carried it out.
    bool OnFrameCommand(WPARAM wParam, LPARAM lParam);
    // The frame offers the view its bars' notifications (drop-down buttons); a result when handled.
    std::optional<LRESULT> OnFrameNotify(const NMHDR& header);
    // After creation (and after a transform): the framework's initial update.
    virtual void OnInitialUpdate();

    // A popup of the frame's menu is about to open: derived views enable, disable and check their
    // own items in it. The base has nothing to set.
    virtual void UpdateMenuPopup(HMENU popup);
    // The state of a tool bar button's command, asked whenever the client's thread has nothing
    // else to do: Go while no run is active, Stop while one is; every other command enabled.
    struct CommandState {
        bool enabled = true;
        bool checked = false;
    };
    // The base rule: a command nothing in the view handles (HandlesCommand) is disabled, so no
    // enabled item or button does nothing; the frame enables its own commands itself.
    [[nodiscard]] virtual CommandState GetCommandState(int id) const;
    // True when the view carries out the command (its OnCommand does something with it). Derived
    // views add the commands of their OnViewCommand and call the base for the rest.
    [[nodiscard]] virtual bool HandlesCommand(int id) const;

    [[nodiscard]] bool IsRunning() const noexcept { return m_running; }
    [[nodiscard]] bool StopRequested() const noexcept { return m_stopRequested; }

protected:
    // ---- The virtual operations, in slot order ------------------------------------------------
    // 1. Enables or disables the report lists (disabled while `running`); when not running, every
    //    address field whose drop-down list is empty gets the host list (2001, 2011) or the query
    //    list (2003, 2005) as entries.
    virtual void UpdateAddressLists(bool running);
    // 2. Text was typed or pasted into an address field: with the address filter on, a host field
    //    keeps only the host of a web or mail address.
    virtual void OnAddressEditChange(int controlId);
    // 3. Reads the address-bar fields (text, or the chosen entry of a list) into the address and
    //    query texts, then updates the title.
    virtual void ReadAddressBar();
    // 4. A spin field changed: its number is pulled into the parameter's limits and stored; the
    //    field shows the corrected value when `rewrite` is set (always when a run starts).
    virtual void OnSpinFieldChange(int editId, bool rewrite);
    // 5. The drop-down menu of the New (32950) or Transform (33000) button, under `anchor` (screen).
    virtual void ShowDropDownMenu(int command, const RECT& anchor);
    // 6. The frame's status-bar text.
    virtual void SetStatusText(std::string_view text);
    // 7. kReportList1Id, kReportList2Id, kTextPaneId, the address-bar control holding the focus, or 0.
    [[nodiscard]] virtual int GetFocusedControl() const;
    // 8. Keyboard focus to an address-bar control; to the first one.
    virtual void SetFocusToControl(int controlId);
    virtual void SetFocusToFirstControl();
    // 9. A notification of an address-bar control (ids 2001 to 2068): dispatched to 2, 3 and 4.
    virtual void OnAddressBarNotify(int controlId, int code);
    // 10. Creates the output panes when the view is created; the base makes the text pane.
    virtual bool CreateOutputPanes();
    // 11. Reads the task parameters of a command line; derived views read theirs, then call this.
    virtual void ProcessCommandLine(const std::string& commandLine);
    // 12. Called when the client runs in the background: re-reads the settings.
    virtual void RunInBackground();
    // 13. Settings changed: re-reads `Address Filter` and `Horizontal Scroll Bar`.
    virtual void OnUpdateSettings();
    // 14. Printer changed: re-reads the printer's page size.
    virtual void OnChangePrinter();
    // 15. Starts a run (command 33200, or a derived view whose `Activate` is set). Ignored while a
    //     run is going on.
    virtual void Go();
    // Called by Go once the output is cleared and before the first target: a view opens what the
    // run writes to (its results file) here, so that what it reports lands in the fresh output.
    virtual void OnRunStarting() {}
    // 16. Ends the current query and, unless stopped, goes on with the next target; else ends the run.
    virtual void Stop();
    // 17. Frame title: the kind's name and " - " and the address text; reported to the main window.
    virtual void UpdateTitle();
    // 18. Enables or disables the text pane and the second text control; enabling clears the status.
    virtual void EnableOutput(bool enable);
    // 19. Edit commands on the focused address field or text pane.
    virtual void EditCopy();
    virtual void EditCut();
    virtual void EditPaste();
    virtual void EditDelete();
    // 20. Shows an error: in the text pane when the client runs in the background, errors are silent
    //     or the run has several targets; else in a modeless message window over the frame.
    virtual void ShowError(std::string_view text);
    // 21. Replies of the asynchronous lookups; `error` is 0 or a Windows Sockets error, and the data
    //     is null on error. The base shows the error report for the lookup call.
    virtual void OnHostByName(const hostent* host, int error);
    virtual void OnHostByAddr(const hostent* host, int error);
    virtual void OnServByPort(const servent* service, int error);
    // 22. Called before results are written to a file; the base writes nothing.
    virtual bool WriteFileHeader(HANDLE file, std::string_view title);
    // 23., 24. The walks over the address field and the query field alone (the run itself combines
    //     them through OnPrepareNextQuery). `first` starts again; nothing when the field is exhausted.
    virtual std::optional<std::string> NextAddressItem(bool first);
    virtual std::optional<std::string> NextQueryItem(bool first);
    // 25. Picks the next target of the run into CurrentTarget(); false when none is left (or the
    //     input is not valid: the error has been shown).
    virtual bool OnPrepareNextQuery(bool first);
    // 26. Begins the query for CurrentTarget(); the base only makes sure the text pane's last line
    //     is empty. Derived views send their request, and post msg::QueryFinished when it is done.
    virtual void OnStartQuery();
    // 27. Ends the current query (derived views close sockets and write results).
    virtual void OnEndQuery();
    // 28. Appends text at the end of a text control and scrolls it into view.
    virtual void AppendText(CMyRichEditCtrl& control, std::string_view text);

    // The text the selection-based commands take (Use in, Edit File): the focused address field's
    // selection, the text pane's, or in a report list the focused row's first cell. Derived views
    // with a cell of their own in mind (the clicked one) override it.
    [[nodiscard]] virtual std::string SelectionText() const;
    // Puts text on the clipboard (the program's one clipboard writer); false, with a trace line,
    // when that failed.
    bool CopyToClipboard(std::string_view text) const;
    // File Save of a view without its own: the text pane's text, or the first report list's rows
    // (cells separated by tabs), after WriteFileHeader.
    virtual void SaveOutput();
    // Writes a saved file through the one whole-file rewrite: the header of WriteFileHeader, then
    // `body`. A file that cannot be created and one that cannot be written are each reported.
    bool WriteSavedFile(const std::wstring& path, std::string_view title, std::string_view body);

    // 29. A command the base does not carry out (a derived view's menu items); true when handled.
    virtual bool OnViewCommand(int id);
    // 30. The arrow of a drop-down tool bar button other than New and Transform (a view's "View"
    //     button): shows its menu under `anchor` (screen); true when handled.
    virtual bool OnToolbarDropDown(int, const RECT&) { return false; }

    // ---- For derived views ----------------------------------------------------------------------
    // One item of a drop-down button's menu.
    struct MenuChoice {
        int command;
        const wchar_t* text;
        bool checked;
    };
    // Shows `choices` as a menu under `anchor` (screen), owned by the frame, whose commands then
    // arrive as the menu bar's do.
    void ShowChoiceMenu(std::initializer_list<MenuChoice> choices, const RECT& anchor);
    // The same for a menu the view built itself; shows and then destroys `menu`.
    void TrackMenuUnder(HMENU menu, const RECT& anchor);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    [[nodiscard]] IViewHost* Host() const noexcept { return m_host; }
    // The program's settings store and data directory, through the host: valid from Create on.
    [[nodiscard]] platform::ISettings& Settings() const { return m_host->Settings(); }
    [[nodiscard]] const std::string& ProgramDirectory() const { return m_host->ProgramDirectory(); }

    // Output panes. The text pane exists unless CreateOutputPanes is overridden without it.
    [[nodiscard]] CMyRichEditCtrl* TextPane() noexcept { return m_textPane.get(); }
    [[nodiscard]] CMyRichEditCtrl* SecondText() noexcept { return m_secondText.get(); }
    [[nodiscard]] CReportList* ReportList(int which) noexcept {
        return which == 2 ? m_list2.get() : m_list1.get();
    }
    bool CreateTextPane();
    bool CreateSecondText();
    CReportList* CreateReportList(int which);
    bool CreateStatusPane();
    // The frame is maximized (column widths are kept apart for that state).
    [[nodiscard]] bool FrameMaximized() const;
    // Column widths: a view lays its lists out with the widths stored for the frame's state,
    // taken with TakeFrameState (which remembers it), and saves them under ColumnsMaximized(), the
    // state they were laid out for. When the frame is maximized or restored, OnMaximizedChanged
    // (the state the widths belonged to) lets the view save them under that state's key and load
    // the other set, so neither set ever receives the other's widths.
    bool TakeFrameState();
    [[nodiscard]] bool ColumnsMaximized() const noexcept { return m_columnsMaximized; }
    virtual void OnMaximizedChanged(bool /*wasMaximized*/) {}
    // The text of the status pane (nothing when the view has none); Go clears it.
    void SetStatusPaneText(std::string_view text);
    // Appends to the text pane (AppendText on it); nothing when the view has none.
    void AppendOutput(std::string_view text);
    // Lays the panes out over the client area: the text controls over the whole area, the report
    // lists likewise when no text pane is visible; derived views with a split override.
    virtual void LayoutPanes(int width, int height);

    // The texts of the first and second address field, as read last.
    [[nodiscard]] const std::string& AddressFieldText() const noexcept { return m_addressText; }
    [[nodiscard]] const std::string& QueryFieldText() const noexcept { return m_queryText; }
    void SetFieldText(int controlId, std::string_view text);
    [[nodiscard]] std::string FieldText(int controlId) const;
    // The stored value of a spin field (its parameter's limits applied); 0 for an unknown id.
    [[nodiscard]] int SpinValue(int editId) const;
    void SetSpinValue(int editId, int value);

    // The target of the current query and the run's inputs.
    [[nodiscard]] const Target& CurrentTarget() const noexcept { return m_target; }
    // A derived view that chooses its own targets (or rewrites the query it sends) sets them here.
    void SetCurrentTarget(Target target) { m_target = std::move(target); }
    [[nodiscard]] int DefaultPort() const noexcept { return m_defaultPort; }
    void SetDefaultPort(int port) noexcept { m_defaultPort = port; }
    [[nodiscard]] bool IsMultiTarget() const noexcept { return m_targets && m_targets->IsMultiTarget(); }
    // Each field on its own: a range, a comma list or a file of entries.
    [[nodiscard]] bool IsMultiAddress() const noexcept {
        return m_targets && m_targets->AddressInput().multiTarget;
    }
    [[nodiscard]] bool IsMultiQuery() const noexcept {
        return m_targets && m_targets->QueryInput().multiTarget;
    }

    // Task parameters.
    [[nodiscard]] bool ActivateFlag() const noexcept { return m_activate; }
    [[nodiscard]] bool QuitClientFlag() const noexcept { return m_quitClient; }
    [[nodiscard]] bool QuitVantorixFlag() const noexcept { return m_quitVantorix; }
    [[nodiscard]] bool RunsInBackground() const noexcept { return m_runInBackground; }
    [[nodiscard]] const std::string& OutputFile() const noexcept { return m_outputFile; }
    [[nodiscard]] const std::string& OutputType() const noexcept { return m_outputType; }
    [[nodiscard]] int SchedulerTask() const noexcept { return m_schedulerTask; }
    // `Output File` with its "%...%" date-and-time sections filled in from the local time now.
    [[nodiscard]] std::string ExpandedOutputFile() const;

    // Settings copies and view flags.
    [[nodiscard]] bool AddressFilterOn() const noexcept { return m_addressFilter; }
    [[nodiscard]] bool HorizontalScrollBar() const noexcept { return m_horizontalScrollBar; }
    [[nodiscard]] bool ClearOutputOnGo() const noexcept { return m_clearOutputOnGo; }
    void SetClearOutputOnGo(bool on) noexcept { m_clearOutputOnGo = on; }
    void SetSilentErrors(bool on) noexcept { m_silentErrors = on; }
    [[nodiscard]] bool SilentErrors() const noexcept { return m_silentErrors; }
    // The printer's page in twips (8.5 x 11 inches without a printer); read on first use.
    [[nodiscard]] SIZE PageSize() const;

    // Printing: the lines at the top of every page (a client's "Server: %s" lines), and the body
    // (the shown text pane's lines, or the shown report list's rows with tab-separated cells).
    [[nodiscard]] virtual std::vector<std::string> PrintHeaderLines();
    [[nodiscard]] virtual std::vector<std::string> PrintBodyLines();
    // Page Setup, Print (offers to cancel a running job) and the worker's reports.
    void PageSetup();
    void PrintOutput();
    [[nodiscard]] bool PreparePages(HDC dc, const PrinterPage& page, PreparedPrint& prepared,
                                    std::string& error);
    void ShowPrintPreview();
    void OnPrintProgress(int page, int pages);
    void OnPrintFinished();

    // The recent entries of the address fields' drop-down lists ("a;b;c;"); derived views load them
    // from their section and save them back after ReadListsFromFields().
    [[nodiscard]] const std::string& HostList() const noexcept { return m_hostList; }
    [[nodiscard]] const std::string& QueryList() const noexcept { return m_queryList; }
    void SetHostList(std::string list) { m_hostList = std::move(list); }
    void SetQueryList(std::string list) { m_queryList = std::move(list); }
    void ReadListsFromFields();

    // The shared address history (the main window keeps it). The text is normalised first; an
    // entry past the end reads as empty.
    void AddHistoryData(std::string_view text) const;
    [[nodiscard]] std::string GetHistoryData(int position) const;

    // Asynchronous lookups; the reply arrives as OnHostByName / OnHostByAddr / OnServByPort.
    // GetHostByName: 0 when a lookup started; 1 when the text is already a dotted address or the
    // lookup could not start (LastLookupError() says why). GetHostByAddr: not for INADDR_NONE.
    int GetHostByName(const std::string& name);
    int GetHostByAddr(uint32_t addressNetworkOrder);
    int GetServByPort(int port, const char* protocol);
    [[nodiscard]] int LastLookupError() const noexcept { return m_lookupStartError; }
    [[nodiscard]] CAsyncLookup& Lookup() noexcept { return m_lookup; }
    void CancelLookup() { m_lookup.Cancel(); }

    // A command of the menus, accelerators or bars (after the address-bar notifications); true when
    // carried out. The base's own commands first, then OnViewCommand.
    bool OnCommand(int id);
    // A view whose queries overlap (the ICMP views run several tasks at once, each ending with a
    // Stop) keeps its lookup across the end of one query; it cancels it itself when the run ends.
    void SetLookupSpansQueries(bool on) noexcept { m_lookupSpansQueries = on; }
    [[nodiscard]] bool Destroying() const noexcept { return m_destroying; }

    // File Save of every client: the save-file dialog over the frame, proposing "Results.txt"; the
    // chosen path and the index of the chosen filter, nothing when cancelled.
    struct SavePath {
        std::wstring file;
        DWORD filterIndex = 1;
    };
    [[nodiscard]] std::optional<SavePath> AskSavePath(const wchar_t* filter,
                                                      const wchar_t* defaultExtension = nullptr);

private:
    // The commands of SDIViewCommands.cpp; true when `id` was one of them.
    bool OnSharedCommand(int id);
    void EditSelectAll();
    void ClearOutput();
    [[nodiscard]] bool HasOutputToClear() const;
    void ChooseViewFont();
    void ApplyFont();
    void ShowHistoryMenu(const RECT& anchor);
    void InsertHistoryEntry(int position);
    void ClearRecentList();
    void UseIn(int command);
    void EditWithTextEditor(std::string_view file);
    void EditFile();
    void SelectFile();
    void OpenFindDialog();
    void FindNext(bool fromSelectionStart);
    [[nodiscard]] bool HasSearchablePane() const;
    void OnSize(int width, int height);
    void OnDestroy();
    void OnContextMenu(POINT screen);
    void OnLookupReply(CAsyncLookup::Kind kind, HANDLE handle, LPARAM lParam);
    void SetBusy(bool busy);
    void ApplyFieldKeys(const std::string& commandLine);
    [[nodiscard]] const std::vector<int>& FieldIds() const;
    [[nodiscard]] bool IsAddressField(int id) const;
    [[nodiscard]] std::optional<std::string_view> SpinParameter(int editId) const;
    [[nodiscard]] int FieldOwning(HWND window) const;

    int m_kind;
    IViewHost* m_host = nullptr;
    std::string m_commandLine;

    // Panes.
    std::unique_ptr<CMyRichEditCtrl> m_textPane, m_secondText;
    std::unique_ptr<CReportList> m_list1, m_list2;
    HWND m_statusPane = nullptr;

    // Run state.
    bool m_running = false;
    bool m_columnsMaximized = false;
    bool m_stopRequested = false;
    bool m_destroying = false;
    bool m_clearOutputOnGo = true;
    bool m_silentErrors = false;
    int m_focusAtGo = 0;
    std::string m_addressText, m_queryText;
    std::optional<TargetSource> m_targets;
    std::optional<InputItems> m_addressItems, m_queryItems;
    Target m_target;
    int m_defaultPort = 0;
    std::map<int, int> m_spinValues;

    // Task parameters.
    bool m_activate = false;
    bool m_quitVantorix = false;
    bool m_quitClient = false;
    bool m_runInBackground = false;
    std::string m_outputFile, m_outputType;
    int m_schedulerTask = 0;

    // Settings.
    bool m_addressFilter = true;
    bool m_horizontalScrollBar = false;
    mutable std::optional<SIZE> m_pageSize;
    std::unique_ptr<CPrintJob> m_printJob;    // the job being spooled; its end is msg::PrintFinished
    std::unique_ptr<CPrintPreview> m_preview; // the last Print Preview window (gone once closed)
    std::string m_hostList, m_queryList;
    mutable std::vector<int> m_fieldIds;
    bool m_settingField = false; // our own SetWindowText on a field is no user edit

    // Find: what the dialog asked for last; the dialog while it is open.
    struct SearchState {
        std::string text;
        bool matchCase = false, wholeWord = false, down = true;
    } m_search;
    std::unique_ptr<CFindDlg> m_findDialog;
    // The view font: its setting and the font object the panes use.
    std::string m_fontSetting;
    fw::UniqueGdiObject m_font;

    CAsyncLookup m_lookup;
    int m_lookupStartError = 0;
    bool m_lookupSpansQueries = false;
};

// The report of a results file that could not be written.
[[nodiscard]] std::string CannotCreateFileText(std::string_view path);
// The report of a saved file that was created but could not be written in full (the old file,
// if any, is kept).
[[nodiscard]] std::string CannotWriteFileText(std::string_view path);

} // namespace clientframe
