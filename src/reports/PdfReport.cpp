/*
 * Writes a report into an A4 PDF through a QSaveFile, so the file at path is replaced only when
 * the file is committed.
 */
#include "reports/PdfReport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/User.h"
#include "reports/Report.h"

namespace vantor {

bool WriteReportPdf(Report& report, const std::string& path, const std::string& title,
                    bool landscape, User& user) {
    QSaveFile file(QString::fromStdString(path));
    const auto cannotSave = [&] {
        user.message(formatString(str::CannotSaveFile, {path}));
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return cannotSave();
    bool printed = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Vantor"));
        printed = RenderReport(report, writer, user);
    }
    if (!printed) {
        // A stop has already been told by RenderReport, so only a write error on the file brings
        // the cannot-save message. Either way the partial output is dropped.
        const bool failed = file.error() != QFileDevice::NoError;
        file.cancelWriting();
        return failed ? cannotSave() : false;
    }
    // A failed commit also tells the user and returns false.
    return file.commit() || cannotSave();
}

}  // namespace vantor
