// Every Win32 call of the host program. Qt-free: it is also compiled on its own with mingw-w64
// and run under Wine in a small Windows test program (scripts/check-windows, tests/host/win32),
// to keep it honest where no Windows build runs.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include "platform.h"

#include <cstdio>
#include <cwchar>
#include <dwmapi.h>
#include <io.h>
#include <iostream>
#include <objbase.h>
#include <shellapi.h>
#include <shellscalingapi.h>
#include <shobjidl.h>
#include <windows.h>

namespace hostwin {
namespace {
constexpr int kIconResource = 101;
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kDarkModeAttribute = 20;
constexpr const wchar_t* kThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kThemeValue = L"AppsUseLightTheme";
// The area named by the setting-change message when the apps' light or dark choice changes.
constexpr const wchar_t* kColourSetArea = L"ImmersiveColorSet";

// The assertion stops the build where wchar_t is not 16 bits wide, since the cast below relies on
// equal sizes. A null text stays null.
const wchar_t* wide(const char16_t* text)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
    return reinterpret_cast<const wchar_t*>(text);
}

// Looks the icon up in the running program's own resources at the exact size asked; null when it
// cannot be loaded.
HICON loadIcon(int width, int height)
{
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, width, height, 0));
}
} // namespace

void setAppUserModelId(const char16_t* id)
{
    SetCurrentProcessExplicitAppUserModelID(wide(id));
}

bool attachParentConsole()
{
    // Also fails when this process already has a console, not only when the parent has none.
    return AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
}

bool isDebuggerPresent()
{
    return IsDebuggerPresent() != FALSE;
}

void attachHostConsole()
{
    // Allocation fails when the process already has a console; the streams then stay as they are.
    if (!AllocConsole()) {
        return;
    }
    FILE* unused = nullptr;
    // CONOUT$ names the console's output buffer, so the C streams write to the new window whatever
    // they were bound to before.
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

void initializeComponentModel()
{
    // Applies to the calling thread alone, so uninitializeComponentModel belongs on the same
    // thread, after the last use of COM there.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void uninitializeComponentModel()
{
    CoUninitialize();
}

std::vector<std::string> collectEntrypointArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) {
        return arguments;
    }
    // Entry 0 is the program name: "app one two" has a count of 3 and gives "one" and "two". An
    // argument with an unpaired surrogate becomes empty text but keeps its place, so later
    // positions do not shift.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(toUtf8(reinterpret_cast<const char16_t*>(list[i])));
    }
    // The list and its strings are one allocation, released by this single call once they have
    // been copied.
    LocalFree(list);
    return arguments;
}

unsigned monitorDpiNear(int x, int y)
{
    const POINT origin{x, y};
    // A point outside every monitor still gets the closest one, so a window origin off the screen
    // has a usable DPI.
    HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor == nullptr || FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) {
        return 0;
    }
    // Windows reports the same value for both axes, so one is enough.
    return dpiX;
}

bool placeWindow(void* nativeWindow, const WindowRect& rect)
{
    auto* window = static_cast<HWND>(nativeWindow);
    if (window == nullptr) {
        return false;
    }
    // SWP_NOZORDER makes the null second argument ignored and keeps the stacking order;
    // SWP_NOACTIVATE keeps the focus where it is.
    return SetWindowPos(window, nullptr, rect.x, rect.y, rect.width, rect.height,
                        SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

void setWindowIcons(void* nativeWindow)
{
    auto* window = static_cast<HWND>(nativeWindow);
    if (window == nullptr) {
        return;
    }
    // The two sizes are loaded separately at the system's own metrics, and one that fails to load
    // leaves the other unaffected.
    if (HICON big = loadIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (HICON small = loadIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

void applyWindowTheme(void* nativeWindow)
{
    auto* window = static_cast<HWND>(nativeWindow);
    if (window == nullptr) {
        return;
    }
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    // The type filter makes the read fail for anything but a DWORD. On failure, such as an absent
    // value, the title bar is left untouched.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr,
                                        &lightTheme, &size);
    if (status != ERROR_SUCCESS) {
        return;
    }
    // The setting tells whether light is on, the attribute whether dark is on, hence the
    // inversion: 0 gives TRUE, 1 gives FALSE.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof(dark));
}

bool isThemeChangeMessage(const void* nativeMessage)
{
    const auto* message = static_cast<const MSG*>(nativeMessage);
    if (message == nullptr) {
        return false;
    }
    if (message->message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    // Switching the apps between light and dark announces itself as a change of the immersive
    // colour set; the colorization message alone does not always follow it.
    const auto* area = reinterpret_cast<const wchar_t*>(message->lParam);
    // The order of the tests matters: lParam points to text only for WM_SETTINGCHANGE and can be
    // any number in other messages, so it must not be read before the message is known. It may
    // also be null there.
    return message->message == WM_SETTINGCHANGE && area != nullptr && std::wcscmp(area, kColourSetArea) == 0;
}

void keepLocalTimeZone() {}

} // namespace hostwin
