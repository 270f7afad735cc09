/*
 * Gives a window an accessible description by answering its WM_GETOBJECT. FaceDescription wraps
 * the system's standard accessible object in a DescribedAccessible and subclasses the window;
 * FaceProc then hands that wrapper to clients that ask for the client area. The wrapper answers
 * get_accDescription from its own text and passes the other IAccessible and IDispatch calls on.
 * Set changes the text in that one shared object and then raises an event, so a client already
 * holding it reads the new text.
 */
#include "face_description.h"

#include <commctrl.h>
#include <oleacc.h>

#include <utility>

#include "windows/support/wide_text.h"

namespace orvalis::windows_app {

// The standard object, asked for everything but the description. It lives as
// long as its clients hold it, which may be longer than the face: the standard
// object answers for a window that is gone. (Interfaces are named by __uuidof:
// mingw-w64 defines IID_IAccessible in both oleacc and uuid.)
class DescribedAccessible final : public IAccessible {
  public:
    // `standard` must not be null: the forwarding methods call through it unchecked.
    explicit DescribedAccessible(Microsoft::WRL::ComPtr<IAccessible> standard)
        : standard_(std::move(standard)) {}
    DescribedAccessible(const DescribedAccessible&) = delete;
    DescribedAccessible& operator=(const DescribedAccessible&) = delete;

    void Describe(std::wstring text) { description_ = std::move(text); }

    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
    // ids. Other interfaces are refused, not asked of the standard object, whose pointers would
    // lead a client past this description.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) &&
            iid != __uuidof(IAccessible)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because the member is gone after the delete. With one client
        // it runs 1 (maker), 2 (client), 1 when FaceDescription lets go, and 0 at the client's
        // Release.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (description == nullptr) return E_POINTER;
        *description = nullptr;
        // The text belongs to the face as a whole: a child id such as 1 gets E_INVALIDARG and the
        // null string set above.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
        // S_FALSE with a null string tells the client that there is no description, as before the
        // first Set.
        if (description_.empty()) return S_FALSE;
        *description =
            SysAllocStringLen(description_.data(), static_cast<UINT>(description_.size()));
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // From here to put_accValue, arguments, results and HRESULTs pass through unchanged. Each
    // override must exist, or the class stays abstract.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrongArgument) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception,
                                 wrongArgument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return standard_->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return standard_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
        return standard_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~DescribedAccessible() = default;  // only Release ends it

    Microsoft::WRL::ComPtr<IAccessible> standard_;
    std::wstring description_;
    ULONG references_ = 1;  // the maker's
};

namespace {

// Windows tells subclasses apart by procedure and id together, so setting and removing must use
// the same pair.
constexpr UINT_PTR FaceSubclass = 1;

}  // namespace

FaceDescription::FaceDescription(HWND face) : face_(face) {
    Microsoft::WRL::ComPtr<IAccessible> standard;
    // On failure accessible_ stays null and no subclass is installed, so WM_GETOBJECT keeps its
    // default answer and Set does nothing.
    if (FAILED(CreateStdAccessibleObject(face, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.GetAddressOf()))))
        return;
    // Attach takes over the count of 1 the object starts with; assigning the raw pointer would add
    // a second reference that nobody releases.
    accessible_.Attach(new DescribedAccessible(std::move(standard)));
    // FaceProc gets `this` back as its last argument, so this object must stay at its address
    // until the destructor removes the subclass.
    SetWindowSubclass(face, FaceProc, FaceSubclass, reinterpret_cast<DWORD_PTR>(this));
}

FaceDescription::~FaceDescription() {
    // Runs before accessible_ is released, so FaceProc is not entered with a dead pointer. If no
    // subclass was installed, the call just returns FALSE.
    RemoveWindowSubclass(face_, FaceProc, FaceSubclass);
}

void FaceDescription::Set(const std::string& text) {
    if (accessible_ == nullptr) return;
    // Text first, event second: a client may ask for the description as soon as it hears of the
    // change.
    accessible_->Describe(Widen(text));
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, face_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK FaceDescription::FaceProc(HWND face, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR self) {
    // The object's id comes in the low 32 bits of lParam.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // OBJID_CLIENT is -4. In a 64-bit build an lParam of 0x00000000FFFFFFFC would compare as
        // 4294967292 without the cast; cut to LONG it is -4 and matches.
        IAccessible* const accessible = reinterpret_cast<FaceDescription*>(self)->accessible_.Get();
        return LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    }
    return DefSubclassProc(face, message, wParam, lParam);
}

}  // namespace orvalis::windows_app
