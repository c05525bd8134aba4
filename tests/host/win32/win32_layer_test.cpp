// The host's Win32 layer (host/win32/platform_win32.cpp) run for real: a Windows console program,
// built with mingw-w64 together with the host's resources, run under Wine by
// scripts/check-windows --wine. Each check prints "PASS name" or "FAIL name" with what differed;
// the last line counts them, and any failure makes the exit code 1.
//
// What needs a process of its own (the command line, a DPI read from the registry at start-up,
// the consoles) runs in win32_probe.cpp, which reports back through a file.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "win32/platform.h"
#include "win32_test_support.h"

#include <cstdio>
#include <cstring>
#include <dwmapi.h>
#include <objbase.h>
#include <shobjidl.h>
#include <string>
#include <vector>
#include <windows.h>

#ifndef ZELK_EXPECTED_VERSION
#error "ZELK_EXPECTED_VERSION (the version text) and ZELK_EXPECTED_VERSION_NUMBERS are set by the build"
#endif

namespace {
using namespace win32test;

// ---- The table runner -----------------------------------------------------------------------

std::vector<std::string> g_failures;
// Lines that inform without counting as failures. Like g_failures, the list belongs to the check
// that is running: main empties both before it and prints both after it.
std::vector<std::string> g_notes;

// Records a failure and returns, so the running check goes on after it. A check whose later lines
// depend on the condition has to return or continue by itself, as versionBlock does when there is
// no version block.
void expect(bool ok, const std::string& message)
{
    if (!ok) {
        g_failures.push_back(message);
    }
}

// Both texts stand between quotes in the message, so that an empty text or a trailing blank can be
// seen.
void expectText(const std::string& what, const std::string& actual, const std::string& expected)
{
    expect(actual == expected, what + ": got \"" + actual + "\", expected \"" + expected + "\"");
}

// What Wine does where Windows may differ, printed under the check.
// A list of texts as "[first][second]", so that empty texts and blanks show.
std::string bracketed(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& text : texts) {
        out += "[" + text + "]";
    }
    return out;
}

// For behaviour that is worth seeing in the output but must not decide between PASS and FAIL.
void note(const std::string& text)
{
    g_notes.push_back(text);
}

std::string hresult(HRESULT value)
{
    // The text needs 11 characters: "0x", eight digits and the terminating null. S_OK becomes
    // "0x00000000".
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

// ---- The probe ------------------------------------------------------------------------------

std::wstring folderOfThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The backslash is kept, so a file name can be appended directly: "C:\t\a.exe" gives "C:\t\".
    // Without a backslash, find_last_of returns npos, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring temporaryFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends the folder with a backslash, so none is added here.
    return std::wstring(folder) + name;
}

// Runs the probe in `mode` with `arguments` after its (quoted) path and returns its report.
ReportLines runProbe(const std::wstring& mode, const std::wstring& arguments, DWORD flags = 0)
{
    const std::wstring report = temporaryFile(L"zelk-probe-report.txt");
    // The name is the same for every run. A report left by an earlier run would otherwise be read
    // as the answer of a probe that did not start.
    DeleteFileW(report.c_str());
    // Mode and file names travel in the environment and not as arguments, so that the command line
    // after the program's path holds nothing but what the check put there. They are set before the
    // start because a process receives its environment when it is created.
    SetEnvironmentVariableW(L"ZELK_PROBE_MODE", mode.c_str());
    SetEnvironmentVariableW(L"ZELK_PROBE_REPORT", report.c_str());
    SetEnvironmentVariableW(L"ZELK_PROBE_STDOUT", temporaryFile(L"zelk-probe-stdout.txt").c_str());
    // The quotes keep a folder with blanks in its name together as one program path.
    std::wstring commandLine = L"\"" + folderOfThisProgram() + L"zelk-win32-probe.exe\"";
    // With no arguments the command line ends at the closing quote, without a trailing blank.
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    const ProcessResult run = runProcess(commandLine, flags);
    expect(run.started,
           "the probe (" + utf8(mode) + ") did not start: error " + std::to_string(GetLastError()));
    // The conditions build on each other: a probe that did not start is not also reported as
    // unfinished, and the exit code counts only for one that ended.
    expect(!run.started || run.finished, "the probe (" + utf8(mode) + ") did not end within 30 s");
    expect(!run.finished || run.exitCode == 0,
           "the probe (" + utf8(mode) + ") ended with code " + std::to_string(run.exitCode));
    ReportLines lines = readReport(report);
    // Problems that the probe met itself come back as "error" lines and become failures of the
    // check that called it.
    for (const std::string& error : reportValues(lines, "error")) {
        expect(false, "the probe (" + utf8(mode) + "): " + error);
    }
    return lines;
}

