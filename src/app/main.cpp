#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr const char* kHelpText =
    "Usage: zoftp [-M]\n"
    "\n"
    "Zo FTP Client: the window that maintains Zo broadcast video test instruments over FTP.\n"
    "Type an instrument's IP address, then fetch and install software releases, fetch and\n"
    "delete screen dumps, list report folders.\n"
    "\n"
    "  -M          show the Manufacturing page (the instrument's system.cfg, the factory\n"
    "              application's recovery files); only as the first argument\n"
    "  --help      show this text\n"
    "  --version   show the program's version\n"
    "\n"
    "Environment: ZOFTP_PORT (the instruments' FTP port, 21 when unset),\n"
    "ZOFTP_MANIFEST_URL (the address of the release manifest setup3.ini),\n"
    "ZOFTP_DATA_DIR (the data folder instead of Documents/CorvaneZoFtp),\n"
    "ZOFTP_SETTINGS (an INI file for the settings instead of the user's own store).\n"
    "\n"
    "Files are kept in Documents/CorvaneZoFtp. For the same work without a window, in scripts:\n"
    "zoftp-cli (see 'zoftp-cli --help').\n";

#ifdef _WIN32
// A window program has no console of its own: answer in the one it was started from, unless
// the output already goes to a file or a pipe.
void useParentConsole()
{
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN)
        return;
    FILE* console = nullptr;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        freopen_s(&console, "CONOUT$", "w", stdout);
}
#endif

// "--help" and "--version" as the first argument answer on stdout and end the program before
// anything needs a display: the exit status, 1 when the answer could not be written. Nothing
// for every other command line.
std::optional<int> answerOnTheTerminal(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    const bool help = std::strcmp(argv[1], "--help") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (!help && !version)
        return std::nullopt;
#ifdef _WIN32
    useParentConsole();
#endif
    const bool written = help ? std::fputs(kHelpText, stdout) >= 0
                              : std::printf("zoftp %s\n", ZOFTP_FILE_VERSION) > 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = answerOnTheTerminal(argc, argv))
        return *status;
    zo::ZoApplication application(argc, argv);
    // the program always ends with 0: what goes wrong is shown, not returned
    try {
        zo::TZoFtpForm form(zo::ZoApplication::arguments().mid(1));
        form.show();
        zo::ZoApplication::exec();
    } catch (const std::exception& error) {
        zo::ZoApplication::showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        zo::ZoApplication::showException(QString());
    }
    return 0;
}
