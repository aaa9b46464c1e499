#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>

namespace vantor::test {

// The text of a PDF file as pdftotext lays it out (one page, or all when `page` is 0);
// empty when the file cannot be read.
inline std::string PdfText(const std::string& path, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << QString::fromStdString(path) << QStringLiteral("-");
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), args);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    return tool.readAllStandardOutput().toStdString();
}

// The page count pdfinfo finds in a PDF file; -1 when it cannot read it.
inline int PdfPageCount(const std::string& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return -1;
    const QString info = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace vantor::test
