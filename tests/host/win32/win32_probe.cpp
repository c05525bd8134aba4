// A second Windows program for win32_layer_test.cpp: what can only be seen from a process of its
// own. It is a graphical program with the host's resources, as ZELK.exe is. ZELK_PROBE_MODE says
// what it does; it writes what it saw, one "key value" line each, to the file ZELK_PROBE_REPORT.
//
//   arguments      the arguments that collectEntrypointArguments reads, each as hex of its UTF-8
//   dpi            the monitor's DPI, the scaled and placed window and its icons' sizes
//   attach         attachParentConsole; without a parent console, attachHostConsole and what the
//                  standard output and error then show in the new console
//   relay-console  opens a console, titles it, and runs "attach" under it
//   relay-none     runs "attach" from this process, which has no console, with the standard
//                  output and error on the file ZELK_PROBE_STDOUT

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "win32/platform.h"
#include "win32_test_support.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <windows.h>

namespace {
using namespace win32test;

void reportArguments(Report& report)
{
    for (const std::string& argument : hostwin::collectEntrypointArguments(0, nullptr)) {
        report.line("arg", toHex(argument));
    }
}

void reportDpiAndWindow(Report& report)
{
    const unsigned dpi = hostwin::monitorDpiNear(10, 10);
    report.line("dpi", std::to_string(dpi));
    report.line("awareness",
                std::to_string(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())));
    HWND window = makeTopLevelWindow(L"ZELK probe");
    if (window == nullptr) {
        report.line("error", "no window");
        return;
    }
    const hostwin::WindowRect frame = hostwin::scaleWindowRect(10, 10, 1280, 720, dpi);
    report.line("placed", hostwin::placeWindow(window, frame) ? "1" : "0");
    report.line("rect", describe(outerRect(window)));
    hostwin::setWindowIcons(window);
    report.line("big-icon", describe(iconSize(window, ICON_BIG)));
    report.line("small-icon", describe(iconSize(window, ICON_SMALL)));
    report.line("big-metric", describe(Size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}));
    report.line("small-metric", describe(Size{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}));
    DestroyWindow(window);
}

// The console's text from the top to the cursor's row, one trimmed line each.
void reportConsoleText(Report& report)
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
        report.line("error", "the console cannot be read");
        return;
    }
    std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
        std::wstring text = row.substr(0, read);
        text.erase(text.find_last_not_of(L' ') + 1);
        if (!text.empty()) {
            report.line("console", utf8(text));
        }
    }
    CloseHandle(console);
}

void attach(Report& report)
{
    const bool attached = hostwin::attachParentConsole();
    report.line("attached", attached ? "1" : "0");
    report.line("debugger", hostwin::isDebuggerPresent() ? "1" : "0");
    if (attached) {
        wchar_t title[256] = {};
        GetConsoleTitleW(title, 256);
        report.line("title", utf8(title));
        return;
    }
    // What the entry does under a debugger without a parent console.
    report.line("console-before", GetConsoleWindow() != nullptr ? "1" : "0");
    hostwin::attachHostConsole();
    std::printf("ZELK standard output\n");
    std::fflush(stdout);
    std::cout << "ZELK output stream" << std::endl;
    std::fprintf(stderr, "ZELK standard error\n");
    std::fflush(stderr);
    reportConsoleText(report);
}

int relay(bool withConsole)
{
    HANDLE output = nullptr;
    if (withConsole) {
        if (!AllocConsole()) {
            return 90;
        }
        SetConsoleTitleW(L"ZELK parent console");
    } else {
        // Standard output and error on a file: attachHostConsole must move them to its console.
        // (Wine's C library cannot reopen a stream that started without any handle, which is
        // how a graphical program starts from the desktop; Windows' can.)
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        output = CreateFileW(environment(L"ZELK_PROBE_STDOUT").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inherit, CREATE_ALWAYS, 0, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            return 94;
        }
    }
    SetEnvironmentVariableW(L"ZELK_PROBE_MODE", L"attach");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Started without a console of its own, as a graphical program is on Windows (Wine would
    // otherwise hand it this process's console).
    const ProcessResult child = runProcess(L"\"" + std::wstring(self) + L"\"", DETACHED_PROCESS, output);
    if (output != nullptr) {
        CloseHandle(output);
    }
    return child.started ? static_cast<int>(child.exitCode) : 91;
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring mode = environment(L"ZELK_PROBE_MODE");
    if (mode == L"relay-console" || mode == L"relay-none") {
        return relay(mode == L"relay-console");
    }
    Report report(environment(L"ZELK_PROBE_REPORT"));
    if (!report.open()) {
        return 92;
    }
    if (mode == L"arguments") {
        reportArguments(report);
    } else if (mode == L"dpi") {
        reportDpiAndWindow(report);
    } else if (mode == L"attach") {
        attach(report);
    } else {
        report.line("error", "unknown mode " + utf8(mode));
        return 93;
    }
    return 0;
}