// ---- Registry settings of the prefix's current user -----------------------------------------

constexpr const wchar_t* kThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Holds LogPixels, the setting through which dpiAndPlacementAt144 changes the DPI of the probe.
constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";

void setUserDword(const wchar_t* key, const wchar_t* name, DWORD value)
{
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
    expect(status == ERROR_SUCCESS,
           "cannot write the registry value " + utf8(name) + ": " + std::to_string(status));
}

// The result is not examined, because the value may be absent already: the first case of
// windowTheme asks for exactly that state.
void removeUserValue(const wchar_t* key, const wchar_t* name)
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
}

// ---- DwmSetWindowAttribute, as this program's import table calls it ---------------------------

// Each call that the layer makes, kept before it is passed on to the system.
struct AttributeCall {
    // The size is kept beside the value, so that a check can tell a BOOL of 4 bytes from data of
    // another size, for which value stays FALSE.
    DWORD attribute = 0;
    DWORD size = 0;
    BOOL value = FALSE;
    HRESULT systemResult = S_OK;
};
// Calls in the order they were made. windowTheme empties the list before each step whose calls it
// counts, so calls caused by creating, showing or moving the window do not mix in.
std::vector<AttributeCall> g_attributeCalls;
using SetAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
// The real function, filled in by recordAttributeCalls before the import is redirected. It is null
// until then, so recordSetAttribute must not be called earlier.
SetAttributeFunction g_systemSetAttribute = nullptr;

HRESULT WINAPI recordSetAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    AttributeCall call{attribute, size, FALSE, S_OK};
    // The pointer is read only when it is set and the size is that of a BOOL; reading 4 bytes
    // behind a smaller size could run past the caller's data.
    if (value != nullptr && size == sizeof(BOOL)) {
        std::memcpy(&call.value, value, sizeof(BOOL));
    }
    // The arguments go on unchanged and the system's answer is returned, so the layer behaves as
    // it would without the recorder.
    call.systemResult = g_systemSetAttribute(window, attribute, value, size);
    g_attributeCalls.push_back(call);
    return call.systemResult;
}

// Points this program's import of dwmapi.dll!DwmSetWindowAttribute at recordSetAttribute.
bool recordAttributeCalls()
{
    // The module handle of the running program is the address at which it is loaded. The offsets
    // in its headers and import table count from there, hence the additions to base below.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import table has one descriptor for each imported library and ends with a zeroed one, so
    // a Name of 0 stops the loop.
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Library names are compared without regard to case, since the linker may have stored
        // another spelling. Function names are case-sensitive and use strcmp further down.
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), "dwmapi.dll") != 0) {
            continue;
        }
        // Two parallel arrays describe the functions of a library. OriginalFirstThunk still holds
        // the names after loading, while the loader has overwritten FirstThunk with addresses.
        // Both pointers therefore advance together: the name tells which slot to replace.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An entry imported by number has no name record, and its number must not be used as
            // an offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "DwmSetWindowAttribute") != 0) {
                continue;
            }
            DWORD protection = 0;
            // The page with the slot may be read-only after loading, and writing to it would then
            // end the program. The old protection is kept and put back after the change.
            VirtualProtect(&slots->u1.Function, sizeof(ULONG_PTR), PAGE_READWRITE, &protection);
            // The system's address has to be saved before the slot is overwritten, or the recorder
            // would have nothing to call. For the same reason this function may run only once: a
            // second run would save recordSetAttribute itself, which would then call itself
            // without end.
            g_systemSetAttribute = reinterpret_cast<SetAttributeFunction>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&recordSetAttribute);
            VirtualProtect(&slots->u1.Function, sizeof(ULONG_PTR), protection, &protection);
            return true;
        }
    }
    // Reached when the function is not among the imports by name. windowTheme then gives up, as it
    // could not count calls.
    return false;
}

