'use strict';
// The vehicle tools of the vehicle manager: tyre pressures (with the "tyres" control that changes
// them live) and the cargo-box password.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

const kVehicleManager = '13800000002';
const kOtherShopMaster = '13800000006';

describe('station-sim vehicle tools', { timeout: 30000 }, () => {
  let sim;
  let headers;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    headers = await sim.session(kVehicleManager);
  });
  after(async () => { await sim.stop(); });

  const tyres = async (vehicleId, as = headers) =>
    (await sim.request(`/veh_manager/get_tire_pressure_info?vehicleId=${vehicleId}`, { method: 'GET', headers: as })).body;
  const savePwd = async (form, as = headers) =>
    (await sim.request('/veh_manager/save_vehicle_pwd', { headers: as, form })).body;

  it('serves readings in every band, one tyre without a reading and a range without its maximum', async () => {
    const values = [];
    for (const id of [301, 302, 303, 305]) {
      const reply = await tyres(id);
      assert.equal(reply.code, 0, reply.msg);
      values.push(...['tplf', 'tplb', 'tprf', 'tprb'].map((k) => reply.data[k]));
    }
    const bands = new Set(values.map((v) => (v === undefined ? 'none' : v === 0 ? 'zero'
      : v < 100 ? 'low' : v < 200 ? 'warn' : 'good')));
    assert.deepEqual([...bands].sort(), ['good', 'low', 'none', 'warn', 'zero']);
    assert.ok(values.some((v) => v < 0), 'a negative reading');
    const partial = (await tyres(303)).data;
    assert.equal(partial.normalMin, 180);
    assert.equal('normalMax' in partial, false);
    assert.equal('tprb' in partial, false);
  });

  it('lists the shop\'s vehicles with every power state, targets with and without an estimate, one without a place', async () => {
    const reply = (await sim.request('/veh_manager/get_vehicles', { method: 'GET', headers })).body;
    assert.equal(reply.code, 0, reply.msg);
    const vehicles = reply.data.vehicles;
    assert.ok(vehicles.length > 5);
    assert.ok(vehicles.every((v) => v.id !== 304), 'another shop\'s vehicle');
    const byId = new Map(vehicles.map((v) => [v.id, v]));
    assert.deepEqual([...new Set(vehicles.map((v) => v.openStatus))].sort(), [0, 1, 11, 12, null].sort());
    assert.equal(typeof byId.get(302).currentTarget.estimateArriveTime, 'number');
    assert.equal(byId.get(302).currentTarget.isArrived, false);
    assert.equal('estimateArriveTime' in byId.get(307).currentTarget, false);
    assert.equal(byId.get(303).currentTarget.isArrived, true);
    assert.equal(byId.get(303).currentAtStation.name, '花家地南门');
    assert.equal(byId.get(313).location, null);
    assert.ok(vehicles.some((v) => v.latency === -1));
    assert.deepEqual([29.9, 30, 60, 85].filter((b) => vehicles.some((v) => v.battery === b)), [29.9, 30, 60, 85]);
    // The same records as the station master's lists: a change shows here too.
    await sim.control('set', { kind: 'vehicle', id: 301, alertMsg: '"急停"' });
    const again = (await sim.request('/veh_manager/get_vehicles', { method: 'GET', headers })).body.data.vehicles;
    assert.equal(again.find((v) => v.id === 301).alertMsg, '急停');
    await sim.control('reset');
  });

  it('refuses an unknown vehicle, a vehicle of another shop and a missing id', async () => {
    for (const query of ['999', '304', 'x']) assert.equal((await tyres(query)).code, 4001, query);
    assert.equal((await sim.request('/veh_manager/get_tire_pressure_info', { method: 'GET', headers })).body.code, 4001);
    assert.equal((await tyres(301, {})).code, 1001);
  });

  it('changes readings live through the "tyres" control, and removes one with null', async () => {
    const changed = await sim.control('tyres', { vehicleId: 301, values: { tplf: 95, tprb: null } });
    assert.equal(changed.tplf, 95);
    const reply = (await tyres(301)).data;
    assert.equal(reply.tplf, 95);
    assert.equal('tprb' in reply, false);
    await assert.rejects(sim.control('tyres', { vehicleId: 301, values: { tpxx: 1 } }), /4001/);
    await assert.rejects(sim.control('tyres', { vehicleId: 301, values: { tplf: 'high' } }), /4001/);
    await sim.control('reset');
    assert.equal((await tyres(301)).data.tplf, 236);
  });

  it('stores a password of 4 to 6 digits on the vehicle and refuses any other', async () => {
    const cases = [
      { pwd: '1234', code: 0 }, { pwd: '123456', code: 0 }, { pwd: '123', code: 4001 },
      { pwd: '1234567', code: 4001 }, { pwd: '12.45', code: 4001 }, { pwd: '', code: 4001 },
      { pwd: ' 1234', code: 4001 },
    ];
    for (const c of cases) {
      assert.equal((await savePwd({ vehicleId: '302', pwd: c.pwd })).code, c.code, JSON.stringify(c.pwd));
    }
    assert.equal((await sim.control('vehicle-info', { vehicleId: 302 })).pwd, '123456');
    assert.equal((await savePwd({ vehicleId: '304', pwd: '1111' })).code, 4001, 'another shop');
    const other = await sim.session(kOtherShopMaster);
    assert.equal((await savePwd({ vehicleId: '304', pwd: '1111' }, other)).code, 0);
  });
  it('answers a control link with the vehicle and the return URL', async () => {
    const info = async (query) =>
      (await sim.request(`/oper_app/operate_info?${query}`, { method: 'GET', headers })).body;
    const reply = await info('vehicleId=301&rtnScheme=partner%3A%2F%2Fback');
    assert.equal(reply.code, 0, reply.msg);
    assert.deepEqual(reply.data, { status: 0, name: reply.data.name, vehicleId: 301, bleName: 'TV-0301',
      rtnScheme: 'partner://back' });
    assert.equal((await info('vehicleId=999')).data.status, 1);
  });
});
