'use strict';
// The station vehicle detail's paths: times, butlers, detail with boxes, the trip plan with its
// route, the on-line switch, the dispatch window, box capacity and opening, and their controls.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

describe('station-sim vehicle detail', { timeout: 60000 }, () => {
  let sim;
  let master;
  let other;
  const post = (path, form, headers = master) => sim.request(path, { form, headers }).then((r) => r.body);
  const get = (path, query, headers = master) => sim.request(`${path}?${new URLSearchParams(query)}`, { method: 'GET', headers })
    .then((r) => r.body);

  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    master = await sim.session('13800000001');
    other = await sim.session('13800000006');
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset').then(() => sim.control('clear-requests', { rules: true })));

  it('serves the fixture cases of the page', async () => {
    const detail = (await post('/vehicle/detail', { vehicleId: 301 })).data;
    assert.deepEqual(detail.cabinets.map((c) => c.maxOrderCount), [1, 19, 5]);
    assert.equal(typeof detail.location.lat, 'number');
    assert.equal((await post('/vehicle/detail', { vehicleId: 313 })).data.location, null, 'a vehicle without location');
    assert.ok((await post('/vehicle/detail', { vehicleId: 302 })).data.waitingEndTime > Date.now() / 1000);
    const times = (await get('/vehicle/vehicle_excepted_times', { vehicleId: 303 })).data;
    assert.ok(Math.abs(times.departTime - Date.now() / 1000 - 65) < 5);
    const butlers = (await post('/shop/vehicle/butlers', { vehicleId: 301 })).data.butlers;
    assert.deepEqual(butlers.map((b) => b.id), [22001, 22006]);
    assert.equal(butlers[1].location, null);
    const plan = (await post('/shop/vehicle/travel_plan', { vehicleId: 301 })).data;
    assert.equal(plan.stations[0].id, 101, 'the shop first');
    assert.equal(plan.stations.length, 4);
    assert.equal(plan.points.length, 3);
    assert.ok(plan.points[0].length >= 200);
    const twice = (await post('/shop/vehicle/travel_plan', { vehicleId: 302 })).data;
    assert.equal(twice.stations.filter((s) => s.id === twice.currentStation).length, 2);
    const bare = (await post('/shop/vehicle/travel_plan', { vehicleId: 303 })).data;
    assert.ok(bare.stations.some((s) => !('orders' in s)), 'a station without orders');
    assert.equal((await post('/vehicle/detail', { vehicleId: 301 }, other)).code, 4004);
  });

  it('applies the actions and refuses capacities outside 1-20', async () => {
    assert.equal((await post('/vehicle/status_switch', { vehicleId: 305, startWork: true, dealOrders: false })).code, 0);
    assert.equal((await post('/vehicle/detail', { vehicleId: 305 })).data.workingState, 1);
    assert.equal((await post('/shop/vehicle/finish_dispatch', { vehicleId: 302 })).code, 0);
    assert.equal((await post('/vehicle/detail', { vehicleId: 302 })).data.waitingEndTime, 0);
    assert.equal((await post('/shop/vehicle/cabinet/update_config', { cabinetId: 3012, maxOrderCount: 20 })).code, 0);
    assert.equal((await post('/shop/vehicle/cabinet/update_config', { cabinetId: 3012, maxOrderCount: 21 })).code, 4009);
    assert.equal((await post('/shop/vehicle/cabinet/update_config', { cabinetId: 3011, maxOrderCount: 0 })).code, 4009);
    assert.equal((await post('/vehicle/detail', { vehicleId: 301 })).data.cabinets[1].maxOrderCount, 20);
    assert.equal((await post('/cabinet/open', { vehicleId: 301, cabinetIndex: 0 })).code, 0);
    assert.equal((await post('/vehicle/detail', { vehicleId: 301 })).data.cabinets[0].isLocked, false);
    const openings = await sim.control('cabinet-openings');
    assert.deepEqual(openings.map((o) => [o.vehicleId, o.cabinetIndex]), [[301, 0]]);
  });

  it('sets times and the dispatch window relative to now', async () => {
    await sim.control('vehicle-times', { vehicleId: 306, depart: 30, return: 0 });
    const times = (await get('/vehicle/vehicle_excepted_times', { vehicleId: 306 })).data;
    assert.ok(Math.abs(times.departTime - Date.now() / 1000 - 30) < 5);
    assert.equal(times.returningTime, 0);
    await sim.control('vehicle-dispatch', { vehicleId: 306, seconds: 120 });
    assert.ok((await post('/vehicle/detail', { vehicleId: 306 })).data.waitingEndTime > Date.now() / 1000 + 100);
  });
});
