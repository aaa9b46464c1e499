#include "views/CListView.h"

#include "model/Logdata.h"

namespace vantor {

CListView::CListView(Logdata& doc, ViewContext& context, QWidget* parent)
    : QWidget(parent), doc_(doc), context_(context) {
    observer_ = doc_.AddObserver([this](const Hint& hint) { OnUpdate(hint); });
}

CListView::~CListView() { doc_.RemoveObserver(observer_); }

void CListView::OnUpdate(const Hint&) { update(); }

}  // namespace vantor
