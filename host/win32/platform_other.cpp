// Counterparts of platform_win32.cpp on systems other than Windows: the process identity,
// console, component model, icons and title-bar theme are Windows matters, so these do nothing.

#include "platform.h"

#include <cstdlib>

namespace hostwin {

void setAppUserModelId(const char16_t*) {}

bool attachParentConsole()
{
    // A program started from a terminal already writes to it.
    return true;
}

bool isDebuggerPresent()
{
    return false;
}

void attachHostConsole() {}

void initializeComponentModel() {}

void uninitializeComponentModel() {}

void keepLocalTimeZone()
{
    if (std::getenv("TZ") == nullptr) {
        ::setenv("TZ", ":/etc/localtime", 0);
    }
}

std::vector<std::string> collectEntrypointArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        const std::string_view argument = argv[i] != nullptr ? std::string_view(argv[i]) : std::string_view();
        arguments.emplace_back(isValidUtf8(argument) ? std::string(argument) : std::string());
    }
    return arguments;
}

unsigned monitorDpiNear(int, int)
{
    return 0;
}

bool placeWindow(void*, const WindowRect&)
{
    return false;
}

void setWindowIcons(void*) {}

void applyWindowTheme(void*) {}

bool isThemeChangeMessage(const void*)
{
    return false;
}

} // namespace hostwin
