#pragma once
// Gives a combo box a drop-down list 400 pixels high.
class QWidget;
class QComboBox;

namespace WriteDesc {
void SetComboDropHeight(QWidget* form, QComboBox* combo);
}  // namespace WriteDesc
