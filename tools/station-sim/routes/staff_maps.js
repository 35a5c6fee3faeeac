'use strict';
// The staff map pages: a person's detail with position and community count, and the person's
// mission plan (station pick-ups and order deliveries, each with its distance from the point
// before it). Plans come from the fixture's "missionPlan" of a rider or butler:
// [{type: "PICK", stationId} | {type: "DELIVERY", orderId, scheduleType?}], and can be replaced
// with the "plan" control.

const { ApiError, Codes, intField } = require('../src/envelope');

function personOf(station, account, params) {
  const id = intField(params, 'userId');
  const entry = station.workerById.get(id);
  if (!entry || entry.worker.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `人员不存在: ${id}`);
  return entry.worker;
}

/** Great-circle distance in whole metres. */
function metresBetween(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLng = rad(b.lng - a.lng);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLng / 2) ** 2;
  return Math.round(2 * 6371000 * Math.asin(Math.sqrt(h)));
}

/** Checks a plan against the station: every station and order must exist in the person's shop. */
function checkPlan(station, worker, plan) {
  if (!Array.isArray(plan)) throw new ApiError(Codes.badField, 'plan 必须是数组');
  plan.forEach((entry, i) => {
    if (entry.type === 'PICK') {
      const stop = station.stationById.get(entry.stationId);
      if (!stop || stop.shopId !== worker.shopId) throw new ApiError(Codes.badField, `plan[${i}]: 没有站点 ${entry.stationId}`);
    } else if (entry.type === 'DELIVERY') {
      const order = station.orderById.get(entry.orderId);
      if (!order || order.shopId !== worker.shopId) throw new ApiError(Codes.badField, `plan[${i}]: 没有订单 ${entry.orderId}`);
    } else {
      throw new ApiError(Codes.badField, `plan[${i}]: type 只能是 PICK 或 DELIVERY`);
    }
  });
}

/** The person's plan as "missionPlanVOS" sends it. */
function missionPlanOf(station, worker) {
  let previous = worker.location ? { lat: worker.location.lat, lng: worker.location.lng } : null;
  return (worker.missionPlan || []).map((entry) => {
    let point;
    if (entry.type === 'PICK') {
      const stop = station.stationById.get(entry.stationId);
      point = {
        lat: stop.lat, lon: stop.lon, title: stop.name, address: stop.name, stationId: stop.id,
        missionPlanType: 'PICK', scheduleType: 1,
      };
    } else {
      const order = station.orderById.get(entry.orderId);
      const at = order.deliveryLocation || {};
      point = {
        lat: at.lat ?? null, lon: at.lng ?? null, title: order.title ?? null, address: order.deliveryAddress ?? null,
        time: order.planFinishTime ?? null, orderId: order.id, missionPlanType: 'DELIVERY',
        scheduleType: entry.scheduleType ?? order.scheduleType ?? 1,
        isButlerAutoDispatch: (entry.scheduleType ?? order.scheduleType ?? 1) === 1,
      };
    }
    const here = point.lat !== null && point.lon !== null ? { lat: point.lat, lng: point.lon } : null;
    point.distance = previous && here ? metresBetween(previous, here) : 0;
    if (here) previous = here;
    return point;
  });
}

function register(router) {
  // {userId} -> the person with "location" and "communityCount".
  router.post('/user/detail', ({ station, account, params }) => {
    const worker = personOf(station, account, params);
    return station.workerJson(worker);
  });

  // {userId} -> {missionPlanVOS}.
  router.post('/shop/user/mission_plan', ({ station, account, params }) => {
    const worker = personOf(station, account, params);
    return { missionPlanVOS: missionPlanOf(station, worker) };
  });
}

const kControlCommands = {
  plan: {
    positional: ['userId'],
    help: 'replace a rider\'s or butler\'s mission plan: plan=[{type: "PICK", stationId} | '
      + '{type: "DELIVERY", orderId, scheduleType?}] (JSON); without plan=: the plan as served',
    run: (sim, args) => {
      const id = intField(args, 'userId');
      const entry = sim.station.workerById.get(id);
      if (!entry) throw new ApiError(Codes.badField, `没有人员 ${id}`);
      if (args.plan !== undefined) {
        const plan = typeof args.plan === 'string' ? JSON.parse(args.plan) : args.plan;
        checkPlan(sim.station, entry.worker, plan);
        entry.worker.missionPlan = plan;
      }
      return missionPlanOf(sim.station, entry.worker);
    },
  },
};

module.exports = { register, kControlCommands, missionPlanOf, checkPlan };
