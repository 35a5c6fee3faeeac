'use strict';
// The vehicle manager's vehicle page: the vehicle-info reply for a vehicle with a trip, without
// one, without departure points and without a place; and the vehicles' own clock: switching on
// through the start-up steps, switching off, and a trip driven stop after stop.

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { after, before, describe, it } = require('node:test');
const { Station } = require('../src/station');
const { VehicleLife } = require('../src/vehicles/life');
const { startSim } = require('../test_support/harness');

const kFixture = path.join(__dirname, '..', 'fixtures', 'station.json');
const kVehicleManager = '13800000002';

function station() {
  return new Station(JSON.parse(fs.readFileSync(kFixture, 'utf8')));
}

describe('vehicle life', () => {
  it('switches on through the start-up steps over its time, and off again', () => {
    const s = station();
    const record = s.vehicleById.get(305);
    const life = new VehicleLife();
    life.powerMs = 1000;
    life.startPower(record, true);
    const seen = [];
    for (let t = 0; t < 12; t++) {
      seen.push([record.openStatus, record.networkStatus, record.operateAble].join('/'));
      life.advance(s, 100);
    }
    assert.deepEqual([...new Set(seen)], ['11/0/false', '11/1/false', '1/1/true']);
    assert.equal(life.switching(record), false);
    life.startPower(record, false);
    assert.equal(record.openStatus, 12);
    assert.equal(life.switching(record), true);
    life.advance(s, 1000);
    assert.deepEqual([record.openStatus, record.networkStatus, record.operateAble], [0, 0, false]);
  });

  it('drives a started trip along its legs, marking each stop arrived, then finished, then ends it', () => {
    const s = station();
    const record = s.vehicleById.get(302);
    const life = new VehicleLife();
    life.advance(s, 1); // the fixture's trip gets its route
    assert.equal(record.plan.leg, 1);
    assert.equal(record.plan.points.length, 4);
    const start = { ...record.location };
    life.advance(s, 2000);
    assert.notDeepEqual(record.location, start);
    assert.ok(record.heading >= 0 && record.heading < 2 * Math.PI);
    const order = [];
    for (let i = 0; i < 2000 && record.plan; i++) {
      const stop = record.plan.stops[record.plan.leg];
      const was = `${stop.stationId}:${stop.isArrived}:${stop.isFinish}`;
      life.advance(s, 500);
      const now = `${stop.stationId}:${stop.isArrived}:${stop.isFinish}`;
      if (now !== was) order.push(now);
    }
    assert.deepEqual(order, ['503:true:false', '503:true:true', '505:true:false', '505:true:true',
      '501:true:false', '501:true:true']);
    assert.equal(record.plan, null);
    assert.deepEqual(record.location, { lat: 40.0015, lng: 116.476 });
  });
});

describe('station-sim vehicle page', { timeout: 30000 }, () => {
  let sim;
  let headers;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    headers = await sim.session(kVehicleManager);
    await sim.control('vehicle-clock', { pause: true });
  });
  after(async () => { await sim.stop(); });

  const info = async (vehicleId) =>
    (await sim.request(`/veh_manager/get_vehicle_info?vehicleId=${vehicleId}`, { method: 'GET', headers })).body;

  it('sends a vehicle with its trip, target, route legs, stops, shop stop and departure points', async () => {
    const reply = await info(302);
    assert.equal(reply.code, 0, reply.msg);
    const d = reply.data;
    assert.equal(d.vehicle.id, 302);
    assert.equal(d.cameraAble, true);
    assert.equal(d.innerShopStation.id, 500);
    assert.ok(d.allStations.every((s) => s.id !== 500));
    assert.equal(d.departPoints.length, 3);
    const plan = d.currentPlan;
    assert.equal(plan.id, 9001);
    assert.equal(plan.planStart, true);
    assert.equal(plan.points.length, 4);
    assert.deepEqual(plan.travelStations.map((s) => [s.id, s.isArrived, s.isFinish]),
      [[502, true, true], [503, false, false], [505, false, false], [501, false, false]]);
    assert.equal(plan.currentTarget.id, 503);
    assert.equal(typeof plan.estimateArriveTime, 'number');
    assert.equal(d.vehicle.currentTarget.id, 503, 'the lists show the same target');
  });

  it('has vehicles without a trip, with fewer departure points and without a place', async () => {
    assert.equal((await info(305)).data.currentPlan, null);
    assert.equal((await info(305)).data.departPoints.length, 0);
    assert.equal((await info(306)).data.departPoints.length, 1);
    assert.equal((await info(307)).data.departPoints.length, 2);
    assert.equal((await info(313)).data.vehicle.location, null);
    assert.equal((await info(304)).code, 4001);
  });

  it('moves a trip only when the vehicle clock runs or is stepped', async () => {
    const before1 = (await info(302)).data.vehicle.location;
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual((await info(302)).data.vehicle.location, before1, 'paused');
    await sim.control('vehicle-clock', { step: 3000 });
    assert.notDeepEqual((await info(302)).data.vehicle.location, before1);
    const timing = await sim.control('vehicle-power-timing', { ms: 4000 });
    assert.equal(timing.powerMs, 4000);
    await assert.rejects(sim.control('vehicle-clock', { speed: 0 }), /4001/);
    await sim.control('reset');
  });
});

