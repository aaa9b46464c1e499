/*
 * Draws a report-style table whose rows take their colour from the text in column kColourColumn,
 * read as a 0x00BBGGRR value. The free functions turn that text into a value and a QColor and
 * back, shorten cell text to fit, and pick each cell's pen and fill. ColourRowDelegate combines
 * them when it paints every cell. ColourListCtrl turns mouse presses into cellStepped signals, and
 * its cell text goes in and out as Latin-1.
 */
#include "setup/ColourListCtrl.h"

#include "platform/QtText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <set>

namespace vantor {

// "0x" plus eight digits plus the terminator needs 11 bytes. For example, 0x00ff0000 gives
// "0x00ff0000", which is pure blue in this layout.
std::string ColourValueText(std::uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(colour));
    return text;
}

// At most eight digits after "0x" are read, and reading stops at the first non-hex character. So
// "0x" alone gives 0, "0x12zz" gives 0x12, and "0x0000ff00" gives 0xff00 (green).
std::optional<std::uint32_t> RowColour(const std::string& text) {
    if (text.size() < 2 || text[0] != '0' || text[1] != 'x') return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < text.size() && i < 10; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Red is in the low byte and blue in the third. The top byte is ignored here, and FromQColor
// always leaves it zero.
QColor ToQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

std::uint32_t FromQColor(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

std::string EllipsisText(const std::string& text, int cellWidth,
                         const std::function<int(const std::string&)>& width) {
    // Five pixels are kept free; paint draws the text two pixels in from the left edge.
    const int room = cellWidth - 5;
    if (text.empty() || width(text) <= room) return text;
    std::string cut = text;
    while (!cut.empty() && width(cut + "...") > room) cut.pop_back();
    return cut + "...";
}

CellColours CellColoursFor(bool coloured, const QColor& rowColour, int column, bool selected,
                           const QPalette& palette) {
    // In the colour column, text and fill are the same colour, so the cell shows as a solid block
    // and its hex text cannot be seen.
    if (coloured && column == kColourColumn) return {rowColour, rowColour};
    if (selected) return {palette.color(QPalette::HighlightedText), rowColour};
    // An unselected cell uses the palette's Base colour as its fill.
    return {rowColour, palette.color(QPalette::Base)};
}

void ColourRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // Every cell of a row reads the colour from that row's colour column, whichever column it is
    // in.
    const QModelIndex colourIndex = index.siblingAtColumn(kColourColumn);
    const auto rowValue = RowColour(colourIndex.data().toString().toStdString());
    const QPalette& palette = option.palette;
    // Without a readable colour, the row uses Highlight and counts as uncoloured, so its colour
    // column is drawn like any other cell.
    const QColor rowColour = rowValue ? ToQColor(*rowValue) : palette.color(QPalette::Highlight);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const CellColours colours =
        CellColoursFor(rowValue.has_value(), rowColour, index.column(), selected, palette);

    const QRect cell = option.rect;
    const QFontMetrics metrics(option.font);
    const std::string text = EllipsisText(
        index.data().toString().toLatin1().toStdString(), cell.width(),
        [&metrics](const std::string& s) { return metrics.horizontalAdvance(QString::fromLatin1(s.c_str())); });

    // Saving and restoring stops the clip, pen and font from carrying over to the next cell.
    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(cell, colours.background);
    painter->setPen(colours.text);
    painter->setFont(option.font);
    painter->drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromLatin1(text.c_str()));
    painter->restore();
}

ColourListCtrl::ColourListCtrl(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new ColourRowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place, so clicks only select and step.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    verticalHeader()->setVisible(false);
    // No context menu opens on a right click, which steps the cell instead.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ColourListCtrl::setColumns(const QStringList& heads, const QList<int>& widths) {
    setColumnCount(static_cast<int>(heads.size()));
    setHorizontalHeaderLabels(heads);
    // Widths beyond the column count are ignored, and columns without a width keep the default
    // width.
    for (int c = 0; c < widths.size() && c < columnCount(); ++c) setColumnWidth(c, widths[c]);
}

void ColourListCtrl::setCellText(int row, int column, const std::string& text) {
    const QString qtext = qt(text);
    // An existing item is reused, and a missing one is created.
    if (QTableWidgetItem* it = item(row, column)) {
        it->setText(qtext);
    } else {
        setItem(row, column, new QTableWidgetItem(qtext));
    }
}

std::string ColourListCtrl::cellText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    // A cell without an item reads as an empty string.
    return it != nullptr ? it->text().toLatin1().toStdString() : std::string();
}

QList<int> ColourListCtrl::selectedRowNumbers() const {
    // The set drops the duplicate rows and keeps the rows in order.
    std::set<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.insert(index.row());
    return QList<int>(rows.begin(), rows.end());
}

void ColourListCtrl::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection is already updated when the signal is emitted.
    // A middle click emits nothing.
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    if (event->button() == Qt::LeftButton) emit cellStepped(index.row(), index.column(), -1);
    if (event->button() == Qt::RightButton) emit cellStepped(index.row(), index.column(), +1);
}

// A left double click arrives as a press (-1) and then this event (+1), so the cell ends where it
// started.
void ColourListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit cellStepped(index.row(), index.column(), +1);
}

}  // namespace vantor
