'use strict';
// The shop's order lists: the live board, the history counters and list, the ranking boards,
// butler choice, the shop's settings and picking an order up by its number.

const { ApiError, Codes, intField, intInRange, optionalIntField } = require('../src/envelope');
const { historyCounts, historyList, kListStatuses, periodRange, ranking } = require('../src/history');
const { kCounterOfState } = require('../src/station');

/** Board codes whose reply also carries the vehicles' live states. */
const kVehicleCodes = new Set([10, 11, 12, 13, 14]);
const kMaxPageSize = 1000;
/** States an order can be picked up in at the station, and the state it moves to. */
const kTakeOrder = new Map([[-1, 0], [1, 2], [10, 11]]);

function page(params, defaultSize) {
  const pageNo = optionalIntField(params, 'pageNo', 0);
  const pageSize = optionalIntField(params, 'pageSize', defaultSize);
  if (pageNo < 0) throw new ApiError(Codes.badField, '参数 pageNo 不能小于 0');
  if (pageSize < 1 || pageSize > kMaxPageSize) {
    throw new ApiError(Codes.badField, `参数 pageSize 必须在 1 到 ${kMaxPageSize} 之间`);
  }
  return { pageNo, pageSize };
}

function register(router) {
  // {pageNo, pageSize, status} -> {orders} of the shop in that state, in id order; for the
  // vehicle codes 10-14 also {vehicles}: the live states of the vehicles that carry them.
  router.post('/shop/order/list_info', ({ station, account, params }) => {
    const status = intField(params, 'status');
    if (!kCounterOfState.has(status)) throw new ApiError(Codes.badField, `未知的订单状态: ${status}`);
    const { pageNo, pageSize } = page(params, 10);
    const all = station.ordersInState(account.shopId, status);
    const reply = { orders: all.slice(pageNo * pageSize, (pageNo + 1) * pageSize).map((o) => station.taskJson(o)) };
    if (kVehicleCodes.has(status)) {
      const ids = Array.from(new Set(all.map((o) => o.vehicleId).filter((id) => id !== undefined && id !== null)));
      reply.vehicles = ids.sort((a, b) => a - b).map((id) => station.vehicleStateJson(id));
    }
    return reply;
  });

  // {period 1-4, startTime, endTime} -> the period's counters and on-time rates.
  router.post('/shop/order/history', ({ station, account, params }) => (
    historyCounts(station, account.shopId, periodRange(params, Date.now()))));

  // {period, status, pageNo, pageSize, startTime, endTime} -> {orders}, newest first.
  router.post('/shop/order/history/list', ({ station, account, params }) => {
    const range = periodRange(params, Date.now());
    const status = optionalIntField(params, 'status', 0);
    if (!kListStatuses.has(status)) throw new ApiError(Codes.badField, `未知的历史状态: ${status}`);
    const { pageNo, pageSize } = page(params, 20);
    return {
      orders: historyList(station, account.shopId, range, status, pageNo, pageSize).map((o) => station.taskJson(o)),
    };
  });

  // {period, type 1-4} -> {rankings}: 1 riders, 2 loaders, 3 butlers, 4 vehicles.
  router.post('/shop/ranking', ({ station, account, params }) => {
    const type = intInRange(params, 'type', 1, 4);
    return { rankings: ranking(station, account.shopId, periodRange(params, Date.now()), type) };
  });

  // No fields -> {butlers} of the shop.
  router.post('/shop/order/assign_available_butlers', ({ station, account }) => ({
    butlers: station.butlers.filter((b) => b.shopId === account.shopId).map((b) => station.workerJson(b)),
  }));

  // {orderId, butlerId} -> {}: the butler carries the vehicle's order on.
  router.post('/shop/order/assign_butler', ({ station, account, params }) => {
    const order = station.orderOf(account, intField(params, 'orderId'));
    const butlerId = intField(params, 'butlerId');
    const entry = station.workerById.get(butlerId);
    if (!entry || entry.kind !== 'butlers' || entry.worker.shopId !== account.shopId) {
      throw new ApiError(Codes.noSuchOrder, `管家不存在: ${butlerId}`);
    }
    if (![10, 11, 12, 13, 14, 15].includes(order.taskStatus)) {
      throw new ApiError(Codes.notAllowed, '只有无人车订单可以指定管家');
    }
    order.butlerId = butlerId;
    station.addLog(order, '指定管家', `由${entry.worker.name}接力`);
    return {};
  });

  // GET {innerShopId} -> the shop's settings; "isPackagedEnable" as the shop has it (absent, or
  // of another type after a `set kind=shop`, to try the app's reading of it).
  router.get('/shop/get_info', ({ station, account, params }) => {
    const shopId = optionalIntField(params, 'innerShopId', account.shopId);
    const shop = station.shopById.get(shopId);
    if (!shop) throw new ApiError(Codes.badField, `没有门店 ${shopId}`);
    return { id: shop.id, name: shop.name, isPackagedEnable: shop.isPackagedEnable };
  });

  // {serial (whole, or its last six digits), isScan} -> {}: the station master picked the order
  // up: -1 -> 0, 1 -> 2, 10 -> 11.
  router.post('/shop/manager/take_order', ({ station, account, params }) => {
    const order = station.orderBySerial(account.shopId, params.serial);
    const next = kTakeOrder.get(order.taskStatus);
    if (next === undefined) throw new ApiError(Codes.notAllowed, '订单当前状态不能取货');
    const how = String(params.isScan) === 'true' ? '扫码取货' : '手动输入取货';
    station.moveOrder(order, next, { log: ['取货', `站长${how}`] });
    return {};
  });
}

module.exports = { register };
