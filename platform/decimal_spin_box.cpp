// The decimal spin box in the C locale, without trailing zeros.
#include "platform/decimal_spin_box.h"

#include <QLocale>

namespace quillforge::platform {

// Shows numbers in C-locale notation whatever the system's language, cutting the zeros that fixed
// decimals add.
DecimalSpinBox::DecimalSpinBox(double minimum, double maximum, int decimals, QWidget* parent)
    : QDoubleSpinBox(parent) {
  QLocale c_locale = QLocale::c();
  c_locale.setNumberOptions(QLocale::OmitGroupSeparator);
  setLocale(c_locale);
  // Comes before the range, because setRange rounds its bounds to the decimals in force.
  setDecimals(decimals);
  setRange(minimum, maximum);
}

QString DecimalSpinBox::textFromValue(double value) const {
  QString text = locale().toString(value, 'f', decimals());
  // Without a point nothing is cut, or 120 would become 12.
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  // At 2 decimals, -0.001 gives -0.00, which is cut to -0.
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

}  // namespace quillforge::platform