describe('station-sim vehicle page commands', { timeout: 30000 }, () => {
  let sim;
  let headers;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    headers = await sim.session(kVehicleManager);
    await sim.control('vehicle-clock', { pause: true });
    await sim.control('vehicle-power-timing', { ms: 1000 });
  });
  after(async () => { await sim.stop(); });

  const post = async (path, form) => (await sim.request(path, { headers, form })).body;
  const vehicle = async (id) => (await sim.control('vehicle-info', { vehicleId: id }));

  it('switches on through the steps, refuses while switching, off-line or already on, then off', async () => {
    await sim.control('set', { kind: 'vehicle', id: 305, electricStatus: 1 });
    assert.equal((await post('/veh_manager/vehicle_open', { vehicleId: 305 })).code, 0);
    assert.equal((await vehicle(305)).openStatus, 11);
    assert.equal((await post('/veh_manager/vehicle_open', { vehicleId: 305 })).code, 4009);
    await sim.control('vehicle-clock', { step: 600 });
    assert.equal((await vehicle(305)).networkStatus, 1);
    await sim.control('vehicle-clock', { step: 600 });
    const on = await vehicle(305);
    assert.deepEqual([on.openStatus, on.operateAble], [1, true]);
    assert.equal((await post('/veh_manager/vehicle_open', { vehicleId: 305 })).code, 4009);
    assert.equal((await post('/veh_manager/vehicle_close', { vehicleId: 305 })).code, 0);
    await sim.control('vehicle-clock', { step: 1000 });
    assert.equal((await vehicle(305)).openStatus, 0);
    await sim.control('set', { kind: 'vehicle', id: 305, electricStatus: -1 });
    assert.equal((await post('/veh_manager/vehicle_open', { vehicleId: 305 })).code, 4009);
    const counted = await sim.control('requests', { path: '/veh_manager/vehicle_open' });
    assert.equal(counted.length, 4);
  });

  it('unlocks the box, checks remote control by link, cancels a trip', async () => {
    assert.equal((await post('/veh_manager/open_cabinet', { vehicleId: 301 })).code, 0);
    assert.equal((await vehicle(301)).cabinetLocked, false);
    assert.equal((await post('/veh_manager/check_operate_able', { vehicleId: 301, locationData: '39.99,116.47' })).code, 0);
    assert.equal((await post('/veh_manager/check_operate_able', { vehicleId: 301, type: 'bluetooth' })).code, 0);
    assert.equal((await post('/veh_manager/check_operate_able', { vehicleId: 309, type: 'bluetooth' })).code, 4009);
    await sim.control('set', { kind: 'vehicle', id: 301, networkStatus: 0 });
    const refused = await post('/veh_manager/check_operate_able', { vehicleId: 301, locationData: '39.99,116.47' });
    assert.equal(refused.code, 4009);
    assert.ok(refused.msg.length > 0);
    assert.equal((await post('/veh_manager/check_operate_able', { vehicleId: 301, type: 'bluetooth' })).code, 0);
    assert.equal((await post('/veh_manager/cancel_travel_plan', { vehicleId: 302, id: 1 })).code, 4009);
    assert.equal((await post('/veh_manager/cancel_travel_plan', { vehicleId: 302, id: 9001 })).code, 0);
    const info = (await sim.request('/veh_manager/get_vehicle_info?vehicleId=302', { method: 'GET', headers })).body.data;
    assert.equal(info.currentPlan, null);
    await sim.control('reset');
  });
});
