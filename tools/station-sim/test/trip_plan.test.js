'use strict';
// The trip-plan editor's paths: recent lines from the trips driven (distinct, newest first, one
// ending at the shop), receivers by station, the pre-save answer set by the control, and the
// save that validates the body, starts the trip on the vehicle and is counted.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

const kVehicleManager = '13800000002';

describe('station-sim trip plans', { timeout: 30000 }, () => {
  let sim;
  let headers;
  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    headers = await sim.session(kVehicleManager);
    await sim.control('vehicle-clock', { pause: true });
  });
  after(async () => { await sim.stop(); });

  const get = async (path) => (await sim.request(path, { method: 'GET', headers })).body;
  const postJson = async (path, json) => (await sim.request(path, { headers, json })).body;
  const plan = (over = {}) => ({
    vehicleId: 306, travelStations: [{ id: 501, name: '望京花园东门', isFinish: false, cnt: 2, smsUserIds: '1,2' },
      { id: 500, name: '望京配送站', isFinish: false, smsUserIds: '' }],
    id: null, autoStart: true, autoRtnHourMinute: '', ...over,
  });

  it('lists distinct recent lines of the shop, newest first, one ending at the shop', async () => {
    const reply = await get('/veh_manager/get_recent_lines');
    assert.equal(reply.code, 0, reply.msg);
    const lines = reply.data.recentLines;
    assert.deepEqual(lines.map((l) => l.stations.map((s) => s.id)), [[501, 503], [502, 505, 500]]);
    assert.deepEqual(lines[1].stations[0].smsUsers.map((u) => u.id), [1, 2]);
  });

  it('offers the receivers of a station', async () => {
    const reply = await get('/veh_manager/get_sms_in_station?stationId=501');
    assert.deepEqual(reply.data.list.map((u) => [u.id, u.notifyType]), [[1, 0], [2, 1]]);
    assert.deepEqual((await get('/veh_manager/get_sms_in_station?stationId=504')).data.list, []);
  });

  it('answers the pre-save as told and saves a valid plan onto the vehicle', async () => {
    assert.deepEqual((await postJson('/veh_manager/preSaveTravelPlan', plan())).data, {});
    await sim.control('presave', { failMsg: '车辆电量低', allowForceStart: true });
    assert.deepEqual((await postJson('/veh_manager/preSaveTravelPlan', plan())).data,
      { failMsg: '车辆电量低', allowForceStart: true });
    await sim.control('presave', {});
    for (const bad of [plan({ id: 'x' }), plan({ autoStart: false }), plan({ autoRtnHourMinute: '25:00' }),
      plan({ travelStations: [{ id: 504, smsUserIds: '' }] }), plan({ travelStations: [{ id: 501, smsUserIds: '1, 2' }] })]) {
      assert.equal((await postJson('/veh_manager/save_travel_plan', bad)).code, 4001, JSON.stringify(bad));
    }
    assert.equal((await postJson('/veh_manager/save_travel_plan', plan({ autoRtnHourMinute: '23:40' }))).code, 0);
    const saved = await sim.control('saved-plans');
    assert.equal(saved.count, 1);
    const info = (await get('/veh_manager/get_vehicle_info?vehicleId=306')).data;
    assert.equal(info.currentPlan.planStart, true);
    assert.ok(info.currentPlan.autoRtnTime > 0);
    assert.deepEqual(info.currentPlan.travelStations.map((s) => s.id), [501, 500]);
    assert.deepEqual(info.currentPlan.travelStations[0].smsUsers.map((u) => u.id), [1, 2]);
    const lines = (await get('/veh_manager/get_recent_lines')).data.recentLines;
    assert.deepEqual(lines[0].stations.map((s) => s.id), [501, 500]);
    await sim.control('reset');
  });

  it('keeps a count past 2^53 exactly as sent and refuses one past 64 bits', async () => {
    const send = async (cnt) => sim.request('/veh_manager/save_travel_plan', { headers, raw: {
      type: 'application/json',
      body: JSON.stringify(plan()).replace('"cnt":2', `"cnt":${cnt}`),
    } });
    assert.equal((await send('9223372036854775808')).body.code, 4001);
    assert.equal((await send('5123456789012345678')).body.code, 0);
    const info = await sim.request('/veh_manager/get_vehicle_info?vehicleId=306', { method: 'GET', headers });
    assert.match(info.text, /"cnt":5123456789012345678[,}]/);
    assert.match((await sim.request('/__sim/saved-plans', { json: {} })).text, /"cnt":5123456789012345678[,}]/);
    await sim.control('reset');
  });
});
