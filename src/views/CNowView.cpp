#include "views/CNowView.h"

#include "model/Logdata.h"

namespace vantor {

CNowView::CNowView(Logdata& doc, ViewContext& context, QWidget* parent)
    : QWidget(parent), doc_(doc), context_(context) {
    observer_ = doc_.AddObserver([this](const Hint& hint) { OnUpdate(hint); });
}

CNowView::~CNowView() { doc_.RemoveObserver(observer_); }

void CNowView::OnUpdate(const Hint&) { update(); }

}  // namespace vantor
