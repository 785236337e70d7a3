// The customize dialog of a frame's bars ("Customize Toolbar"): a tab with the "Commands" page
// (the items no bar holds, by category, with image, short name and description) and the "Toolbars"
// page (the bars: New, Rename, Delete, Reset, Reset All). Modeless, owned by its frame, on the
// frame's thread. Every change goes to the frame through ICustomizeHost, which rebuilds its bars
// and calls Refresh.
//
// Reset of one bar: a default bar of the kind gets its default items and name back (taken off any
// other bar); a bar the user made is emptied.
#pragma once

#include "framework/Dialog.h"
#include "framework/Page.h"
#include "toolbars/core/ToolbarLayout.h"

#include <array>
#include <memory>
#include <vector>

namespace toolbars {

class ICustomizeHost {
public:
    virtual ~ICustomizeHost() = default;
    [[nodiscard]] virtual int BarKind() const = 0;
    [[nodiscard]] virtual const std::vector<BarLayout>& Bars() const = 0;
    // The frame takes `bars` as its new layout.
    virtual void ApplyBars(const std::vector<BarLayout>& bars) = 0;
    // Reset All: the stored layout of the kind goes and the default bars come back.
    virtual void ResetAllBars() = 0;
};

class CQZCustomizeDialog;

// "Commands": what can still be put on a bar.
class CQZCustomizePage00 final : public fw::CPage {
public:
    explicit CQZCustomizePage00(ICustomizeHost& host);
    ~CQZCustomizePage00() override;
    void Load(const platform::ISettings& settings) override;
    void Save(platform::ISettings&) override {}
    void Refill();

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void ShowDescription();
    ICustomizeHost& m_host;
    HIMAGELIST m_images = nullptr;
};

// "Toolbars": the bars themselves.
class CQZCustomizePage01 final : public fw::CPage {
public:
    explicit CQZCustomizePage01(ICustomizeHost& host);
    void Load(const platform::ISettings& settings) override;
    void Save(platform::ISettings&) override {}
    void Refill(int selectBar = 0);

protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    [[nodiscard]] int SelectedBar() const;
    [[nodiscard]] int IndexOfBar(int barId) const;
    ICustomizeHost& m_host;
};

class CQZCustomizeDialog final : public fw::CDialog {
public:
    CQZCustomizeDialog(ICustomizeHost& host, const platform::ISettings& settings);
    // Creates the dialog over `frame`, centred on its client area, and shows it.
    bool Open(HWND frame);
    // The bars changed: both pages show them again.
    void Refresh();
    // Switches to the next (or previous) page, wrapping.
    void SwitchPage(bool back);
    [[nodiscard]] int ActivePage() const noexcept { return m_active; }
    bool PreTranslateMessage(MSG& msg) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPage(int index);
    ICustomizeHost& m_host;
    const platform::ISettings& m_settings;
    CQZCustomizePage00 m_commands;
    CQZCustomizePage01 m_toolbars;
    int m_active = 0;
    HWND m_frame = nullptr;
};

} // namespace toolbars
