#pragma once

// What the host needs of the operating system, without Qt. On Windows every call lives in
// platform_win32.cpp; other systems get the counterparts of platform_other.cpp (mostly nothing
// to do). The pure helpers at the top are the same everywhere and are tested on every system.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostwin {

// ---- Pure helpers ---------------------------------------------------------------------------

// A window rectangle in physical pixels (position and outer size).
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// Scales a logical origin and size by the monitor's DPI (factor DPI / 96 as a double), each value
// truncated towards zero: 144 DPI turns (10, 10, 1280, 720) into (15, 15, 1920, 1080).
inline WindowRect scaleWindowRect(int x, int y, int width, int height, unsigned dpi)
{
    const double factor = static_cast<double>(dpi) / 96.0;
    auto scale = [factor](int value) { return static_cast<int>(static_cast<double>(value) * factor); };
    return WindowRect{scale(x), scale(y), scale(width), scale(height)};
}

// The UTF-8 form of a null-terminated UTF-16 text. A null text, an empty text and a text holding
// an unpaired surrogate all give the empty text (the whole text, not just the bad unit).
inline std::string toUtf8(const char16_t* text)
{
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const char16_t* p = text; *p != 0; ++p) {
        char32_t code = *p;
        if (code >= 0xD800 && code <= 0xDBFF) {
            const char16_t low = p[1];
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::string();
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++p;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::string();
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
inline bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// ---- Operating system ---------------------------------------------------------------------

// The process's explicit application user model identifier (result ignored).
void setAppUserModelId(const char16_t* id);
// Attaches to the parent process's console; false when there is none.
bool attachParentConsole();
bool isDebuggerPresent();
// Opens a console of our own and binds the standard output and error to it.
void attachHostConsole();
// The component model for an apartment-threaded caller on this thread (results ignored).
void initializeComponentModel();
void uninitializeComponentModel();

// Lets the C library read the system's time zone once: on Linux, with TZ unset, every local-time
// conversion stats /etc/localtime again, which dominates date-heavy work such as the dashboard
// figures. The zone stays the system's. Nothing to do on Windows.
void keepLocalTimeZone();

// The arguments after the program name, UTF-8, in order. Windows reads the process command
// line (split by the shell's rules; `argv` is not used); elsewhere `argv` is taken as it is, an
// argument that is not valid UTF-8 becoming the empty text. A command line that cannot be split
// gives an empty list.
std::vector<std::string> collectEntrypointArguments(int argc, char** argv);

// DPI of the monitor nearest to the physical point (x, y); 0 when the system cannot tell.
unsigned monitorDpiNear(int x, int y);
// Moves and sizes the native window (outer frame, physical pixels). False when not done.
bool placeWindow(void* nativeWindow, const WindowRect& rect);
// Gives the native window the big and small icons of the program's icon resource 101.
void setWindowIcons(void* nativeWindow);
// The light or dark title bar from the user's theme (AppsUseLightTheme); nothing when unknown.
void applyWindowTheme(void* nativeWindow);
// Whether a native message (a MSG on Windows) tells that the theme colours changed: the
// colorization message, or the setting-change message of the immersive colour set.
bool isThemeChangeMessage(const void* nativeMessage);

} // namespace hostwin
