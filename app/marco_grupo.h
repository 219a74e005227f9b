// The frame the Fusion style draws round a group box is a small PNG picture
// of the toolkit's own resources, read the first time a group box is painted.
// The toolkit reads a picture named by its file through every image-format
// plugin installed, loading each to ask whether it reads PNG, before its own
// PNG reader: the first paint of the scanner window would load them all.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The toolkit's picture of the group-box frame.
QString ArchivoMarcoDeGrupo();

// Reads the frame picture with the PNG reader alone and puts it in the
// pixmap cache under the name the toolkit looks it up by, so that painting a
// group box finds it there. Does nothing when `ventana` holds no group box
// or the toolkit has no such picture. Returns the cached picture (null when
// nothing was read).
QPixmap LeerMarcoDeGrupo(const QWidget& ventana);
