'use strict';
// The station vehicle detail: expected depart and return times, the vehicle's butlers, its
// detail with cargo boxes and dispatch window, its trip plan with the street route between the
// stations, the on-line switch, the end of the dispatch window, a box's capacity and opening.
//
// Fixture fields of a vehicle used here: "cabinets" [{cabinetId, cabinetIndex, isLocked,
// maxOrderCount}], "butlerIds", "dispatchStateName", "waitingEndTime", "departTime",
// "returningTime", "travelPlan" {id, currentStation, status, stops: [{stationId, orderIds?}]}
// (a stop without "orderIds" is sent without "orders").

const { ApiError, Codes, intField } = require('../src/envelope');

const kCapacity = Object.freeze({ least: 1, most: 20 });
const kPointsPerSegment = 240;
const nowSeconds = () => Math.floor(Date.now() / 1000);

function vehicleOf(station, account, params) {
  const id = intField(params, 'vehicleId');
  const vehicle = station.vehicleById.get(id);
  if (!vehicle || vehicle.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `车辆不存在: ${id}`);
  return vehicle;
}

function boolField(params, name) {
  const text = String(params[name] ?? '').trim();
  if (text === 'true' || text === '1') return true;
  if (text === 'false' || text === '0') return false;
  throw new ApiError(Codes.badField, `参数 ${name} 必须是布尔值`);
}

/** Orders in a box: the vehicle's orders in the vehicle (12-14), spread over its boxes. */
function cabinetsOf(station, vehicle) {
  const loaded = station.orders.filter((o) => o.vehicleId === vehicle.id && [12, 13, 14].includes(o.taskStatus)).length;
  const boxes = vehicle.cabinets || [];
  return boxes.map((c, i) => ({
    cabinetId: c.cabinetId,
    cabinetIndex: c.cabinetIndex,
    commandKey: c.commandKey ?? `K${c.cabinetId}`,
    deviceBind: c.deviceBind ?? null,
    lockedFeedback: null,
    unlockedFeedback: null,
    isLocked: c.isLocked !== false,
    maxOrderCount: c.maxOrderCount,
    loadedOrderCount: Math.floor(loaded / boxes.length) + (i < loaded % boxes.length ? 1 : 0),
  }));
}

/** A street-like route from a to b: first along the latitude, then along the longitude, with
 *  a small steady wobble, `count` points in all. */
function streetRoute(a, b, count = kPointsPerSegment) {
  const points = [];
  const corner = { lat: b.lat, lng: a.lng };
  const half = Math.floor(count / 2);
  for (let i = 0; i < half; i += 1) {
    const t = i / half;
    points.push({ lat: a.lat + (corner.lat - a.lat) * t, lng: a.lng + Math.sin(t * Math.PI * 4) * 0.00005 });
  }
  for (let i = 0; i < count - half; i += 1) {
    const t = i / (count - half - 1);
    points.push({ lat: corner.lat + Math.sin(t * Math.PI * 4) * 0.00005, lng: corner.lng + (b.lng - corner.lng) * t });
  }
  return points;
}

function orderJson(order) {
  const at = order.deliveryLocation || {};
  return { id: order.id, title: order.title ?? null, deliveryStatus: order.taskStatus, latitude: at.lat ?? null, longitude: at.lng ?? null };
}

/** The plan as "/shop/vehicle/travel_plan" sends it: the shop first, then the trip's stations. */
function travelPlanOf(station, vehicle) {
  const shop = station.shopById.get(vehicle.shopId);
  const plan = vehicle.travelPlan || { id: null, currentStation: null, status: null, stops: [] };
  const first = { id: shop.id, name: shop.name, latitude: shop.location.lat, longitude: shop.location.lng, orders: [] };
  const stations = [first];
  const orders = [];
  for (const stop of plan.stops) {
    const s = station.stationById.get(stop.stationId);
    const entry = { id: s.id, name: s.name, latitude: s.lat, longitude: s.lon };
    if (stop.orderIds) {
      entry.orders = stop.orderIds.map((id) => orderJson(station.orderById.get(id)));
      orders.push(...entry.orders);
    }
    stations.push(entry);
  }
  const points = [];
  for (let i = 1; i < stations.length; i += 1) {
    const a = { lat: stations[i - 1].latitude, lng: stations[i - 1].longitude };
    const b = { lat: stations[i].latitude, lng: stations[i].longitude };
    points.push(streetRoute(a, b));
  }
  return { id: plan.id, vehicleId: vehicle.id, currentStation: plan.currentStation, status: plan.status, stations, orders, points };
}

function detailOf(station, vehicle) {
  return {
    ...station.vehicleJson(vehicle),
    battery: vehicle.battery ?? null,
    location: vehicle.location ?? null,
    cabinets: cabinetsOf(station, vehicle),
    dispatchState: vehicle.waitingEndTime > nowSeconds() ? 1 : 0,
    dispatchStateName: vehicle.dispatchStateName ?? (vehicle.waitingEndTime > nowSeconds() ? '派单中' : '未派单'),
    waitingEndTime: vehicle.waitingEndTime ?? 0,
  };
}

