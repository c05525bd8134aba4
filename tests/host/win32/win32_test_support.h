/*
 * Converts texts between UTF-16 and UTF-8, carries a probe's findings through a file, and wraps
 * the few window, icon and process calls that both sides need. The probe opens a Report and writes
 * lines as it goes. The test starts it with runProcess, waits for it to end, then reads the file
 * with readReport and picks values by key. The describe functions give rectangles and sizes one
 * fixed text form, so both sides can compare them as strings. All functions are inline because
 * more than one program includes them.
 */
#pragma once

// What the Windows test program and its probe share: texts, the probe's report file, a plain
// top-level window and a child process. Windows only, no Qt.

#include "win32/platform.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace win32test {

// Converts in two passes: the first asks for the byte count, the second fills a string of that
// size. The length is passed explicitly, so no terminating zero is counted. Empty text returns
// early because the API treats a length of 0 as an error.
inline std::string utf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

inline std::wstring wide(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

inline std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // A plain char may be signed: without the cast, byte 0xC3 would be negative and the shift
        // would index before the table. As unsigned it gives 12 and 3, so "c3".
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0F]);
    }
    return out;
}

// Undoes toHex and expects its lower-case digits: "c3" becomes 12 * 16 + 3 = 195. A last digit
// without a partner is dropped.
inline std::string fromHex(const std::string& hex)
{
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1])));
    }
    return out;
}

inline std::wstring environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD size = GetEnvironmentVariableW(name, value, 1024);
    // On success the size leaves out the terminating zero; when the buffer is too small it is the
    // size needed. Unset, empty and 1024 or more therefore all come out as an empty string.
    return size > 0 && size < 1024 ? std::wstring(value, size) : std::wstring();
}

// The probe's report: "key value" lines, UTF-8.
class Report {
public:
    explicit Report(std::wstring path)
        : m_path(std::move(path))
    {}
    ~Report()
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    // The destructor closes the file, so a copy would close it a second time.
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    bool open()
    {
        // Binary mode keeps each line end a single "\n", which readReport splits on. An empty path
        // counts as a failure to open.
        m_file = m_path.empty() ? nullptr : _wfopen(m_path.c_str(), L"wb");
        return m_file != nullptr;
    }
    // Needs an open() that returned true. The flush after each line keeps what was already
    // reported if the process is stopped before the destructor runs.
    void line(const std::string& key, const std::string& value)
    {
        const std::string text = key + " " + value + "\n";
        std::fwrite(text.data(), 1, text.size(), m_file);
        std::fflush(m_file);
    }

private:
    std::wstring m_path;
    FILE* m_file = nullptr;
};

using ReportLines = std::vector<std::pair<std::string, std::string>>;

// A file that cannot be opened gives an empty list, which reportValue then shows as "(none)". Only
// lines that end in "\n" are taken; a half-written last one is left out.
inline ReportLines readReport(const std::wstring& path)
{
    ReportLines lines;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return lines;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    std::fclose(file);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        // Splits at the first blank only, so "rect (10, 10, 1280, 720)" keeps the blanks of its
        // value. A line without a blank becomes a key with an empty value.
        const size_t blank = line.find(' ');
        lines.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
    }
    return lines;
}

// Every value under `key`, in order.
inline std::vector<std::string> reportValues(const ReportLines& lines, const std::string& key)
{
    std::vector<std::string> values;
    for (const auto& [k, v] : lines) {
        if (k == key) {
            values.push_back(v);
        }
    }
    return values;
}

// The first value under `key`, or "(none)".
inline std::string reportValue(const ReportLines& lines, const std::string& key)
{
    const std::vector<std::string> values = reportValues(lines, key);
    return values.empty() ? "(none)" : values.front();
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

inline std::string describe(const hostwin::WindowRect& rect)
{
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) +
           ", " + std::to_string(rect.height) + ")";
}

inline std::string describe(const Size& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// A hidden top-level window of the host's style (overlapped window: caption, system menu, sizing
// frame, minimise and maximise boxes).
inline HWND makeTopLevelWindow(const wchar_t* title, WNDPROC procedure = DefWindowProcW)
{
    // A window class keeps the procedure it was first registered with, so the default procedure
    // and a caller's own need separate class names.
    const wchar_t* className = procedure == DefWindowProcW ? L"ZelkTestPlainWindow" : L"ZelkTestHookedWindow";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass); // a second registration fails harmlessly
    return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

inline hostwin::WindowRect outerRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

inline Size bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) {
        return {};
    }
    return {info.bmWidth, info.bmHeight};
}

// The size of the window's big or small icon; 0x0 when it has none.
inline Size iconSize(HWND window, WPARAM which)
{
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return {};
    }
    const Size size = bitmapSize(info.hbmColor);
    // GetIconInfo makes new bitmaps that the caller must delete. The icon still belongs to the
    // window and is not destroyed here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

// Check `finished` before `exitCode`: after a failed start or a timeout the code is still 0, the
// same as a success.
struct ProcessResult {
    bool started = false;
    bool finished = false;
    DWORD exitCode = 0;
};

// Runs `commandLine` (the program first) with the creation `flags` and waits for it; with an
// inheritable `output`, that is its standard output and error.
inline ProcessResult runProcess(std::wstring commandLine, DWORD flags, HANDLE output = nullptr,
                                DWORD timeoutMs = 30000)
{
    ProcessResult result;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the parameter taken by value and its
    // writable data(). Handles are inherited only when there is an output to pass on.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, flags, nullptr,
                        nullptr, &startup, &process)) {
        return result;
    }
    result.started = true;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    } else {
        // The child is ended with 99, but that code is not copied to the result: a timeout shows
        // as started and not finished.
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace win32test
