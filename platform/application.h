// The application object's settings and start-up: title, icon, translations, the display check.
#pragma once

#include <QString>

namespace quillforge::platform {

// Before the QApplication exists. Where no display can be opened, prints one line saying so on
// standard error and ends the process with exit code 1, also when Qt itself gives up while
// connecting (which would otherwise abort with a core dump). Asks for whole-number high-DPI
// scale factors, so that the pixel art scales cleanly. Starts loading the font database on a
// second thread while Qt starts and the window is built.
void BeginApplicationStart(const char* program);
// Once the QApplication exists: Qt's own messages go their usual way again.
void EndApplicationStart();
// Before the first text, once the QApplication exists: waits until the font database is loaded
// (returns at once when it is, or when no start loaded it).
void WaitForFontDatabase();

// The title names the program to the window system and captions the error box.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();
void SetApplicationIcon(const QString& resource);
// The installed desktop entry that stands for the program (its file name without ".desktop"),
// so that the desktop shows the entry's name and icon for the window.
void SetDesktopEntry(const QString& id);
// Qt's own translations for the system's language, for the labels of Qt's dialogs.
void LoadQtTranslations();
// On X11, held keys stop sending release/press pairs; a key is released once.
void RequestDetectableAutoRepeat();
// Ends the message loop; the program exits with code 0.
void Terminate();

}  // namespace quillforge::platform
