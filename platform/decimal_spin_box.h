// A spin box for decimal numbers that shows them as files write them: "." as the point, no
// digit groups, no trailing zeros ("120", "-0.25").
#pragma once

#include <QDoubleSpinBox>

namespace quillforge::platform {

class DecimalSpinBox : public QDoubleSpinBox {
 public:
  // Holds `decimals` places between minimum and maximum.
  DecimalSpinBox(double minimum, double maximum, int decimals, QWidget* parent = nullptr);

  QString textFromValue(double value) const override;
};

}  // namespace quillforge::platform
