#pragma once

#include <QWidget>

#include "model/Hint.h"
#include "views/ViewContext.h"

namespace vantor {

class Logdata;

// The text listing of a recording: records with their times and values, several
// records a line, exceptions in colour, day header rows.
class CListView : public QWidget {
    Q_OBJECT

public:
    CListView(Logdata& doc, ViewContext& context, QWidget* parent = nullptr);
    ~CListView() override;

    void OnUpdate(const Hint& hint);

private:
    Logdata& doc_;
    ViewContext& context_;
    int observer_ = 0;
};

}  // namespace vantor
