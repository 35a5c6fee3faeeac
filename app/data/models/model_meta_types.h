#pragma once

namespace app {

/// Registers every JSON model and shared model handle with the meta-type system, so they can
/// travel in QVariant page arguments and queued signals and be read from QML. Call once at
/// start-up, before the first page is built; calling it again does nothing more.
void registerModelMetaTypes();

} // namespace app
