'use strict';
// The order actions: detail, logs, dispatch, re-dispatch, back to the counter, self pick-up,
// abnormal handling, the outside courier and the receiver location.

const { ApiError, Codes, intField, intInRange, optionalIntField } = require('../src/envelope');

/** States an order may be dispatched from ("派单" / "改派" on the dispatch page). */
const kDispatchable = new Set([0, 1, 5, 6, 10, 11]);
/** States the outside courier can be given an order from. */
const kExternalFrom = kDispatchable;
/** States a self pick-up may finish (the board's tabs that offer it). */
const kSelfPickable = new Set([-1, 0, 5, 10, 11, 14, 1]);

function refuse(msg) {
  return new ApiError(Codes.notAllowed, msg);
}

function orderOf({ station, account, params }) {
  return station.orderOf(account, intField(params, 'orderId'));
}

function personOf(station, account, id, kind, what) {
  const entry = station.workerById.get(id);
  if (!entry || entry.kind !== kind || entry.worker.shopId !== account.shopId) {
    throw new ApiError(Codes.noSuchOrder, `${what}不存在: ${id}`);
  }
  return entry.worker;
}

function vehicleOf(station, account, id) {
  const vehicle = station.vehicleById.get(id);
  if (!vehicle || vehicle.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `车辆不存在: ${id}`);
  return vehicle;
}

/** The people and vehicle fields an order keeps when it is handed to someone else. */
const kCleared = { riderId: undefined, loaderId: undefined, butlerId: undefined, vehicleId: undefined };

/**
 * Hands an order to a rider (type 0) or a vehicle (type 1): the rider then has to take it (1);
 * an order for a vehicle waits for a loader (10).
 */
function assign(ctx, { atCounter }) {
  const { station, account, params } = ctx;
  const order = orderOf(ctx);
  const type = intInRange(params, 'type', 0, 1);
  const target = intField(params, 'extraValue');
  const reason = intInRange(params, 'reassignmentType', 0, 7);
  const text = params.reason === undefined ? '' : String(params.reason);
  if (atCounter && order.taskStatus !== 0) throw refuse('订单不在台面,请使用改派');
  if (!atCounter && (order.taskStatus === 0 || !kDispatchable.has(order.taskStatus))) {
    throw refuse('订单当前状态不能改派');
  }
  const why = text ? `,原因: ${text}` : '';
  if (type === 0) {
    const rider = personOf(station, account, target, 'riders', '骑手');
    if (rider.workingState === 0) throw refuse(`${rider.name}正在休息`);
    station.moveOrder(order, 1, {
      patch: { ...kCleared, riderId: rider.id, reassignmentType: reason },
      log: [atCounter ? '派单' : '改派', `派给骑手${rider.name}${why}`],
    });
  } else {
    const vehicle = vehicleOf(station, account, target);
    station.moveOrder(order, 10, {
      patch: { ...kCleared, vehicleId: vehicle.id, reassignmentType: reason },
      log: [atCounter ? '派单' : '改派', `派给车辆${vehicle.name}${why}`],
    });
  }
  return {};
}

function parseLocation(text) {
  const parts = String(text ?? '').split(',');
  if (parts.length !== 2 || parts.some((p) => p.trim() === '')) return null;
  const [lat, lng] = parts.map(Number);
  if (!Number.isFinite(lat) || !Number.isFinite(lng) || Math.abs(lat) > 90 || Math.abs(lng) > 180) return null;
  return { lat, lng };
}