// A window whose procedure does what the host's window does with a message: a theme change applies
// the theme again.
LRESULT CALLBACK themeFollowingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The layer tests a whole MSG, while a window procedure receives its parts. Time and cursor
    // position are not at hand and stay zero.
    const MSG msg{window, message, wparam, lparam, 0, {}};
    if (hostwin::isThemeChangeMessage(&msg)) {
        hostwin::applyWindowTheme(window);
    }
    // Every message goes on to the default handling, including a theme change that was just
    // applied.
    return DefWindowProcW(window, message, wparam, lparam);
}

// ---- The checks -----------------------------------------------------------------------------

void commandLineArguments()
{
    struct Case {
        const wchar_t* commandLine;
        // UTF-8 bytes. The euro sign and the digit 5 are written as two adjoining literals,
        // because a hexadecimal escape takes in all digits that follow and would read "\xac5" as
        // one character.
        std::vector<std::string> expected;
    };
    // The third case follows the Windows quoting rules. Two backslashes before a quote give one
    // backslash, and the quote ends the quoted part: "...ZELK\\" becomes ...ZELK\. Three give one
    // backslash and a literal quote: a\\\"b becomes a\"b. Backslashes without a quote after them
    // stay as they are: a\\b keeps both. The pair "" is an argument of its own, an empty one.
    const std::vector<Case> cases = {
        {L"", {}},
        {L"first \"second with blank\"", {"first", "second with blank"}},
        {LR"("C:\Program Files\ZELK\\" a\\\"b a\\b "" "quoted \"inner\" text")",
         {R"(C:\Program Files\ZELK\)", R"(a\"b)", R"(a\\b)", "", "quoted \"inner\" text"}},
        {L"\"tab\tinside\"\tafter\ttab", {"tab\tinside", "after", "tab"}},
        {L"\u00e9 \"caf\u00e9 cr\u00e8me\" \U0001F600 \u20ac5",
         {"\xc3\xa9", "caf\xc3\xa9 cr\xc3\xa8me", "\xf0\x9f\x98\x80",
          "\xe2\x82\xac"
          "5"}},
        // An unpaired surrogate cannot be converted: the empty text keeps its place.
        {L"before \xD800 after", {"before", "", "after"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments;
        // The probe reports each argument in hexadecimal, so that blanks, tabs, empty texts and
        // bytes outside ASCII come through the report file unchanged.
        for (const std::string& hex : reportValues(runProbe(L"arguments", c.commandLine), "arg")) {
            arguments.push_back(fromHex(hex));
        }
        // Comparing the bracketed lists checks number, order and content at once: {"before", "",
        // "after"} is "[before][][after]", which differs from a list that lost its empty entry.
        expectText("arguments of the command line <" + utf8(c.commandLine) + ">", bracketed(arguments),
                   bracketed(c.expected));
    }
}

void manifestAndIdentity()
{
    // Both versions of per-monitor awareness yield this one value, so the check holds for either.
    const DPI_AWARENESS awareness = GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext());
    expect(awareness == DPI_AWARENESS_PER_MONITOR_AWARE,
           "the manifest's per-monitor DPI awareness is not in force: awareness " +
               std::to_string(awareness));
    hostwin::setAppUserModelId(u"FootballClubValbruneOrsimont.ZELK");
    PWSTR id = nullptr;
    const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
    // A system that does not return the identifier leads to a note, not to a failure; the text is
    // compared only when there is one.
    if (SUCCEEDED(read) && id != nullptr) {
        expectText("application user model identifier", utf8(id), "FootballClubValbruneOrsimont.ZELK");
        // The system allocated this text for the caller, who has to release it with the COM
        // allocator.
        CoTaskMemFree(id);
    } else {
        note("Wine does not give the identifier back (" + hresult(read) + ")");
    }
}