function register(router) {
  router.get('/vehicle/vehicle_excepted_times', ({ station, account, params }) => {
    const vehicle = vehicleOf(station, account, params);
    return { departTime: vehicle.departTime ?? 0, returningTime: vehicle.returningTime ?? 0 };
  });

  router.post('/shop/vehicle/butlers', ({ station, account, params }) => {
    const vehicle = vehicleOf(station, account, params);
    const butlers = (vehicle.butlerIds || []).map((id) => station.workerById.get(id)?.worker).filter(Boolean);
    return { butlers: butlers.map((b) => station.workerJson(b)) };
  });

  router.post('/vehicle/detail', ({ station, account, params }) => detailOf(station, vehicleOf(station, account, params)));

  router.post('/shop/vehicle/travel_plan', ({ station, account, params }) => travelPlanOf(station, vehicleOf(station, account, params)));

  // {vehicleId, startWork, dealOrders}: on line (working) or off line (resting); dealOrders puts
  // the orders still waiting for the vehicle (10, 11) back on the counter.
  router.post('/vehicle/status_switch', ({ station, account, params }) => {
    const vehicle = vehicleOf(station, account, params);
    const startWork = boolField(params, 'startWork');
    const dealOrders = boolField(params, 'dealOrders');
    vehicle.workingState = startWork ? 1 : 0;
    vehicle.workingStateTime = nowSeconds();
    if (!startWork && dealOrders) {
      for (const order of station.orders) {
        if (order.vehicleId === vehicle.id && [10, 11].includes(order.taskStatus)) {
          station.setOrderState(order.id, 0);
          order.vehicleId = undefined;
        }
      }
    }
    return {};
  });

  router.post('/shop/vehicle/finish_dispatch', ({ station, account, params }) => {
    vehicleOf(station, account, params).waitingEndTime = 0;
    return {};
  });

  // {cabinetId, maxOrderCount}: a box of one of the shop's vehicles takes a capacity of 1-20.
  router.post('/shop/vehicle/cabinet/update_config', ({ station, account, params }) => {
    const cabinetId = intField(params, 'cabinetId');
    const maxOrderCount = intField(params, 'maxOrderCount');
    if (maxOrderCount < kCapacity.least || maxOrderCount > kCapacity.most) {
      throw new ApiError(Codes.notAllowed, `货箱容量须在${kCapacity.least}到${kCapacity.most}之间`);
    }
    const boxes = station.vehicles.filter((v) => v.shopId === account.shopId)
      .flatMap((v) => (v.cabinets || []).filter((c) => c.cabinetId === cabinetId));
    if (!boxes.length) throw new ApiError(Codes.noSuchOrder, `货箱不存在: ${cabinetId}`);
    for (const box of boxes) box.maxOrderCount = maxOrderCount;
    return {};
  });

  // {vehicleId, cabinetIndex}: unlocks that box; every opening is recorded.
  router.post('/cabinet/open', ({ sim, station, account, params }) => {
    const vehicle = vehicleOf(station, account, params);
    const index = intField(params, 'cabinetIndex');
    const box = (vehicle.cabinets || []).find((c) => c.cabinetIndex === index);
    if (!box) throw new ApiError(Codes.noSuchOrder, `货箱不存在: ${index}`);
    box.isLocked = false;
    sim.cabinetOpenings = sim.cabinetOpenings || [];
    sim.cabinetOpenings.push({ vehicleId: vehicle.id, cabinetIndex: index, at: Date.now() });
    return {};
  });
}

function vehicleArg(sim, args) {
  const id = intField(args, 'vehicleId');
  const vehicle = sim.station.vehicleById.get(id);
  if (!vehicle) throw new ApiError(Codes.badField, `没有车辆 ${id}`);
  return vehicle;
}

const optionalSeconds = (args, name) => (args[name] === undefined || args[name] === '' ? undefined : intField(args, name));

const kControlCommands = {
  'vehicle-times': {
    positional: ['vehicleId'],
    help: 'set a vehicle\'s expected times relative to now: depart=<seconds> return=<seconds> (0: none)',
    run: (sim, args) => {
      const vehicle = vehicleArg(sim, args);
      const depart = optionalSeconds(args, 'depart');
      const back = optionalSeconds(args, 'return');
      if (depart !== undefined) vehicle.departTime = depart === 0 ? 0 : nowSeconds() + depart;
      if (back !== undefined) vehicle.returningTime = back === 0 ? 0 : nowSeconds() + back;
      return { departTime: vehicle.departTime ?? 0, returningTime: vehicle.returningTime ?? 0 };
    },
  },
  'vehicle-dispatch': {
    positional: ['vehicleId', 'seconds'],
    help: 'open a vehicle\'s dispatch window for <seconds> from now (0 closes it)',
    run: (sim, args) => {
      const vehicle = vehicleArg(sim, args);
      const seconds = intField(args, 'seconds');
      vehicle.waitingEndTime = seconds === 0 ? 0 : nowSeconds() + seconds;
      return { waitingEndTime: vehicle.waitingEndTime };
    },
  },
  'cabinet-openings': {
    positional: [],
    help: 'the cargo boxes opened through /cabinet/open, oldest first: {vehicleId, cabinetIndex, at}',
    run: (sim) => sim.cabinetOpenings || [],
  },
};

module.exports = { register, kControlCommands, travelPlanOf };
