// The Japanese fixed-pitch faces of the windows and the pictures: the
// Windows face by both its names, then the free faces.
#pragma once

#include <QStringList>

namespace murelka {

// The preferred faces, in order, that are installed; asking only for those
// spares the font matcher a fallback search for every face that is missing.
// All of them when none is installed (the matcher then picks a fixed-pitch face).
const QStringList& JapaneseFixedFamilies();

}  // namespace murelka
