#pragma once

#include "data/models/people_models.h"
#include "modules/common/station_list_controller.h"
#include "pagekit/result.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The rider, butler and loader lists: records are shared RiderModelPtr handles, so the detail
/// page a row opens changes the very record the row shows.
class PeopleListController : public StationListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    /// The records of the list of `status`.
    [[nodiscard]] QList<RiderModelPtr> people(int status) const;
    /// What a person's row shows: name, mobile, isPartTime, workingState and workingStateTime
    /// (null when absent), takingOrderCount, deliveringOrderCount, maxOrderCount (0 when absent).
    [[nodiscard]] static QVariantMap personRow(const RiderModel &person);
    /// Regrouped by working state 2, 6, 3, 4, 5, 1, 0 (others dropped, server order kept).
    [[nodiscard]] static QList<RiderModelPtr> regroup(const QList<RiderModelPtr> &people);

protected:
    /// `detailKey`: the key of the record in the detail page's arguments.
    PeopleListController(QString path, QString listKey, bool regroupByState, QString detailKey, QObject *parent);

    [[nodiscard]] QVariant parseRecord(const QJsonObject &json) const override;
    [[nodiscard]] QVariantList arrange(const QVariantList &records) const override;
    [[nodiscard]] QVariantMap rowOf(const QVariant &record) const override;
    void openRecord(const QVariant &record) override;
    /// Pushes the detail page with `arguments` and returns its awaited result.
    virtual pagekit::Result pushDetail(const QVariantMap &arguments) = 0;
    /// Opens the detail of `person`; a result of true (the role changed) reloads with the
    /// loading view, anything else (back without a value, false) changes nothing.
    void goDetail(const RiderModelPtr &person);

private:
    bool m_regroup;
    QString m_detailKey;
};

} // namespace app
