'use strict';
// The station master's lists of people and vehicles, and the controls later staff pages use:
// set, fail with missing=KEY, and the recorded requests of these paths.

const assert = require('node:assert/strict');
const { after, before, beforeEach, describe, it } = require('node:test');
const { startSim } = require('../test_support/harness');

const kMaster = '13800000001';
const kOtherShopMaster = '13800000006';

describe('station-sim staff and vehicle lists', { timeout: 60000 }, () => {
  let sim;
  let master;
  let other;
  const post = (path, form, headers = master) => sim.request(path, { form, headers }).then((r) => r.body);

  before(async () => {
    sim = await startSim(['--count-interval', '0']);
    master = await sim.session(kMaster);
    other = await sim.session(kOtherShopMaster);
  });
  after(() => sim.stop());
  beforeEach(() => sim.control('reset').then(() => sim.control('clear-requests', { rules: true })));

  it('splits each list into working (every state but 0) and resting, with both counts', async () => {
    for (const [path, key] of [['/shop/riders', 'riders'], ['/shop/butlers', 'butlers'],
      ['/shop/loaders', 'loaders'], ['/shop/vehicles', 'vehicles']]) {
      const working = await post(path, { status: 1 });
      const resting = await post(path, { status: 0 });
      assert.equal(working.code, 0, path);
      const w = working.data[key];
      const r = resting.data[key];
      assert.ok(w.length > 0 && r.length > 0, `${path} has both kinds`);
      assert.ok(w.every((e) => e.workingState !== 0), path);
      assert.ok(r.every((e) => e.workingState === 0), path);
      assert.equal(working.data.onlineCount, w.length, path);
      assert.equal(working.data.offlineCount, r.length, path);
      assert.deepEqual([resting.data.onlineCount, resting.data.offlineCount], [w.length, r.length], path);
      assert.equal((await post(path, { status: 2 })).code, 4001, path);
    }
  });

  it('serves the odd cases the lists must handle', async () => {
    const riders = (await post('/shop/riders', { status: 1 })).data.riders;
    const states = riders.map((r) => r.workingState);
    for (const s of [1, 2, 3, 4, 5, 6, 7, null]) assert.ok(states.includes(s), `rider state ${s}`);
    assert.ok(riders.some((r) => r.isPartTime) && riders.some((r) => !r.isPartTime));
    assert.ok(riders.some((r) => r.waitingEndTime > Date.now() / 1000), 'a running dispatch window');
    const vehicles = (await post('/shop/vehicles', {})).data.vehicles;
    const byName = new Map(vehicles.map((v) => [v.name, v]));
    assert.equal(byName.get('A-B-017').battery, 29.9);
    assert.equal(byName.get('017').battery, 30);
    assert.equal(byName.get('WJ-312').battery, 0, 'a vehicle without battery answers 0');
    assert.ok(vehicles.some((v) => v.workingState === 9));
    for (const v of vehicles) {
      for (const key of ['unloadOrderCount', 'loadedOrderCount', 'maxOrderCount', 'workingStateTime']) {
        assert.equal(typeof v[key], 'number', `${v.name} ${key}`);
      }
    }
    // Another shop sees only its own.
    const theirs = (await post('/shop/riders', {}, other)).data.riders;
    assert.ok(theirs.length > 0 && theirs.every((r) => r.shopId === 102));
  });

  it('set changes a record in place; null removes a field; unknown kinds and ids are refused', async () => {
    const changed = await sim.control('set', { kind: 'rider', id: 20001, maxOrderCount: '9', workingState: '0' });
    assert.equal(changed.maxOrderCount, 9);
    const resting = (await post('/shop/riders', { status: 0 })).data.riders;
    assert.equal(resting.find((r) => r.id === 20001).maxOrderCount, 9);
    const v = await sim.control('set', { kind: 'vehicle', id: 301, battery: 'null', name: 'X-1' });
    assert.equal(v.battery, 0);
    assert.equal(v.name, 'X-1');
    const soon = await sim.control('set', { kind: 'butler', id: 22005, waitingEndTime: 'now+60' });
    assert.ok(Math.abs(soon.waitingEndTime - (Date.now() / 1000 + 60)) < 5);
    // A shop's settings, as /shop/get_info sends them: a text or an absent flag goes out as it is.
    for (const [value, sent] of [['"true"', 'true'], ['null', undefined], ['false', false], ['true', true]]) {
      await sim.control('set', { kind: 'shop', id: 101, isPackagedEnable: value });
      const info = await sim.request(`/shop/get_info?innerShopId=101`, { method: 'GET', headers: master });
      assert.equal(info.body.data.isPackagedEnable, sent, value);
    }
    for (const bad of [{ kind: 'depot', id: 101, x: 1 }, { kind: 'shop', id: 999, x: 1 }, { kind: 'rider', id: 1, x: 1 }, { kind: 'loader', id: 21001 }]) {
      const reply = await sim.request('/__sim/set', { json: bad });
      assert.notEqual(reply.body.code, 0, JSON.stringify(bad));
    }
  });

  it('fail missing=KEY answers status 0 without the key, then serves normally', async () => {
    await sim.control('fail', { path: '/shop/vehicles', missing: 'vehicles' });
    const first = await post('/shop/vehicles', { status: 1 });
    assert.equal(first.code, 0);
    assert.ok(!('vehicles' in first.data));
    assert.equal(typeof first.data.onlineCount, 'number');
    assert.ok(Array.isArray((await post('/shop/vehicles', { status: 1 })).data.vehicles));
    // A code fault and the recorded fields of the list paths.
    await sim.control('fail', { path: '/shop/loaders', code: 5000 });
    assert.equal((await post('/shop/loaders', { status: 0 })).code, 5000);
    const seen = await sim.control('requests', { path: '/shop/loaders' });
    assert.deepEqual(seen.map((r) => r.params.status), ['0']);
  });
  it('applies the detail pages\' settings to the person and refuses what it must', async () => {
    const rider = async (id) => {
      const all = [...(await post('/shop/riders', {})).data.riders];
      return all.find((r) => r.id === id);
    };
    assert.equal((await post('/shop/user/update_config', { userId: 20001, maxOrderCount: 6 })).code, 0);
    assert.equal((await rider(20001)).maxOrderCount, 6);
    assert.equal((await post('/shop/user/update_config',
      { userId: 20001, maxOrderCount: 6, maxTransferCount: 3, isPartTime: 'true' })).code, 0);
    const changed = await rider(20001);
    assert.deepEqual([changed.maxTransferCount, changed.isPartTime], [3, true]);
    for (const bad of [0, 21]) {
      const reply = await post('/shop/user/update_config', { userId: 20001, maxOrderCount: bad });
      assert.notEqual(reply.code, 0, String(bad));
      assert.ok(reply.msg);
    }
    assert.equal((await rider(20001)).maxOrderCount, 6, 'a refused value changes nothing');
    assert.equal((await post('/shop/user/update_config', { userId: 20005, maxOrderCount: 3 })).code, 4004,
      'a person of another shop');

    // Role: the loader moves to the butler list.
    assert.equal((await post('/shop/user/switch_type', { userId: 21001, userType: 3 })).code, 0);
    assert.ok(!(await post('/shop/loaders', {})).data.loaders.some((l) => l.id === 21001));
    const moved = (await post('/shop/butlers', {})).data.butlers.find((b) => b.id === 21001);
    assert.equal(moved.userType, 3);
    assert.equal((await post('/shop/user/switch_type', { userId: 21002, userType: 4 })).code, 4001);

    // Forced log-off and the end of the dispatch window.
    assert.equal((await post('/shop/user/offline', { userId: 20002 })).code, 0);
    const off = await rider(20002);
    assert.equal(off.workingState, 0);
    assert.ok(Math.abs(off.workingStateTime - Date.now() / 1000) < 5);
    assert.equal((await post('/shop/user/finish_dispatch', { userId: 20007 })).code, 0);
    assert.equal((await rider(20007)).waitingEndTime, 0);
  });

  it('person shows one person as the lists send them, with the list they are on', async () => {
    assert.equal((await post('/shop/user/offline', { userId: 20002 })).code, 0);
    const person = await sim.control('person', { userId: 20002 });
    const listed = (await post('/shop/riders', {})).data.riders.find((r) => r.id === 20002);
    assert.deepEqual(person, { kind: 'riders', ...listed });
    assert.equal(person.workingState, 0);
    assert.equal((await sim.control('person', { userId: 22001 })).kind, 'butlers');
    await assert.rejects(sim.control('person', { userId: 29999 }));
  });
});
