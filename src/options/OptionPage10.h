// The File Locations page of the options dialog: text editor, hosts and LMHosts files, the
// PortScanner and Scheduler configuration files, and the ICMP data filler (a byte "0x%02X" or a
// data file). Each browse button saves the whole page at once, so a browsed path stays stored even
// when the dialog is then cancelled; the page therefore keeps the store it writes to.
//
// Threads: the options dialog's.
#pragma once

#include "framework/Page.h"

#include <string>

namespace options {

class COptionPage10 final : public fw::CPage {
public:
    // `store`: written by Save and by every browse; it must outlive the page. `programDirectory`
    // ends with a path separator; the two data files default to it.
    COptionPage10(platform::ISettings& store, std::string programDirectory);

    void Load(const platform::ISettings& settings) override;
    void Save(platform::ISettings& settings) override;

    // Browse titles and filters, by field (IDC_FILES_TEXT_EDITOR + n).
    struct BrowseText {
        const char* title;
        const char* filter;
    };
    [[nodiscard]] static const BrowseText& Browse(int fieldOffset);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnBrowse(int fieldOffset);

    platform::ISettings& m_store;
    std::string m_programDirectory;
};

} // namespace options