void dpiAndPlacementAt96()
{
    const unsigned dpi = hostwin::monitorDpiNear(10, 10);
    // 96 DPI is the unscaled case, so the rectangle scaled below must come out as it went in: (10,
    // 10, 1280, 720).
    expect(dpi == 96, "monitorDpiNear(10, 10) is " + std::to_string(dpi) + ", expected 96");
    expect(hostwin::monitorDpiNear(-5000, 9000) == dpi,
           "the nearest monitor of a point off every screen differs");
    HWND window = makeTopLevelWindow(L"ZELK placement");
    expect(window != nullptr, "no top-level window");
    const hostwin::WindowRect frame = hostwin::scaleWindowRect(10, 10, 1280, 720, dpi);
    expect(hostwin::placeWindow(window, frame), "placeWindow returned false");
    expectText("outer rectangle of the hidden window", describe(outerRect(window)), "(10, 10, 1280, 720)");
    // Placement is tried on the hidden window first and then on the visible one. This way of
    // showing does not activate the window.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const hostwin::WindowRect other{40, 30, 900, 600};
    expect(hostwin::placeWindow(window, other), "placeWindow on the shown window returned false");
    expectText("outer rectangle of the shown window", describe(outerRect(window)), describe(other));
    DestroyWindow(window);
    expect(!hostwin::placeWindow(nullptr, frame), "placeWindow without a window returned true");
    // The handle is used after DestroyWindow on purpose: placeWindow has to answer false for a
    // handle that no longer names a window, just as for null.
    expect(!hostwin::placeWindow(window, frame), "placeWindow on a destroyed window returned true");
}

void dpiAndPlacementAt144()
{
    // The system DPI is read when a process starts: the probe starts after the change.
    setUserDword(kDesktopKey, L"LogPixels", 144);
    const ReportLines report = runProbe(L"dpi", L"");
    // Removed as soon as the probe has ended, so that processes started by later checks get the
    // usual DPI again. A failing probe does not prevent this, because expect lets the check
    // continue.
    removeUserValue(kDesktopKey, L"LogPixels");
    expectText("monitor DPI at 144", reportValue(report, "dpi"), "144");
    expectText("placeWindow at 144", reportValue(report, "placed"), "1");
    // 144 / 96 is 1.5, so the rectangle (10, 10, 1280, 720) of the 96 DPI check becomes 15, 15,
    // 1920 and 1080.
    expectText("outer rectangle at 144", reportValue(report, "rect"), "(15, 15, 1920, 1080)");
    // Icon sizes are compared with metrics from the same probe run. The metrics of this process
    // would not do, since it started before the DPI was changed.
    expectText("big icon at 144", reportValue(report, "big-icon"), reportValue(report, "big-metric"));
    expectText("small icon at 144", reportValue(report, "small-icon"), reportValue(report, "small-metric"));
    note("at 144 DPI the system asks for icons of " + reportValue(report, "big-metric") + " and " +
         reportValue(report, "small-metric"));
}

