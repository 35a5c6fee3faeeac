'use strict';
// The vehicle manager's arrival-notification settings, stations and history, and the
// questionnaire page.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

const kManager = '13800000002';

describe('station-sim arrival notifications', { timeout: 60000 }, () => {
  let sim;
  let manager;
  const get = (path, query = {}) => sim.request(`${path}?${new URLSearchParams(query)}`, { method: 'GET', headers: manager }).then((r) => r.body);
  const postJson = (path, json) => sim.request(path, { json, headers: manager }).then((r) => r.body);

  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    manager = await sim.session(kManager);
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset'));

  it('creates, updates and deletes settings of the shop, checking phone, name and stations', async () => {
    const first = await get('/veh_manager_sms/get_settings');
    assert.equal(first.code, 0);
    assert.deepEqual(first.data.settings[0].stations.map((s) => [s.id, s.name]), [[501, '望京花园东门'], [502, '望京西园北门']]);
    const stations = (await get('/veh_manager_sms/get_stations')).data.stations;
    assert.ok(stations.length > 0 && stations.every((s) => typeof s.name === 'string'));

    for (const [body, code] of [
      [{ id: null, phone: '12345678901', name: '张三', notifyType: 0, stationIds: '' }, 4001],
      [{ id: null, phone: '1391234567', name: '张三', notifyType: 0, stationIds: '' }, 4001],
      [{ id: null, phone: '13912345670', name: '', notifyType: 0, stationIds: '' }, 4001],
      [{ id: null, phone: '13912345670', name: '张三李四王', notifyType: 0, stationIds: '' }, 4001],
      [{ id: null, phone: '13912345670', name: '张三', notifyType: 2, stationIds: '' }, 4001],
      [{ id: null, phone: '13912345670', name: '张三', notifyType: 0, stationIds: '501,9999' }, 4001],
    ]) assert.equal((await postJson('/veh_manager_sms/create', body)).code, code, JSON.stringify(body));

    const created = await postJson('/veh_manager_sms/create', { id: null, phone: '13912345670', name: '张三李四', notifyType: 1, stationIds: '503,501' });
    assert.equal(created.code, 0);
    let mine = (await get('/veh_manager_sms/get_settings')).data.settings.find((s) => s.id === created.data.id);
    assert.deepEqual([mine.phone, mine.name, mine.notifyType, mine.stations.map((s) => s.id)], ['13912345670', '张三李四', 1, [503, 501]]);

    assert.equal((await postJson('/veh_manager_sms/update', { id: created.data.id, phone: '13912345671', name: '张三', notifyType: 0, stationIds: '' })).code, 0);
    mine = (await get('/veh_manager_sms/get_settings')).data.settings.find((s) => s.id === created.data.id);
    assert.deepEqual([mine.phone, mine.name, mine.notifyType, mine.stations], ['13912345671', '张三', 0, []]);
    assert.equal((await postJson('/veh_manager_sms/update', { id: 999999, phone: '13912345671', name: '张三', notifyType: 0, stationIds: '' })).code, 4004);

    assert.equal((await postJson('/veh_manager_sms/del', { id: created.data.id })).code, 0);
    assert.equal((await postJson('/veh_manager_sms/del', { id: created.data.id })).code, 4004);
  });

  it('pages the 7-day history and appends a record when a vehicle arrives at a covered station', async () => {
    const pages = [];
    for (let pageNo = 0; pageNo < 4; pageNo++) pages.push((await get('/veh_manager_sms/get_records', { pageNo, pageSize: 20 })).data.records);
    assert.deepEqual(pages.map((p) => p.length), [20, 20, 5, 0]);
    const all = pages.flat();
    const statuses = new Set(all.map((r) => r.notifyStatus));
    for (const s of [0, 1, 2, 10, 11, 12, 13, 3]) assert.ok(statuses.has(s), `status ${s}`);
    assert.equal(all.filter((r) => r.createTime === undefined).length, 1);
    const weekAgo = Date.now() / 1000 - 7 * 24 * 3600;
    assert.ok(all.every((r) => r.createTime === undefined || r.createTime > weekAgo));

    const { records } = await sim.control('vehicle-arrive', { vehicleId: 301, stationId: 501 });
    assert.deepEqual(records.map((r) => [r.phone, r.notifyStatus]), [['13912345678', 1]]);
    const top = (await get('/veh_manager_sms/get_records', { pageNo: 0, pageSize: 20 })).data.records[0];
    assert.equal(top.msg, '车辆【无人车01】已到达【望京花园东门】，请及时关注');
  });

  it('serves the questionnaire page without a login', async () => {
    const res = await fetch(`${sim.base}/pages/feedback`);
    assert.equal(res.status, 200);
    assert.match(await res.text(), /意见反馈/);
  });
});
