#pragma once

#include <QWidget>

#include "model/Hint.h"
#include "views/ViewContext.h"

namespace vantor {

class Logdata;

// The current readings of a recording: each shown channel's value under the cursor
// (the latest one while recording live) with its alarm colours.
class CNowView : public QWidget {
    Q_OBJECT

public:
    CNowView(Logdata& doc, ViewContext& context, QWidget* parent = nullptr);
    ~CNowView() override;

    void OnUpdate(const Hint& hint);

private:
    Logdata& doc_;
    ViewContext& context_;
    int observer_ = 0;
};

}  // namespace vantor