// The pixels of an icon (its colour bitmap as 32-bit rows).
std::vector<unsigned char> iconPixels(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        // No icon gives an empty list. Two empty lists are equal, so windowIcons also requires
        // that the pixels are not empty.
        return {};
    }
    const Size size = bitmapSize(info.hbmColor);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.width;
    // A negative height asks for rows from top to bottom; a positive one would deliver them from
    // bottom to top.
    format.bmiHeader.biHeight = -size.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // Four bytes for each pixel, and rows of 32-bit pixels need no padding: an icon of 32 x 32
    // takes 4096 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size.height), pixels.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetIconInfo makes new bitmaps for the caller, so both are deleted here. The icon itself
    // remains with its owner.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

void windowIcons()
{
    HWND window = makeTopLevelWindow(L"ZELK icons");
    // A new window must answer with no icon, otherwise the icons found below would not prove that
    // setWindowIcons supplied them.
    expect(SendMessageW(window, WM_GETICON, ICON_BIG, 0) == 0, "the window had a big icon before");
    hostwin::setWindowIcons(window);
    struct Kind {
        const char* name;
        WPARAM which;
        int widthMetric;
        int heightMetric;
    };
    for (const Kind& kind :
         {Kind{"big", ICON_BIG, SM_CXICON, SM_CYICON}, Kind{"small", ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        const Size wanted{GetSystemMetrics(kind.widthMetric), GetSystemMetrics(kind.heightMetric)};
        expectText(std::string(kind.name) + " icon size", describe(iconSize(window, kind.which)),
                   describe(wanted));
        // This handle is the one the window uses, so it is not destroyed here; the icon loaded
        // next is the check's own.
        auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind.which, 0));
        // Loaded at the size wanted for this kind, because an icon resource can hold several
        // images and the comparison must be with the one for that size. It is not loaded as a
        // shared icon, hence the DestroyIcon at the end of the round.
        auto fromResource = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101),
                                                          IMAGE_ICON, wanted.width, wanted.height, 0));
        const std::vector<unsigned char> pixels = iconPixels(icon);
        expect(!pixels.empty() && pixels == iconPixels(fromResource),
               std::string(kind.name) + " icon is not the image of icon resource 101 at " + describe(wanted));
        DestroyIcon(fromResource);
    }
    hostwin::setWindowIcons(nullptr); // nothing to do, and no fault
    DestroyWindow(window);
}

