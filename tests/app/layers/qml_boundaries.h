#pragma once

#include <QString>
#include <QStringList>

/// The layers of App and its page folders, checked in its QML. The C++ layers are held by the
/// include roots (AppLayers.*), but every QML file of App is one module, so any view could name
/// any type: this reads the app folder's sources and lists each use that runs across a boundary.
///
/// A file's owner follows from its path in the app folder: the core (env/, data/, services/,
/// utils/, app_theme.*), the kit (widgets/), the drive (drive/) and the pages layer, which holds
/// one folder per page (modules/<page>/), what pages share (modules/common/) and the app's own
/// assembly (routes/, flows/, AppRoot.qml, main.cpp). A file may use what its own folder and the
/// layers below own; a page also what pages share and the app's assembly; the app's assembly any
/// page. So no page uses another page's QML, modules/common/ uses no page's, and no layer uses
/// one above it.
///
/// A use is a QML type named in a QML file (the QML files' types as the module's qmldir names
/// them, and the C++ types registered with QML_ELEMENT or QML_NAMED_ELEMENT in the app's
/// headers), a QML file or folder named by a path in a QML file (an import, a Loader's source),
/// and a QML file of the module named by its URL ("qrc:/qt/qml/App/...") in a C++ source.
namespace qml_boundaries {

struct Report
{
    /// One line per use that crosses a boundary: "app/<file>:<line>: ...".
    QStringList findings;
    /// How much was read (a check that read nothing proves nothing).
    int qmlFiles = 0;
    int cppFiles = 0;
    int types = 0;
};

/// Checks the app folder `appDir` (its QML files, headers and C++ sources) against the module's
/// generated `qmldir`, whose paths are relative to the app folder.
[[nodiscard]] Report check(const QString &appDir, const QString &qmldir);

} // namespace qml_boundaries
