'use strict';
// The in-memory station built from the fixture: the shapes it serves and its consistency.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { describe, it } = require('node:test');
const { Station } = require('../src/station');
const { kFinishTypes } = require('../src/history');
const { kFixture } = require('../test_support/harness');

const kTaskKeys = ['id', 'serial', 'title', 'contactNumber', 'pickAddress', 'pickLocation',
  'deliveryAddress', 'deliveryLocation', 'receiverName', 'receiverMobile', 'community', 'taskType',
  'taskStatus', 'stationId', 'vehicleName', 'cabinetIndex', 'planFinishTime', 'planArriveTime',
  'vehicleArriveTime', 'userOrderTime', 'remark', 'pickCode', 'cargoSpace', 'orderFinishTime',
  'butlerName', 'butlerMobile', 'loaderName', 'loaderMobile', 'riderName', 'riderMobile',
  'cargoNum', 'cargoWeight', 'abnormalCategory', 'isInner', 'deliveryType', 'scheduleType',
  'notAutoDispatchTo', 'preDispatchType', 'isPackaged', 'distance', 'originType', 'originTypeName',
  'extension'];
const kWorkerKeys = ['id', 'name', 'mobile', 'userType', 'shopId', 'shopName', 'workingState',
  'workingStateTime', 'totalOrderCount', 'doingOrderCount', 'deliveringOrderCount', 'maxOrderCount',
  'waitingEndTime', 'bindCommunities', 'maxTransferCount', 'transferCount', 'isPartTime',
  'takingOrderCount', 'communityCount', 'location'];
const kVehicleKeys = ['id', 'name', 'battery', 'workingState', 'workingStateTime', 'totalOrderCount',
  'maxOrderCount', 'doingOrderCount', 'loadedOrderCount', 'unloadOrderCount', 'location', 'isLocked',
  'bindCommunities', 'cabinetLocked', 'operateAble', 'openStatus', 'heading', 'chargeStatus', 'pwd',
  'networkStatus', 'bleName', 'latency', 'electricStatus', 'currentAtStation', 'currentTarget',
  'alertMsg'];
const kLiveStates = [-1, 0, 5, 6, 10, 11, 12, 13, 14, 15, 1, 2, 20, 21, 22, 23];

function fixture() {
  return JSON.parse(fs.readFileSync(kFixture, 'utf8'));
}