void windowTheme()
{
    // The import has to be redirected before the first applyWindowTheme whose calls are counted.
    // It stays redirected afterwards, which changes nothing for later checks since calls are
    // passed on.
    if (!recordAttributeCalls()) {
        expect(false, "this program does not import DwmSetWindowAttribute");
        return;
    }
    HWND window = makeTopLevelWindow(L"ZELK theme", themeFollowingProcedure);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    struct Case {
        const char* setting;
        bool present;
        DWORD light;
        // Without the registry value the layer must leave the window alone, which is different
        // from setting the light theme. In that case dark is not looked at.
        bool expectCall;
        BOOL dark;
    };
    const Case cases[] = {
        {"no AppsUseLightTheme", false, 0, false, FALSE},
        {"AppsUseLightTheme 0 (dark)", true, 0, true, TRUE},
        {"AppsUseLightTheme 1 (light)", true, 1, true, FALSE},
    };
    for (const Case& c : cases) {
        if (c.present) {
            setUserDword(kThemeKey, L"AppsUseLightTheme", c.light);
        } else {
            removeUserValue(kThemeKey, L"AppsUseLightTheme");
        }
        g_attributeCalls.clear();
        hostwin::applyWindowTheme(window);
        if (!c.expectCall) {
            expect(g_attributeCalls.empty(),
                   std::string(c.setting) + ": the window's attributes were changed");
            continue;
        }
        // Exactly one call is required before the list is read, since front() on an empty list is
        // undefined.
        if (g_attributeCalls.size() != 1) {
            expect(false, std::string(c.setting) + ": " + std::to_string(g_attributeCalls.size()) +
                              " attribute calls, expected 1");
            continue;
        }
        const AttributeCall& call = g_attributeCalls.front();
        // Attribute 20 is the immersive dark mode of the window manager, and it takes a BOOL. The
        // setting has the opposite sense: AppsUseLightTheme 0 must arrive as TRUE, 1 as FALSE.
        expect(call.attribute == 20 && call.size == 4 && call.value == c.dark,
               std::string(c.setting) + ": attribute " + std::to_string(call.attribute) + " of " +
                   std::to_string(call.size) + " bytes set to " + std::to_string(call.value) +
                   ", expected attribute 20 of 4 bytes set to " + std::to_string(c.dark));
        // The system's answer is only noted. What is checked is the request made by the layer,
        // which does not depend on whether the system supports the attribute.
        note(std::string(c.setting) + ": Wine answers the dark-mode attribute with " +
             hresult(call.systemResult));
        // Still a working window: it answers messages, keeps its text and can be moved.
        expect(IsWindow(window) && IsWindowVisible(window), std::string(c.setting) + ": the window is gone");
        SetWindowTextW(window, L"ZELK after theme");
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        expectText(std::string(c.setting) + ": title after the theme", utf8(title), "ZELK after theme");
        expect(hostwin::placeWindow(window, {20, 20, 500, 400}) &&
                   describe(outerRect(window)) == "(20, 20, 500, 400)",
               std::string(c.setting) + ": the window cannot be moved after the theme");
    }
    BOOL dark = FALSE;
    const HRESULT read = DwmGetWindowAttribute(window, 20, &dark, sizeof dark);
    note("Wine reads the dark-mode attribute back with " + hresult(read) +
         (SUCCEEDED(read) ? " as " + std::to_string(dark) : std::string()));

    // A theme change reaching the window applies the new setting.
    setUserDword(kThemeKey, L"AppsUseLightTheme", 0);
    g_attributeCalls.clear();
    // SendMessageW returns after the window procedure has handled the message, so the recorded
    // calls can be counted at once, without a message loop.
    SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    expect(g_attributeCalls.size() == 1 && g_attributeCalls.front().value == TRUE,
           "the colorization message did not apply the dark setting");
    setUserDword(kThemeKey, L"AppsUseLightTheme", 1);
    g_attributeCalls.clear();
    // The text in lparam names the area that changed. The setting was switched to light just
    // before, so a value of TRUE here would mean that an old setting was applied.
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    expect(g_attributeCalls.size() == 1 && g_attributeCalls.front().value == FALSE,
           "the setting-change message of the colour set did not apply the light setting");
    g_attributeCalls.clear();
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    expect(g_attributeCalls.empty(), "another setting change applied the theme");
    removeUserValue(kThemeKey, L"AppsUseLightTheme");
    // A null window must be accepted without a fault; no result is checked.
    hostwin::applyWindowTheme(nullptr);
    DestroyWindow(window);
}

void themeChangeMessages()
{
    struct Case {
        const char* name;
        UINT message;
        const wchar_t* text;
        bool expected;
    };
    const Case cases[] = {
        {"colorization colour changed", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, true},
        {"setting change of the colour set", WM_SETTINGCHANGE, L"ImmersiveColorSet", true},
        {"setting change without a text", WM_SETTINGCHANGE, nullptr, false},
        {"setting change of another area", WM_SETTINGCHANGE, L"intl", false},
        {"system colours changed", WM_SYSCOLORCHANGE, nullptr, false},
        {"another message carrying the colour-set text", WM_SETTEXT, L"ImmersiveColorSet", false},
    };
    for (const Case& c : cases) {
        // The message is built by hand and not sent, so the test of the layer is tried apart from
        // any window. A case without a text carries a null lparam, which must not be read as a
        // string.
        const MSG msg{nullptr, c.message, 0, reinterpret_cast<LPARAM>(c.text), 0, {}};
        // The message is used only when the result differs from the expected one, so it names the
        // opposite of expected as what was returned.
        expect(hostwin::isThemeChangeMessage(&msg) == c.expected,
               std::string(c.name) + ": isThemeChangeMessage is " + (c.expected ? "false" : "true"));
    }
    expect(!hostwin::isThemeChangeMessage(nullptr), "no message counts as a theme change");
}

