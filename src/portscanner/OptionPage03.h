// The configuration page of the options dialog that edits "PortScanner.dat" entry by entry: a key
// (port/protocol), an action and, for SEND DATA, the data. Add and Update save the typed entry,
// Delete removes it; every save rewrites the whole file through "PortScanner.tmp" renamed over the
// old file, so the file is always either the old or the new one. The decisions (which actions a
// key offers, whether the entry is valid, which buttons are on, the new file text) are
// portscanner::ConfigEditor's; this class moves text between them and the controls.
//
// The page is a child dialog (template IDD_PORTSCANNER_CONFIG). The options dialog hosts it as a
// property page through PageProc; Create makes it a child of any window. One thread: the one that
// owns the page's window.
#pragma once

#include "portscanner/core/ConfigEditor.h"

#include "framework/Win32.h"

#include <optional>
#include <string>

class COptionPage03 {
public:
    // `configPath`: the file to edit (the PortScanner "Data File" setting, ConfigFilePath).
    explicit COptionPage03(std::string configPath);
    ~COptionPage03();
    COptionPage03(const COptionPage03&) = delete;
    COptionPage03& operator=(const COptionPage03&) = delete;

    // The page as a child of `parent`; null on failure.
    HWND Create(HWND parent);
    [[nodiscard]] HWND Hwnd() const noexcept { return m_hwnd; }
    // The dialog procedure. A property sheet hosting the page sets PROPSHEETPAGEW::lParam to the
    // object.
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct CreateParams {
        DWORD dwSize; // 0: tells these apart from a property sheet's page description
        COptionPage03* page;
    };
    INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnCommand(int id, int code);
    void FillKeys();
    void LoadEntry(const std::string& key);
    void FillActions(portscanner::KeyProtocol protocol);
    void Evaluate();
    void Save(bool remove);
    [[nodiscard]] std::optional<std::string> ReadFile() const;
    [[nodiscard]] portscanner::EntryFields Typed() const;
    [[nodiscard]] std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);

    std::string m_path;
    HWND m_hwnd = nullptr;
    std::optional<portscanner::EntryFields> m_loaded;
    std::optional<portscanner::KeyProtocol> m_protocol; // the class the action list was filled for
    bool m_filling = false;                             // our own changes of the controls are no user edits
};
