/*
 * Checks that the models can be read from outside C++ code, through the meta-object properties and
 * from QML. Fields that hold no value must arrive as null, nested models as objects and lists as
 * arrays with a length. Registration with registerModelMetaTypes comes before any QML is run.
 */
#include "data/models/model_meta_types.h"
#include "data/models/order_models.h"
#include "data/models/trip_plan_models.h"
#include "data/models/vehicle_models.h"

#include "model_test_support.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace app;
using namespace model_test;

namespace {

// Reads a property of a value type that is no QObject, hence readOnGadget with a plain pointer.
// The pointer must refer to an object of the type that meta describes. An unknown name fails the
// test but returns an empty variant instead of using index -1.
QVariant property(const QMetaObject &meta, const void *gadget, const char *name)
{
    const int index = meta.indexOfProperty(name);
    EXPECT_GE(index, 0) << name;
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(gadget);
}

TEST(ModelMetaTypesTest, GadgetPropertiesShowFieldsAndNulls)
{
    const TaskModel t = TaskModel::fromJson(
        object(R"({"id": 9007199254740993, "title": "T", "pickLocation": {"lat": 1.5}})"));
    const QMetaObject &meta = TaskModel::staticMetaObject;
    // 2^53 + 1 is not representable as a double, so the exact value shows that the id stays an
    // integer on its way through the property.
    EXPECT_EQ(property(meta, &t, "id").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(property(meta, &t, "title").toString(), QStringLiteral("T"));
    // A field without a value is a real null, not an invalid variant; community, which has an
    // empty text as its default, gives that text.
    EXPECT_EQ(property(meta, &t, "serial").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(property(meta, &t, "community").toString(), QString());
    const QVariant pick = property(meta, &t, "pickLocation");
    ASSERT_TRUE(pick.canConvert<PickLocation>());
    EXPECT_EQ(pick.value<PickLocation>().lat, 1.5);
}

TEST(ModelMetaTypesTest, QmlReadsNestedModelsListsAndNulls)
{
    registerModelMetaTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        QtObject {
            property var plan
            readonly property string firstName: plan.travelStations[0].name
            readonly property int stationCount: plan.travelStations.length
            readonly property bool idIsNull: plan.id === null
            readonly property int targetId: plan.currentTarget.id
            readonly property int autoRtnFirstTime: plan.autoRtnFirstTime
        })",
                      QUrl());
    // The plan is passed at creation so that the bindings already find it when they are first
    // evaluated. Set afterwards, it would be undefined at that point and plan.travelStations would
    // raise errors.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("plan"), QVariant::fromValue(CurrentPlan::fromJson(object(R"({
            "travelStations": [{"id": 1, "name": "甲"}, {"id": 2}],
            "currentTarget": {"id": 7}
          })")))}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("firstName").toString(), QStringLiteral("甲"));
    EXPECT_EQ(root->property("stationCount").toInt(), 2);
    EXPECT_TRUE(root->property("idIsNull").toBool());
    EXPECT_EQ(root->property("targetId").toInt(), 7);
    // The fixture has no such key, so -1 is the default that the model fills in.
    EXPECT_EQ(root->property("autoRtnFirstTime").toInt(), -1);
}

// The property converts to the plain number from the JSON, here 11.
TEST(ModelMetaTypesTest, VehicleStatusReadsAsItsCode)
{
    const VehicleModel v = VehicleModel::fromJson(object(R"({"openStatus": 11})"));
    EXPECT_EQ(property(VehicleModel::staticMetaObject, &v, "openStatus").toInt(), 11);
}

} // namespace
