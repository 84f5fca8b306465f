#include "core/engine/WorkerWait.h"
#include "core/window/StartUp.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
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

constexpr const char* kUnknownOption = "zoftp: unknown option %s\n\n";
constexpr const char* kNoDisplay =
    "zoftp: cannot open the window: %s; zoftp-cli does the same work without one\n";
constexpr const char* kDisplayNotSet = "no display is set (DISPLAY, WAYLAND_DISPLAY)";
constexpr const char* kDisplayUnusable = "no display could be opened";
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 1;

#ifdef _WIN32
// A window program has no console of its own: answer in the one it was started from, unless
// the output already goes to a file or a pipe.
void useParentConsole()
{
    const bool outRedirected = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    const bool errRedirected = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
    if ((outRedirected && errRedirected) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* console = nullptr;
    if (!outRedirected)
        freopen_s(&console, "CONOUT$", "w", stdout);
    if (!errRedirected)
        freopen_s(&console, "CONOUT$", "w", stderr);
}
#endif

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

// Whether a window can open at all. Where a display server is needed (Linux and the like), one
// must be named, or a platform chosen; elsewhere the desktop is always there.
bool displayNamed(const QStringList& arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const auto set = [](const char* name) {
        return !qEnvironmentVariableIsEmpty(name);
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM") ||
           arguments.contains(QStringLiteral("-platform")) ||
           arguments.contains(QStringLiteral("--platform"));
#else
    Q_UNUSED(arguments);
    return true;
#endif
}

// While the application object starts, Qt's messages wait: when it cannot open a window at all
// (it then ends the program), one line says so instead of a page of plugin names.
QtMessageHandler g_previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>> g_startUpMessages;
QMessageLogContext g_noContext;

void holdStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        g_startUpMessages.append({type, message});
        return;
    }
    Q_UNUSED(context);
    // the first of Qt's own words says which display it tried
    QByteArray why = kDisplayUnusable;
    if (!g_startUpMessages.isEmpty())
        why += " (" + g_startUpMessages.first().second.toLocal8Bit() + ")";
    std::fprintf(stderr, kNoDisplay, why.constData());
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
}

void holdMessagesWhileStarting()
{
    g_previousHandler = qInstallMessageHandler(holdStartUpMessage);
}

void releaseStartUpMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const auto& [type, message] : std::as_const(g_startUpMessages))
        qt_message_output(type, g_noContext, message);
    g_startUpMessages.clear();
}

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
    zo::prepareWorkerThreads();
    if (const std::optional<int> status = answerOnTheTerminal(argc, argv))
        return *status;
    const QStringList arguments = argumentsOf(argc, argv);
    if (const QString unknown = zo::unknownWindowOption(arguments); !unknown.isEmpty()) {
#ifdef _WIN32
        useParentConsole();
#endif
        std::fprintf(stderr, kUnknownOption, unknown.toLocal8Bit().constData());
        std::fputs(kHelpText, stderr);
        return kExitUsage;
    }
    if (!displayNamed(arguments)) {
        std::fprintf(stderr, kNoDisplay, kDisplayNotSet);
        return kExitNoDisplay;
    }
    holdMessagesWhileStarting();
    zo::ZoApplication application(argc, argv);
    releaseStartUpMessages();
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
