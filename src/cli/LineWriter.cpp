#include "cli/LineWriter.h"

#include <QByteArray>
#include <cstdio>
#include <mutex>

namespace zo::cli {
namespace {

const QString kLabelEnd = QStringLiteral(": ");
// back to the line's start, and the end of that line wiped
const QString kRedrawLine = QStringLiteral("\r\x1b[K");

// one lock for both streams, so a unit's message and its result keep their order too
std::mutex& writerLock()
{
    static std::mutex lock;
    return lock;
}

// whether stderr's last line is a progress line, not ended; guarded by the writer's lock
bool g_progressShown = false;

void put(FILE* file, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
    std::fflush(file);
}

void write(Stream stream, const QByteArray& bytes)
{
    const std::lock_guard lock(writerLock());
    if (stream == Stream::Err && g_progressShown) {
        put(stderr, kRedrawLine.toUtf8());
        g_progressShown = false;
    }
    put(stream == Stream::Out ? stdout : stderr, bytes);
}

} // namespace

void writeLines(Stream stream, const QStringList& lines, const QString& label)
{
    QString text;
    for (const QString& line : lines) {
        for (const QString& part : line.split(QLatin1Char('\n'))) {
            if (!label.isEmpty())
                text += label + kLabelEnd;
            text += part + QLatin1Char('\n');
        }
    }
    if (!text.isEmpty())
        write(stream, text.toUtf8());
}

void writeText(Stream stream, const QString& text)
{
    write(stream, text.toUtf8());
}

void drawProgress(const QString& line)
{
    const std::lock_guard lock(writerLock());
    put(stderr, (kRedrawLine + line).toUtf8());
    g_progressShown = !line.isEmpty();
}

} // namespace zo::cli
