// The base of every client view: a child window filling the frame below its bars. The Go/Stop
// cycle, targets, task parameters and output panes grow here; for now a view shows an empty
// output pane and keeps the task parameters it was handed.
#pragma once

#include "framework/Window.h"

#include <memory>
#include <string>

namespace clientframe {

class CSDIView : public fw::CWindow {
public:
    explicit CSDIView(int kind) : m_kind(kind) {}

    // Creates the view as a child of the frame; false on failure.
    bool Create(HWND frame, int id);
    [[nodiscard]] int Kind() const { return m_kind; }

    // Task parameters of a command line ("Address=...?Output File=..."); the frame hands them over
    // after creation and after a transform.
    virtual void ApplyCommandLine(const std::string& commandLine);
    [[nodiscard]] const std::string& LastCommandLine() const { return m_commandLine; }

    // The first address field's text the view was started with ("Address" key), for the title.
    [[nodiscard]] std::string AddressText() const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_kind;
    std::string m_commandLine;
    HWND m_output = nullptr; // the output pane (a read-only edit until the rich-edit pane exists)
};

// The view class of a kind (CPingView for 151 ...).
[[nodiscard]] std::unique_ptr<CSDIView> CreateViewForKind(int kind);

} // namespace clientframe
