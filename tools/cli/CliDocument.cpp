#include "CliDocument.h"

#include <cstdio>

#include "CliCommand.h"
#include "base/Text.h"
#include "model/DocumentFile.h"

namespace vantor::cli {

int fileError(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "vantor-cli: %s: %s\n", path.c_str(), latin1ToUtf8(error).c_str());
    return kExitFailure;
}

bool loadRecording(Logdata& doc, const std::string& path) {
    std::string error;
    if (loadDocumentFile(doc, path, error)) return true;
    fileError(path, error);
    return false;
}

int reportSaved(const std::string& written, const std::string& outPath) {
    if (written.empty()) {
        std::fprintf(stderr, "vantor-cli: %s: not saved\n", outPath.c_str());
        return kExitFailure;
    }
    std::printf("%s\n", written.c_str());
    return kExitOk;
}

}  // namespace vantor::cli
