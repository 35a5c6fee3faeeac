#pragma once

#include "toolkit_export.h"

#include <QString>

namespace toolkit {

/// Loads the App shared library and runs its entry once, on the UI thread. The entry is the one
/// exported C symbol `bootvane_app_entry` (the app's own `main` lives in its namespace behind it).
class TOOLKIT_EXPORT AppLoader
{
public:
    static constexpr const char *kEntrySymbol = "bootvane_app_entry";
    using Entry = int (*)();

    struct Result {
        bool ok = false;
        QString error; ///< what went wrong, for the user, when !ok
    };

    /// libApp.so beside the executable, unless BOOTVANE_APP_LIBRARY names another file.
    static QString defaultLibraryPath();
    /// Loads the library at `path` and runs its entry. The library stays loaded for the rest of
    /// the process.
    static Result loadAndRun(const QString &path);
};

} // namespace toolkit
