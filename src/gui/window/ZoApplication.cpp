#include "gui/window/ZoApplication.h"

#include "core/window/ProductNames.h"
#include "gui/widgets/Dialogs.h"

#include <QIcon>
#include <exception>

namespace zo {
namespace {

// The program's icon in every size drawn for it (the resource built from packaging/icons).
QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/zoftp.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

ZoApplication::ZoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(kOrganisationName);
    setApplicationName(kApplicationName);
    setApplicationVersion(QStringLiteral(ZOFTP_FILE_VERSION));
    setWindowIcon(applicationIcon());
    // the desktop entry zoftp.desktop: the shell shows its icon and name for our windows
    setDesktopFileName(QStringLiteral("zoftp"));
}

bool ZoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showException(QString());
    }
    return false;
}

void ZoApplication::showException(const QString& message)
{
    showErrorOk(activeWindow(), message);
}

} // namespace zo
