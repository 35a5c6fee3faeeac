#pragma once

#include "toolkit_export.h"

#include <QString>

namespace toolkit {

/// Loads the app's shared library and runs its entry once, on the UI thread. The entry is the
/// exported C symbol the host names (HostIdentity::entrySymbol).
class TOOLKIT_EXPORT AppLoader
{
public:
    using Entry = int (*)();

    struct Result
    {
        bool ok = false;
        QString error; ///< what went wrong, for the user, when !ok
    };

    /// libApp.so beside the executable, unless the host's <prefix>APP_LIBRARY setting names
    /// another file.
    static QString defaultLibraryPath();
    /// Loads the library at `path` and runs its entry. The library stays loaded for the rest of
    /// the process.
    static Result loadAndRun(const QString &path);
};

} // namespace toolkit
