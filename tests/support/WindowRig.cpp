/*
 * Points the program's environment at an instrument, builds the window with the test's setup, and
 * sets the environment back afterwards. Both delegating constructors end in the private one; the
 * destructor drops the window first, then restores the saved variables.
 */
#include "WindowRig.h"

#include "ZoSim.h"

#include <QComboBox>

namespace zo::test {

WindowRig::SavedVariable::SavedVariable(const char* variable)
    : name(variable), wasSet(qEnvironmentVariableIsSet(variable)), value(qgetenv(variable))
{}

void WindowRig::SavedVariable::restore() const
{
    if (wasSet)
        qputenv(name, value);
    else
        qunsetenv(name);
}

WindowRig::WindowRig(const ZoSim& sim, const WindowSetup& setup)
    : WindowRig(sim.ftpPort(), sim.manifestUrl(), sim.host(), setup)
{}

WindowRig::WindowRig(int ftpPort, const WindowSetup& setup)
    : WindowRig(ftpPort, QString(), QStringLiteral("127.0.0.1"), setup)
{}

// m_port and m_manifest are initialised before this body runs, so they hold the variables as they
// were before it overwrites them.
WindowRig::WindowRig(int ftpPort, const QString& manifestUrl, const QString& address,
                     const WindowSetup& setup)
{
    qputenv("ZOFTP_PORT", QByteArray::number(ftpPort));
    // An empty URL, as the port-only constructor passes, leaves ZOFTP_MANIFEST_URL untouched.
    if (!manifestUrl.isEmpty())
        qputenv("ZOFTP_MANIFEST_URL", manifestUrl.toUtf8());
    m_form = std::make_unique<TZoFtpForm>(setup.arguments);
    if (setup.shown)
        m_form->show();
    for (const QString& known : setup.known)
        m_form->ZoIPAddress->addItem(known);
    m_form->ZoIPAddress->setEditText(address);
}

WindowRig::~WindowRig()
{
    // The window goes first, so it never runs with the restored environment.
    m_form.reset();
    m_port.restore();
    m_manifest.restore();
}

} // namespace zo::test
