/*
 * Registers two COM classes so that they can be found by name: the test voice, whose class points
 * to the DLL loaded in this process, and one that has no server key. RegisterTestVoices builds key
 * paths relative to the classes root, and SetKey writes each value under the root that
 * RunningUnderWine selects.
 */
#include "test_voice_registry.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "test_voice.h"

namespace orvalis::testvoice {
namespace {

// {5B0C6F0E-2D1A-4E0B-9C55-7A1D2F3E4B02}
constexpr wchar_t UnservedClassId[] = L"{5B0C6F0E-2D1A-4E0B-9C55-7A1D2F3E4B02}";

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};

// A null name writes the key's default value. Missing parent keys are created and an existing key
// is opened, so registering again overwrites the values.
void SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY created = nullptr;
    // Windows merges the user's classes into HKCR; Wine's COM reads HKCR alone.
    const bool wine = RunningUnderWine();
    if (RegCreateKeyExW(wine ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER,
                        ((wine ? L"" : L"Software\\Classes\\") + path).c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("the test voice cannot be registered");
    const std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser> key(created);
    // The size is in bytes and includes the terminating null: "Apartment" has 9 characters, so (9
    // + 1) * 2 = 20.
    RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ServerPath() {
    // The DLL is linked in, so its module is already loaded from beside us.
    HMODULE module = nullptr;
    // Finds the DLL by the address of a function inside it. The reference count stays as it was,
    // so there is no handle to free.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&TestVoiceRecord), &module);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

}  // namespace

bool RunningUnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void RegisterTestVoices() {
    wchar_t classId[40];
    // A class id as text takes 38 characters and a null, which fits in 40.
    StringFromGUID2(ClassId, classId, 40);
    SetKey(TestVoiceProgId, nullptr, L"Orvalis test voice");
    SetKey(std::wstring(TestVoiceProgId) + L"\\CLSID", nullptr, classId);
    SetKey(std::wstring(L"CLSID\\") + classId + L"\\InprocServer32", nullptr, ServerPath());
    SetKey(std::wstring(L"CLSID\\") + classId + L"\\InprocServer32", L"ThreadingModel",
           L"Apartment");
    SetKey(std::wstring(UnservedProgId) + L"\\CLSID", nullptr, UnservedClassId);
    SetKey(std::wstring(L"CLSID\\") + UnservedClassId, nullptr, L"Orvalis voice without server");
}

}  // namespace orvalis::testvoice
