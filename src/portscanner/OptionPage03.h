// The configuration page of the options dialog that edits "PortScanner.dat" entry by entry: a key
// (port/protocol), an action and, for SEND DATA, the data. Add and Update save the typed entry,
// Delete removes it; every save rewrites the whole file through "PortScanner.tmp" renamed over the
// old file, so the file is always either the old or the new one. The decisions (which actions a
// key offers, whether the entry is valid, which buttons are on, the new file text) are
// portscanner::ConfigEditor's; this class moves text between them and the controls.
//
// A page of the options dialog (template IDD_PORTSCANNER_CONFIG). One thread: the one that owns
// the page's window.
#pragma once

#include "portscanner/core/ConfigEditor.h"

#include "framework/Page.h"

#include <optional>
#include <string>

class COptionPage03 final : public fw::CPage {
public:
    // `configPath`: the file to edit (the PortScanner "Data File" setting).
    explicit COptionPage03(std::string configPath);

    // The page reads its file when it is created and writes it at every Add, Update and Delete:
    // there is nothing more to load or save.
    void Load(const platform::ISettings&) override {}
    void Save(platform::ISettings&) override {}

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnInit();
    void OnCommandFromControl(int id, int code);
    void FillKeys();
    void LoadEntry(const std::string& key);
    void FillActions(portscanner::KeyProtocol protocol);
    void Evaluate();
    void Save(bool remove);
    [[nodiscard]] std::optional<std::string> ReadFile() const;
    [[nodiscard]] portscanner::EntryFields Typed() const;
    void SetItemTextQuietly(int id, const std::string& text);

    std::string m_path;
    std::optional<portscanner::EntryFields> m_loaded;
    std::optional<portscanner::KeyProtocol> m_protocol; // the class the action list was filled for
    bool m_filling = false;                             // our own changes of the controls are no user edits
};
