// The Task Wizard: the Scheduler's editor of one task, six pages in a fw::CWizard. Welcome
// (CSchedulerPage01), client and name (02), the schedule page of the chosen kind (03 daily, 04
// weekly, 05 monthly; "When Vantorix starts" has none) and the client parameters (09). The pages
// read and write one scheduler::EditedTask; Finish turns it into the three task-file fields
// (scheduler::BuildTaskFields), and a refusal shows the page and control concerned with its message.
//
// Add runs it from the welcome page, Properties from the client page. The caller writes the task.
// Runs modally on the Scheduler client's thread.
#pragma once

#include "framework/Wizard.h"
#include "scheduler/core/TaskEditor.h"

#include <array>
#include <optional>

namespace scheduler_ui {

// The base of the wizard's pages: each fills its controls from the edited task when it is created
// and shown, and reads them back when it is left.
class CTaskPage : public fw::CPage {
public:
    CTaskPage(int templateId, scheduler::EditedTask& task) noexcept : CPage(templateId), m_task(task) {}

    void Load(const platform::ISettings&) override { Fill(); }
    void Save(platform::ISettings&) override {}
    void OnActivate() override { Fill(); }

    virtual void Fill() {}
    virtual void Read() {}
    // The control of this page that holds a refused field, or 0 when the field is not this page's.
    [[nodiscard]] virtual int ControlOf(scheduler::EditorField) const { return 0; }

protected:
    bool OnInitDialog() override;
    scheduler::EditedTask& m_task;
};

class CSchedulerPage01 final : public CTaskPage {
public:
    explicit CSchedulerPage01(scheduler::EditedTask& task) noexcept;
};

class CSchedulerPage02 final : public CTaskPage {
public:
    explicit CSchedulerPage02(scheduler::EditedTask& task) noexcept;
    void Fill() override;
    void Read() override;
    [[nodiscard]] int ControlOf(scheduler::EditorField field) const override;

protected:
    bool OnInitDialog() override;
};

class CSchedulerPage03 final : public CTaskPage {
public:
    explicit CSchedulerPage03(scheduler::EditedTask& task) noexcept;
    void Fill() override;
    void Read() override;
    [[nodiscard]] int ControlOf(scheduler::EditorField field) const override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void EnableFields();
};

class CSchedulerPage04 final : public CTaskPage {
public:
    explicit CSchedulerPage04(scheduler::EditedTask& task) noexcept;
    void Fill() override;
    void Read() override;
    [[nodiscard]] int ControlOf(scheduler::EditorField field) const override;

protected:
    bool OnInitDialog() override;
};

class CSchedulerPage05 final : public CTaskPage {
public:
    explicit CSchedulerPage05(scheduler::EditedTask& task) noexcept;
    void Fill() override;
    void Read() override;
    [[nodiscard]] int ControlOf(scheduler::EditorField field) const override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void EnableFields();
};

class CSchedulerPage09 final : public CTaskPage {
public:
    CSchedulerPage09(scheduler::EditedTask& task, const platform::ISettings& settings) noexcept;
    void Fill() override;
    [[nodiscard]] int ControlOf(scheduler::EditorField field) const override;
    // Enter in a value field adds the value (Add/Update) rather than finishing the wizard.
    [[nodiscard]] bool WantsEnter(HWND focus) const override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    [[nodiscard]] std::string SelectedKey() const;
    void OnKeyChosen();
    void OnAdd();
    void Browse(bool output);
    void ShowList();
    void UpdateButtons();

    const platform::ISettings& m_settings;
    std::string m_filledClient; // the kind whose keys the Parameter list holds
};

class CTaskWizard final : public fw::CWizard {
public:
    // `task` is what the pages start from; the wizard edits its own copy.
    CTaskWizard(const platform::ISettings& settings, const scheduler::EditedTask& task);

    // Add: from the welcome page; Properties: from the client page. IDOK when finished.
    INT_PTR RunAdd(HWND owner) {
        m_start = 0;
        return Run(owner, 0);
    }
    INT_PTR RunProperties(HWND owner) {
        m_start = 1;
        return Run(owner, 1);
    }

    // The fields Finish built (set after IDOK).
    [[nodiscard]] const std::optional<scheduler::TaskFields>& Fields() const noexcept { return m_fields; }

protected:
    [[nodiscard]] int NextPage(int current) const override;
    [[nodiscard]] int PreviousPage(int current) const override;
    bool LeavePage(int current, bool forward) override;
    bool OnFinish() override;

private:
    [[nodiscard]] int SchedulePage() const; // the page of the chosen kind, or -1 for OnStart
    // Shows the problem's page and control with its message.
    void ShowProblem(const scheduler::EditorProblem& problem);

    scheduler::EditedTask m_task;
    CSchedulerPage01 m_welcome;
    CSchedulerPage02 m_client;
    CSchedulerPage03 m_daily;
    CSchedulerPage04 m_weekly;
    CSchedulerPage05 m_monthly;
    CSchedulerPage09 m_parameters;
    std::array<CTaskPage*, 6> m_pages;
    int m_start = 0;
    std::optional<scheduler::TaskFields> m_fields;
};

} // namespace scheduler_ui
