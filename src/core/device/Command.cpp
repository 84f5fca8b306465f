#include "core/device/Command.h"

#include <algorithm>

namespace zo {

BatchEnd strongerEnd(BatchEnd one, BatchEnd other)
{
    // the enumeration lists the ends from the weakest to the strongest
    return std::max(one, other);
}

void Command::cancel()
{
    if (m_running)
        m_stop = strongerEnd(m_stop, BatchEnd::Cancelled);
}

void Command::noteBatchEnd(BatchEnd end)
{
    // a refused batch did nothing, and a failed item leaves the next ones to be tried
    if (!m_running || end == BatchEnd::Refused || end == BatchEnd::Failed)
        return;
    m_stop = strongerEnd(m_stop, end);
}

void Command::pinAddress(const QString& address)
{
    if (m_running)
        m_pinnedAddress = address;
}

CommandGuard::CommandGuard(Command& command) : m_command(command)
{
    if (m_command.m_running)
        return;
    m_command = Command();
    m_command.m_running = true;
    m_began = true;
}

CommandGuard::~CommandGuard()
{
    if (m_began)
        m_command = Command();
}

} // namespace zo
