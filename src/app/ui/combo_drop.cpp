#include "app/ui/combo_drop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

namespace WriteDesc {

// The drop-down list of the combo may grow to 400 pixels; the combo itself keeps
// its left, top and width.
void SetComboDropHeight(QWidget* form, QComboBox* combo) {
  (void)form;
  if (!combo) return;
  constexpr int kDropHeight = 400;
  const int row = std::max(1, combo->view() ? combo->view()->sizeHintForRow(0) : 0);
  const int rowHeight = row > 1 ? row : std::max(1, combo->fontMetrics().height());
  combo->setMaxVisibleItems(std::max(1, kDropHeight / rowHeight));
  if (QAbstractItemView* v = combo->view()) v->setMaximumHeight(kDropHeight);
  combo->update();
}

}  // namespace WriteDesc