void componentModelTwice()
{
    // The second round shows that the release of the first left the thread in a state from which
    // it can be initialised again.
    for (int round = 1; round <= 2; ++round) {
        const std::string when = "round " + std::to_string(round) + ": ";
        hostwin::initializeComponentModel();
        APTTYPE type{};
        APTTYPEQUALIFIER qualifier{};
        const HRESULT inside = CoGetApartmentType(&type, &qualifier);
        // The first single-threaded apartment of a process is reported as the main one, so both
        // types are accepted.
        expect(inside == S_OK && (type == APTTYPE_MAINSTA || type == APTTYPE_STA),
               when + "not in a single-threaded apartment (" + hresult(inside) + ", type " +
                   std::to_string(type) + ")");
        // Asking for the other threading model must be refused while the apartment exists. If it
        // succeeds nevertheless, that call has to be balanced by its own CoUninitialize; a refused
        // call must not be.
        const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        expect(again == RPC_E_CHANGED_MODE, when + "a multithreaded initialisation gave " + hresult(again));
        if (SUCCEEDED(again)) {
            CoUninitialize();
        }
        hostwin::uninitializeComponentModel();
        // One release must be enough. Had the layer initialised more often than it released, the
        // thread would still have an apartment here.
        const HRESULT after = CoGetApartmentType(&type, &qualifier);
        expect(after == CO_E_NOTINITIALIZED,
               when + "still initialised after the release (" + hresult(after) + ")");
    }
}

void consoles()
{
    // Parents are started detached, so that this program's own console plays no part.
    const ReportLines withParent = runProbe(L"relay-console", L"", DETACHED_PROCESS);
    expectText("attachParentConsole under a console parent", reportValue(withParent, "attached"), "1");
    expectText("the console attached to", reportValue(withParent, "title"), "ZELK parent console");
    expectText("debugger present", reportValue(withParent, "debugger"), "0");

    const ReportLines withoutParent = runProbe(L"relay-none", L"", DETACHED_PROCESS);
    expectText("attachParentConsole without a console parent", reportValue(withoutParent, "attached"), "0");
    expectText("a console before attachHostConsole", reportValue(withoutParent, "console-before"), "0");
    // The brackets show each line on the console separately, so a missing, doubled or reordered
    // line of the three changes the text.
    expectText("the host console's text", bracketed(reportValues(withoutParent, "console")),
               "[ZELK standard output][ZELK output stream][ZELK standard error]");
    std::string leftBehind;
    // The same file that runProbe names in ZELK_PROBE_STDOUT. If it cannot be opened, the text
    // stays empty, as if nothing had been written; otherwise its first 256 bytes are enough to
    // show that something was.
    if (FILE* file = _wfopen(temporaryFile(L"zelk-probe-stdout.txt").c_str(), L"rb")) {
        char buffer[256];
        leftBehind.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
        std::fclose(file);
    }
    expectText("what reached the standard output the process started with", leftBehind, "");
}

std::string fileVersionText(const std::vector<char>& block, const std::string& translation, const char* name)
{
    // For the translation "040904b0" and the name "FileVersion" the query is
    // \StringFileInfo\040904b0\FileVersion.
    const std::wstring query = wide("\\StringFileInfo\\" + translation + "\\" + name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || value == nullptr) {
        return "(missing)";
    }
    // The value points into the block, so it is converted to a text of its own before returning.
    return utf8(static_cast<const wchar_t*>(value));
}

