#pragma once

#include "gui/window/ZoFtpForm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace zo::test {

class ZoSim;

// How a test wants its window: the command line, the addresses the address box lists already
// (as an earlier run leaves them) and whether the window is shown.
struct WindowSetup
{
    QStringList arguments = {};
    QStringList known = {};
    bool shown = true;
};

// The window of a test against an instrument: the account port (ZOFTP_PORT) and, for a
// simulator, the release manifest's address (ZOFTP_MANIFEST_URL) point at it, the window is made
// with its command line and shown, and the instrument's address stands in the address box. The
// environment is set back when the rig goes.
class WindowRig
{
public:
    explicit WindowRig(const ZoSim& sim, const WindowSetup& setup = {});
    // An instrument only known by its port, such as one on which nothing listens.
    explicit WindowRig(int ftpPort, const WindowSetup& setup = {});
    ~WindowRig();
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    TZoFtpForm& form() { return *m_form; }

private:
    // One environment variable, as it was before the rig changed it.
    struct SavedVariable
    {
        explicit SavedVariable(const char* variable);
        void restore() const;

        const char* name;
        bool wasSet;
        QByteArray value;
    };

    WindowRig(int ftpPort, const QString& manifestUrl, const QString& address,
              const WindowSetup& setup);

    SavedVariable m_port{"ZOFTP_PORT"};
    SavedVariable m_manifest{"ZOFTP_MANIFEST_URL"};
    std::unique_ptr<TZoFtpForm> m_form;
};

} // namespace zo::test
