#pragma once

#include <QList>
#include <QString>
#include <deque>

class QElapsedTimer;

namespace zo {

class TWebCopy;
class TWebCopyItems;

// The progress of a whole command across its batches: the bytes it has moved of those it will
// move, how fast, and how long is left. A batch adds its items' sizes as it begins (an item whose
// size is unknown adds it once it tells); an item counts in full once it has ended well, the
// running one as far as the transfer reports it. The engine never reports an upload's last byte
// before the instrument's final reply, so what is counted is what the instrument confirmed, not
// what sat in a socket buffer. Times are in milliseconds of a steady clock.
class CommandProgress
{
public:
    // A batch begins: the sizes of its items, by index, -1 where not known yet (0 for items
    // that move no data: deletes, listings, renames).
    void addBatch(const QList<qint64>& sizes);
    void itemStarted(int index);
    // The running item has moved this much of total (0 when it does not know).
    void itemMoved(quint64 moved, quint64 total, qint64 nowMs);
    void itemEnded(bool succeeded, qint64 nowMs);

    quint64 done() const { return m_completed + m_running; }
    quint64 total() const { return m_total; }
    // Over the last few seconds up to now: it falls while nothing moves. 0 while too little
    // time has passed to tell.
    double bytesPerSecond(qint64 nowMs) const;
    // -1 while it cannot be told.
    qint64 secondsLeft(qint64 nowMs) const;

private:
    void sample(qint64 nowMs);

    QList<qint64> m_sizes; // of the batch that runs; -1 where still unknown
    int m_item = -1;
    quint64 m_total = 0;
    quint64 m_completed = 0;
    quint64 m_running = 0;
    struct Sample
    {
        qint64 atMs;
        quint64 done;
    };
    std::deque<Sample> m_samples;
};

// What each item of a batch will move, as far as it is known before it runs: an upload's local
// file, a download's listed size; -1 where only the transfer will tell, 0 for items that move no
// file.
QList<qint64> plannedSizes(const TWebCopyItems& items);
// The progress follows the transfer component's items, on the clock given.
void followTransfers(CommandProgress& progress, TWebCopy& webCopy, const QElapsedTimer& clock);

// The figures as the window's fourth status panel and the terminal's progress line show them:
// "3.2 of 10.5 MB, 1.1 MB/s, 7 s left", the done figure never rounded up to the total. Without
// speed when it cannot be told or the command has ended (running false); empty when the command
// moves no data.
QString commandProgressText(const CommandProgress& progress, qint64 nowMs, bool running);

// A size in bytes as the progress shows it, in the unit of scale: "950 B", "3.2 kB", "10.5 MB".
QString shownSize(quint64 bytes, quint64 scale, bool roundDown);

} // namespace zo
