// The files the generator writes, by name, and the function that writes them.
#pragma once

#include <QString>

namespace quillforge::picturegen {

inline constexpr char kBackgroundFile[] = "background.png";
inline constexpr char kCreditsFile[] = "credits.png";
inline constexpr char kArrowsFile[] = "arrows.png";
inline constexpr char kIconPngFile[] = "mainicon.png";
inline constexpr char kIconIcoFile[] = "mainicon.ico";

// The desktop's icon at one of kIconSizes, relative to the assets folder: "icons/16x16.png".
QString IconThemeFile(int size);

// Writes the asset files (the five above and the icon at every size, creating the icons
// folder) into folder; prints what failed and returns false on failure.
bool WriteAssets(const QString& folder);

// Writes the README's preview picture to file.
bool WritePreview(const QString& file);

}  // namespace quillforge::picturegen
