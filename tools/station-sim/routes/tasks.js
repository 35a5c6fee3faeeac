'use strict';
// Tasks: packaging, order search and the transfers of a vehicle's orders to another vehicle.

const { ApiError, Codes, intField } = require('../src/envelope');

const kMaxSearchResults = 50;
/** Orders that move with their vehicle when it hands them over. */
const kOnVehicle = new Set([10, 11, 12, 13, 14]);

function vehicleOf(station, account, id) {
  const vehicle = station.vehicleById.get(id);
  if (!vehicle || vehicle.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `车辆不存在: ${id}`);
  return vehicle;
}

function register(router) {
  // {serial} -> {title}: a packaged order (originType 1010) is packed; waiting to be loaded (11)
  // it is loaded (12).
  router.post('/task/package_order', ({ station, account, params }) => {
    const order = station.orderBySerial(account.shopId, params.serial);
    if (order.originType !== 1010) throw new ApiError(Codes.notAllowed, '不是集单订单');
    if (!station.isLive(order)) throw new ApiError(Codes.notAllowed, '订单已结束');
    order.isPackaged = true;
    if (order.taskStatus === 11) station.moveOrder(order, 12, { log: ['装车', '集单扫码装车'] });
    else station.addLog(order, '集单', '集单扫码');
    return { title: order.title ?? '' };
  });

  // {s} -> {tasks}: the shop's orders whose number contains the text, newest first.
  router.post('/task/search', ({ station, account, params }) => {
    const text = String(params.s ?? '').trim();
    if (text === '') return { tasks: [] };
    const found = station.orders.filter((o) => o.shopId === account.shopId && String(o.serial ?? '').includes(text))
      .sort((a, b) => b.id - a.id).slice(0, kMaxSearchResults);
    return { tasks: found.map((o) => station.taskJson(o)) };
  });

  // GET -> {vehicles} of the shop that can take over orders.
  router.get('/shop/transfer_task/assign_available_vehicles', ({ station, account }) => ({
    vehicles: station.vehicles.filter((v) => v.shopId === account.shopId).map((v) => station.vehicleJson(v)),
  }));

  // GET -> {butlers}: who can carry out a transfer, as {id, name, workingState}.
  router.get('/shop/transfer_task/assign_available_operators', ({ station, account }) => ({
    butlers: station.butlers.filter((b) => b.shopId === account.shopId)
      .map((b) => ({ id: b.id, name: b.name, workingState: b.workingState ?? null })),
  }));

  // {from, to, operator} -> {}: changes the target vehicle or the operator of the transfer task
  // of vehicle "from".
  router.post('/shop/transfer_task/manual', ({ station, account, params }) => {
    const from = intField(params, 'from');
    const to = intField(params, 'to');
    const operator = intField(params, 'operator');
    vehicleOf(station, account, from);
    vehicleOf(station, account, to);
    if (from === to) throw new ApiError(Codes.notAllowed, '不能转移到同一辆车');
    const entry = station.workerById.get(operator);
    if (!entry || entry.kind !== 'butlers' || entry.worker.shopId !== account.shopId) {
      throw new ApiError(Codes.noSuchOrder, `操作人不存在: ${operator}`);
    }
    const task = station.transferTaskOf(from);
    if (!task) throw new ApiError(Codes.notAllowed, '该车没有转移任务');
    task.toVehicleId = to;
    task.operationId = operator;
    return {};
  });

  // {from, to} -> {}: the orders of vehicle "from" were moved into vehicle "to"; its transfer
  // task, if any, is done.
  router.post('/task/transfer_vehicle', ({ station, account, params }) => {
    const from = vehicleOf(station, account, intField(params, 'from'));
    const to = vehicleOf(station, account, intField(params, 'to'));
    if (from.id === to.id) throw new ApiError(Codes.notAllowed, '不能转移到同一辆车');
    const moving = station.orders.filter((o) => o.vehicleId === from.id && kOnVehicle.has(o.taskStatus));
    for (const order of moving) {
      order.vehicleId = to.id;
      station.addLog(order, '转移', `由${from.name}转移到${to.name}`);
    }
    station.transferTasks = station.transferTasks.filter((t) => t.fromVehicleId !== from.id);
    return { count: moving.length };
  });
}

module.exports = { register };