describe('station', () => {
  const now = Date.UTC(2026, 11, 16, 8, 0, 0);
  const station = new Station(fixture(), { now });

  it('has an order in every live state in the first shop, and every account kind', () => {
    const states = new Set(station.orders.filter((o) => o.shopId === 101).map((o) => o.taskStatus));
    for (const state of kLiveStates) assert.ok(states.has(state), `no order in state ${state}`);
    const accounts = station.accounts;
    assert.ok(accounts.some((a) => a.userType === 7));
    assert.ok(accounts.some((a) => a.userType !== 7 && a.reviewState === 'approved' && !a.isLimited));
    assert.ok(accounts.some((a) => a.reviewState === 'pending'));
    assert.ok(accounts.some((a) => a.isLimited === true));
  });

  it('serves orders, workers and vehicles under the keys the app reads', () => {
    for (const order of station.orders) assert.deepEqual(Object.keys(station.taskJson(order)), kTaskKeys);
    for (const worker of [...station.riders, ...station.loaders, ...station.butlers]) {
      assert.deepEqual(Object.keys(station.workerJson(worker)), kWorkerKeys);
    }
    for (const vehicle of station.vehicles) {
      const keys = Object.keys(station.vehicleJson(vehicle));
      assert.deepEqual(keys, kVehicleKeys.filter((k) => k !== 'pwd' || vehicle.pwd !== undefined));
    }
  });

  it('names the people and vehicle of an order and counts them from the orders', () => {
    const order = station.orderById.get(900011); // arrived with vehicle 303, butler 22002
    const task = station.taskJson(order);
    assert.equal(task.vehicleName, station.vehicleById.get(303).name);
    assert.equal(task.butlerName, '吴管家');
    assert.equal(task.community, '花家地小区');
    const vehicle = station.vehicleJson(station.vehicleById.get(303));
    const onBoard = station.orders.filter((o) => o.vehicleId === 303 && station.isLive(o));
    assert.equal(vehicle.totalOrderCount, onBoard.length);
    assert.equal(vehicle.loadedOrderCount, onBoard.filter((o) => [12, 13, 14].includes(o.taskStatus)).length);
    assert.equal(vehicle.currentAtStation.name, '花家地南门');
    const rider = station.workerJson(station.workerById.get(20001).worker);
    assert.equal(rider.userType, 1);
    assert.equal(rider.takingOrderCount, 1);
    assert.equal(rider.deliveringOrderCount, 1);
    assert.deepEqual(rider.bindCommunities, ['望京花园', '望京西园']);
  });

  it('serves each order\'s extension as one entry per origin name, the one the app reads included', () => {
    const fields = { plannedArriveTime: 'number', openCabinetCode: 'string', orderCount: 'number',
      packageCount: 'number', plannedLeaveTime: 'number' };
    const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
    const withExtension = fixture().orders.filter((o) => o.extension != null).map((o) => o.id);
    assert.ok(withExtension.length > 0);
    for (const id of withExtension) {
      const task = station.taskJson(station.orderById.get(id));
      const where = `order ${id}`;
      assert.ok(isObject(task.extension), where);
      assert.equal(typeof task.originTypeName, 'string', where);
      const entry = task.extension[task.originTypeName];
      assert.ok(isObject(entry), `${where}: no entry "${task.originTypeName}" in its extension`);
      for (const [name, other] of Object.entries(task.extension)) {
        assert.ok(isObject(other), `${where}: extension entry "${name}" is not an object`);
        for (const [field, value] of Object.entries(other)) {
          assert.ok(field in fields, `${where}: unknown extension field ${field}`);
          assert.ok(value === null || typeof value === fields[field], `${where}: ${field} is ${typeof value}`);
        }
      }
      if (task.originType === 1010) {
        // The compact board card shows its package and order counts and the cabinet-open code.
        for (const field of ['packageCount', 'orderCount', 'openCabinetCode']) {
          assert.notEqual(entry[field] ?? null, null, `${where}: ${field} missing`);
        }
      }
    }
    const packaged = station.orders.filter((o) => o.originType === 1010 && station.isLive(o));
    assert.ok(packaged.length > 0 && packaged.every((o) => withExtension.includes(o.id)));
  });

  it('rejects an order whose extension is not keyed by origin name', () => {
    const broken = fixture();
    const order = broken.orders.find((o) => o.extension != null);
    order.extension = order.extension[order.originTypeName]; // the entry alone, flat
    const other = broken.orders.find((o) => o !== order && o.extension != null);
    other.extension = { 其他来源: other.extension[other.originTypeName] }; // not its own origin
    assert.throws(() => new Station(broken), (err) => {
      const mine = err.problems.filter((p) => p.includes('extension'));
      assert.ok(mine.some((p) => p.includes(`id ${order.id}`)), err.message);
      assert.ok(mine.some((p) => p.includes(`id ${other.id}`) && p.includes('no entry')), err.message);
      assert.equal(err.problems.length, mine.length, err.message);
      return true;
    });
  });

  it('resolves "now±N" texts to epoch seconds at load time', () => {
    const raw = fixture().orders.find((o) => o.id === 900011);
    const offset = Number(raw.planFinishTime.slice(3));
    assert.equal(station.orderById.get(900011).planFinishTime, now / 1000 + offset);
  });

  it('rejects a fixture whose references do not resolve', () => {
    const broken = fixture();
    broken.orders[5].vehicleId = 304; // a vehicle of the other shop
    broken.riders[0].communityIds = [999];
    broken.smsCode = '12345';
    assert.throws(() => new Station(broken), (err) => {
      assert.equal(err.problems.length, 3, err.message);
      return true;
    });
  });

  it('keeps every way an order ends in today\'s history just after local midnight', () => {
    const d = new Date(2026, 11, 17, 0, 3, 0); // three minutes into the local day
    const dayStart = new Date(2026, 11, 17).getTime() / 1000;
    const early = new Station(fixture(), { now: d.getTime() });
    for (const shopId of [101]) {
      const today = early.orders.filter((o) => o.shopId === shopId && o.finishType
        && o.orderFinishTime >= dayStart && o.orderFinishTime <= d.getTime() / 1000);
      const kinds = new Set(today.map((o) => o.finishType));
      for (const kind of kFinishTypes) assert.ok(kinds.has(kind), `shop ${shopId}: no ${kind} order today`);
    }
  });

  it('rejects community groups that name another shop\'s people or share a community', () => {
    const broken = fixture();
    const [first, second] = broken.communityGroups;
    first.butlerIds = [22003]; // a butler of shop 102
    first.communityIds = [...first.communityIds, 401]; // twice in one group
    second.communityIds = [...second.communityIds, 402]; // in two groups
    assert.throws(() => new Station(broken), (err) => {
      assert.deepEqual(err.problems.filter((p) => p.startsWith('communityGroups')).length, 3, err.message);
      return true;
    });
  });
});
