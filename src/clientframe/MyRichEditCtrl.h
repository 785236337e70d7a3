// The text pane of a client view: a rich-edit control (Msftedit's RICHEDIT50W, else RichEdit20W)
// holding plain text, with no practical length limit. Text appended during a run is collected and
// inserted in batches (at most every kFlushMs, or when a batch grows large, or before anything reads
// the text), because inserting line by line into a visible control costs a repaint per line.
// A right-button release opens the views' context menu (menu 204) just left of and above the pointer,
// owned by the top-level frame, so its commands reach the frame and through it the view.
//
// Ownership: the object owns the control (it destroys it in Destroy() or its destructor; a parent
// that is destroyed first takes the control with it). Use it only on the thread that created it.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <string_view>

namespace clientframe {

class CMyRichEditCtrl {
public:
    static constexpr UINT kFlushMs = 50;
    static constexpr size_t kMaxBatchChars = 64 * 1024;
    static constexpr int kContextMenu = 204;

    CMyRichEditCtrl() = default;
    ~CMyRichEditCtrl();
    CMyRichEditCtrl(const CMyRichEditCtrl&) = delete;
    CMyRichEditCtrl& operator=(const CMyRichEditCtrl&) = delete;

    // Creates the control as a child of `parent`. With horizontalScroll lines are not wrapped and a
    // horizontal scroll bar appears when needed. False when no rich-edit class is available.
    bool Create(HWND parent, int id, bool horizontalScroll);
    void Destroy();
    [[nodiscard]] HWND Hwnd() const noexcept { return m_hwnd; }

    // Puts the caret at the end, inserts the text, leaves the caret after it and scrolls it into view.
    // With batching on (the default) the insertion happens with the next flush.
    void AppendText(std::string_view utf8);
    // Inserts the text collected so far.
    void Flush();
    void SetBatching(bool on);
    [[nodiscard]] bool Batching() const noexcept { return m_batching; }

    // The whole text (CR LF line ends as the control reports them: CR only for rich edit).
    [[nodiscard]] std::string Text();
    [[nodiscard]] int TextLength();
    // True when the text is empty or its last character ends a line.
    [[nodiscard]] bool EndsWithLineEnd();
    void Clear();

    void SetHorizontalScroll(bool on);
    // Keeps the text `left` pixels from the left and `top` pixels from the top edge; call again after
    // every size change, since the control resets its text rectangle then.
    void SetTextMargins(int left, int top);
    void Enable(bool enable) const noexcept;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self) noexcept;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void ShowContextMenu(POINT screen);

    HWND m_hwnd = nullptr;
    std::wstring m_pending;
    bool m_batching = true;
    bool m_timerSet = false;
    bool m_flushing = false;
};

} // namespace clientframe
