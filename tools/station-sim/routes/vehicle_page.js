'use strict';
// The vehicle manager's vehicle page: one vehicle with its trip, stops and departure points.
// The vehicle is the station's record that the lists, MQTT and the BLE air share; its power
// changes and its trip run on the simulator's vehicle clock (src/vehicles/life.js).

const { ApiError, Codes } = require('../src/envelope');
const { vehicleOf } = require('./veh_manager');

const kCabinetOpenMs = 15000; // the box stays unlocked this long

/** The trip of a vehicle as the vehicle page reads it, or null without one. */
function currentPlanJson(station, life, record, nowSec) {
  const plan = record.plan;
  if (!plan) return null;
  const stops = plan.stops.map((s) => station.tripStationJson(s)).filter(Boolean);
  const current = plan.stops.findIndex((s) => !s.isFinish);
  const target = station.currentTargetOf(record);
  const eta = life.etaOf(record, nowSec, station);
  const out = {
    id: plan.id,
    travelStations: stops,
    current: current < 0 ? stops.length : current,
    planStart: plan.planStart === true,
    points: plan.points || [],
    autoRtnTime: plan.autoRtnTime ?? 0,
    autoRtnFirstTime: autoRtnFirstTime(nowSec),
  };
  if (target) out.currentTarget = { id: target.id, name: target.name, lat: target.lat, lon: target.lon,
    isFinish: false, isArrived: target.isArrived === true, cnt: plan.stops[current]?.cnt ?? null };
  if (eta !== null) out.estimateArriveTime = eta;
  return out;
}

/** The earliest timed return offered: the next whole ten minutes at least ten minutes away. */
function autoRtnFirstTime(nowSec) {
  return Math.ceil((nowSec + 600) / 600) * 600;
}

function register(router) {
  // vehicleId -> data {cameraAble, alertMsg, autoRtnFirstTime, vehicle, innerShopStation,
  // currentAtStation, departPoints, allStations, currentPlan}; 4001 for another shop's vehicle.
  router.get('/veh_manager/get_vehicle_info', ({ sim, station, params, account }) => {
    const record = vehicleOf(station, params, account.shopId ?? null);
    const life = sim.vehicles.life;
    const nowSec = Math.floor(Date.now() / 1000);
    const shop = station.shopById.get(record.shopId);
    const points = (shop && shop.departPoints) || [];
    const count = record.departPointCount ?? points.length;
    const out = {
      cameraAble: record.openStatus === 1,
      alertMsg: record.alertMsg ?? '',
      autoRtnFirstTime: autoRtnFirstTime(nowSec),
      vehicle: station.vehicleJson(record),
      departPoints: points.slice(0, count).map((p) => ({ ...p })),
      allStations: station.stations.filter((s) => s.shopId === record.shopId && !s.isShop)
        .map((s) => station.travelStation(s.id)),
      currentPlan: currentPlanJson(station, life, record, nowSec),
    };
    const shopStation = station.shopStation(record.shopId);
    if (shopStation) out.innerShopStation = shopStation;
    const standing = station.standingStationOf(record);
    if (standing) out.currentAtStation = standing;
    return out;
  });

  // vehicleId -> {}: starts switching on (off); refused while a change runs, when the vehicle is
  // already on (off), or when its power controller is off-line (electricStatus < 0).
  for (const [path, on] of [['/veh_manager/vehicle_open', true], ['/veh_manager/vehicle_close', false]]) {
    router.post(path, ({ sim, station, params, account }) => {
      const record = vehicleOf(station, params, account.shopId ?? null);
      const life = sim.vehicles.life;
      if ((record.electricStatus ?? -2) < 0) throw new ApiError(Codes.notAllowed, '设备离线');
      if (life.switching(record) || record.openStatus === 11 || record.openStatus === 12) {
        throw new ApiError(Codes.notAllowed, on ? '车辆正在开关机' : '车辆正在开关机');
      }
      if (on ? record.openStatus === 1 : record.openStatus === 0) {
        throw new ApiError(Codes.notAllowed, on ? '车辆已开机' : '车辆已关机');
      }
      life.startPower(record, on);
      sim.log(`vehicle ${record.id}: switching ${on ? 'on' : 'off'}`);
      return {};
    });
  }

  // vehicleId -> {}: the cargo box unlocks for a while.
  router.post('/veh_manager/open_cabinet', ({ sim, station, params, account }) => {
    const record = vehicleOf(station, params, account.shopId ?? null);
    if (record.openStatus !== 1) throw new ApiError(Codes.notAllowed, '车辆未开机');
    record.cabinetLocked = false;
    clearTimeout(record.cabinetTimer);
    record.cabinetTimer = setTimeout(() => { record.cabinetLocked = true; }, kCabinetOpenMs);
    record.cabinetTimer.unref();
    return {};
  });

  // vehicleId, locationData "lat,lng" | type "bluetooth" -> {}; refused when the vehicle is not
  // operable, or for the cellular link without a network.
  router.post('/veh_manager/check_operate_able', ({ station, params, account }) => {
    const record = vehicleOf(station, params, account.shopId ?? null);
    const bluetooth = params.type === 'bluetooth';
    if (!bluetooth && !/^-?\d+(\.\d+)?,-?\d+(\.\d+)?$/.test(String(params.locationData ?? ''))) {
      throw new ApiError(Codes.badField, '缺少位置');
    }
    if (record.operateAble !== true) throw new ApiError(Codes.notAllowed, '车辆当前不可操作');
    if (!bluetooth && (record.networkStatus ?? -1) < 1) throw new ApiError(Codes.notAllowed, '车辆网络异常,请使用蓝牙遥控');
    return {};
  });

  // vehicleId, id (the trip) -> {}: the trip ends.
  router.post('/veh_manager/cancel_travel_plan', ({ sim, station, params, account }) => {
    const record = vehicleOf(station, params, account.shopId ?? null);
    const id = Number(params.id);
    if (!record.plan || record.plan.id !== id) throw new ApiError(Codes.notAllowed, '没有这个行程');
    sim.vehicles.life.endTrip(record);
    return {};
  });
}

module.exports = { register, currentPlanJson, autoRtnFirstTime };
