/*
 * Stores the app's preferences in QSettings and serves them over a method channel, opening the
 * store anew for each call so that the handler holds no state in between.
 */
#include "preferences/native/preferences_plugin.h"

#include "common/native_plugin.h"
#include "preferences/preferences_channel.h"

#include <QSettings>

void PreferencesPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::preferences::kChannel),
                              [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  // The default constructor picks the store from the organization
                                  // and application names set on QCoreApplication.
                                  QSettings settings;
                                  settings.beginGroup(QStringLiteral("preferences"));
                                  const QVariantMap args = call.arguments.toMap();
                                  const QString key = args.value(QStringLiteral("key")).toString();
                                  if (call.method == QLatin1String("getAll")) {
                                      QVariantMap all;
                                      // childKeys gives names relative to the open group, so the
                                      // keys in the map carry no "preferences/" prefix.
                                      for (const QString &k : settings.childKeys())
                                          all.insert(k, settings.value(k));
                                      result.success(all);
                                  } else if (call.method == QLatin1String("set") && !key.isEmpty()) {
                                      settings.setValue(key, args.value(QStringLiteral("value")));
                                      result.success(true);
                                  } else if (call.method == QLatin1String("remove") && !key.isEmpty()) {
                                      // An empty key must not get this far: QSettings would take
                                      // it as the whole group and delete all preferences. Such a
                                      // call ends at notImplemented, as does a set without a key.
                                      settings.remove(key);
                                      result.success(true);
                                  } else if (call.method == QLatin1String("clear")) {
                                      // The empty key stands for the open group, so settings
                                      // outside "preferences" stay.
                                      settings.remove(QString());
                                      result.success(true);
                                  } else {
                                      result.notImplemented();
                                  }
                              });
}
