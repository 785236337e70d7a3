// The OLE objects of a drag between bars. Each is a plain COM object with its own reference count;
// a drag runs on one thread (the frame's), so the counts need no interlocking beyond what OLE's
// own calls expect, but they use it anyway since the cost is nothing.
#include "toolbars/QZBarDragDrop.h"

#include "framework/Controls.h"
#include "platform/Text.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

namespace toolbars {

namespace {

FORMATETC PayloadFormat() noexcept {
    return FORMATETC{static_cast<CLIPFORMAT>(BarClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
}

bool IsPayloadFormat(const FORMATETC* format) noexcept {
    return format && format->cfFormat == BarClipboardFormat() && format->dwAspect == DVASPECT_CONTENT &&
           (format->tymed & TYMED_HGLOBAL);
}

template <class Interface> class ComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(Interface))) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

protected:
    virtual ~ComObject() = default;

private:
    LONG m_refs = 1;
};

class BarDataObject final : public ComObject<IDataObject> {
public:
    explicit BarDataObject(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!medium) return E_POINTER;
        if (!IsPayloadFormat(format)) return DV_E_FORMATETC;
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
        if (!global) return E_OUTOFMEMORY;
        if (void* p = GlobalLock(global)) {
            std::memcpy(p, m_bytes.data(), m_bytes.size());
            GlobalUnlock(global);
        } else {
            GlobalFree(global);
            return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return IsPayloadFormat(format) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format = PayloadFormat();
        return SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<uint8_t> m_bytes;
};

class BarDropSource final : public ComObject<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) {
            m_escaped = true;
            return DRAGDROP_S_CANCEL;
        }
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    [[nodiscard]] bool Escaped() const noexcept { return m_escaped; }

private:
    bool m_escaped = false;
};

class BarDropTarget final : public ComObject<IDropTarget> {
public:
    BarDropTarget(HWND bar, int barId, IBarDropHost& host) : m_bar(bar), m_barId(barId), m_host(host) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        m_accepted = Accepts(data);
        return Over(at, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) override { return Over(at, effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        ClearMark();
        m_accepted = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        ClearMark();
        m_accepted = false;
        // Read again: the data of the drop is what counts, whatever was seen on entering.
        const std::optional<DragPayload> payload = PayloadOf(data);
        if (!payload || !AcceptsDrop(*payload, m_host.DropFrame(), m_host.DropKind())) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        const DropPlace place = DropPlaceAt(m_bar, POINT{at.x, at.y});
        *effect = DROPEFFECT_MOVE;
        // The bars may be rebuilt here, this bar's window destroyed and its registration revoked:
        // the object lives to the end of the call, and nothing of the window is used after.
        AddRef();
        m_host.DropOnBar(m_barId, place.index, payload->item);
        Release();
        return S_OK;
    }

private:
    bool Accepts(IDataObject* data) const {
        const std::optional<DragPayload> payload = PayloadOf(data);
        return payload && AcceptsDrop(*payload, m_host.DropFrame(), m_host.DropKind());
    }
    HRESULT Over(POINTL at, DWORD* effect) {
        if (!effect) return E_INVALIDARG;
        if (!m_accepted) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        DropPlace place = DropPlaceAt(m_bar, POINT{at.x, at.y});
        SendMessageW(m_bar, TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&place.mark));
        *effect = DROPEFFECT_MOVE;
        return S_OK;
    }
    void ClearMark() const {
        TBINSERTMARK none{-1, 0};
        if (IsWindow(m_bar)) SendMessageW(m_bar, TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&none));
    }

    HWND m_bar;
    int m_barId;
    IBarDropHost& m_host;
    bool m_accepted = false;
};

} // namespace

UINT BarClipboardFormat() noexcept {
    static const UINT format = [] {
        const std::string name = platform::Format(
            "QZToolBarClipboardFormat%lx",
            static_cast<unsigned long>(reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr))));
        return RegisterClipboardFormatA(name.c_str());
    }();
    return format;
}

IDataObject* CreateBarDataObject(const DragPayload& payload) {
    return new BarDataObject(WriteDragPayload(payload));
}

std::optional<DragPayload> PayloadOf(IDataObject* data) {
    if (!data) return std::nullopt;
    FORMATETC format = PayloadFormat();
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return std::nullopt;
    std::optional<DragPayload> payload;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        const SIZE_T size = GlobalSize(medium.hGlobal);
        if (const auto* p = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal))) {
            payload = ReadDragPayload(std::vector<uint8_t>(p, p + size));
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return payload;
}

IDropTarget* CreateBarDropTarget(HWND bar, int barId, IBarDropHost& host) {
    return new BarDropTarget(bar, barId, host);
}

DropPlace DropPlaceAt(HWND bar, POINT screen) noexcept {
    // Our own hit test: the toolbar's insert-mark hit test does not say the same on every system
    // for a point in a button's left half.
    DropPlace place;
    const fw::CToolBar tb(bar);
    const int count = tb.ButtonCount();
    POINT pt = screen;
    ScreenToClient(bar, &pt);
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON item{};
        if (!tb.GetItem(i, item) || (item.fsState & TBSTATE_HIDDEN)) continue;
        const RECT rc = tb.ItemRect(i);
        if (pt.y < rc.top || pt.y >= rc.bottom) continue; // another row
        const long distance = pt.x < rc.left ? rc.left - pt.x : (pt.x >= rc.right ? pt.x - rc.right + 1 : 0);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0) {
        // Not on any row (or an empty bar): the end.
        place.index = count;
        if (count > 0) place.mark = TBINSERTMARK{count - 1, TBIMHT_AFTER};
        return place;
    }
    const RECT rc = tb.ItemRect(best);
    const bool after = pt.x >= (rc.left + rc.right) / 2;
    place.mark = TBINSERTMARK{best, after ? static_cast<DWORD>(TBIMHT_AFTER) : 0};
    place.index = best + (after ? 1 : 0);
    return place;
}

DragOutcome RunDrag(const DragPayload& payload) {
    DragOutcome outcome;
    IDataObject* data = CreateBarDataObject(payload);
    auto* source = new BarDropSource();
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = DoDragDrop(data, source, DROPEFFECT_MOVE, &effect);
    outcome.effect = SUCCEEDED(hr) ? effect : DROPEFFECT_NONE;
    outcome.cancelled = FAILED(hr) || source->Escaped();
    source->Release();
    data->Release();
    return outcome;
}

} // namespace toolbars
