// The main window's definition: its properties, its four components with their pictures, and
// the application's own settings.
#pragma once

#include <QString>

namespace quillforge {

class Tfrm_main;

inline const QString kApplicationTitle = QStringLiteral("VELK-Quillforge");

// Title, icon, desktop entry, the substitute for the window font, and Qt's translations. Once per
// program, after the QApplication exists.
void ApplyApplicationSettings();

// Sets the form's properties and loads its components, as creating it from its definition does.
void LoadWindowDefinition(Tfrm_main& form);

}  // namespace quillforge
