#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vantor::test {

// What a poppler tool writes on its standard output for the PDF file; empty when it
// cannot read the file.
inline std::string PdfToolOutput(const QString& tool, QStringList args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput().toStdString();
}

// The text of a PDF file as pdftotext lays it out (one page, or all when `page` is 0).
inline std::string PdfText(const std::string& path, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << QString::fromStdString(path) << QStringLiteral("-");
    return PdfToolOutput(QStringLiteral("pdftotext"), args);
}

// A field of pdfinfo's description of a PDF file ("Pages", "Title", "Page size"); empty
// when it has none.
inline std::string PdfInfo(const std::string& path, const std::string& field) {
    const QString info = QString::fromStdString(
        PdfToolOutput(QStringLiteral("pdfinfo"), {QString::fromStdString(path)}));
    const QRegularExpression line(
        QStringLiteral("^%1:\\s+(.*)$")
            .arg(QRegularExpression::escape(QString::fromStdString(field))),
        QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed().toStdString();
}

// The page count of a PDF file; -1 when it cannot be read.
inline int PdfPageCount(const std::string& path) {
    bool ok = false;
    const int pages = QString::fromStdString(PdfInfo(path, "Pages")).toInt(&ok);
    return ok ? pages : -1;
}

// The record numbers that begin the data lines of a printed listing's text (a record
// number, the date where the day changes, the time), in order.
inline std::vector<int> ListingRecordNumbers(const std::string& text) {
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\d+)\\s+(\\d\\d \\w{3} \\d{4}\\s+)?\\d\\d:\\d\\d"),
        QRegularExpression::MultilineOption);
    std::vector<int> records;
    auto matches = line.globalMatch(QString::fromStdString(text));
    while (matches.hasNext()) records.push_back(matches.next().captured(1).toInt());
    return records;
}

}  // namespace vantor::test
