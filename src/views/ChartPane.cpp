/*
 * Paints a placeholder for the graph: the document's title, then its start-to-end span in local
 * time, at the top left inside an 8-pixel margin on the palette's base colour.
 */
#include "views/ChartPane.h"

#include <QPainter>

#include "base/LocalTime.h"
#include "base/Text.h"
#include "model/Logdata.h"

namespace vantor {

ChartPane::ChartPane(Logdata& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(1, 1);
}

void ChartPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString span = QString::fromStdString(
        formatLocalTime("%d %b %Y %H:%M", doc_.startTime) + "  -  " +
        formatLocalTime("%d %b %Y %H:%M", doc_.endTime));
    // The title is held as Latin-1 and is converted to UTF-8 before Qt reads it.
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::AlignLeft,
                     QString::fromStdString(latin1ToUtf8(doc_.title)) + "\n" + span);
}

}  // namespace vantor
