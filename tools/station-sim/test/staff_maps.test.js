'use strict';
// The staff map pages' paths: a person's detail with position and community count, the mission
// plans of the fixture (each case the pages draw), distances between points, and the plan control.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

describe('station-sim staff maps', { timeout: 60000 }, () => {
  let sim;
  let master;
  let other;
  const post = (path, form, headers = master) => sim.request(path, { form, headers }).then((r) => r.body);
  const plan = async (userId) => (await post('/shop/user/mission_plan', { userId })).data.missionPlanVOS;
  const types = (p) => p.map((e) => e.missionPlanType[0]).join('');

  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    master = await sim.session('13800000001');
    other = await sim.session('13800000006');
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset'));

  it('answers a person\'s detail with location and community count, only in the own shop', async () => {
    const detail = (await post('/user/detail', { userId: 22001 })).data;
    assert.equal(detail.name, '黄管家');
    assert.equal(typeof detail.communityCount, 'number');
    assert.equal(typeof detail.location.lat, 'number');
    assert.equal((await post('/user/detail', { userId: 22006 })).data.location, null, 'a butler without location');
    assert.equal((await post('/user/detail', { userId: 20004 })).data.location, null, 'a rider without location');
    assert.equal((await post('/user/detail', { userId: 22001 }, other)).code, 4004);
  });

  it('serves the fixture plans the pages draw', async () => {
    const rider = await plan(20001);
    assert.equal(types(rider), 'PDD');
    assert.deepEqual(rider.map((e) => e.scheduleType), [1, 2, 4]);
    assert.equal((await plan(20002)).length, 12);
    assert.deepEqual(await plan(20003), []);
    assert.equal(types(await plan(22001)), 'DDPDDPD');
    assert.equal(types(await plan(22002))[0], 'P');
    assert.ok(types(await plan(22004)).includes('PP'));
    for (const e of rider) {
      assert.equal(typeof e.lat, 'number');
      assert.equal(typeof e.lon, 'number');
      assert.equal(typeof e.distance, 'number');
      if (e.missionPlanType === 'DELIVERY') {
        assert.equal((await post('/order/detail', { orderId: e.orderId })).code, 0, 'a real order');
      }
    }
    assert.ok(rider[1].distance > 0, 'metres from the point before');
  });

  it('replaces a plan with the plan control and refuses unknown stops', async () => {
    const replaced = await sim.control('plan', { userId: 20003, plan: JSON.stringify([{ type: 'DELIVERY', orderId: 900013 }]) });
    assert.equal(replaced.length, 1);
    assert.equal((await plan(20003))[0].orderId, 900013);
    const bad = await sim.request('/__sim/plan', { json: { userId: 20003, plan: [{ type: 'PICK', stationId: 1 }] } });
    assert.notEqual(bad.body.code, 0);
  });
});
