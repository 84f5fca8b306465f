/*
 * Each item stores the caller's text under a user role and shows an escaped, optionally
 * time-stamped copy, so lines() and shownLines() can differ; sorting and lookups use the stored
 * text. Every program-driven change sets m_settingByProgram while it runs and restores the earlier
 * value afterwards. Nested calls, such as replaceLines calling addLine, therefore stay silent, and
 * the selection handler emits selectionClicked only for user changes. addLine also emits lineAdded
 * with the shown text and the time used for its stamp.
 */
#include "gui/widgets/ListBox.h"

#include "core/listing/NameOrder.h"
#include "core/window/LogFile.h"
#include "core/window/ShownText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>

namespace zo {
namespace {

// Where an item keeps the text the program gave; its display text is what the box shows.
constexpr int kLineRole = Qt::UserRole;

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // after the selection has moved: the current row changes before it, and handlers read it
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_settingByProgram)
            Q_EMIT selectionClicked();
    });
}

QString ListBox::lineAt(int row) const
{
    // Reads the stored text, not the display text, so time stamps and escapes never affect sorting
    // or lookups. The row must be in range, because item() returns null outside 0..count()-1.
    return item(row)->data(kLineRole).toString();
}

int ListBox::sortedRowFor(const QString& text) const
{
    // after every entry that sorts before or equal, so equal names keep their arrival order
    int low = 0;
    int high = count();
    // Binary search for the first row the text sorts before. With rows A, B, B and text B, and
    // sortsBefore false for equal names: middle 1 gives low 2, then middle 2 gives low 3. The
    // result is 3, after both Bs.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (!sortsBefore(text, lineAt(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void ListBox::addLine(const QString& text)
{
    // Keeps the earlier flag so an enclosing replaceLines stays in charge. Any selection signal
    // the insertion raises is then not reported as a click.
    const bool restoring = m_settingByProgram;
    m_settingByProgram = true;
    // One time value both stamps the line and is sent with lineAdded, so the two always agree.
    const QDateTime at = QDateTime::currentDateTime();
    const QString shown = shownSafely(text);
    auto* entry = new QListWidgetItem(m_timeStamped ? timedLine(at.time(), shown) : shown);
    entry->setData(kLineRole, text);
    insertItem(m_sorted ? sortedRowFor(text) : count(), entry);
    m_settingByProgram = restoring;
    // Emitted after the flag is restored, and for each line during replaceLines as well.
    Q_EMIT lineAdded(shown, at);
}

void ListBox::addLines(const QStringList& lines)
{
    for (const QString& line : lines)
        addLine(line);
}

void ListBox::replaceLines(const QStringList& lines)
{
    const bool restoring = m_settingByProgram;
    m_settingByProgram = true;
    // clear() drops the selection too, and the flag keeps that silent.
    clear();
    addLines(lines);
    m_settingByProgram = restoring;
}

QStringList ListBox::lines() const
{
    QStringList result;
    result.reserve(count());
    for (int row = 0; row < count(); ++row)
        result << lineAt(row);
    return result;
}

QStringList ListBox::shownLines() const
{
    QStringList result;
    result.reserve(count());
    for (int row = 0; row < count(); ++row)
        result << item(row)->text();
    return result;
}

QStringList ListBox::selectedShownLines() const
{
    QList<int> rows;
    for (const QListWidgetItem* selected : selectedItems())
        rows << row(selected);
    // in the order of the box, whatever order they were selected in
    std::sort(rows.begin(), rows.end());
    QStringList result;
    for (const int selectedRow : rows)
        result << item(selectedRow)->text();
    return result;
}

int ListBox::indexOfLine(const QString& text) const
{
    for (int row = 0; row < count(); ++row) {
        // Compares the stored text; with duplicate lines the lowest row wins.
        if (lineAt(row).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int ListBox::itemIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setItemIndex(int index)
{
    const bool restoring = m_settingByProgram;
    m_settingByProgram = true;
    // Any index out of range, including -1, clears both the current row and the selection, so
    // itemIndex() then reads -1.
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    m_settingByProgram = restoring;
}

QString ListBox::selectedLine() const
{
    const int index = itemIndex();
    return index < 0 ? QString() : lineAt(index);
}

void ListBox::copySelection() const
{
    const QStringList selected = selectedShownLines();
    if (selected.isEmpty())
        return;
    // One selected line per text line, joined by newlines with none after the last.
    QApplication::clipboard()->setText(selected.join(QLatin1Char('\n')));
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // the view itself would copy the current line only
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace zo
