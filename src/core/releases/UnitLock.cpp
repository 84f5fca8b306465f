#include "core/releases/UnitLock.h"

#include "core/device/DeviceBatches.h"
#include "core/releases/ReleaseTexts.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QSet>

namespace zo {
namespace {

const QString kJournalPrevious = kJournalName + QStringLiteral(".previous");
const QString kJournalUpload = kJournalName + QStringLiteral(".upload");
const QString kLockPrefix = kLockFolder + QLatin1Char('/');
// the journal moves this often while the lock is held: well within the stale bound
constexpr int kHeartbeatMs = 60000;
// a lock met just after another installer made it gets its journal a moment later, even from
// an installer on a busy PC: one that has none after this many looks was left so
constexpr int kJournalLooks = 10;
constexpr int kJournalWaitMs = 1000;
// a journal listed but not read was most likely being rewritten at that moment (set aside,
// replaced): it is read again after a short pause, this many times in all
constexpr int kJournalReads = 3;
constexpr int kJournalRereadMs = 250;

// The installs this program left half-done: it may take their locks over at once.
QMutex& leftMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QString>& leftOwners()
{
    static QSet<QString> owners;
    return owners;
}

bool leftByUs(const QString& owner)
{
    const QMutexLocker lock(&leftMutex());
    return !owner.isEmpty() && leftOwners().contains(owner);
}

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

UnitLock::UnitLock(DeviceBatches& batches) : m_batches(batches)
{
    m_batches.prepareOwnComponent(m_talk);
    m_heartbeat.setInterval(kHeartbeatMs);
    QObject::connect(&m_heartbeat, &QTimer::timeout, &m_talk, [this] { keepMoving(); });
}

UnitLock::~UnitLock()
{
    m_heartbeat.stop();
}

bool UnitLock::run()
{
    if (m_talk.isExecuting())
        return false;
    m_talk.Execute();
    // only the instrument's going stops this component
    if (m_talk.wasCancelled())
        m_unreachable = true;
    return true;
}

TWebCopyItem UnitLock::runOne(const std::function<void(TWebCopyItem&)>& setUp)
{
    m_talk.Items.Clear();
    TWebCopyItem& item = m_talk.Items.Add();
    m_batches.addressItem(item);
    setUp(item);
    run();
    TWebCopyItem ran = m_talk.Items[0];
    m_talk.Items.Clear();
    return ran;
}

bool UnitLock::makeFolder(QString& reply)
{
    const TWebCopyItem made = runOne([](TWebCopyItem& item) {
        item.Protocol = wpFtpMakeDir;
        item.URL = kLockFolder;
    });
    reply = made.FailureCause;
    return made.Success;
}

UnitLock::Holder UnitLock::take()
{
    QString reply;
    // a lock that went between the two looks was let go by an install that has just ended
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (makeFolder(reply))
            return {State::Taken, std::nullopt, {}};
        if (m_unreachable)
            return {State::Unreachable, std::nullopt, texts::kUnitUnreachable};
        const Holder holder = inspect();
        if (holder.state != State::Free)
            return holder;
    }
    // the folder could not be made, yet none is there
    return {State::Unknown, std::nullopt, texts::kLockNotTaken.arg(reply)};
}

std::optional<QStringList> UnitLock::list(const QString& pattern, bool folders)
{
    const TWebCopyItem listed = runOne([&pattern](TWebCopyItem& item) {
        item.Protocol = wpFtpList;
        item.URL = pattern;
    });
    if (!listed.Success)
        return std::nullopt;
    QStringList names;
    for (const TFileDetailItem& entry : listed.FileDetails) {
        if (((entry.Attributes & kDirectoryAttribute) != 0) == folders)
            names << entry.Name;
    }
    return names;
}

UnitLock::Holder UnitLock::inspect()
{
    const Holder unknown{State::Unknown, std::nullopt, texts::kLockUnknown};
    int reads = 0;
    for (int look = 1;; ++look) {
        const std::optional<QStringList> root = list(QStringLiteral("*"), true);
        if (!root)
            return m_unreachable ? Holder{State::Unreachable, std::nullopt, texts::kUnitUnreachable}
                                 : unknown;
        if (!root->contains(kLockFolder))
            return {State::Free, std::nullopt, {}};
        const std::optional<QStringList> files = list(kLockPrefix + QLatin1Char('*'), false);
        if (!files)
            return unknown;
        // a journal cut short while it was rewritten left its last whole copy aside
        bool unread = false;
        for (const QString& name : {kJournalName, kJournalPrevious}) {
            if (!files->contains(name))
                continue;
            const TWebCopyItem fetched = runOne([this, &name](TWebCopyItem& item) {
                item.Protocol = wpFtp;
                item.URL = kLockPrefix + name;
                item.TargetDir = m_work.path();
                item.TargetFilename = name;
            });
            unread = unread || !fetched.Success;
            QFile file(m_work.path() + name);
            const std::optional<InstallJournal> journal =
                file.open(QIODevice::ReadOnly) ? parseJournal(file.readAll()) : std::nullopt;
            file.remove();
            if (!journal)
                continue;
            const bool stale =
                isStale(*journal, QDateTime::currentDateTimeUtc()) || leftByUs(journal->owner);
            return {stale ? State::Abandoned : State::HeldByOther, journal, {}};
        }
        if (unread) {
            // a journal that still cannot be read may be a live install's
            if (++reads >= kJournalReads)
                return {State::HeldByOther, std::nullopt, texts::kHeldJournalUnread};
            pause(kJournalRereadMs);
            continue;
        }
        // no journal: nothing has been done under this lock, since the journal comes first
        if (look >= kJournalLooks)
            return {State::Abandoned, std::nullopt, {}};
        pause(kJournalWaitMs);
    }
}

bool UnitLock::write(const InstallJournal& journal)
{
    m_journal = journal;
    m_journal->updated = QDateTime::currentDateTimeUtc();
    const QString local = m_work.path() + kJournalName;
    QFile file(local);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(journalText(*m_journal)) < 0 || !file.flush())
        return false;
    file.close();
    const bool written = runOne([&local](TWebCopyItem& item) {
                             item.Protocol = wpFtpUpload;
                             item.URL = local;
                             item.TargetDir = kLockPrefix;
                             item.TargetFilename = kJournalName;
                             item.ReplaceSafely = true;
                         }).Success;
    if (written && !m_heartbeat.isActive())
        m_heartbeat.start();
    return written;
}

void UnitLock::keepMoving()
{
    // a beat while the journal is being written is one too many
    if (m_journal && !m_talk.isExecuting())
        write(*m_journal);
}

bool UnitLock::release()
{
    m_heartbeat.stop();
    if (m_talk.isExecuting())
        return false;
    m_talk.Items.Clear();
    for (const QString& name : {kJournalName, kJournalPrevious, kJournalUpload}) {
        TWebCopyItem& item = m_talk.Items.Add();
        m_batches.addressItem(item);
        item.Protocol = wpFtpDelete;
        item.TargetDir = kLockPrefix;
        item.URL = name;
    }
    TWebCopyItem& folder = m_talk.Items.Add();
    m_batches.addressItem(folder);
    folder.Protocol = wpFtpRemoveDir;
    folder.URL = kLockFolder;
    run();
    const bool released = m_talk.Items[m_talk.Items.Count() - 1].Success;
    m_talk.Items.Clear();
    return released;
}

void UnitLock::leaveBehind()
{
    m_heartbeat.stop();
    if (!m_journal)
        return;
    const QMutexLocker lock(&leftMutex());
    leftOwners().insert(m_journal->owner);
}

} // namespace zo
