#pragma once

#include <QObject>

#include "model/Hint.h"

namespace vantor {

class Logdata;

// A document's notices as Qt signals, for the window: the document's views and the
// commands that follow it connect here. It observes the document for as long as both
// live, and is made before the views and gone after them.
class DocumentSignals : public QObject {
    Q_OBJECT

public:
    explicit DocumentSignals(Logdata& doc, QObject* parent = nullptr);
    ~DocumentSignals() override;

    Logdata& document() const { return doc_; }

signals:
    // Every hint the document tells its views.
    void changed(const vantor::Hint& hint);
    // The document's modified flag changed.
    void modifiedChanged(bool modified);
    // A view moved the shown window or the listed records of its own accord.
    void shownRecordsMoved();
    // The recording came to hold data that is in no file, or that data was saved.
    void unsavedDataChanged(bool unsaved);

private:
    Logdata& doc_;
    int viewObserver_ = 0;
    int changeObserver_ = 0;
};

}  // namespace vantor
