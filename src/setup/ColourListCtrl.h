#pragma once

#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantor {

// The column that may carry a row's colour as text, "0x%08x" of 0x00BBGGRR.
inline constexpr int kColourColumn = 2;

// "0x%08x" of a colour value.
std::string ColourValueText(std::uint32_t colour);
// The colour a row's colour-column text names: the eight hexadecimal digits after
// "0x"; nothing when the text does not start with "0x".
std::optional<std::uint32_t> RowColour(const std::string& colourColumnText);
// A 0x00BBGGRR value as a colour, and back.
QColor ToQColor(std::uint32_t colour);
std::uint32_t FromQColor(const QColor& colour);

// A text that does not fit in `cellWidth` less 5 pixels loses characters from its end
// until it fits with "..." after it, and then ends in "...". `width` measures a text.
std::string EllipsisText(const std::string& text, int cellWidth,
                         const std::function<int(const std::string&)>& width);

// The pen and fill of one cell.
struct CellColours {
    QColor text;
    QColor background;
};
// A coloured row shows a solid block of its colour in the colour column; a selected
// row is filled with the row colour under highlighted text; any other cell has text
// in the row colour on the window colour. `rowColour` is the palette's highlight
// colour for a row without a colour of its own.
CellColours CellColoursFor(bool coloured, const QColor& rowColour, int column, bool selected,
                           const QPalette& palette);

// Draws each cell of a ColourListCtrl by the rules above.
class ColourRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A report-style list whose rows are drawn in each row's own colour. A left click
// on a cell steps it by -1, a right click or a double click by +1 (what a step means
// is the owner's).
class ColourListCtrl : public QTableWidget {
    Q_OBJECT

public:
    explicit ColourListCtrl(QWidget* parent = nullptr);

    // Sets the column heads and widths (pixels).
    void setColumns(const QStringList& heads, const QList<int>& widths);
    void setCellText(int row, int column, const std::string& text);
    std::string cellText(int row, int column) const;
    // The rows selected, in row order.
    QList<int> selectedRowNumbers() const;

signals:
    void cellStepped(int row, int column, int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vantor
