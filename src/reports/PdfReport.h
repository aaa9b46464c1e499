#pragma once

#include <string>

namespace vantor {

class Report;
class User;

// A report into a PDF file of A4 pages, landscape or portrait, carrying `title` as the
// document's title (UTF-8). The file is written beside its place and put there only
// when the report was printed in full: a report that is stopped or a file that cannot
// be written leaves whatever was at `path` as it was. Failures are told to `user`
// (a stop by the report's own message). False when nothing was written.
bool WriteReportPdf(Report& report, const std::string& path, const std::string& title,
                    bool landscape, User& user);

}  // namespace vantor
