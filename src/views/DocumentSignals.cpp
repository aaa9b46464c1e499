/*
 * Turns the document's callback observers into Qt signals. The constructor registers one observer
 * for view hints and one for change notices, and maps each change kind to its signal.
 */
#include "views/DocumentSignals.h"

#include "model/Logdata.h"

namespace vantor {

DocumentSignals::DocumentSignals(Logdata& doc, QObject* parent) : QObject(parent), doc_(doc) {
    viewObserver_ = doc_.AddObserver([this](const Hint& hint) { emit changed(hint); });
    changeObserver_ = doc_.AddChangeObserver([this](const DocumentChange& change) {
        switch (change) {
            case DocumentChange::Modified:
                emit modifiedChanged(doc_.IsModified());
                break;
            case DocumentChange::ShownRecords:
                emit shownRecordsMoved();
                break;
            case DocumentChange::UnsavedData:
                emit unsavedDataChanged(doc_.HasUnsavedData());
                break;
        }
    });
}

// Both observers capture this, so they are removed here by the ids the document returned.
DocumentSignals::~DocumentSignals() {
    doc_.RemoveObserver(viewObserver_);
    doc_.RemoveChangeObserver(changeObserver_);
}

}  // namespace vantor
