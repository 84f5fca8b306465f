#include "core/device/CommandProgress.h"

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace zo {
namespace {

// the speed is taken over this much of the latest past: long enough to smooth the bursts of a
// network, short enough to follow a change of pace
constexpr qint64 kSpeedWindowMs = 5000;
// less than this tells no speed
constexpr qint64 kShortestSpanMs = 500;
constexpr double kMsPerSecond = 1000.0;

struct Unit
{
    quint64 size;
    const char* name;
};

Unit unitFor(quint64 scale)
{
    static constexpr Unit kUnits[] = {{1000000000, "GB"}, {1000000, "MB"}, {1000, "kB"}};
    for (const Unit& unit : kUnits) {
        if (scale >= unit.size)
            return unit;
    }
    return {1, "B"};
}

QString durationText(qint64 seconds)
{
    if (seconds < 60)
        return texts::kSeconds.arg(seconds);
    if (seconds < 3600)
        return texts::kMinutesSeconds.arg(seconds / 60).arg(seconds % 60);
    return texts::kHoursMinutes.arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace

void CommandProgress::addBatch(const QList<qint64>& sizes)
{
    m_sizes = sizes;
    m_item = -1;
    m_running = 0;
    for (const qint64 size : sizes)
        m_total += static_cast<quint64>(std::max<qint64>(size, 0));
}

void CommandProgress::itemStarted(int index)
{
    m_item = index >= 0 && index < m_sizes.size() ? index : -1;
    m_running = 0;
}

void CommandProgress::itemMoved(quint64 moved, quint64 total, qint64 nowMs)
{
    if (m_item < 0)
        return;
    qint64& size = m_sizes[m_item];
    if (size < 0 && total > 0) {
        size = static_cast<qint64>(total);
        m_total += total;
    }
    // no more than the item's size: a server that sends more is stopped by the engine
    m_running = size > 0 ? std::min(moved, static_cast<quint64>(size)) : moved;
    sample(nowMs);
}

void CommandProgress::itemEnded(bool succeeded, qint64 nowMs)
{
    if (m_item < 0)
        return;
    const qint64 size = m_sizes[m_item];
    if (succeeded) {
        // an item whose size was never told counts as far as it was seen to move
        const quint64 moved = size >= 0 ? static_cast<quint64>(size) : m_running;
        if (size < 0)
            m_total += moved;
        m_completed += moved;
    }
    m_running = 0;
    m_item = -1;
    sample(nowMs);
}

void CommandProgress::sample(qint64 nowMs)
{
    m_samples.push_back({nowMs, done()});
    // one sample as old as the window or older is all the speed needs of the past
    while (m_samples.size() > 2 && m_samples[1].atMs <= nowMs - kSpeedWindowMs)
        m_samples.pop_front();
}

double CommandProgress::bytesPerSecond(qint64 nowMs) const
{
    if (m_samples.empty())
        return 0;
    // the figure at the window's start: the last sample at or before it, else the first
    const qint64 windowStart = nowMs - kSpeedWindowMs;
    const Sample* base = &m_samples.front();
    for (const Sample& sample : m_samples) {
        if (sample.atMs > windowStart)
            break;
        base = &sample;
    }
    const qint64 span = nowMs - std::max(base->atMs, windowStart);
    const quint64 latest = m_samples.back().done;
    if (span < kShortestSpanMs || latest < base->done)
        return 0;
    return static_cast<double>(latest - base->done) * kMsPerSecond / static_cast<double>(span);
}

qint64 CommandProgress::secondsLeft(qint64 nowMs) const
{
    const double speed = bytesPerSecond(nowMs);
    if (speed <= 0 || m_total < done())
        return -1;
    return static_cast<qint64>(std::ceil(static_cast<double>(m_total - done()) / speed));
}

QList<qint64> plannedSizes(const TWebCopyItems& items)
{
    QList<qint64> sizes;
    for (int index = 0; index < items.Count(); ++index) {
        const TWebCopyItem& item = items[index];
        switch (item.Protocol) {
        case wpFtpUpload:
            sizes << QFileInfo(item.URL).size();
            break;
        case wpFtp:
            sizes << item.ListedSize;
            break;
        case wpHttp:
            sizes << -1;
            break;
        default:
            sizes << 0;
            break;
        }
    }
    return sizes;
}

void followTransfers(CommandProgress& progress, TWebCopy& webCopy, const QElapsedTimer& clock)
{
    QObject::connect(&webCopy, &TWebCopy::OnFileStart, &webCopy,
                     [&progress](int idx) { progress.itemStarted(idx); });
    QObject::connect(&webCopy, &TWebCopy::OnCopyProgress, &webCopy,
                     [&progress, &clock](int, quint64 moved, quint64 total) {
                         progress.itemMoved(moved, total, clock.elapsed());
                     });
    QObject::connect(&webCopy, &TWebCopy::OnFileDone, &webCopy,
                     [&progress, &webCopy, &clock](int idx) {
                         progress.itemEnded(webCopy.Items[idx].Success, clock.elapsed());
                     });
}

QString shownSize(quint64 bytes, quint64 scale, bool roundDown)
{
    const Unit unit = unitFor(scale);
    if (unit.size == 1)
        return QStringLiteral("%1 B").arg(bytes);
    const double tenths = static_cast<double>(bytes) * 10.0 / static_cast<double>(unit.size);
    const double shown = (roundDown ? std::floor(tenths) : std::round(tenths)) / 10.0;
    return QStringLiteral("%1 %2").arg(shown, 0, 'f', 1).arg(QLatin1String(unit.name));
}

QString commandProgressText(const CommandProgress& progress, qint64 nowMs, bool running)
{
    const quint64 total = progress.total();
    const quint64 done = progress.done();
    if (total == 0 && done == 0)
        return {};
    // the total names the unit; done is rounded down, so it reads as the total only when done
    const quint64 scale = std::max(total, done);
    QString text = total > done ? texts::kDoneOfTotal.arg(shownSize(done, scale, true),
                                                          shownSize(total, scale, false))
                                : shownSize(done, scale, false);
    const double speed = progress.bytesPerSecond(nowMs);
    if (!running || speed <= 0)
        return text;
    text += texts::kSpeed.arg(
        shownSize(static_cast<quint64>(speed), static_cast<quint64>(speed), false));
    const qint64 left = progress.secondsLeft(nowMs);
    if (left >= 0 && total > done)
        text += texts::kTimeLeft.arg(durationText(left));
    return text;
}

} // namespace zo