void versionBlock()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    // The pointers obtained from VerQueryValueW below point into this buffer, so it has to live,
    // unchanged in size, until the last text is read.
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, block.data())) {
        expect(false, "the program has no version block");
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr) {
        expect(false, "the version block has no fixed part");
        return;
    }
    // The build supplies the numbers as a list separated by commas. More than four would not
    // compile, and absent ones would become 0.
    const unsigned expected[4] = {ZELK_EXPECTED_VERSION_NUMBERS};
    auto numbers = [](DWORD ms, DWORD ls) {
        return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
               std::to_string(HIWORD(ls)) + "." + std::to_string(LOWORD(ls));
    };
    const std::string wanted = std::to_string(expected[0]) + "." + std::to_string(expected[1]) + "." +
                               std::to_string(expected[2]) + "." + std::to_string(expected[3]);
    expectText("file version numbers", numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS), wanted);
    expectText("product version numbers", numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
               wanted);

    WORD* translations = nullptr;
    // A translation is a pair of 16-bit numbers, language and code page, so fewer than 4 bytes
    // hold none. If there are several, the first one is used.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length) ||
        length < 4) {
        expect(false, "the version block has no translation");
        return;
    }
    // Eight hexadecimal digits and the terminating null. The zeros in front matter, as the block's
    // text tables are named that way: 0x0409 and 0x04b0 give "040904b0".
    char translation[9];
    std::snprintf(translation, sizeof translation, "%04x%04x", translations[0], translations[1]);
    const std::string club = "Football Club Valbrune Orsimont";
    const std::pair<const char*, std::string> texts[] = {
        {"FileVersion", ZELK_EXPECTED_VERSION},
        {"ProductVersion", ZELK_EXPECTED_VERSION},
        {"CompanyName", club},
        {"ProductName", club},
        {"FileDescription", club},
        {"InternalName", "ZELK"},
        {"OriginalFilename", "ZELK.exe"},
    };
    for (const auto& [name, value] : texts) {
        expectText(std::string("version text ") + name, fileVersionText(block, translation, name), value);
    }
}

// A check takes no arguments and returns nothing; its outcome is what it left in g_failures.
struct Check {
    const char* name;
    void (*run)();
};

// Run from top to bottom in one process, so what one check changes in the process or the registry
// is there for those after it. A new check needs a line here to be run.
const Check kChecks[] = {
    {"command-line arguments", commandLineArguments},
    {"manifest and application identity", manifestAndIdentity},
    {"monitor DPI and window placement at 96 DPI", dpiAndPlacementAt96},
    {"monitor DPI and window placement at 144 DPI", dpiAndPlacementAt144},
    {"window icons from resource 101", windowIcons},
    {"window theme from the registry", windowTheme},
    {"theme-change messages", themeChangeMessages},
    {"component model initialised and released twice", componentModelTwice},
    {"parent console and host console", consoles},
    {"version block", versionBlock},
};
} // namespace

int main()
{
    // Without buffering, the results printed so far are not lost if a check brings the program
    // down.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int passed = 0;
    int failed = 0;
    for (const Check& check : kChecks) {
        g_failures.clear();
        g_notes.clear();
        const DWORD start = GetTickCount();
        check.run();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
        // 0x00000010 it is 32 ms.
        const DWORD ms = GetTickCount() - start;
        if (g_failures.empty()) {
            ++passed;
            std::printf("PASS %s (%lu ms)\n", check.name, static_cast<unsigned long>(ms));
        } else {
            ++failed;
            std::printf("FAIL %s (%lu ms)\n", check.name, static_cast<unsigned long>(ms));
            for (const std::string& failure : g_failures) {
                std::printf("     %s\n", failure.c_str());
            }
        }
        // Notes are printed for passed and failed checks alike.
        for (const std::string& text : g_notes) {
            std::printf("     note: %s\n", text.c_str());
        }
    }
    std::printf("win32 layer: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