function register(router) {
  // {orderId} -> the order's list keys and detail keys in one object.
  router.post('/order/detail', (ctx) => ctx.station.detailJson(orderOf(ctx)));

  // {orderId} -> {orderLogs: [{typeName, timestamp, message}]}, oldest first.
  router.post('/order/logs', (ctx) => ({ orderLogs: orderOf(ctx).logs.map((l) => ({ ...l })) }));

  // {orderId, notAutoDispatchTo} -> {}. A live order goes back to the counter (0), without its
  // people and vehicle.
  router.post('/order/re_schedule', (ctx) => {
    const order = orderOf(ctx);
    const flag = optionalIntField(ctx.params, 'notAutoDispatchTo', 0);
    if (flag !== 0 && flag !== 1) throw new ApiError(Codes.badField, '参数 notAutoDispatchTo 必须是 0 或 1');
    if (!ctx.station.isLive(order) || order.taskStatus === 0) throw refuse('订单当前状态不能回到台面');
    ctx.station.moveOrder(order, 0, {
      patch: { ...kCleared, notAutoDispatchTo: flag },
      log: ['回到台面', flag ? '重回台面,不再自动派给车' : '重回台面'],
    });
    return {};
  });

  // {orderId} -> {}. The receiver picked the order up at the station: finished as a self pick-up.
  router.post('/order/self_taken', (ctx) => {
    const order = orderOf(ctx);
    if (!kSelfPickable.has(order.taskStatus)) throw refuse('订单当前状态不能自提');
    ctx.station.finishOrder(order, 'selfTaken', '用户已自提');
    return {};
  });

  // {orderId} -> {}. An abnormal order (5) is cancelled.
  router.post('/order/abnormal_cancel', (ctx) => {
    const order = orderOf(ctx);
    if (order.taskStatus !== 5) throw refuse('只能取消配送异常的订单');
    ctx.station.finishOrder(order, 'cancelled', '异常订单已取消');
    return {};
  });

  // {orderId} -> {}. An abnormal order (5) was handled after all: finished.
  router.post('/order/abnormal_finish', (ctx) => {
    const order = orderOf(ctx);
    if (order.taskStatus !== 5) throw refuse('只能处理配送异常的订单');
    ctx.station.finishOrder(order, 'abnormal', '异常订单已处理完毕');
    return {};
  });

  // {orderId} -> {}. The outside courier has not taken it yet (20, 21): back to the counter.
  router.post('/order/cancel_external', (ctx) => {
    const order = orderOf(ctx);
    if (order.taskStatus !== 20 && order.taskStatus !== 21) throw refuse('订单未分配给第三方或已到店');
    ctx.station.moveOrder(order, 0, { patch: kCleared, log: ['取消分配', '取消分配给第三方'] });
    return {};
  });

  // {orderId} -> {ableExternal, riders, vehicles}: everybody of the shop who could take it.
  router.post('/order/available_dispatch_capacity', (ctx) => {
    const { station, account } = ctx;
    const order = orderOf(ctx);
    return {
      ableExternal: kExternalFrom.has(order.taskStatus) && order.isInner !== true,
      riders: station.riders.filter((r) => r.shopId === account.shopId).map((r) => station.workerJson(r)),
      vehicles: station.vehicles.filter((v) => v.shopId === account.shopId).map((v) => station.vehicleJson(v)),
    };
  });

  // {orderId, type 0|1, extraValue, reassignmentType 0-7, reason} -> {}: only for an order at
  // the counter; /order/reassignment for every other live order.
  router.post('/order/assignment', (ctx) => assign(ctx, { atCounter: true }));
  router.post('/order/reassignment', (ctx) => assign(ctx, { atCounter: false }));

  // {orderId, type 2, extraValue 0} -> {}: handed to the outside courier (20).
  router.post('/order/dispatch', (ctx) => {
    const order = orderOf(ctx);
    if (intField(ctx.params, 'type') !== 2) throw new ApiError(Codes.badField, '参数 type 必须是 2');
    intField(ctx.params, 'extraValue');
    if (!kExternalFrom.has(order.taskStatus)) throw refuse('订单当前状态不能派给第三方');
    ctx.station.moveOrder(order, 20, { patch: kCleared, log: ['派单', '派给第三方配送'] });
    return {};
  });

  // {orderId, locationData "lat,lng"} -> {}. A corrected receiver location; an order waiting
  // for one (6) goes back to the counter.
  router.post('/order/update_location', (ctx) => {
    const order = orderOf(ctx);
    const location = parseLocation(ctx.params.locationData);
    if (!location) throw new ApiError(Codes.badField, '参数 locationData 必须是 "纬度,经度"');
    if (!ctx.station.isLive(order)) throw refuse('订单已结束,不能修改位置');
    const message = `收货位置修正为 ${location.lat},${location.lng}`;
    if (order.taskStatus === 6) {
      ctx.station.moveOrder(order, 0, { patch: { deliveryLocation: location }, log: ['位置修正', message] });
    } else {
      order.deliveryLocation = location;
      ctx.station.addLog(order, '位置修正', message);
    }
    return {};
  });
}

module.exports = { register, parseLocation };
